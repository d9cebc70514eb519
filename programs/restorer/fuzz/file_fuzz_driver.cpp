#include "programs/restorer/fuzz/file_fuzz_driver.h"

#include "programs/restorer/file_list_rows.h"
#include "programs/restorer/file_recovery.h"
#include "programs/restorer/rebuild_run.h"
#include "programs/restorer/writeback_store.h"

#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "platform/files/device_root.h"
#include "platform/testkit/fuzz_folder.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>

namespace {

using namespace olza::restorer;

class NoView : public FileView {
public:
    void ShowWork(int, const std::u16string&) override {}
    void ShowExtra(const std::u16string&) override {}
    void ShowError(const std::u16string&) override {}
};

constexpr char16_t kDevicePath[] = u"\\My Documents\\f.dat";

const std::filesystem::path& prepare() {
    static const std::filesystem::path file = [] {
        const std::string pattern = olza::testkit::fuzz_folder("olza-restorer-file-fuzz").string();
        olza::set_device_root(pattern);
        std::filesystem::create_directories(std::filesystem::path(pattern) / "My Documents");
        JKJknInit();
        JZaInit();
        JDbInit();
        SetBoxShower([](const std::u16string&, BoxStyle) {});
        return std::filesystem::path(pattern) / "My Documents" / "f.dat";
    }();
    return file;
}

} // namespace

// The GNSS settings' zone and two antenna rows, without their screens (the harnesses leave them
// out).
extern "C" int GetGpsJknZahyoKei(void) {
    return 9;
}

namespace {

constexpr std::pair<int, const char16_t*> kAntennas[] = {{85, u"KZ"}, {86, u"GZ"}};

void copy_text(WCHAR* out, const char16_t* text) {
    std::u16string_view t(text);
    std::copy(t.begin(), t.end(), out);
    out[t.size()] = 0;
}

} // namespace

extern "C" int GetAntCnt(void) {
    return static_cast<int>(std::size(kAntennas));
}

extern "C" int GetAntList(int index, int* code, WCHAR* name) {
    if (index < 0 || index >= GetAntCnt())
        return -1;
    *code = kAntennas[index].first;
    copy_text(name, kAntennas[index].second);
    return 0;
}

extern "C" int GetAntCode(int code, WCHAR* shortCode) {
    for (int row = 0; row < GetAntCnt(); ++row)
        if (kAntennas[row].first == code) {
            copy_text(shortCode, kAntennas[row].second);
            return row;
        }
    copy_text(shortCode, u"");
    return -1;
}

namespace olza::restorer::fuzz {

void RunFileReader(int kind, const uint8_t* data, size_t size) {
    const std::filesystem::path& file = prepare();
    // Each input leaves the store empty, as the first one found it: what one wrote would make the
    // next slower and fill the store (999 work records). Only a part that holds anything is made
    // again (the point list is half a megabyte written).
    struct EmptyAfter {
        ~EmptyAfter() {
            if (JDbPart0cnt() != 0)
                JDbReset();
            if (JZaGetCnt() != 0)
                JZaReset();
        }
    } empty_after;
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    NoView view;
    // The kind's file list reads the same file first; it writes nothing.
    if (HasFileList(kind) && !ReadFileListRows(kind, kDevicePath))
        __builtin_trap();
    RebuildRun run;
    auto reader = MakeFileRecovery(kind, view);
    if (!reader->Open(kDevicePath))
        __builtin_trap();
    // Every step reads at least one line: the run ends within as many steps as the file has bytes.
    for (size_t step = 0; step <= size + 1; ++step)
        if (const RecoveryState s = reader->Step(); s != RecoveryState::running) {
            run.End(s == RecoveryState::finished);
            return;
        }
    __builtin_trap();
}

} // namespace olza::restorer::fuzz
