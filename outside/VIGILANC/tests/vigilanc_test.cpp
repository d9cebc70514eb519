// The safety log: writes read back by id and minute range in writing order, sizes checked per id,
// a damaged file made anew, old records dropped, and acknowledged records surviving a kill.

#include "outside/VIGILANC/vigilanc.h"

#include "platform/kernel/clock.h"
#include "platform/kernel/time.h"
#include "platform/testkit/build_paths.h"
#include "platform/testkit/child_process.h"
#include "platform/testkit/device_test.h"
#include "platform/testkit/power_cut_sqlite.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <random>
#include <vector>

namespace {

class VigilancTest : public olza::testkit::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        // Time zones in use today differ by multiples of 15 minutes, so the local minute is 10,
        // 25, 40 or 55. Tests can add up to two minutes without crossing the hour.
        SetWall(2026, 12, 13, 5, 10);
    }
    void TearDown() override {
        // The log ends while the base fixture is still up.
        VigilancyEnd();
        DeviceTest::TearDown();
    }
    static void SetWall(int y, int mo, int d, int h, int mi) {
        SYSTEMTIME t{};
        t.wYear = static_cast<WORD>(y);
        t.wMonth = static_cast<WORD>(mo);
        t.wDay = static_cast<WORD>(d);
        t.wHour = static_cast<WORD>(h);
        t.wMinute = static_cast<WORD>(mi);
        ASSERT_TRUE(olza::clock_set_wall(t));
    }
    // The local time now: records carry local time, whatever the host's time zone.
    static SYSTEMTIME Local() {
        SYSTEMTIME t{};
        GetLocalTime(&t);
        return t;
    }
    std::filesystem::path LogFile() const { return root() / "Disk" / "olzadata" / "VIGILANC.db"; }

    // Here minute is the hour times 100 plus the minute, so 05:10 reads as 510; the tests build
    // the value they expect the same way.
    struct Read {
        int size;
        int minute;
        std::vector<unsigned char> bytes;
    };
    // Everything of a program from 2000 to 2099, in the order VigilancyRead gives it.
    static std::vector<Read> ReadAll(int program, uint8_t fromHour = 0, uint8_t toHour = 23) {
        std::vector<Read> out;
        // EXPECT rather than ASSERT, because gtest's ASSERT macros cannot be used in a function
        // that returns a value.
        EXPECT_EQ(VigilancyReadInit(2000, 1, 1, fromHour, 0, 2099, 12, 31, toHour, 59, program), 0);
        // Room for the largest block a write accepts: SizesCheckedPerId has 250 bytes pass and 251
        // refused.
        std::array<unsigned char, 250> buf{};
        uint16_t y;
        uint8_t mo, d, h, mi;
        for (int n; (n = VigilancyRead(&y, &mo, &d, &h, &mi, buf.data())) > 0;)
            out.push_back({n, h * 100 + mi, {buf.begin(), buf.begin() + n}});
        return out;
    }
};

std::vector<unsigned char> Block(size_t size, unsigned char fill) {
    return std::vector<unsigned char>(size, fill);
}

TEST_F(VigilancTest, WritesReadBackByIdInOrder) {
    ASSERT_EQ(VigilancyStt(nullptr, 31, u"平面観測", 0), 0);
    const SYSTEMTIME start = Local();
    const int minute = start.wHour * 100 + start.wMinute;
    EXPECT_EQ(VigilancyWrite(31, Block(96, 1).data(), 96), 0);
    EXPECT_EQ(VigilancyWrite(320, Block(216, 9).data(), 216), 0);
    // Puts the two records of program 31 in different minutes. The record of 320 between them
    // shows that a read filters by id.
    olza::clock_advance(60'000);
    EXPECT_EQ(VigilancyWrite(31, Block(96, 2).data(), 96), 0);
    std::vector<Read> got = ReadAll(31);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].size, 96);
    EXPECT_EQ(got[0].bytes, Block(96, 1));
    EXPECT_EQ(got[0].minute, minute);
    EXPECT_EQ(got[1].bytes, Block(96, 2));
    EXPECT_EQ(got[1].minute, minute + 1);
    ASSERT_EQ(ReadAll(320).size(), 1u);
    EXPECT_EQ(ReadAll(320)[0].size, 216);

    uint16_t y1 = 0, y2 = 0;
    uint8_t mo1, d1, h1, mi1 = 0, mo2, d2, h2, mi2 = 0;
    // Here nonzero means that a range was found, unlike the other calls, which return 0 on
    // success.
    ASSERT_NE(VigilancyGetDate(&y1, &mo1, &d1, &h1, &mi1, &y2, &mo2, &d2, &h2, &mi2), 0);
    EXPECT_EQ(y1, start.wYear);
    EXPECT_EQ(mi1, start.wMinute);
    EXPECT_EQ(mi2, start.wMinute + 1);
}

