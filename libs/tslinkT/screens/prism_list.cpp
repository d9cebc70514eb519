/*
 * Converts the prism list between memory and Shift-JIS text and keeps it within its limits. Load
 * gathers the whole file and hands it to ParsePrismList; Save passes the result of FormatPrismList
 * to a single replacing write. Add, Replace, Remove and Clear touch memory alone, so a change
 * lasts only once Save has run.
 */
#include "libs/tslinkT/screens/prism_list.h"

#include "libs/tslinkT/screens/dialog_items.h"

#include "platform/core/codepage.h"
#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/core/handles.h"
#include "platform/files/file_api.h"
#include "platform/files/file_ops.h"
#include "platform/files/file_system.h"

#include <algorithm>
#include <array>

namespace {

constexpr size_t kLineMax = 512;

// A byte of this code page yields at most one UTF-16 unit, so a line of 512 bytes fits the buffer.
std::u16string from_sjis(std::string_view bytes) {
    std::array<WCHAR, kLineMax + 1> out{};
    const int n = MultiByteToWideChar(932, 0, bytes.data(), static_cast<int>(bytes.size()), out.data(),
                                      static_cast<int>(out.size()));
    return n > 0 ? std::u16string(out.data(), static_cast<size_t>(n)) : std::u16string();
}

// A text needing more than 1025 bytes makes the conversion fail and gives an empty string, so
// names have to be cut before they get here.
std::string to_sjis(const std::u16string& text) {
    std::array<char, 2 * kLineMax + 1> out{};
    const int n = WideCharToMultiByte(932, 0, text.c_str(), static_cast<int>(text.size()), out.data(),
                                      static_cast<int>(out.size()), nullptr, nullptr);
    return n > 0 ? std::string(out.data(), static_cast<size_t>(n)) : std::string();
}

bool exists(const std::u16string& path) {
    return GetFileAttributes(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

} // namespace

int32_t ClampPrismConstant(long long value) {
    // Clamped while still 64 bits wide: 5000000000 becomes 999 instead of wrapping in the
    // narrowing.
    return static_cast<int32_t>(std::clamp<long long>(value, -kPrismConstantLimit, kPrismConstantLimit));
}

std::vector<PrismEntry> ParsePrismList(std::string_view bytes) {
    std::vector<PrismEntry> entries;
    size_t start = 0;
    // Only accepted entries count towards the ten; skipped lines do not use up a place.
    while (entries.size() < kPrismListMax) {
        // Searching the raw bytes cannot split a character, because the second byte of a Shift-JIS
        // pair is never below 0x40.
        const size_t lf = bytes.find('\n', start);
        if (lf == std::string_view::npos || lf + 1 - start > kLineMax)
            break;
        const std::u16string line = from_sjis(bytes.substr(start, lf + 1 - start));
        start = lf + 1;
        const size_t first = line.find(u',');
        if (first == std::u16string::npos)
            continue;
        const size_t second = line.find(u',', first + 1);
        if (second == std::u16string::npos)
            continue;
        PrismEntry e;
        e.name = line.substr(0, std::min(first, kPrismNameMax));
        // For "Mini,-30," the commas are at 4 and 8, so the three characters from position 5,
        // "-30", are read as the constant.
        e.constant = ClampPrismConstant(
            dlg::LeadingInteger(std::u16string_view(line).substr(first + 1, second - first - 1)));
        entries.push_back(std::move(e));
    }
    return entries;
}

std::string FormatPrismList(const std::vector<PrismEntry>& entries) {
    std::string out;
    // The comma after the constant is required: ParsePrismList skips a line that lacks a second
    // one.
    for (const PrismEntry& e : entries)
        out += to_sjis(olza::format(u"%s,%d,\r\n", e.name.c_str(), e.constant));
    return out;
}

void PrismList::Load(const std::u16string& path) {
    m_entries.clear();
    HANDLE file = CreateFile(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    std::string bytes;
    char buffer[4096];
    DWORD n = 0;
    // Parsing waits for the whole file, since a line may straddle two blocks of the buffer.
    while (ReadFile(file, buffer, sizeof buffer, &n, nullptr) && n > 0)
        bytes.append(buffer, n);
    CloseHandle(file);
    m_entries = ParsePrismList(bytes);
}

bool PrismList::Save(const std::u16string& path) const {
    // Replaced whole (flushed, renamed over the old list, the folder flushed): the observation
    // programs read the constants from it, and a cut or a kill leaves the old list or the new.
    return olza::write_device_file_atomically(path, FormatPrismList(m_entries));
}

bool PrismList::Add(PrismEntry entry) {
    if (Full())
        return false;
    m_entries.push_back(std::move(entry));
    return true;
}

// An index past the end is ignored, here and in Remove.
void PrismList::Replace(size_t index, PrismEntry entry) {
    if (index < m_entries.size())
        m_entries[index] = std::move(entry);
}

void PrismList::Remove(size_t index) {
    if (index < m_entries.size())
        m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(index));
}

// A delete that fails because the file is already gone still counts as success.
bool DeletePrismList(const std::u16string& path) {
    return DeleteFile(path.c_str()) || !exists(path);
}
