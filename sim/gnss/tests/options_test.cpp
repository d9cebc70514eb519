// The simulator's command line: the scenario each set of arguments gives, the refused ones, and
// the model byte reaching the options answer.
#include "sim/gnss/collector_responder.h"
#include "sim/gnss/sim_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gnsssim {
namespace {

// Runs parse_options on each row and compares the returned text exactly, so rewording a message
// means changing its row. For accepted rows it also compares the scenario, including settings the
// row never mentions.
TEST(SimOptions, ArgumentsGiveTheScenarioOrSayWhatIsWrong) {
    // Rows fill these fields by position and leave off the tail, which keeps the defaults below. A
    // new field belongs at the end, or the existing rows shift.
    struct Case {
        std::vector<std::string> args;
        std::string error;
        bool collector = false, zbex = false;
        int model_byte = 114; // a model of the receiver table, unless the line says another
        int baud = 9600;
        char parity = 'N';
        int fix_after_frames = 0;
    };
    // The refused numbers sit just outside the limits (256 and -1 for the model byte, 0 and 100001
    // for the frames) or carry characters that don't parse, such as "2x". The row with --pty last
    // shows that order doesn't matter, and the one with "--model-byte 114" that even the default
    // value needs --collector.
    const Case cases[] = {
        {{"--pty"}, ""},
        {{"--pty", "--collector"}, "", true},
        {{"--pty", "--zbex"}, "", false, true},
        {{"--pty", "--collector", "--model-byte", "31"}, "", true, false, 31},
        {{"--collector", "--model-byte", "0", "--pty"}, "", true, false, 0},
        {{}, "--pty is needed"},
        {{"--collector"}, "--pty is needed"},
        {{"--pty", "--collector", "--zbex"}, "--collector and --zbex exclude each other"},
        {{"--pty", "--model-byte", "114"}, "--model-byte needs --collector"},
        {{"--pty", "--collector", "--model-byte"}, "--model-byte needs a value"},
        {{"--pty", "--collector", "--model-byte", "256"}, "bad model byte \"256\""},
        {{"--pty", "--collector", "--model-byte", "-1"}, "bad model byte \"-1\""},
        {{"--pty", "--collector", "--model-byte", "0x72"}, "bad model byte \"0x72\""},
        {{"--pty", "--fast"}, "unknown option \"--fast\""},
        {{"--pty", "--collector", "--baud", "19200"}, "", true, false, 114, 19200},
        {{"--pty", "--baud", "2400", "--parity", "odd"}, "", false, false, 114, 2400, 'O'},
        {{"--pty", "--collector", "--parity", "even", "--baud", "115200"}, "", true, false, 114, 115200, 'E'},
        {{"--pty", "--parity", "none"}, ""},
        {{"--pty", "--baud", "9601"}, "bad baud rate \"9601\""},
        {{"--pty", "--baud", "300"}, "bad baud rate \"300\""},
        {{"--pty", "--baud", "9600x"}, "bad baud rate \"9600x\""},
        {{"--pty", "--baud"}, "--baud needs a value"},
        {{"--pty", "--parity", "mark"}, "bad parity \"mark\""},
        {{"--pty", "--parity"}, "--parity needs a value"},
        {{"--pty", "--collector", "--fix-after-frames", "200"}, "", true, false, 114, 9600, 'N', 200},
        {{"--pty", "--collector", "--fix-after-frames", "1"}, "", true, false, 114, 9600, 'N', 1},
        {{"--pty", "--collector", "--fix-after-frames", "0"}, "bad frame count \"0\""},
        {{"--pty", "--collector", "--fix-after-frames", "100001"}, "bad frame count \"100001\""},
        {{"--pty", "--collector", "--fix-after-frames", "2x"}, "bad frame count \"2x\""},
        {{"--pty", "--collector", "--fix-after-frames"}, "--fix-after-frames needs a value"},
        {{"--pty", "--fix-after-frames", "200"}, "--fix-after-frames needs --collector"},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const auto& a : c.args)
            line += a + " ";
        // Names the arguments of the failing row, since all rows share the same checks.
        SCOPED_TRACE(line);
        Scenario s;
        EXPECT_EQ(parse_options(c.args, s), c.error);
        // After an error the scenario may be half filled, so its contents aren't compared.
        if (!c.error.empty())
            continue;
        EXPECT_EQ(s.collector, c.collector);
        EXPECT_EQ(s.zbex, c.zbex);
        EXPECT_EQ(s.collector_scenario.model_byte, c.model_byte);
        EXPECT_EQ(s.baud, c.baud);
        EXPECT_EQ(s.parity, c.parity);
        EXPECT_EQ(s.collector_scenario.fix_after_frames, c.fix_after_frames);
        // Holds for every accepted row because none of them passes --correction-timeout.
        EXPECT_EQ(s.collector_scenario.correction_timeout_ms, 20000u) << "the receiver's own";
        EXPECT_TRUE(s.collector_scenario.base_from_record) << "the base it takes is the rover's";
        EXPECT_DOUBLE_EQ(s.collector_scenario.latitude, 36.103) << "the default scenario otherwise";
    }
}