TEST_F(VigilancTest, MinuteRangeIncludesBothEnds) {
    ASSERT_EQ(VigilancyStt(nullptr, 31, u"", 0), 0);
    const SYSTEMTIME t = Local();
    // Block n is written n minutes after the start and filled with n, so a fill read back tells
    // its minute.
    for (unsigned char n = 0; n < 4; ++n) {
        EXPECT_EQ(VigilancyWrite(31, Block(96, n).data(), 96), 0);
        olza::clock_advance(60'000);
    }
    auto y = t.wYear;
    auto mo = static_cast<uint8_t>(t.wMonth), d = static_cast<uint8_t>(t.wDay),
         h = static_cast<uint8_t>(t.wHour);
    auto mi = static_cast<uint8_t>(t.wMinute);
    // Asks for the two middle minutes of four. A bound treated as exclusive would lose fill 1 or
    // 2, and one reaching too far would bring in 0 or 3.
    ASSERT_EQ(VigilancyReadInit(y, mo, d, h, static_cast<uint8_t>(mi + 1), y, mo, d, h,
                                static_cast<uint8_t>(mi + 2), 31),
              0);
    std::array<unsigned char, 250> buf{};
    std::vector<int> fills;
    // Any result other than 96 ends the loop, the 0 at the end of the records included.
    while (VigilancyRead(nullptr, nullptr, nullptr, nullptr, nullptr, buf.data()) == 96)
        fills.push_back(buf[0]);
    EXPECT_EQ(fills, (std::vector<int>{1, 2}));
}

TEST_F(VigilancTest, SizesCheckedPerId) {
    ASSERT_EQ(VigilancyStt(nullptr, 31, u"", 0), 0);
    // Programs 31 and 302 are each tried with a size that fits and one that does not. Program 999
    // is tried at both ends of a range: 1 and 250 pass, 0 and 251 are refused.
    struct Case {
        int program;
        uint32_t size;
        int result;
    } cases[] = {
        {31, 96, 0},
        {31, 95, kVigilancySizeRefused},
        {320, 216, 0},
        {302, 80, 0},
        {302, 96, kVigilancySizeRefused},
        {113, 48, 0},
        {999, 1, 0},
        {999, 250, 0},
        {999, 251, kVigilancySizeRefused},
        {999, 0, kVigilancySizeRefused},
    };
    // Larger than the biggest size tried, 251, so even a refused write is given a length that the
    // buffer really has.
    std::array<unsigned char, 300> buf{};
    for (const Case& c : cases)
        EXPECT_EQ(VigilancyWrite(static_cast<uint16_t>(c.program), buf.data(), c.size), c.result)
            << c.program << " " << c.size;
    // Two writes were tried for each of these ids and one was refused, so a single record shows
    // that a refusal stores nothing.
    EXPECT_EQ(ReadAll(31).size(), 1u);
    EXPECT_EQ(ReadAll(302).size(), 1u);
}

// The recovery program starts the log under its own number and asks for the range of the records
// the survey programs wrote.
TEST_F(VigilancTest, DateRangeSpansEveryProgramsRecords) {
    ASSERT_EQ(VigilancyStt(nullptr, 31, u"", 0), 0);
    const SYSTEMTIME start = Local();
    EXPECT_EQ(VigilancyWrite(31, Block(96, 1).data(), 96), 0);
    olza::clock_advance(120'000);
    EXPECT_EQ(VigilancyWrite(113, Block(48, 1).data(), 48), 0);
    VigilancyEnd();
    // Program 37 has written nothing, so a range limited to the caller's own records would come
    // back empty.
    ASSERT_EQ(VigilancyStt(nullptr, 37, u"平面データ復旧", 0), 0);
    uint16_t y1 = 0, y2 = 0;
    uint8_t mo1, d1, h1, mi1 = 0, mo2, d2, h2, mi2 = 0;
    ASSERT_NE(VigilancyGetDate(&y1, &mo1, &d1, &h1, &mi1, &y2, &mo2, &d2, &h2, &mi2), 0);
    EXPECT_EQ(mi1, start.wMinute);
    // The modulo lets the minute wrap: a start at minute 59 would end at minute 1.
    EXPECT_EQ(mi2, (start.wMinute + 2) % 60);
}

TEST_F(VigilancTest, WriteWithoutAStartedLogFails) {
    // No VigilancyStt has run in this test. The write reports that with an error code, while
    // VigilancyGetDate answers 0, its value for no range.
    EXPECT_EQ(VigilancyWrite(31, Block(96, 0).data(), 96), kVigilancyCannotOpen);
    EXPECT_EQ(VigilancyGetDate(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr),
              0);
}

TEST_F(VigilancTest, DamagedFileIsMovedAsideAndMadeAnew) {
    write_host(LogFile(), std::string(4096, 'x'));
    EXPECT_EQ(VigilancyStt(nullptr, 31, u"", 0), kVigilancyDamaged);
    EXPECT_TRUE(std::filesystem::exists(LogFile().string() + ".damaged"));
    // The damaged result still leaves a working log: the new file takes this write at once.
    EXPECT_EQ(VigilancyWrite(31, Block(96, 5).data(), 96), 0);
    EXPECT_EQ(ReadAll(31).size(), 1u);
    WCHAR text[100];
    EXPECT_EQ(VigilancyErrMsg(kVigilancyDamaged, text), 0);
    EXPECT_NE(text[0], 0);
    // -77 stands for any number that is not a result code; no message is found for it.
    EXPECT_EQ(VigilancyErrMsg(-77, text), -1);
}

TEST_F(VigilancTest, EachDamagedLogIsKeptUnderANameOfItsOwn) {
    char fill = 'a';
    for (const char* aside : {".damaged", ".damaged-2", ".damaged-3"}) {
        SCOPED_TRACE(aside);
        // The round before left its log open, and it must be closed before the file beneath it is
        // overwritten.
        VigilancyEnd();
        // Each round has a letter of its own, 'b', 'c' and 'd', so a copy left by an earlier round
        // cannot pass for this one.
        write_host(LogFile(), std::string(4096, ++fill));
        EXPECT_EQ(VigilancyStt(nullptr, 31, u"", 0), kVigilancyDamaged);
        EXPECT_EQ(read_host(LogFile().string() + aside), std::string(4096, fill));
    }
}

TEST_F(VigilancTest, ADamagedWriteAheadLogIsReportedAndKept) {
    // The writer stops (killed) with its blocks still in the write-ahead log, not yet in the
    // database; then a bad sector damages 64 bytes in the middle of that log. The replay drops
    // every block after the damage: the start says so and keeps a copy of the log as it was.
    const std::string db = LogFile().string();
    // Runs on through both rounds, so next - 1 is the number of blocks written so far.
    int next = 1;
    for (const char* aside : {".damaged", ".damaged-2"}) {
        SCOPED_TRACE(aside);
        VigilancyStt(nullptr, 31, u"", 0);
        for (int i = 0; i < 110; ++i, ++next) {
            std::vector<unsigned char> block = Block(96, 0);
            std::memcpy(block.data(), &next, sizeof next);
            ASSERT_EQ(VigilancyWrite(31, block.data(), 96), 0);
        }
        // Both files are read while the log is still open, because the last connection to close
        // folds the log into the database and deletes it.
        std::string stopped_db = read_host(LogFile());
        std::string stopped_wal = read_host(db + "-wal");
        // Each write commits at least one page, so with SQLite's default 4096-byte page 110 of
        // them go well past 100000 bytes. The default automatic checkpoint waits for 1000 pages,
        // so the blocks are still in the log.
        ASSERT_GT(stopped_wal.size(), 100000u) << "the blocks did not stay in the log";
        VigilancyEnd();
        std::filesystem::remove(db + "-wal");
        // With no "-shm" file HotLog takes the log as having no owner, as after a writer that is
        // gone.
        std::filesystem::remove(db + "-shm");
        write_host(LogFile(), stopped_db);
        // XOR with a nonzero value changes every one of the 64 bytes. The middle of the log leaves
        // many commits after the break, and LogDamaged reports damage only once it has seen two.
        for (size_t i = 0; i < 64; ++i)
            stopped_wal[stopped_wal.size() / 2 + i] ^= 0x5A;
        write_host(db + "-wal", stopped_wal);

        EXPECT_EQ(VigilancyStt(nullptr, 31, u"", 0), kVigilancyDamaged);
        EXPECT_LT(ReadAll(31).size(), static_cast<size_t>(next - 1)) << "nothing was lost: no damage made";
        // Equal byte for byte, so the copies were taken before the replay touched either file.
        EXPECT_EQ(read_host(db + aside), stopped_db);
        EXPECT_EQ(read_host(db + aside + "-wal"), stopped_wal);
        VigilancyEnd();
    }
    // A log left whole by a stopped writer is replayed in full without a word.
    VigilancyStt(nullptr, 31, u"", 0);
    size_t before = ReadAll(31).size();
    ASSERT_EQ(VigilancyWrite(31, Block(96, 7).data(), 96), 0);
    std::string stopped_db = read_host(LogFile());
    std::string stopped_wal = read_host(db + "-wal");
    VigilancyEnd();
    std::filesystem::remove(db + "-wal");
    write_host(LogFile(), stopped_db);
    write_host(db + "-wal", stopped_wal);
    // A leftover log alone is no damage: every frame's checksum holds, so the start returns 0 and,
    // as checked below, sets nothing aside.
    EXPECT_EQ(VigilancyStt(nullptr, 31, u"", 0), 0);
    EXPECT_EQ(ReadAll(31).size(), before + 1);
    EXPECT_FALSE(std::filesystem::exists(db + ".damaged-3"));
}

// A power cut at any point of the writes and the close (every state of the files it can leave,
// platform/testkit/power_cut.h): the log opens undamaged with every record acknowledged before
// the cut, at most the one being written besides, and never half of one.
TEST_F(VigilancTest, APowerCutKeepsEveryAcknowledgedRecordAndNoHalfOne) {
    olza::testkit::PowerCut cut(root());
    olza::testkit::SqliteChanges sqlite(cut);
    ASSERT_EQ(VigilancyStt(nullptr, 31, u"", 0), 0);
    // This write is outside cut.call, so its record is there at every cut; it is the 1 that
    // records starts with.
    ASSERT_EQ(VigilancyWrite(31, Block(96, 1).data(), 96), 0);
    std::vector<std::vector<unsigned char>> written{Block(96, 1)};
    std::vector<size_t> records{1}; // records acknowledged once each call has returned
    for (unsigned char fill = 2; fill <= 3; ++fill) {
        cut.call([&] { EXPECT_EQ(VigilancyWrite(31, Block(96, fill).data(), 96), 0); });
        written.push_back(Block(96, fill));
        records.push_back(written.size());
    }
    cut.call([] { VigilancyEnd(); }); // the last writer's close folds the log into the database
    // Closing adds no record, so the counts end as 1, 2, 3, 3.
    records.push_back(written.size());
    size_t bad = 0;
    // What a start found in each distinct state of the files.
    std::map<size_t, std::pair<int, std::vector<std::vector<unsigned char>>>> seen;
    const size_t states = cut.each_state(
        [&](const olza::testkit::PowerCut::Cut& at) {
            // Different cuts can leave the same files, so the log is started once for each
            // distinct state. The check below still runs for every cut, because the count allowed
            // depends on where the cut fell.
            auto [it, fresh] = seen.try_emplace(at.files);
            if (fresh) {
                it->second.first = VigilancyStt(nullptr, 31, u"", 0);
                for (const Read& r : ReadAll(31))
                    it->second.second.push_back(r.bytes);
                VigilancyEnd();
            }
            const auto& [opened, got] = it->second;
            // A cut inside the write of fill 3 has one call returned, so records[1] = 2 and
            // records[2] = 3 are the limits. Inside the close both limits are 3.
            const size_t at_least = records[static_cast<size_t>(at.returned)];
            const size_t at_most = at.inside ? records[static_cast<size_t>(at.returned) + 1] : at_least;
            // The size test comes first and also keeps std::equal from running past the end of
            // written. The records must be a prefix of what was written, so a gap, a swap or a
            // torn block fails.
            const bool whole = got.size() >= at_least && got.size() <= at_most &&
                               std::equal(got.begin(), got.end(), written.begin());
            if (opened == 0 && whole)
                return;
            // All bad cuts are counted, but only the first three are described, to keep the output
            // readable.
            if (++bad <= 3)
                ADD_FAILURE() << "cut after " << at.changes << " changes (kept " << at.kept << "): opened "
                              << opened << ", " << got.size() << " records, " << at_least << " to " << at_most
                              << " expected";
        },
        12);
    EXPECT_EQ(bad, 0u) << "of " << states << " states";
}

TEST_F(VigilancTest, RecordsOlderThanNinetyDaysGoAtStart) {
    ASSERT_EQ(VigilancyStt(nullptr, 31, u"", 0), 0);
    EXPECT_EQ(VigilancyWrite(31, Block(96, 1).data(), 96), 0);
    // Old records are dropped when the log starts, so each change of date needs a fresh start to
    // take effect.
    VigilancyEnd();
    SetWall(2027, 3, 13, 5, 10); // exactly 90 days later: kept
    ASSERT_EQ(VigilancyStt(nullptr, 31, u"", 0), 0);
    EXPECT_EQ(ReadAll(31).size(), 1u);
    VigilancyEnd();
    // From 13 December there are 18 days to the month's end, then 31, 28 and 13, which makes 90 on
    // 13 March. This is day 91.
    SetWall(2027, 3, 14, 5, 10);
    ASSERT_EQ(VigilancyStt(nullptr, 31, u"", 0), 0);
    EXPECT_EQ(ReadAll(31).size(), 0u);
}

TEST_F(VigilancTest, AcknowledgedRecordsSurviveAKill) {
    const std::string program = olza::testkit::test_module_dir() + "/vigilanc_kill_child";
    // The fixed seed repeats the same waits in every run, though where in a write each kill lands
    // still varies.
    std::mt19937 random(2026);
    std::uniform_int_distribution<int> wait_ms(5, 120);
    std::vector<int> acknowledged;
    int next = 1;
    for (int kill = 0; kill < 12; ++kill) {
        SCOPED_TRACE(kill);
        olza::testkit::ChildRun run = olza::testkit::run_child(
            program.c_str(), {std::to_string(next)}, root(), std::chrono::milliseconds(wait_ms(random)));
        // The child loops until it is killed and returns 2 or 3 only when a log call fails, so a
        // normal exit means the log failed, not that the kill came late.
        ASSERT_TRUE(WIFSIGNALED(run.status))
            << "the writer stopped by itself with " << WEXITSTATUS(run.status);
        acknowledged.insert(acknowledged.end(), run.numbers.begin(), run.numbers.end());
        // A short wait may kill the child before its first acknowledgement; next then stays at 1.
        if (!acknowledged.empty())
            next = acknowledged.back() + 1;
        // A record the kill cut short may or may not be there; every acknowledged one must be,
        // whole and in order.
        ASSERT_EQ(VigilancyStt(nullptr, 31, u"", 0), 0);
        std::vector<Read> got = ReadAll(31);
        VigilancyEnd();
        // Never moves back, so finding each number from here on also proves the order. A number
        // can be in the log twice: if 18 was stored but not yet printed at the kill, the next
        // child writes 18 again, and the search steps over the extra one.
        size_t at = 0;
        for (int n : acknowledged) {
            while (at < got.size() && std::memcmp(got[at].bytes.data(), &n, sizeof n) != 0)
                ++at;
            ASSERT_LT(at, got.size()) << "acknowledged record " << n << " lost";
            // The child fills the whole block with copies of its number, so one differing int
            // shows a block that is not whole.
            for (size_t i = 0; i < 96; i += sizeof n)
                ASSERT_EQ(std::memcmp(got[at].bytes.data() + i, &n, sizeof n), 0) << n;
        }
    }
    // Without a single acknowledgement the loops above would have checked nothing.
    EXPECT_GT(acknowledged.size(), 0u);
}

} // namespace
