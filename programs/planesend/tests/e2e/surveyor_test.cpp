// The send program as a surveyor reaches it: the main program connected to the simulated
// instrument, 平面データ送信 started from the program menu, a plane observation work record sent
// to a file, then over COM2 (a pty) to the receiving computer: the computer holds what the file
// holds.

#include "programs/planesend/tests/e2e/send_visit.h"

#include "common/records/grab_records.h"
#include "libs/formkit/tests/screen_test_helpers.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "shell/resource.h"
#include "shell/tests/e2e/instrument_fixture.h"
#include "sim/pcpeer/peer_thread.h"

#include <string>

namespace {

using namespace olza;
using formkit::screen_test::Box;

class SendSurveyor : public shell::test::InstrumentTest {
protected:
    void SetUp() override {
        InstrumentTest::SetUp();
        std::filesystem::create_symlink(std::filesystem::path(testkit::bin_dir()) / "libplanesend.so",
                                        bin() / "libplanesend.so");
        write_host(root() / "Disk/olzadata/olza.ini", "[Page]\r\nMax=1\r\n[Menu]\r\n01-01=33\r\n");
        std::filesystem::create_directories(root() / "My Documents");
    }

    void Visit(int device, Box* done, int kind = 0) {
        planesend::test::SendFromMenu(item(IDC_PRG_BUTTON1), device, done, kind);
    }
};

TEST_F(SendSurveyor, FileAndComputerHoldTheSame) {
    ASSERT_TRUE(start_connected());
    ASSERT_EQ(JDbPart0add(0, 1, u"E2E", 31, u"平面観測", 1), 0);

    Box done;
    Visit(1, &done);
    EXPECT_EQ(done.text, u"送信が終了しました。");
    const std::string file = read_host(root() / "My Documents" / "e2e.35");
    EXPECT_FALSE(file.empty());

    pcpeer::PeerThread peer(pcpeer::Protocol::block, {});
    write_host(root() / "ports.conf", "COM2=" + peer.near_end() + "\n");
    SetRsPort(u"COM2:");
    done = {};
    Visit(0, &done);
    EXPECT_EQ(done.text, u"送信が終了しました。");
    peer.join();
    EXPECT_TRUE(peer.receiver().done());
    EXPECT_FALSE(peer.receiver().failed()) << peer.receiver().problem();
    EXPECT_EQ(peer.receiver().accepted(), file);
    testkit::save_screenshot("planesend_e2e_menu");
}

// A coordinate collector record (one set-up, one stored point and one that is not stored) goes
// the same way: the synthetic backsight and the stored point only, the computer holding what the
// file holds.
TEST_F(SendSurveyor, CollectorRecordToFileAndComputer) {
    ASSERT_TRUE(start_connected());
    ASSERT_EQ(JDbPart0add(0, 1, u"GRAB", 113, u"座標コレクタ", 1), 0);
    JDbNodeLoc top{}, node{};
    ASSERT_EQ(JDbNode0serch(0, &top, 2, 1, u""), 0);
    records::GrabHeader header;
    header.kind = records::kGrabKindHeader;
    header.stationNo = 10;
    header.backsightNo = 11;
    header.instrumentHeight = 1.5;
    int at = -1;
    ASSERT_EQ(JDbData0add(top.part, top.node, top.slot, &at, sizeof header, &header), 0);
    ASSERT_EQ(JDbNode0add(top.part, top.node, top.slot, &node), 0);
    records::GrabObservation stored;
    stored.kind = records::kGrabKindStored;
    stored.pointNo = 12;
    stored.horizontalAngle = 45.3015;
    stored.verticalAngle = 88.1234;
    stored.slopeDistance = 25.125;
    stored.targetHeight = 1.2;
    records::GrabObservation pending = stored;
    pending.kind = records::kGrabKindNew;
    pending.pointNo = 13;
    ASSERT_EQ(JDbData0add(node.part, node.node, node.slot, &at, sizeof stored, &stored), 0);
    ASSERT_EQ(JDbData0add(node.part, node.node, node.slot, &at, sizeof pending, &pending), 0);

    Box done;
    Visit(1, &done, 2);
    EXPECT_EQ(done.text, u"送信が終了しました。");
    const std::string file = read_host(root() / "My Documents" / "e2e.35");
    EXPECT_NE(file.find("/HEAD,TUIKAI,3.3\r\n"), std::string::npos);
    EXPECT_NE(file.find("/SHIJYUN,0\r\n1,0,   0,\r\n   11,"), std::string::npos);
    EXPECT_NE(file.find("/SHIJYUN,1\r\n1,0,   0,\r\n   12,"), std::string::npos);
    EXPECT_NE(
        file.find(
            " 45.3015, 88.1234,  25.125,   0.000,   0.000,   0.000, 1.200\r\n9,    ,0\r\n/END\r\n/EOP\r\n"),
        std::string::npos);
    EXPECT_EQ(file.find("/SHIJYUN,2"), std::string::npos);

    pcpeer::PeerThread peer(pcpeer::Protocol::block, {});
    write_host(root() / "ports.conf", "COM2=" + peer.near_end() + "\n");
    SetRsPort(u"COM2:");
    done = {};
    Visit(0, &done, 2);
    EXPECT_EQ(done.text, u"送信が終了しました。");
    peer.join();
    EXPECT_TRUE(peer.receiver().done());
    EXPECT_FALSE(peer.receiver().failed()) << peer.receiver().problem();
    EXPECT_EQ(peer.receiver().accepted(), file);
}

} // namespace
