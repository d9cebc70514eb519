#include "outside/castlink/base64.h"
#include "outside/castlink/castlink.h"
#include "outside/castlink/tests/fake_caster.h"
#include "platform/testkit/device_test.h"

#include <gtest/gtest.h>

#include <future>

namespace {

using olza::castlink::test::FakeCaster;
using olza::castlink::test::FloodCaster;

class CastlinkTest : public olza::testkit::DeviceTest {
protected:
    void TearDown() override {
        // The result is ignored because a test may have nothing connected, in which case the call
        // returns -2.
        Ntrip_Disconnect();
        DeviceTest::TearDown();
    }
};

// The second field of an STR line is the mount point's name. OTHER is listed here, yet caster()
// serves no stream for it.
std::string table_answer() {
    return "SOURCETABLE 200 OK\r\nContent-Type: text/plain\r\n\r\nSTR;GMSD7;GMSD7;RTCM 3;\r\nSTR;OTHER;\r\n"
           "ENDSOURCETABLE\r\n";
}

// A caster with the mount point GMSD7 for rover:secret.
FakeCaster::Answer caster(const std::string& first_data) {
    // first_data is captured by copy because FakeCaster's thread calls the lambda after caster()
    // has returned.
    return [first_data](const std::string& request, bool& keep_open) -> std::string {
        if (request.rfind("GET / ", 0) == 0)
            return table_answer();
        // The trailing space makes the whole name match. Another mount point gets the table
        // instead of an error, which a login must take as a refusal.
        if (request.rfind("GET /GMSD7 ", 0) != 0)
            return table_answer();
        if (request.find("Authorization: Basic " + olza::castlink::base64("rover:secret") + "\r\n") ==
            std::string::npos)
            return "HTTP/1.0 401 Unauthorized\r\n\r\n";
        keep_open = true;
        // Status line and first data leave as one answer, so the client can receive stream bytes
        // together with the header.
        return "ICY 200 OK\r\n" + first_data;
    };
}

// The inputs cover each remainder of the length divided by 3: one byte over gives "==", two give
// "=", and six bytes need no padding.
TEST(CastlinkBase64, Rfc4648Vectors) {
    EXPECT_EQ(olza::castlink::base64(""), "");
    EXPECT_EQ(olza::castlink::base64("f"), "Zg==");
    EXPECT_EQ(olza::castlink::base64("fo"), "Zm8=");
    EXPECT_EQ(olza::castlink::base64("foobar"), "Zm9vYmFy");
    EXPECT_EQ(olza::castlink::base64("rover:secret"), "cm04FQQ8x7JuvrW6");
}

TEST_F(CastlinkTest, ConnectionEntries) {
    char buf[1024];
    EXPECT_EQ(Ntrip_Get_Connect_List(buf, sizeof buf), 1);
    EXPECT_STREQ(buf, "LAN");
    write_host(root() / "Disk" / "olzadata" / "castlink.conf",
               "LAN\r\n# comment\r\nMobile A\r\nbad,name\r\n\r\n");
    // The comment, the blank line and the name with a comma are dropped; a comma separates names
    // in the list, so that name would read as two.
    EXPECT_EQ(Ntrip_Get_Connect_List(buf, sizeof buf), 2);
    EXPECT_STREQ(buf, "LAN,Mobile A");
    // Names are listed whole or not at all: "LAN" takes 4 bytes with its terminator, while
    // "LAN,Mobile A" would take 13. With 2 bytes not even the first fits, which leaves an empty
    // string and a count of 0.
    EXPECT_EQ(Ntrip_Get_Connect_List(buf, 5), 1);
    EXPECT_STREQ(buf, "LAN");
    EXPECT_EQ(Ntrip_Get_Connect_List(buf, 2), 0);
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(Ntrip_Connect("Nowhere"), -4);
    EXPECT_EQ(Ntrip_Connect(nullptr), -4);
    EXPECT_EQ(Ntrip_Connect("Mobile A"), 0);
    // One entry can be connected at a time, so a second connect gives -3 even though LAN is a
    // listed name.
    EXPECT_EQ(Ntrip_Connect("LAN"), -3);
    EXPECT_EQ(Ntrip_Disconnect(), 0);
    EXPECT_EQ(Ntrip_Disconnect(), -2);
}

// The list is text ended by a zero byte: a name holding one would show cut short there, and
// connecting by what the list shows would fail. Such a line is no entry.
TEST_F(CastlinkTest, AnEntryWithAZeroByteIsNotListed) {
    using namespace std::string_literals;
    // The s suffix keeps the zero byte and what follows it; a plain literal would end at the zero
    // when made into a std::string.
    write_host(root() / "Disk" / "olzadata" / "castlink.conf", "LAN\r\nPPP\0GPRS\r\nMobile B\r\n"s);
    char buf[64];
    EXPECT_EQ(Ntrip_Get_Connect_List(buf, sizeof buf), 2);
    EXPECT_STREQ(buf, "LAN,Mobile B");
    EXPECT_EQ(Ntrip_Connect("PPP"), -4);
    EXPECT_EQ(Ntrip_Connect("Mobile B"), 0);
}

// Each refused call differs from the accepted first one in a single argument: last argument 1,
// port 0, empty host, a host of 261 characters, null user.
TEST_F(CastlinkTest, ParametersAreChecked) {
    EXPECT_EQ(Ntrip_Set_Param("127.0.0.1", 2101, "u", "p", 0), 0);
    EXPECT_EQ(Ntrip_Set_Param("127.0.0.1", 2101, "u", "p", 1), -1);
    EXPECT_EQ(Ntrip_Set_Param("127.0.0.1", 0, "u", "p", 0), -1);
    EXPECT_EQ(Ntrip_Set_Param("", 2101, "u", "p", 0), -1);
    EXPECT_EQ(Ntrip_Set_Param(std::string(261, 'a').c_str(), 2101, "u", "p", 0), -1);
    EXPECT_EQ(Ntrip_Set_Param("127.0.0.1", 2101, nullptr, "p", 0), -1);
}

TEST_F(CastlinkTest, MountPointMustBeInTheSourceTable) {
    FakeCaster fake(caster(""));
    ASSERT_EQ(Ntrip_Set_Param("127.0.0.1", fake.port(), "rover", "secret", 0), 0);
    ASSERT_EQ(Ntrip_Connect("LAN"), 0);
    // A prefix of a listed name is no match. The name with a line break further down would
    // otherwise add a header line to the request.
    EXPECT_EQ(Ntrip_Set_MountPoint("GMSD"), -1);
    EXPECT_EQ(Ntrip_Set_MountPoint(""), -1);
    EXPECT_EQ(Ntrip_Set_MountPoint("GMSD7 HTTP/1.0\r\nX: y"), -1);
    EXPECT_EQ(Ntrip_Set_MountPoint("GMSD7"), 0);
}

TEST_F(CastlinkTest, LoginStreamsDataAndUploads) {
    // The length is given because the second byte is zero and would end the text.
    FakeCaster fake(caster(std::string("\xD3\x00\x01", 3)));
    ASSERT_EQ(Ntrip_Set_Param("127.0.0.1", fake.port(), "rover", "secret", 0), 0);
    ASSERT_EQ(Ntrip_Connect("LAN"), 0);
    ASSERT_EQ(Ntrip_Set_MountPoint("GMSD7"), 0);
    ASSERT_EQ(Ntrip_Login(), 0);
    char buf[1024];
    // The bytes that came with the answer are data.
    ASSERT_EQ(Ntrip_Get(buf, sizeof buf), 3);
    EXPECT_EQ(std::string(buf, 3), std::string("\xD3\x00\x01", 3));
    std::string gga = "$GPGGA,000000.00,3530.000000000,N,13915.000000000,E,1,5,0.0,12.500,M,0.0,M,,*5C\r\n";
    EXPECT_EQ(Ntrip_Put(gga.c_str(), static_cast<int>(gga.size())), static_cast<int>(gga.size()));
    // uploaded() polls for up to 2 s. Its success also shows that the fake has stored the kept
    // connection, which send_more needs.
    EXPECT_EQ(fake.uploaded(), gga);
    fake.send_more("abcdef");
    int got = 0;
    for (int i = 0; i < 1000 && got == 0; ++i) { // 10 s: only a broken run
        // Room for 4 of the 6 bytes sent: "ef" stays behind for Ntrip_Clear to drop. A result of 0
        // means nothing has arrived yet.
        got = Ntrip_Get(buf, 4);
        if (got == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(got, 4);
    Ntrip_Clear();
    fake.close_stream();
    int end = 0;
    for (int i = 0; i < 1000 && end >= 0; ++i) {
        end = Ntrip_Get(buf, sizeof buf);
        if (end >= 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(end, -1);
}

TEST_F(CastlinkTest, AFloodingCasterHoldsNeitherTheTableReadNorTheClear) {
    // A source table that never ends: refused once it passes 1 MB, long before the answer time.
    {
        // Each filler is 65,538 bytes, so 16 of them make 1,048,608 and pass the limit. No
        // ENDSOURCETABLE ever comes.
        FloodCaster table("SOURCETABLE 200 OK\r\n\r\n", std::string(64 * 1024, 'S') + "\r\n");
        ASSERT_EQ(Ntrip_Set_Param("127.0.0.1", table.port(), "rover", "secret", 0), 0);
        // The call runs on its own thread so that the test can put a time limit on it.
        auto set = std::async(std::launch::async, [] { return Ntrip_Set_MountPoint("GMSD7"); });
        ASSERT_EQ(set.wait_for(std::chrono::seconds(5)), std::future_status::ready)
            << "read for the whole answer time";
        EXPECT_EQ(set.get(), -5);
    }
    // Correction data faster than it can be read: a clear takes a bounded amount and returns.
    FakeCaster mounts(caster(""));
    ASSERT_EQ(Ntrip_Set_Param("127.0.0.1", mounts.port(), "rover", "secret", 0), 0);
    ASSERT_EQ(Ntrip_Connect("LAN"), 0);
    ASSERT_EQ(Ntrip_Set_MountPoint("GMSD7"), 0);
    FloodCaster data("ICY 200 OK\r\n", std::string(64 * 1024, '\xD3'));
    ASSERT_EQ(Ntrip_Set_Param("127.0.0.1", data.port(), "rover", "secret", 0), 0);
    ASSERT_EQ(Ntrip_Login(), 0);
    auto clear = std::async(std::launch::async, [] { Ntrip_Clear(); });
    if (clear.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        ADD_FAILURE() << "still clearing";
        // Ending the flood lets a clear that is still running finish; otherwise the wait below
        // could hang.
        data.stop();
    }
    clear.wait();
    char buf[16];
    EXPECT_GE(Ntrip_Get(buf, sizeof buf), 0) << "the stream stays open";
    Ntrip_Disconnect();
}

TEST_F(CastlinkTest, WrongPasswordAndUnknownMountAreRefused) {
    FakeCaster fake(caster(""));
    ASSERT_EQ(Ntrip_Set_Param("127.0.0.1", fake.port(), "rover", "wrong", 0), 0);
    ASSERT_EQ(Ntrip_Connect("LAN"), 0);
    // This succeeds despite the wrong password because the script checks credentials only when
    // GMSD7 itself is requested.
    ASSERT_EQ(Ntrip_Set_MountPoint("GMSD7"), 0);
    EXPECT_EQ(Ntrip_Login(), -1);
    ASSERT_EQ(Ntrip_Set_MountPoint("OTHER"), 0);
    ASSERT_EQ(Ntrip_Set_Param("127.0.0.1", fake.port(), "rover", "secret", 0), 0);
    EXPECT_EQ(Ntrip_Login(), -1); // the caster answers with its table
    char buf[16];
    EXPECT_EQ(Ntrip_Get(buf, sizeof buf), -1);
}

TEST_F(CastlinkTest, NoCasterAnswers) {
    int port = 0;
    {
        // The fake lives just long enough to learn a free port; once it is destroyed nothing
        // listens there, and the connection fails.
        FakeCaster gone([](const std::string&, bool&) { return std::string(); });
        port = gone.port();
    }
    ASSERT_EQ(Ntrip_Set_Param("127.0.0.1", port, "rover", "secret", 0), 0);
    EXPECT_EQ(Ntrip_Set_MountPoint("GMSD7"), -5);
}

} // namespace
