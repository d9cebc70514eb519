// The device's commands and the reports they bring back, by protocol, as tables.

#include "shell/tstab/extlink/link_commands.h"
#include "shell/tstab/extlink/link_reports.h"
#include "shell/tstab/extlink/tests/link_fixture.h"

#include <functional>

namespace olza::tstab::extlink::test {
namespace {

using namespace std::string_literals;
using Texts = std::vector<std::string>;
using Setup = std::function<void(ExtlinkFakeState&, FakeTab&)>;

// One row: the state to prepare, the command to feed and the texts expected back. An empty reply
// list means that no text frame came back; an ACK frame is not counted.
struct Case {
    Setup setup;
    const char* command;
    Texts replies;
};

// Stands in for an empty std::function, which would throw when the loop calls it.
void no_setup(ExtlinkFakeState&, FakeTab&) {}

// Distances go out in tenths of a millimetre after rounding to the millimetre: 12.3456 m becomes
// 12.346 m and then 000123460. Angles are held in arc seconds and written as dddmmss between two
// zeros, so 324000 is 90 degrees and reads 009000000. A leading '*' selects another layout of the
// same report, such as a point number of 16 digits instead of 7. The mark before the angles is ':'
// with the compensator value at 1 and '#' with it at 0.
TEST_F(LinkTest, FirstProtocolReplies) {
    const Case cases[] = {
        {[](ExtlinkFakeState& s, FakeTab&) { s.cnf_factor[20] = -0.030; }, "?PSM", {"PSM:-030"}},
        {[](ExtlinkFakeState& s, FakeTab&) { s.cnf_factor[20] = 0.005; }, "?PSM", {"PSM: 005"}},
        {[](ExtlinkFakeState& s, FakeTab&) {
             // With this mode at 1 the prism constant is taken from factor 21 instead of 20;
             // factor 20 stays zero here, so reading the wrong one would show.
             s.msr_mode[2] = 1;
             s.cnf_factor[21] = -0.0301;
         },
         "?PSM",
         {"PSM:-030"}},
        {[](ExtlinkFakeState& s, FakeTab&) {
             s.compensator = 1;
             s.cnf_mode[11] = 1;
             s.cnf_mode[10] = 1;
         },
         "?CND",
         {"CND:IO0000RSC2MDHXXORKSO"}},
        {[](ExtlinkFakeState& s, FakeTab&) { s.cnf_mode[3] = 3; }, "?CND", {"CND:OO0000RSH2MDVXXIRKSO"}},
        {[](ExtlinkFakeState& s, FakeTab&) { s.battery = 5; }, "?BAT", {"BAT:3"}},
        {[](ExtlinkFakeState& s, FakeTab&) { s.battery = 5; }, "*?BAT", {"BAT:08"}},
        {[](ExtlinkFakeState&, FakeTab& t) { t.ave = 3; }, "?AVE", {" AV:003"}},
        {[](ExtlinkFakeState& s, FakeTab& t) {
             s.compensator = 1;
             s.angle[3] = 324000;
             s.dist[4] = 12.3456;
             t.th = -1.5;
         },
         "$REC",
         {" PN:0000000 SD:000123460 HA:000000000 VA:009000000 HT:-00015000"}},
        {[](ExtlinkFakeState& s, FakeTab& t) {
             s.angle[3] = 324000;
             s.dist[4] = 2.0;
             t.th = 1.5;
         },
         "*$REC",
         {" PN:0000000000000000 SD:000020000 HA#000000000 VA#009000000 HT:000015000"}},
        {[](ExtlinkFakeState& s, FakeTab&) { s.dist[6] = -1.25; }, "?VDS", {" VD:-00012500"}},
        {no_setup, "?SOD", {" SV:000000000 SA:00000000 SH:000000000"}},
        {no_setup, "?TGT", {"TGT:P"}},
        {no_setup, "?XYZ", {}},
        {no_setup, "$DON", {}},
    };
    tab.m_protocol = 1;
    for (const Case& c : cases) {
        *ts = ExtlinkFakeState{};
        // A new tab loses its protocol, so it is set again before the row's own setup runs.
        tab = FakeTab{};
        tab.m_protocol = 1;
        c.setup(*ts, tab);
        EXPECT_EQ(command(c.command), c.replies) << c.command;
    }
}

// "$DOF" silences the output, "$DON" sends the distance and "$DNX" adds the angles. "$DSN" and
// "$DSX" send the same two forms, but only while the restart flag is set, and they clear it, so
// each further output needs the flag again.
TEST_F(LinkTest, FirstProtocolDistanceOutputModes) {
    tab.m_protocol = 1;
    ts->angle[3] = 324000;
    ts->dist[4] = 1.5;
    struct Output {
        const char* command;
        int restart;
        Texts texts;
    };
    const Output cases[] = {
        {"$DOF", 1, {}},
        {"$DON", 0, {" SD:000015000"}},
        {"$DNX", 0, {" SD:000015000 HA#000000000 VA#009000000"}},
        {"$DSN", 0, {}},
        {"$DSN", 1, {" SD:000015000"}},
        {"$DSX", 1, {" SD:000015000 HA#000000000 VA#009000000"}},
    };
    for (const Output& c : cases) {
        command(c.command);
        // Set after the command, so that the row's value is the one ReportDistance sees.
        tab.restart_ = c.restart;
        ReportDistance(tab);
        EXPECT_EQ(sent_texts(), c.texts) << c.command << " restart " << c.restart;
        // The other modes must leave the flag alone: "$DOF" starts with 1 and still has 1
        // afterwards.
        const bool once = std::string_view(c.command) == "$DSN" || std::string_view(c.command) == "$DSX";
        EXPECT_EQ(tab.restart_, once ? 0 : c.restart) << "the restart flag allows one output";
    }
    // "$MSR": distance mode fine, then the tab's measurement.
    ts->msr_mode[1] = 2;
    command("$MSR");
    EXPECT_EQ(ts->msr_mode[1], 0);
    EXPECT_EQ(tab.calls.back(), "measure 0");
}

// With the horizontal distance kind every protocol reports the horizontal distance and, for VA,
// the level line of sight on the face the telescope is on, in the vertical-zero convention.
TEST_F(LinkTest, HorizontalKindReportsTheLevelLineOfSight) {
    // The readings are in arc seconds and lie off the level on purpose. 330000 is 91°40' and must
    // give 90 degrees, 970000 is 269°26'40" and must give 270; in zero mode 1 the corresponding
    // results are 0 and 180.
    struct Sight {
        int zero_mode;
        int va;
        const char* level; // the level line of sight as dddmmss
    };
    const Sight sights[] = {
        {0, 330000, "0900000"}, {0, 970000, "2700000"}, {1, 300000, "0000000"}, {1, 1000000, "1800000"}};
    for (const Sight& s : sights) {
        SCOPED_TRACE(testing::Message() << "zero mode " << s.zero_mode << " VA " << s.va);
        // Rebuilds the instrument and the tab for one protocol. The slope distance 12.3456 and the
        // horizontal 10.0 differ, so a report that took the wrong one would fail.
        const auto fresh = [&](int protocol) {
            *ts = ExtlinkFakeState{};
            tab = FakeTab{};
            tab.m_protocol = protocol;
            tab.kind = 1;
            ts->cnf_mode[10] = s.zero_mode;
            ts->angle[1] = 3600;
            ts->angle[3] = s.va;
            ts->dist[4] = 12.3456;
            ts->dist[5] = 10.0;
        };
        fresh(1);
        EXPECT_EQ(command("$REC"),
                  Texts{" PN:0000000 SD:000100000 HA#000100000 VA#0"s + s.level + "0 HT:000000000"});
        command("$DNX");
        sent();
        ReportDistance(tab);
        EXPECT_EQ(sent_texts(), Texts{" SD:000100000 HA#000100000 VA#0"s + s.level + "0"});
        fresh(0);
        // No "#C" count was given, so "#G" answers at once, with its four distance slots of 7
        // digits at zero.
        EXPECT_EQ(command("#G"), Texts{"#H 0010000"s + s.level + "0000000000000000000000000000&"});
        fresh(2);
        // The negotiation has to follow fresh(), which replaces the tab and the instrument state.
        key_device();
        EXPECT_EQ(robo("@?AVD"), Texts{"@_AVD0010000"s + s.level + "0010000"});
    }
}

// "#C2" asks for two shots, so the first ReportDistance only stores its value and the second sends
// both. The report has four slots in millimetres, 1.234 m being 0001234, and the unused ones stay
// zero.
TEST_F(LinkTest, PlainModeShotsAndReports) {
    ts->angle[3] = 324000;
    command("#C2");
    EXPECT_EQ(tab.output_shots_, 2);
    command("#G");
    EXPECT_EQ(ts->start_dist, 1) << "'#G' starts the shots";
    ts->dist[4] = 1.234;
    ReportDistance(tab);
    EXPECT_EQ(sent(), "") << "one shot of two";
    ts->dist[4] = 5.678;
    ReportDistance(tab);
    EXPECT_EQ(sent_texts(),
              Texts{"#H "s + "0000000" + "0900000" + "0001234" + "0005678" + "0000000" + "0000000" + "&"});
    EXPECT_EQ(tab.output_counter_, 0);
    EXPECT_EQ(tab.output_buffers_[0][0], 0.0) << "shots reset after the report";

    // 1013.25 hPa goes out as 760 mmHg, after the temperature in three digits: 020 and 0760.
    ts->cnf_factor[0] = 20;
    ts->cnf_factor[1] = 1013.25;
    EXPECT_EQ(command("#E"), Texts{"#F0200760&"});
    EXPECT_EQ(command("#J"), Texts{"#K0000000000000000000000000000&"});
    command("#LRover 7");
    command("#I0450000001234500000000", kFromStakeout);
    // The whole call list is compared, so the order counts, and it also shows that "#G" did not go
    // through the tab's own measurement.
    EXPECT_EQ(tab.calls, (Texts{"name Rover 7", "observation 0450000001234500000000", "sub-page 0"}));
}

TEST_F(LinkTest, ReportsOnlyInTheirProtocol) {
    for (int protocol : {0, 1}) {
        tab.m_protocol = protocol;
        // Streaming is switched on so that ReportAngles has something to send; its silence then
        // comes from the protocol alone.
        tab.angle_streaming_ = 1;
        ReportStatus(tab, 1);
        ReportError(tab, 2);
        ReportNotAvailable(tab, 3);
        ReportAngles(tab);
        EXPECT_EQ(sent(), "") << protocol;
    }
}

// "?AVD" packs three fields of 7 digits: both angles as dddmmss and the distance in millimetres,
// 12.3456 m being 0012346. A request the instrument cannot serve gets "@_NON" with a number:
// "?LPT" is refused with a zero status word and answered once bit 0x200 is set.
TEST_F(LinkTest, RoboticReplies) {
    key_device();
    const Case cases[] = {
        {[](ExtlinkFakeState& s, FakeTab&) { s.battery = 12; }, "@?BAT", {"@_BAT10"}},
        {[](ExtlinkFakeState& s, FakeTab&) {
             s.angle[3] = 324000;
             s.dist[4] = 12.3456;
         },
         "@?AVD",
         {"@_AVD000000009000000012346"}},
        {[](ExtlinkFakeState& s, FakeTab&) { s.angle[3] = 324000; }, "@?ANG", {"@_ANG00000000900000"}},
        {[](ExtlinkFakeState& s, FakeTab&) { s.cnf_factor[20] = -0.0305; }, "@?PSM", {"@_PSM-030"}},
        {no_setup, "@!AST100", {"@_NON008"}},
        {no_setup, "@?LPT", {"@_NON001"}},
        {[](ExtlinkFakeState& s, FakeTab&) { s.status[2] = 0x200; }, "@?LPT", {"@_LPT0"}},
        {[](ExtlinkFakeState& s, FakeTab&) { s.status[1] = 1; }, "@?PRS", {"@_NON009"}},
        {[](ExtlinkFakeState& s, FakeTab&) { s.status[2] = 0x205; }, "@?SYS", {"@_SYS11100010011"}},
        {no_setup, "@?MOV", {"@_MOV0000000000000000000000000000"}},
        {no_setup, "@?VER", {"@_VER00000000"}},
        {[](ExtlinkFakeState& s, FakeTab&) { s.cnf_mode[92] = 3; }, "@?AST", {"@_AST020"}},
        {no_setup, "@!PIF30010", {}},
    };
    // Only the instrument state is reset between rows. The tab stays, because the keys were agreed
    // once before the loop.
    for (const Case& c : cases) {
        c.setup(*ts, tab);
        EXPECT_EQ(robo(c.command), c.replies) << c.command;
        *ts = ExtlinkFakeState{};
    }
    // "!PIF30010": prism -0.025 m, setting 96 1, kind 22; "?PIF" maps it back.
    robo("@!PIF30010");
    EXPECT_DOUBLE_EQ(ts->cnf_factor[20], -0.025);
    EXPECT_EQ(ts->cnf_mode[96], 1);
    EXPECT_EQ(ts->cnf_mode[93], 22);
    // The reply is no echo of the command: 30010 was sent and 31010 comes back.
    EXPECT_EQ(robo("@?PIF"), Texts{"@_PIF31010"});
}

// After "$ROL" come a digit for absolute (0) or relative (1), a digit for the axes and the angles
// as dddmmss. 0450000 is 45 degrees or 162000 arc seconds; the relative 0010000 adds 3600 to the
// current 3600 and gives 7200.
TEST_F(LinkTest, RoboticMotion) {
    key_device();
    ts->angle[1] = 3600;
    robo("@$ROL0204500000900000");
    EXPECT_EQ(ts->rotate_count, 1);
    EXPECT_EQ(ts->rotate_ha, 162000);
    EXPECT_EQ(ts->rotate_va, 324000);
    robo("@$ROL100010000");
    EXPECT_EQ(ts->rotate_ha, 7200) << "relative to the current 1 degree";
    EXPECT_EQ(ts->rotate_va, -1) << "vertical axis not turned";
    robo("@$ROT1230");
    EXPECT_EQ(tab.joystick_, 1);
    EXPECT_EQ(ts->joystick_direction, 3);
    EXPECT_EQ(ts->joystick_speed_set, 2);
    robo("@$ROT0");
    EXPECT_EQ(ts->joystick_ends, 1);
    // The turn is started again because "$ROT0" has already ended the first one. The counter runs
    // on, so the second end shows as 2.
    robo("@$ROT1230");
    robo("@?BAT");
    EXPECT_EQ(ts->joystick_ends, 2) << "another command ends the joystick turn";
    ts->status[3] = 0x4;
    robo("@$FCS0000000");
    EXPECT_EQ(ts->focus, 1e-37) << "automatic focus";
    robo("@$SRM1");
    EXPECT_EQ(tab.angle_streaming_, 1);
    ts->angle[3] = 324000;
    ReportAngles(tab);
    EXPECT_EQ(device.Decrypt(sent_texts().at(0)), "@_SRM00100000900000");
    // In key_device() the same frame, sent without the cipher, opens the negotiation; while angles
    // are streaming it stops them.
    feed(device_frame(kAck));
    EXPECT_EQ(tab.angle_streaming_, 0) << "an ACK frame ends the stream";
}

// The steps build on each other, so each row lists the values expected after all steps so far. A
// count above the range is cut to 99, while a negative or missing one leaves the old value. 99
// degrees of temperature, a full circle of 3600000 and an angle short of 7 digits are refused.
TEST_F(LinkTest, DeviceValuesTheCollectorWouldRefuseChangeNothing) {
    tab.m_protocol = 1;
    ts->cnf_mode[0] = 1;
    struct Step {
        const char* command;
        int ave;
        double temperature;
        int han_count;
    };
    const Step steps[] = {
        {"!AVE3", 3, 0, 0},       {"!AVE150", 99, 0, 0},       {"!AVE-5", 99, 0, 0},
        {"!AVE", 99, 0, 0},       {"!T-P020 1013", 99, 20, 0}, {"!T-P099 1013", 99, 20, 0},
        {"!T-P-5", 99, 20, 0},    {"!HAN0450000", 99, 20, 1},  {"!HAN3600000", 99, 20, 1},
        {"!HAN04500", 99, 20, 1}, {"!PSM-5000", 99, 20, 1},
    };
    for (const Step& s : steps) {
        command(s.command);
        EXPECT_EQ(tab.ave, s.ave) << s.command;
        EXPECT_EQ(ts->cnf_factor[0], s.temperature) << s.command;
        EXPECT_EQ(ts->input_ha_count, s.han_count) << s.command;
    }
    EXPECT_EQ(ts->input_ha, 162000);
    EXPECT_EQ(ts->cnf_factor[20], 0.0) << "a prism constant of -5 m is no constant";
    // The fields are target height, instrument height and three coordinates, in tenths of a
    // millimetre: 015000 is 1.5 m and 000030000 is 3 m. The first field here would be -9.9999 m.
    command("!BSE-99999 015000 000010000 000020000 000030000");
    command("!BSE 15000");
    EXPECT_TRUE(tab.calls.empty()) << "a target height below the field's range, a short command";
    command("!BSE015000 016000 000010000 000020000 000030000");
    EXPECT_EQ(tab.calls, Texts{"reload"});
    EXPECT_DOUBLE_EQ(tab.th, 1.5);
    EXPECT_DOUBLE_EQ(tab.st.height, 1.6);
    EXPECT_DOUBLE_EQ(tab.st.z, 3.0);

    key_device();
    ts->status[2] = 0x100;
    // Among these are an angle with 60 minutes, 0006000, and a range whose lower end, 200, lies
    // above its upper end, 100.
    const char* refused[] = {"@!AVE-1",       "@!SCH0000000",  "@!SCH0006000 0100000",
                             "@!RNG-001 100", "@!RNG0200 100", "@!PSM"};
    for (const char* c : refused)
        robo(c);
    EXPECT_EQ(tab.ave, 99);
    EXPECT_EQ(ts->cnf_factor[110], 0.0);
    EXPECT_EQ(ts->cnf_factor[120], 0.0);
    // An accepted range under the same status word shows that the range commands above failed on
    // their values.
    robo("@!RNG00100200");
    EXPECT_EQ(ts->cnf_factor[121], 200.0);
}

TEST_F(LinkTest, VersionText) {
    EXPECT_EQ(VersionText("Version 1.3.11.0"), "@_VER01031100");
    EXPECT_EQ(VersionText("Version 1.3"), "@_VER00000000");
    EXPECT_EQ(VersionText(""), "@_VER00000000");
}

TEST_F(LinkTest, OversizedReportIsNotSent) {
    tab.m_protocol = 1;
    tab.distance_output_ = 2;
    tab.reply = "LPT:1";
    // Written out, this distance has more than 120 digits, too long for a report. The reply text
    // is given a known value first, so that an overwrite would be noticed even though nothing is
    // sent.
    ts->dist[4] = 1e120;
    ReportDistance(tab);
    EXPECT_EQ(sent(), "");
    EXPECT_EQ(tab.reply, "LPT:1") << "nothing cut, the last reply kept";
}

} // namespace
} // namespace olza::tstab::extlink::test
