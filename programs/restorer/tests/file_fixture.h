#pragma once
// Test helpers of the file readers: a file written into "\My Documents" of the test device, a
// view that keeps what the reader shows, and a run of the reader to its end.

#include "programs/restorer/file_recovery.h"
#include "programs/restorer/tests/store_tree.h"

#include <string>
#include <vector>

namespace olza::restorer::test {

// "多角", "境界", "突出", "晴れ", "曇り" in Shift-JIS.
inline const std::string kTaKaku = "\x91\xBD\x8A\x70", kKyokai = "\x8B\xAB\x8A\x45",
                         kTosshutsu = "\x93\xCB\x8F\x6F", kHare = "\x90\xB0\x82\xEA",
                         kKumori = "\x93\xDC\x82\xE8";

class KeepView : public FileView {
public:
    void ShowWork(int number, const std::u16string& name) override { work.emplace_back(number, name); }
    void ShowExtra(const std::u16string& text) override { stations.push_back(text); }
    void ShowError(const std::u16string& text) override { errors.push_back(text); }
    bool AskRewritePoints() override {
        ++questions;
        return rewrite;
    }
    std::vector<std::pair<int, std::u16string>> work;
    int questions = 0;
    bool rewrite = false;
    std::vector<std::u16string> stations;
    std::vector<std::u16string> errors;
};

class FileTest : public StoreTest {
protected:
    // The lines joined with CR LF (the last one too unless told), as the send program writes them.
    std::u16string WriteFile(const std::vector<std::string>& lines, const std::string& name = "a.35",
                             bool lastLineEnded = true) {
        std::string bytes;
        for (size_t i = 0; i < lines.size(); ++i)
            bytes += lines[i] + (i + 1 < lines.size() || lastLineEnded ? "\r\n" : "");
        write_host(root() / "My Documents" / name, bytes);
        return u"\\My Documents\\" + std::u16string(name.begin(), name.end());
    }
    // Steps to the end, and ends the run as the screen would; the number of steps taken in `steps`.
    RecoveryState Run(int kind, const std::u16string& path, int* steps = nullptr) {
        auto reader = MakeFileRecovery(kind, view);
        EXPECT_TRUE(reader && reader->Open(path));
        RecoveryState s = RecoveryState::running;
        int n = 0;
        while (s == RecoveryState::running && n < 100000) {
            s = reader->Step();
            ++n;
        }
        if (steps)
            *steps = n;
        if (s == RecoveryState::finished) {
            EXPECT_FALSE(reader->IsOpen());
        }
        EndRun(s == RecoveryState::finished);
        return s;
    }
    // The file's first `good` steps run, the store then refuses the next write: that step stops
    // the run with one box. The run is left going (the work record being built not yet dropped).
    void ExpectRefusedWriteStops(int kind, const std::u16string& path, int good) {
        auto reader = MakeFileRecovery(kind, view);
        ASSERT_TRUE(reader && reader->Open(path));
        for (int i = 0; i < good; ++i)
            EXPECT_EQ(reader->Step(), RecoveryState::running) << i;
        FailWrite();
        EXPECT_EQ(reader->Step(), RecoveryState::stopped);
        EXPECT_EQ(boxes.size(), 1u);
    }
    static std::u16string PointName(int number) {
        const int record = JZaSearchNo(number);
        if (record < 0)
            return u"(none)";
        WCHAR name[17] = {};
        JZaGetName(record, name);
        std::u16string n(name);
        while (!n.empty() && n.back() == u' ')
            n.pop_back();
        return n;
    }

    KeepView view;
};

} // namespace olza::restorer::test
