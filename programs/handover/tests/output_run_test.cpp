// The output run on a manual clock and a fake instrument: lines per interval and per distance
// event, received text, marks and blocks, SOH, the separator and a failing file.

#include "programs/handover/output_run.h"

#include <gtest/gtest.h>

#include <deque>

namespace olza::handover {
namespace {

// The tests set the public members to steer the instrument and read back what the run sent. It
// must outlive the run, which is built on a reference to it.
class FakePorts : public RunPorts {
public:
    bool connected = true;
    // Rounded values first, then the unrounded ones, so item 4 prints 10.000 and item 12 prints
    // 10.0001.
    Distances next{10.0, 9.0, 1.0, 10.0001, 9.0001, 1.0001};
    std::deque<char> incoming;
    std::string port, file;
    int sounds = 0, starts = 0, stops = 0;
    bool fileFails = false;
    int fileWrites = 0;

    bool Connected() override { return connected; }
    // The distances stay at their defaults here; a line can get one only through ReadDistances().
    LineValues ReadValues() override {
        LineValues v;
        v.hAngleSeconds = 324000;
        return v;
    }
    Distances ReadDistances() override { return next; }
    void DistanceSound() override { ++sounds; }
    void StartDistance() override { ++starts; }
    void StopDistance() override { ++stops; }
    // Hands out one byte per call and false once the queue is empty. Bytes the run doesn't ask for
    // stay queued for a later event.
    bool Receive(char& byte) override {
        if (incoming.empty())
            return false;
        byte = incoming.front();
        incoming.pop_front();
        return true;
    }
    void PortSend(std::string_view bytes) override { port += bytes; }
    bool FileWrite(std::string_view bytes) override {
        // Counted before the failure check, so a refused write shows as an attempt too.
        ++fileWrites;
        if (fileFails)
            return false;
        file += bytes;
        return true;
    }
    void Feed(std::string_view text) { incoming.insert(incoming.end(), text.begin(), text.end()); }
};

// As the tests use them, device 0 is the port, 1 the file and 2 both; interval 0 writes a line per
// distance event, 1 every 330 ms and 3 every second.
OutputSettings Settings(int device, int interval, const char16_t* form, bool soh = false) {
    OutputSettings s;
    s.device = device;
    s.interval = interval;
    s.form = form;
    s.addSoh = soh;
    return s;
}

int Lines(const std::string& bytes) {
    int n = 0;
    // The search resumes two bytes on, past the line end just found, so none is counted twice.
    for (std::size_t at = bytes.find("\r\n"); at != std::string::npos; at = bytes.find("\r\n", at + 2))
        ++n;
    return n;
}

TEST(OutputRun, OneSecondIntervalWithDistanceOnlyAfterAnEvent) {
    FakePorts ports;
    OutputRun run(ports, Settings(0, 3, u"2,4,"), {}, {}, false);
    run.Start(0);
    EXPECT_EQ(ports.port, "") << "no new data yet";
    uint64_t now = 0;
    for (int second = 0; second < 3; ++second) {
        for (int ms = 0; ms < 1000; ++ms) {
            ++now;
            // Event 10 announces new angle data. A timed run needs it before it builds a line,
            // which is why Start() alone sent nothing.
            if (ms % 100 == 0)
                run.Event(10);
            // The distance arrives about 1.5 seconds in, so only the second line carries it. The
            // third is blank again: a distance is used for one line and not repeated.
            if (second == 1 && ms == 500)
                run.Event(20);
            run.Tick(now);
        }
    }
    EXPECT_EQ(ports.port, " 90.0000,        ,\r\n 90.0000,  10.000,\r\n 90.0000,        ,\r\n");
    EXPECT_EQ(run.blocks(), 3);
}

TEST(OutputRun, PerDistanceEventOneLineEachAfterTheSound) {
    FakePorts ports;
    OutputRun run(ports, Settings(0, 0, u"4,12,"), {}, {}, false);
    run.Start(0);
    // With interval 0 the clock alone must not produce a line, however long it runs.
    for (uint64_t t = 1; t < 5000; ++t)
        run.Tick(t);
    EXPECT_EQ(ports.port, "");
    // The codes 20, 21 and 22 all count as distance events, each giving one sound and one line.
    for (int code : {20, 21, 22}) {
        run.Event(code);
        EXPECT_EQ(ports.sounds, code - 19);
    }
    EXPECT_EQ(ports.port, "  10.000,  10.0001,\r\n  10.000,  10.0001,\r\n  10.000,  10.0001,\r\n");
}

TEST(OutputRun, ThreeHertzIsMetToTheTick) {
    FakePorts ports;
    OutputRun run(ports, Settings(0, 1, u"2,"), {}, {}, false);
    // Data is announced before Start(), so the first line goes out at 1000 and the interval counts
    // from there.
    run.Event(10);
    run.Start(1000);
    EXPECT_EQ(Lines(ports.port), 1) << "a timed run builds a line at once";
    std::vector<uint64_t> at;
    for (uint64_t t = 1001; t <= 2000; ++t) {
        run.Event(10);
        const long before = run.blocks();
        run.Tick(t);
        if (run.blocks() != before)
            at.push_back(t);
    }
    // Each step is 330 ms from the line before: 1000 + 330 = 1330, then 1660 and 1990. The next
    // would fall at 2320, after the loop ends.
    EXPECT_EQ(at, (std::vector<uint64_t>{1330, 1660, 1990}));
}

TEST(OutputRun, ReceivedTextWhileStoppedWaitsForACompleteLineWhileRunning) {
    FakePorts ports;
    OutputRun run(ports, Settings(0, 0, u"2,"), {}, {}, false);
    ports.Feed("ab\r\n");
    run.Event(60);
    EXPECT_EQ(ports.port, "");
    // The line end is taken off, and the text is kept because a stopped run sends nothing.
    EXPECT_EQ(run.received(), "ab");
    run.Start(0);
    ports.Feed("c");
    run.Event(60);
    EXPECT_EQ(ports.port, "") << "no line end yet";
    ports.Feed("d\r\nxyz");
    run.Event(60);
    // The "ab" kept from before Start() is still at the front, so "ab", "c" and "d" join into one
    // text.
    EXPECT_EQ(ports.port, " 90.0000,abcd,\r\n");
    EXPECT_EQ(run.received(), "");
    ports.Feed("\r\n");
    run.Event(60);
    EXPECT_EQ(ports.port, " 90.0000,abcd,\r\n 90.0000,xyz,\r\n") << "later bytes stay for the next event";
    // A text is held to 259 bytes.
    ports.Feed(std::string(300, 'r') + "\n");
    run.Event(60);
    // A line feed without a carriage return ends a text as well.
    EXPECT_NE(ports.port.find(std::string(259, 'r') + ",\r\n"), std::string::npos);
    EXPECT_EQ(ports.port.find(std::string(260, 'r')), std::string::npos);
}

TEST(OutputRun, MarksBlocksSohAndNothingWithoutInstrument) {
    FakePorts ports;
    OutputRun run(ports, Settings(2, 0, u"16,", true), {}, {}, true);
    run.Start(0);
    for (int i = 1; i <= 22; ++i) {
        run.Event(20);
        // The marks grow by one per line up to 21, and the 22nd line clears them to 0, while the
        // block count goes on.
        EXPECT_EQ(run.marks(), i <= 21 ? static_cast<std::size_t>(i) : 0u);
    }
    EXPECT_EQ(run.blocks(), 22);
    EXPECT_EQ(ports.port.substr(0, 11), "\x01      0,\r\n");
    EXPECT_EQ(ports.file.substr(0, 10), "      0,\r\n") << "no SOH in the file";
    // Without an instrument neither the distance event nor the separator writes, so the file still
    // holds 22 lines.
    ports.connected = false;
    run.Event(20);
    run.Separator("/KUGIRI1");
    EXPECT_EQ(run.blocks(), 22);
    EXPECT_EQ(Lines(ports.file), 22);
}

TEST(OutputRun, SeparatorIsItsOwnLineCutAt49Bytes) {
    FakePorts ports;
    OutputRun run(ports, Settings(1, 0, u"2,"), {}, {}, true);
    run.Separator("/KUGIRI1 -------------");
    EXPECT_EQ(ports.file, "/KUGIRI1 -------------\r\n");
    std::string kanji(48, 'k');
    // 48 + 2 bytes would pass the limit of 49, so the whole double-byte character is dropped and
    // not split.
    kanji += "\x8d\x80";
    ports.file.clear();
    run.Separator(kanji);
    EXPECT_EQ(ports.file, std::string(48, 'k') + "\r\n");
    // A separator can be written without Start() and counts as neither a block nor a mark.
    EXPECT_EQ(run.blocks(), 0);
    EXPECT_EQ(run.marks(), 0u);
}

TEST(OutputRun, FailedFileWriteIsReportedOnceAndThePortGoesOn) {
    FakePorts ports;
    OutputRun run(ports, Settings(2, 0, u"2,"), {}, {}, true);
    run.Start(0);
    ports.fileFails = true;
    run.Event(20);
    EXPECT_EQ(run.TakeError(), kFileWriteError);
    run.Event(20);
    run.Event(20);
    // TakeError() hands the error over once and clears it; the later events must not raise it
    // again.
    EXPECT_EQ(run.TakeError(), 0);
    EXPECT_EQ(ports.fileWrites, 1) << "the file is given up for the run";
    EXPECT_EQ(Lines(ports.port), 3);
}

TEST(OutputRun, EventsStartAndStopTheDistance) {
    FakePorts ports;
    OutputRun run(ports, Settings(0, 0, u"4,"), {}, {}, false);
    run.Event(0);
    run.Event(1);
    run.Event(40);
    // These events act on the instrument although Start() has not been called yet.
    EXPECT_EQ(ports.stops, 2);
    EXPECT_EQ(ports.starts, 1);
    run.Start(0);
    run.Stop();
    run.Event(20);
    EXPECT_EQ(ports.port, "") << "nothing while stopped";
}

} // namespace
} // namespace olza::handover
