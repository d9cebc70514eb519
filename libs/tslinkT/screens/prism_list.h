#pragma once
// PrismList: the surveyor's prisms by name with their reflector constants, at most ten, kept in
// "\Disk\olzadata\prism.prm" (and exported *.prm files): Shift-JIS text, one "name,constant,"
// line ending in CR LF per prism, no header.
//
// Reading: a line is the bytes up to its LF, at most 512; a last line without LF, or a longer
// line, ends the reading. The name is the text before the first comma (cut to 20 characters),
// the constant the integer between the first and the second comma, clamped to -999 ... 999;
// lines without those commas are skipped. Reading stops at ten prisms.
//
// Saving writes a temporary file beside the target and puts it in place only once it is
// complete, so a failed write leaves the previous list as it was.

#include "platform/core/types.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct PrismEntry {
    std::u16string name;
    int32_t constant = 0;
    bool operator==(const PrismEntry&) const = default;
};

inline constexpr size_t kPrismListMax = 10;
inline constexpr size_t kPrismNameMax = 20;
inline constexpr int kPrismConstantLimit = 999;
inline constexpr const char16_t* kPrismListPath = u"\\Disk\\olzadata\\prism.prm";

int32_t ClampPrismConstant(long long value);

std::vector<PrismEntry> ParsePrismList(std::string_view bytes);
std::string FormatPrismList(const std::vector<PrismEntry>& entries);

class PrismList {
public:
    const std::vector<PrismEntry>& Entries() const { return m_entries; }
    bool Full() const { return m_entries.size() >= kPrismListMax; }

    // Empties the list and reads the file; a file that cannot be opened leaves it empty.
    void Load(const std::u16string& path);
    // Writes every entry; false (the file as it was) when it could not be written.
    bool Save(const std::u16string& path) const;

    bool Add(PrismEntry entry); // false when full
    void Replace(size_t index, PrismEntry entry);
    void Remove(size_t index);
    void Clear() { m_entries.clear(); }

private:
    std::vector<PrismEntry> m_entries;
};

// Removes the file; true when there is none afterwards.
bool DeletePrismList(const std::u16string& path);
