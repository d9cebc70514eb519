#pragma once
// Phone book files ("*.TEL"): UTF-16 little-endian without a byte-order mark, lines ended by a
// single line feed, the first line "//olza-Tel-Book", then one "name,number" line per entry.

#include <string>
#include <string_view>
#include <vector>

namespace olza::gnssprefs {

inline constexpr std::u16string_view kTelBookHeader = u"//olza-Tel-Book";

struct TelEntry {
    std::u16string name;
    std::u16string number;
    bool operator==(const TelEntry&) const = default;
};

enum class TelWriteStatus { ok, create_failed, write_failed };

// Writes the header and the entries in order into a file beside the old one and puts it in the
// old one's place, so that a failure or a power cut leaves the old file whole.
TelWriteStatus write_tel_book(std::u16string_view path, const std::vector<TelEntry>& entries);

enum class TelReadStatus { ok, open_failed, read_failed, empty, not_a_tel_book, cut_short };

struct TelReadResult {
    TelReadStatus status = TelReadStatus::open_failed;
    std::vector<TelEntry> entries; // only with ok
    // With ok: the last entry's line had no line feed. A file edited on a PC ends so, and so does
    // one cut short inside its last number; the file cannot tell which, so the surveyor is told.
    bool last_entry_unended = false;
};

// Reads lines as the phone book store does: a line feed, or the 201st code unit, ends a line, and
// a last line without a line feed counts as it is. The first line must begin with the header. A
// file that stops inside a character (an odd byte, or the first half of a surrogate pair) was cut
// short. Each further line is "name,number" split at the first comma; a line without one is a
// number alone.
TelReadResult read_tel_book(std::u16string_view path);

// "%s\%s" of the chooser's folder and file name; the root folder is empty.
std::u16string tel_book_path(std::u16string_view folder, std::u16string_view name);

} // namespace olza::gnssprefs
