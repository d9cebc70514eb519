#pragma once
// The reader of the shell's INI-style text files (the add-on program files and the menu layout
// file): Shift-JIS lines, "[Section]" headers and "Key=Value" lines, matched exactly and
// case-sensitively. Blanks around "=" are part of the key, so "Max = 5" is no "Max".

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace olza::shell {

class TextFileReader {
public:
    // Reads every line of the file; a missing or unreadable file gives no lines (false).
    bool Open(std::u16string_view path);
    // Reads lines from bytes as the file reader would (also for tests).
    void Load(std::string_view bytes);
    void Clear();

    std::u16string GetText(std::u16string_view section, std::u16string_view key,
                           std::u16string_view default_text) const;
    // The default formatted as decimal text, the found or default text read as a decimal number
    // (its leading digits, else 0).
    long GetNumber(std::u16string_view section, std::u16string_view key, long default_number) const;

    const std::vector<std::u16string>& lines() const { return m_lines; }

private:
    void AddLine(std::string_view raw);

    std::vector<std::u16string> m_lines;
    std::map<std::u16string, size_t> m_sections;
};

// Leading blanks, an optional sign and the decimal digits that follow; 0 without digits.
long wide_to_long(std::u16string_view text);

} // namespace olza::shell