// Covers the time-out's limits, 1 and 3600 seconds, the values just beyond them, and its
// dependence on --fix-after-frames.
TEST(SimOptions, TheCorrectionTimeOutGoesWithCorrectionsToWaitFor) {
    const struct {
        std::vector<std::string> timeout; // the option and its value, after a rover fed corrections
        std::string error;
        uint32_t ms = 0;
    } cases[] = {
        {{"--correction-timeout", "8"}, "", 8000},
        {{"--correction-timeout", "1"}, "", 1000},
        {{"--correction-timeout", "3600"}, "", 3600000},
        {{"--correction-timeout", "0"}, "bad correction time-out \"0\""},
        {{"--correction-timeout", "3601"}, "bad correction time-out \"3601\""},
        {{"--correction-timeout", "9s"}, "bad correction time-out \"9s\""},
        {{"--correction-timeout"}, "--correction-timeout needs a value"},
    };
    for (const auto& c : cases) {
        // The value under test, or the option's own name in the row that has no value.
        SCOPED_TRACE(c.timeout.back());
        // Everything the time-out depends on is already here, so an error can only come from the
        // row's own words.
        std::vector<std::string> args = {"--pty", "--collector", "--fix-after-frames", "20"};
        // Appended last on purpose: in the row without a value the list then really ends after the
        // option. Any word behind it would be read as the value.
        args.insert(args.end(), c.timeout.begin(), c.timeout.end());
        Scenario s;
        EXPECT_EQ(parse_options(args, s), c.error);
        if (c.error.empty()) {
            EXPECT_EQ(s.collector_scenario.correction_timeout_ms, c.ms);
        }
    }
    // The value 8 is good and --collector is there, so the check for the missing
    // --fix-after-frames is the one that answers.
    Scenario s;
    EXPECT_EQ(parse_options({"--pty", "--collector", "--correction-timeout", "8"}, s),
              "--correction-timeout needs --fix-after-frames");
}

// Follows the byte from the command line through the scenario into the answer. It calls feed
// directly, with no pseudo-terminal, so line settings play no part.
TEST(SimOptions, TheModelByteIsWhatTheOptionsAnswerReports) {
    Scenario s;
    // Stops here on an error, as the scenario would not be complete.
    ASSERT_EQ(parse_options({"--pty", "--collector", "--model-byte", "114"}, s), "");
    CollectorResponder sim(s.collector_scenario, Line{});
    // Type 74 without data (sum 74): the options answer, type 75; the model byte is its data
    // byte 44, after options byte 0x88 and a zero.
    const std::vector<uint8_t> answer = sim.feed(std::vector<uint8_t>{0x02, 0x00, 74, 0x00, 74, 0x03});
    // Four bytes come before the data, and data byte 44 is the 45th, so the last index read below
    // is 4 + 44 = 48 and 49 bytes are needed. ASSERT ends the test before a shorter answer is read
    // past its end.
    ASSERT_GE(answer.size(), 4u + 45u);
    EXPECT_EQ(answer[2], 75);
    EXPECT_EQ(answer[4 + 42], 0x88);
    EXPECT_EQ(answer[4 + 43], 0x00);
    EXPECT_EQ(answer[4 + 44], 114);
}

} // namespace
} // namespace gnsssim
