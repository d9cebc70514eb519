/*
 * Turns file bytes into a list of wide-character lines and a map from section header to the line
 * after it, then answers lookups by scanning on from there. Open clears the old content and hands
 * the bytes to Load, which cuts them at line feeds for AddLine. GetNumber runs the text found by
 * GetText through wide_to_long. Load itself clears nothing, so a second call appends to the lines
 * already held.
 */
#include "shell/text_file_reader.h"

#include "shell/device_io.h"

#include "outside/charmap/charmap.h"

#include <string>

namespace olza::shell {
namespace {

// The line buffer: a line of this many bytes without a line feed is dropped.
constexpr size_t kLineBuffer = 260;

bool is_blank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\v' || c == u'\f' || c == u'\r' || c == u'\n';
}

} // namespace

long wide_to_long(std::u16string_view text) {
    size_t i = 0;
    while (i < text.size() && is_blank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    long value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        // Tested before the multiplication: thirteen nines give 999999999999, the twelve digits
        // read when the limit is passed, and the rest is ignored.
        if (value > 100000000000L)
            break; // beyond any value the files hold; stop before overflowing
        value = value * 10 + (text[i] - u'0');
    }
    return negative ? -value : value;
}

bool TextFileReader::Open(std::u16string_view path) {
    Clear();
    auto bytes = read_device_file(path);
    if (!bytes)
        return false;
    Load(*bytes);
    return true;
}

void TextFileReader::Clear() {
    m_lines.clear();
    m_sections.clear();
}

void TextFileReader::Load(std::string_view bytes) {
    CharmapCharToTChar_Open();
    std::string line;
    for (char c : bytes) {
        line.push_back(c);
        if (c == '\n') {
            AddLine(line);
            line.clear();
        } else if (line.size() >= kLineBuffer) {
            line.clear();
        }
    }
    // Bytes after the last line feed are no line.
    CharmapCharToTChar_Close();
}

void TextFileReader::AddLine(std::string_view raw) {
    WCHAR wide[kLineBuffer + 1] = {}; // at most 260 characters and the terminator
    std::string zero_ended(raw);
    // A line that fails to convert is kept as an empty one, so it still takes its place in the
    // list.
    if (CharmapCharToTChar(zero_ended.c_str(), wide, static_cast<int>(kLineBuffer + 1)) < 0)
        wide[0] = 0;
    std::u16string text;
    for (const WCHAR* p = wide; *p != 0; ++p)
        if (*p != u'\r' && *p != u'\n')
            text.push_back(*p);
    while (!text.empty() && is_blank(text.back()))
        text.pop_back();
    m_lines.push_back(text);
    // The line is already stored, so the size is the index of the line below it: a header at index
    // 4 maps to 5. A repeated header overwrites the entry, so the last one wins.
    if (!text.empty() && text[0] == u'[')
        m_sections[text] = m_lines.size();
}

std::u16string TextFileReader::GetText(std::u16string_view section, std::u16string_view key,
                                       std::u16string_view default_text) const {
    std::u16string header = u"[" + std::u16string(section) + u"]";
    auto found = m_sections.find(header);
    if (found == m_sections.end())
        return std::u16string(default_text);
    std::u16string prefix = std::u16string(key) + u"=";
    for (size_t i = found->second; i < m_lines.size(); ++i) {
        const std::u16string& line = m_lines[i];
        if (!line.empty() && line[0] == u'[')
            break;
        // The first match in the section wins. A bare "Key=" gives empty text, not the default,
        // and GetNumber then returns 0.
        if (line.starts_with(prefix))
            return line.substr(prefix.size());
    }
    return std::u16string(default_text);
}

long TextFileReader::GetNumber(std::u16string_view section, std::u16string_view key,
                               long default_number) const {
    std::string digits = std::to_string(default_number);
    std::u16string default_text(digits.begin(), digits.end());
    return wide_to_long(GetText(section, key, default_text));
}

} // namespace olza::shell
