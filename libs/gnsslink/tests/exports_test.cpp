/*
 * Exercises the exported GpsComm functions as a client program would, by direct call and through
 * the loaded module. Each test runs over a device root whose olzadata folder the fixture creates,
 * so settings and entry lists are real files that the tests write or read on the host side. The
 * link keeps its state between calls, which is why the fixture shuts it down after each test.
 */
#include "libs/gnsslink/gnsslink.h"
#include "platform/kernel/module.h"
#include "platform/testkit/device_test.h"

#include <gtest/gtest.h>

namespace {

class GnssExportsTest : public olza::testkit::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        std::filesystem::create_directories(root() / "Disk" / "olzadata");
    }
    // Runs even after tests that never called GpsCommInit, so GpsCommFini has to accept a link
    // that is not started. It comes before the base class takes down the device.
    void TearDown() override {
        GpsCommFini();
        DeviceTest::TearDown();
    }
};

TEST_F(GnssExportsTest, OrdinalsFindTheirExports) {
    HMODULE module = LoadLibrary(u"gnsslink");
    ASSERT_NE(module, nullptr);
    const std::pair<int, const char*> table[] = {
        {1, "GpsCommInit"},           {2, "GpsCommFini"},          {6, "GpsCommGetPos3"},
        {7, "GpsCommGetMask"},        {8, "GpsCommGetAnt"},        {13, "GpsCommGetBase"},
        {19, "GpsCommGetPosRec"},     {21, "GpsCommGetRecvInfo"},  {25, "GpsCommGetConnect"},
        {28, "GpsCommGetInternal"},   {30, "GpsCommGetSvs"},       {31, "GpsCommNtripGetEntry"},
        {32, "GpsCommNtripGetParam"}, {33, "GpsCommNtripSetParam"}};
    for (auto [n, name] : table) {
        // An ordinal travels in the name argument as a small integer cast to a pointer. Comparing
        // the result with the lookup by name catches an ordinal that leads to the wrong function.
        FARPROC f = GetProcAddress(module, reinterpret_cast<LPCWSTR>(static_cast<uintptr_t>(n)));
        ASSERT_NE(f, nullptr) << n;
        EXPECT_EQ(f, GetProcAddressA(module, name)) << n;
    }
    FreeLibrary(module);
}

TEST_F(GnssExportsTest, NtripParametersRoundTripThroughTheFile) {
    ASSERT_EQ(GpsCommNtripSetParam(u"LAN", u"127.0.0.1", 2101, u"rover", u"secret", 1, 1, u"GMSD7"), 0);
    EXPECT_EQ(
        read_host(root() / "Disk" / "olzadata" / "Castlink.cfg"),
        "[Modem]\r\nEntry=LAN\r\n[Ntrip]\r\nAddr=127.0.0.1\r\nPort=2101\r\nUser=rover\r\nPass=secret\r\n"
        "Form=1\r\nMpchk=1\r\nMp=GMSD7\r\n");
    // The getter is passed no buffer lengths, so the caller must supply enough room for each text.
    WCHAR entry[260], address[260], user[260], password[260], mount[260];
    int32_t port = 0, format = 0, check = 0;
    EXPECT_EQ(GpsCommNtripGetParam(entry, address, &port, user, password, &format, &check, mount), 0);
    EXPECT_EQ(std::u16string(address), u"127.0.0.1");
    EXPECT_EQ(std::u16string(password), u"secret");
    EXPECT_EQ(port, 2101);
    EXPECT_EQ(check, 1);
    // A value that would break the file is refused and reported.
    EXPECT_EQ(GpsCommNtripSetParam(u"LAN", u"a\r\n[Modem]", 2101, u"", u"", 1, 0, u""), -1);
}

TEST_F(GnssExportsTest, EntryListIsBoundedAndIndexChecked) {
    // The entry names come from castlink.conf, one to a line, not from the Castlink.cfg that holds
    // the parameters. Two lines give indexes 0 and 1; the final line end does not add an empty
    // third entry.
    write_host(root() / "Disk" / "olzadata" / "castlink.conf", "LAN\r\nMobile\r\n");
    WCHAR out[260];
    EXPECT_EQ(GpsCommNtripGetEntry(-1, out), -1);
    ASSERT_EQ(GpsCommNtripGetEntry(0, out), 0);
    EXPECT_EQ(std::u16string(out), u"LAN");
    ASSERT_EQ(GpsCommNtripGetEntry(1, out), 0);
    EXPECT_EQ(std::u16string(out), u"Mobile");
    EXPECT_EQ(GpsCommNtripGetEntry(2, out), -1);
}

TEST_F(GnssExportsTest, FactsBeforeAndAfterInit) {
    olza::gnss::GpsPosRec rec{};
    EXPECT_EQ(GpsCommGetPosRec(&rec), -1);
    EXPECT_EQ(GpsCommGetConnect(), 0);
    ASSERT_EQ(GpsCommInit(), 0);
    EXPECT_EQ(GpsCommGetConnect(), 0); // no port yet
    EXPECT_EQ(GpsCommGetInternal(), 0);
    EXPECT_EQ(GpsCommGetPosRec(&rec), 0);
    EXPECT_EQ(rec.ten, 10);
    WCHAR model[32], serial[32];
    EXPECT_EQ(GpsCommGetRecvInfo(model, serial), 0);
    EXPECT_EQ(std::u16string(model), u"");
    // No GpsCommFini comes between the two calls; starting again is allowed.
    EXPECT_EQ(GpsCommInit(), 0); // a second call starts clean
    EXPECT_EQ(GpsCommFini(), 0);
    EXPECT_EQ(GpsCommFini(), 0);
}

} // namespace
