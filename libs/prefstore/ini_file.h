#pragma once
// The small INI engine of the GNSS settings file: Shift-JIS lines ended by CR LF, "[section]"
// headers and "key=value" entries. Each call reads the file, or rewrites it as a whole.

#include <string>
#include <string_view>

namespace olza::jkn {

inline constexpr std::u16string_view kGpsSettingsFile = u"\\Disk\\olzadata\\gpjoken.cfg";

// A line holds at most this many bytes with its line end; longer lines are no entries, but a
// rewrite keeps them as they are.
inline constexpr size_t kMaxIniLine = 259;

// How a file's lines are read: the GNSS settings file's, or another file's of the same format
// whose reader takes longer lines and ends a section at a line without any character (one that
// begins with a zero byte) as at a blank one.
struct IniLines {
    size_t max_bytes = kMaxIniLine;
    bool empty_line_ends_section = false;
};

// 1 found; 0 not found, with out = default.
int IniGetText(std::u16string_view section, std::u16string_view key, std::u16string_view default_text,
               std::u16string& out, std::u16string_view path = kGpsSettingsFile, const IniLines& lines = {});
int IniGetNumber(std::u16string_view section, std::u16string_view key, int default_number,
                 std::u16string_view path = kGpsSettingsFile);
// 1 when the entry was written inside its existing section; 0 when it was appended at the end,
// or when nothing could be written (the file then stays as it was).
int IniPutText(std::u16string_view section, std::u16string_view key, std::u16string_view text,
               std::u16string_view path = kGpsSettingsFile, const IniLines& lines = {});
int IniPutNumber(std::u16string_view section, std::u16string_view key, int number,
                 std::u16string_view path = kGpsSettingsFile);

// Where a write put the entry, or that it failed (the file then stays as it was): for callers
// that must tell a failure from an appended entry.
enum class IniPut {
    replaced,            // in place of the old entry
    before_blank,        // before a blank line of its section
    before_next_section, // at the end of its section
    appended,            // at the end of the file (with a new header when the section was missing)
    failed,
};
IniPut IniPutEntry(std::u16string_view section, std::u16string_view key, std::u16string_view text,
                   std::u16string_view path, const IniLines& lines = {});

// How many writes have failed since the library was loaded: a screen that writes several entries
// compares it before and after, since the setters' results cannot tell a failure.
unsigned IniFailedPuts();

} // namespace olza::jkn
