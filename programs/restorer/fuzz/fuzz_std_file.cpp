// The readers of the observation files over whatever a file holds: the first byte picks the
// reader (plane, collector, control point, spur point, boundary point, profile, section,
// boundary distance, VRS, RTK), the rest is the file, read by the kind's file list too. Every
// reader and its write-back run over the real store; nothing may crash, read or write past a
// buffer, and a refused write only stops the run.

#include "programs/restorer/file_list_rows.h"
#include "programs/restorer/file_recovery.h"
#include "programs/restorer/writeback_store.h"

#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "platform/files/device_root.h"

#include <stdlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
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

std::filesystem::path& file_path() {
    static std::filesystem::path p;
    return p;
}

void prepare() {
    static const bool ready = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "olza-restorer-file-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            __builtin_trap();
        olza::set_device_root(pattern);
        std::filesystem::create_directories(std::filesystem::path(pattern) / "My Documents");
        file_path() = std::filesystem::path(pattern) / "My Documents" / "f.35";
        JKJknInit();
        JZaInit();
        JDbInit();
        SetBoxShower([](const std::u16string&, BoxStyle) {});
        return true;
    }();
    (void)ready;
}

} // namespace

// The GNSS settings' zone and two antenna rows, without their screens (the harness leaves them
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

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    prepare();
    static int runs = 0;
    if (++runs % 100 == 0) {
        JDbReset(); // the store fills up otherwise: 999 work records
        JZaReset();
    }
    if (size == 0)
        return 0;
    static constexpr int kinds[] = {0, 2, 7, 8, 9, 4, 3, 1, 5, 6};
    {
        std::ofstream out(file_path(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    }
    NoView view;
    const int kind = kinds[data[0] % std::size(kinds)];
    // The kind's file list reads the same file first; it writes nothing.
    if (HasFileList(kind) && !ReadFileListRows(kind, u"\\My Documents\\f.35"))
        __builtin_trap();
    auto reader = MakeFileRecovery(kind, view);
    if (!reader->Open(u"\\My Documents\\f.35"))
        __builtin_trap();
    // Every step reads at least one line: the run ends within as many steps as the file has bytes.
    for (size_t step = 0; step <= size; ++step)
        if (reader->Step() != RecoveryState::running)
            return 0;
    __builtin_trap();
}
