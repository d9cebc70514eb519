// The settings store's budgets: one SetAppJkn under 50 µs; RestoreJkn of an 8,000-line
// JKNREG.JKN under 200 ms. Also a shared number read again and again, as a reduction step does.

#include "libs/prefstore/prefstore.h"
#include "platform/testkit/device_test.h"

#include "bench/support/ratios.h"
#include "platform/files/device_root.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using olza::testkit::TempDevice;

// Widens byte by byte, which is right for ASCII only; the keys and numbers built here are nothing
// else.
std::u16string u16(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

// The main program's start: the settings of site 0 restored, defaulted and backed up.
bool first_start(const TempDevice& device) {
    // The folder has to exist before the restore benchmark writes JKNREG.JKN into it, since an
    // ofstream creates no directories.
    std::filesystem::create_directories(device.root() / "Disk" / "olzadata" / "00");
    return RestoreJkn(-1) == 0 && JKJknInit() == 0 && BackupJkn(-1) == 0;
}

void BM_SetAppJkn(benchmark::State& state) {
    TempDevice device;
    if (!first_start(device)) {
        state.SkipWithError("the settings store did not start");
        return;
    }
    // Two texts take turns, so each write changes the value instead of repeating the one already
    // stored.
    const char16_t* texts[] = {u"1.234", u"5.678"};
    size_t i = 0;
    for (auto _ : state)
        SetAppJkn(31, u"Hoho", texts[i++ % 2]);
    olza::bench::read_ratio(state, olza::device_root());
    WCHAR read[260] = {};
    // After the loop i is one past the last write, and (i + 1) % 2 has the same parity as i - 1
    // without going below zero. After three writes i is 3 and the last text was texts[0], which is
    // what (3 + 1) % 2 picks.
    if (GetAppJkn(31, u"Hoho", read) != 0 || std::u16string(read) != texts[(i + 1) % 2])
        state.SkipWithError("the setting did not read back");
}
BENCHMARK(BM_SetAppJkn)->Unit(benchmark::kMicrosecond);

void BM_GetIntJkn(benchmark::State& state) {
    TempDevice device;
    if (!first_start(device)) {
        state.SkipWithError("the settings store did not start");
        return;
    }
    const char16_t* names[] = {u"ZhyKeta", u"ZhyHoho", u"DisKeta", u"DisHoho"};
    size_t i = 0;
    int sum = 0;
    for (auto _ : state)
        sum += GetIntJkn(names[i++ % 4]);
    olza::bench::read_ratio(state, olza::device_root());
    // The sum is used here so that the optimizer cannot drop the reads as having no effect.
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_GetIntJkn)->Unit(benchmark::kNanosecond);

// A JKNREG.JKN of 80 program keys with 99 text values each (8,081 lines), each value ending in
// the round number, so that every restore changes every value.
std::string settings_file(int round) {
    std::u16string text = u"#,Software\\Morvane\\olza\\Data\\Joken,\n";
    for (int program = 0; program < 80; ++program) {
        char key[16];
        // Keys are five digits wide: program 79 is written as 00079, the key that the check after
        // the restore benchmark reads through GetAppJkn(79, ...).
        std::snprintf(key, sizeof key, "%05d", program);
        text += u"#,Software\\Morvane\\olza\\Data\\Joken\\" + u16(key) + u",\n";
        for (int i = 0; i < 99; ++i)
            text += u16("&,Value" + std::to_string(i) + ",1," + std::to_string(i) + "-" +
                        std::to_string(round) + "\n");
    }
    std::string bytes;
    // Low byte first, with no byte-order mark in front.
    for (char16_t unit : text) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return bytes;
}

void BM_RestoreJknOf8000Lines(benchmark::State& state) {
    TempDevice device;
    if (!first_start(device)) {
        state.SkipWithError("the settings store did not start");
        return;
    }
    // Both contents are built before the loop, so only the write to disk is left for the paused
    // part of each iteration.
    const std::string files[] = {settings_file(0), settings_file(1)};
    std::filesystem::path path = device.root() / "Disk" / "olzadata" / "00" / "JKNREG.JKN";
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The first iteration restores file 1, the next file 0, and so on; after the loop round
        // still names the file restored last.
        round = 1 - round;
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before the timer resumes.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << files[round];
        state.ResumeTiming();
        RestoreJkn(2);
    }
    olza::bench::read_ratio(state, olza::device_root());
    WCHAR read[260] = {};
    // This is the last value of the last key, so it reads back only if the restore got to the end
    // of the file. With round at 1 the expected text is "98-1".
    if (GetAppJkn(79, u"Value98", read) != 0 || std::u16string(read) != u"98-" + u16(std::to_string(round)))
        state.SkipWithError("the restored settings did not read back");
}
BENCHMARK(BM_RestoreJknOf8000Lines)->Unit(benchmark::kMillisecond);

} // namespace
