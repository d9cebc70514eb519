#include "programs/restorer/rebuild_run.h"

#include "common/records/prof_records.h"
#include "libs/pointstore/pointstore.h"
#include "libs/pointstore/store_file.h"
#include "libs/pointstore/work_aside.h"
#include "platform/core/types.h"
#include "platform/files/file_system.h"
#include "programs/restorer/same_profile.h"

#include <cstdint>
#include <optional>
#include <string>

namespace olza::restorer {
namespace {

RebuildRun*& current() {
    static RebuildRun* run = nullptr;
    return run;
}

// A store file's bytes; empty when it is missing (a work record without blocks has no data file).
std::optional<std::string> file_bytes(const WCHAR* path) {
    using pointstore::StoreFile;
    if (!pointstore::file_exists(path))
        return std::string();
    StoreFile f = StoreFile::open(path, StoreFile::Mode::read);
    const auto size = f ? f.size() : std::nullopt;
    if (!size)
        return std::nullopt;
    std::string bytes(static_cast<size_t>(*size), '\0');
    if (!f.read_exact(0, bytes.data(), bytes.size()))
        return std::nullopt;
    return bytes;
}

// A store file's size from one look at its name, without opening it; 0 when it is missing, as
// for file_bytes.
uint64_t stored_size(const WCHAR* path) {
    WIN32_FILE_ATTRIBUTE_DATA info{};
    if (!GetFileAttributesEx(path, GetFileExInfoStandard, &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return 0;
    return (uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
}

// Whether two store files hold the same bytes. A run compares each new work record with every
// one of its name, so the sizes are compared before anything is read.
bool same_bytes(const WCHAR* a, const WCHAR* b) {
    if (stored_size(a) != stored_size(b))
        return false;
    const auto x = file_bytes(a), y = file_bytes(b);
    return x && y && *x == *y;
}

bool same_files(int a, int b, int program) {
    // A profile's TP records may hold an earlier version's mark at byte 81, which the safety log
    // does not carry: it alone must not tell them apart.
    if (program == records::kProfProgram)
        if (const std::optional<bool> same = SameProfile(a, b))
            return *same;
    WCHAR ai[MAX_PATH]{}, ad[MAX_PATH]{}, bi[MAX_PATH]{}, bd[MAX_PATH]{};
    if (JDbPart0fil(a, ai, ad) != 0 || JDbPart0fil(b, bi, bd) != 0)
        return false;
    return same_bytes(ai, bi) && same_bytes(ad, bd);
}

bool named(int part, const std::u16string& name) {
    WCHAR stored[16]{}, title[24]{};
    int program = 0, value = 0;
    return JDbPart0inf(part, stored, &program, title, &value) == 0 && stored == name;
}

} // namespace

RebuildRun::RebuildRun(AskCopy ask) : m_ask(std::move(ask)) {
    current() = this;
}

RebuildRun::~RebuildRun() {
    End(false);
}

RebuildRun* RebuildRun::Current() {
    return current();
}

bool RebuildRun::End(bool finished) {
    if (m_ended)
        return true;
    m_ended = true;
    bool listed = true;
    if (m_built && (finished || m_built->keep))
        listed = ListBuilt();
    else if (m_built)
        pointstore::drop_part_aside(m_built->part);
    m_built.reset();
    if (current() == this)
        current() = nullptr;
    return listed;
}

bool RebuildRun::ListBuilt() {
    if (!m_built)
        return true;
    const Built b = *m_built;
    m_built.reset();
    std::u16string name = b.name;
    if (const int same = SameWorkRecord(b.part, b.program, b.name)) {
        if (!m_copies)
            m_copies = m_ask && m_ask(same, b.name);
        if (!*m_copies) {
            pointstore::drop_part_aside(b.part);
            ++m_already;
            return true;
        }
        name = CopyName(b.name, b.program);
    }
    if (pointstore::list_part_aside(b.part, name.c_str(), b.program, b.title.c_str(), b.value) != 0) {
        pointstore::drop_part_aside(b.part);
        ShowWriteFailure(b.style);
        return false;
    }
    ++m_made;
    return true;
}

void RebuildRun::Building(int part, const std::u16string& name, int program, const char16_t* title, int value,
                          BoxStyle style) {
    m_built = Built{part, name, title, program, value, style, false};
}

void RebuildRun::KeepBuilt() {
    if (m_built)
        m_built->keep = true;
}

int SameWorkRecord(int part, int program, const std::u16string& name) {
    int other = 0;
    for (int found = JDbPart0first(&other, program); found == 0; found = JDbPart0next(&other, program))
        if (other != part && named(other, name) && same_files(part, other, program))
            return other;
    return 0;
}

std::u16string CopyName(const std::u16string& name, int program) {
    for (int n = 2;; ++n) {
        const std::string digits = "-" + std::to_string(n);
        const std::u16string suffix(digits.begin(), digits.end());
        const std::u16string copy = CutUnits(name, kStoreNameUnits - suffix.size()) + suffix;
        bool taken = false;
        int other = 0;
        for (int found = JDbPart0first(&other, program); found == 0 && !taken;
             found = JDbPart0next(&other, program))
            taken = named(other, copy);
        if (!taken)
            return copy;
    }
}

} // namespace olza::restorer
