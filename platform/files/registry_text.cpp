/*
 * Converts the registry tree to text and back, and supplies the line syntax that the journal
 * shares. to_text() walks the tree and writes a line per key followed by its value lines, then a
 * checksum line; from_text() checks that sum, splits lines with tokens_of() and rebuilds the tree
 * through key_at() and parse_value(). Writer and parser must change together: what put_quoted(),
 * put_value() and put_key_path() emit has to pass tokens_of(), parse_value() and valid_path(), or
 * stored data no longer loads.
 */
#include "platform/files/registry_text.h"

#include "platform/files/text_util.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <span>

namespace olza::registry_detail {

namespace {

constexpr std::string_view kHeaderV1 = "olza-registry 1";
constexpr std::string_view kHeader = "olza-registry 2";
constexpr std::string_view kEnd = "end ";

} // namespace

// Line feeds must leave here escaped, because the readers split the text at newlines before they
// look at quotes.
void put_quoted(std::string& out, std::u16string_view text) {
    static const char hex[] = "0123456789abcdef";
    out += '"';
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        bool high = c >= 0xD800 && c <= 0xDBFF;
        bool low = c >= 0xDC00 && c <= 0xDFFF;
        if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            out += *files_detail::utf16_to_utf8(text.substr(i, 2));
            ++i;
        } else if (high || low) {
            out += "\\u";
            for (int shift = 12; shift >= 0; shift -= 4)
                out += hex[(c >> shift) & 0xF];
        } else if (c == u'\\') {
            out += "\\\\";
        } else if (c == u'"') {
            out += "\\\"";
        } else if (c == u'\n') {
            out += "\\n";
        } else if (c == u'\r') {
            out += "\\r";
        } else if (c == u'\t') {
            out += "\\t";
        } else if (c < 0x20 || c == 0x7F) {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 0xF];
        } else {
            out += *files_detail::utf16_to_utf8(std::u16string_view(&c, 1));
        }
    }
    out += '"';
}

namespace {

std::u16string units_of(const std::vector<BYTE>& data) {
    std::u16string out;
    // Units are little-endian, and an odd last byte would be dropped; put_value() calls this for
    // even sizes only.
    for (size_t i = 0; i + 1 < data.size(); i += 2)
        out += static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    return out;
}

std::vector<BYTE> bytes_of(std::u16string_view units) {
    std::vector<BYTE> out;
    for (char16_t c : units) {
        out.push_back(static_cast<BYTE>(c & 0xFF));
        out.push_back(static_cast<BYTE>(c >> 8));
    }
    return out;
}

std::vector<BYTE> sz_bytes(std::u16string_view text) {
    std::u16string u(text);
    u += u'\0';
    return bytes_of(u);
}

std::vector<BYTE> multi_sz_bytes(const std::vector<std::u16string>& texts) {
    std::u16string u;
    // Each string gets its terminator and the list one more: "a", "b" become a 0 b 0 0, ten bytes.
    // An empty list is a single zero unit.
    for (const auto& t : texts)
        u += t, u += u'\0';
    u += u'\0';
    return bytes_of(u);
}

std::vector<std::u16string> split_multi(std::u16string_view units) {
    std::vector<std::u16string> out;
    size_t start = 0;
    while (start < units.size()) {
        size_t end = units.find(u'\0', start);
        // An empty string ends the list, and an unterminated tail is dropped. put_value() notices
        // such a loss when it rebuilds the bytes and compares.
        if (end == std::u16string_view::npos || end == start)
            break;
        out.emplace_back(units.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

// A readable form is used only when it reproduces the value's bytes exactly; anything else falls
// through to hex. That way data with a missing terminator, or of a size that does not fit its
// type, survives a save and load unchanged.
void put_value(std::string& out, const Value& v) {
    out += "value ";
    put_quoted(out, v.name);
    if (v.type == 1 && v.data.size() % 2 == 0) {
        std::u16string units = units_of(v.data);
        // The last unit is cut without looking at it; the comparison below tells whether it was
        // the terminator. The bytes 61 00 alone leave empty text, which rebuilds as 00 00, so the
        // value is written as `hex 1 6100`.
        std::u16string_view text(units);
        if (!text.empty())
            text.remove_suffix(1);
        if (sz_bytes(text) == v.data) {
            out += " sz ";
            put_quoted(out, text);
            return;
        }
    }
    if (v.type == 7 && v.data.size() % 2 == 0) {
        auto texts = split_multi(units_of(v.data));
        // The units a 0 without the closing zero split into "a" but rebuild as a 0 0, so they go
        // to hex.
        if (multi_sz_bytes(texts) == v.data) {
            out += " multi_sz";
            for (const auto& t : texts) {
                out += ' ';
                put_quoted(out, t);
            }
            return;
        }
    }
    // The bytes are little-endian: 01 00 00 00 is written as 0x00000001. A value of this type with
    // another length keeps its bytes through the hex form.
    if (v.type == 4 && v.data.size() == 4) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "0x%08x",
                      static_cast<unsigned>(v.data[0] | (v.data[1] << 8) | (v.data[2] << 16) |
                                            (static_cast<uint32_t>(v.data[3]) << 24)));
        out += " dword ";
        out += buf;
        return;
    }
    // Empty data leaves the digits out, and parse_value() accepts the missing token as no bytes.
    out += " hex " + std::to_string(v.type);
    if (!v.data.empty()) {
        static const char hex[] = "0123456789abcdef";
        out += ' ';
        for (BYTE b : v.data)
            out += hex[b >> 4], out += hex[b & 0xF];
    }
}

std::optional<std::vector<Token>> tokens_of(std::string_view line) {
    std::vector<Token> out;
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ') {
            ++i;
            continue;
        }
        Token t;
        // A bare word runs to the next space, so a quote inside it is an ordinary character.
        if (line[i] != '"') {
            size_t end = line.find(' ', i);
            if (end == std::string_view::npos)
                end = line.size();
            t.text = files_detail::utf8_to_utf16(line.substr(i, end - i));
            out.push_back(std::move(t));
            i = end;
            continue;
        }
        t.quoted = true;
        ++i;
        std::string run;
        // Bytes are collected and converted together, because a character may take several UTF-8
        // bytes that mean nothing one at a time.
        auto flush = [&] {
            t.text += files_detail::utf8_to_utf16(run);
            run.clear();
        };
        bool closed = false;
        while (i < line.size()) {
            char c = line[i++];
            if (c == '"') {
                closed = true;
                break;
            }
            if (c != '\\') {
                run += c;
                continue;
            }
            if (i >= line.size())
                return std::nullopt;
            char e = line[i++];
            switch (e) {
            case '\\':
                run += '\\';
                break;
            case '"':
                run += '"';
                break;
            case 'n':
                run += '\n';
                break;
            case 'r':
                run += '\r';
                break;
            case 't':
                run += '\t';
                break;
            case 'x':
            case 'u': {
                size_t digits = e == 'x' ? 2 : 4;
                if (i + digits > line.size())
                    return std::nullopt;
                unsigned value = 0;
                for (size_t k = 0; k < digits; ++k) {
                    int d = hex_digit(line[i + k]);
                    if (d < 0)
                        return std::nullopt;
                    value = value * 16 + static_cast<unsigned>(d);
                }
                i += digits;
                // The escape gives a UTF-16 unit directly, so the bytes waiting in run must be
                // converted first or the text would change order.
                flush();
                t.text += static_cast<char16_t>(value);
                break;
            }
            default:
                return std::nullopt;
            }
        }
        if (!closed)
            return std::nullopt;
        flush();
        // A closing quote must be followed by a space or the end of the line: `"a""b"` is refused
        // rather than read as two tokens.
        if (i < line.size() && line[i] != ' ')
            return std::nullopt;
        out.push_back(std::move(t));
    }
    return out;
}

std::optional<Value> parse_value(const std::vector<Token>& all, size_t first, size_t end) {
    // These checks come first because the span below trusts both bounds. The snapshot passes the
    // whole line, the journal only the tokens after the key path.
    if (end > all.size() || first > end)
        return std::nullopt;
    std::span<const Token> tokens(all.data() + first, end - first);
    if (tokens.size() < 3 || tokens[0].quoted || tokens[0].text != u"value" || !tokens[1].quoted ||
        tokens[2].quoted)
        return std::nullopt;
    Value v;
    v.name = tokens[1].text;
    const std::u16string& form = tokens[2].text;
    if (form == u"sz") {
        if (tokens.size() != 4 || !tokens[3].quoted)
            return std::nullopt;
        v.type = 1;
        // Puts back the terminator that put_value() left out.
        v.data = sz_bytes(tokens[3].text);
    } else if (form == u"multi_sz") {
        std::vector<std::u16string> texts;
        for (size_t i = 3; i < tokens.size(); ++i) {
            if (!tokens[i].quoted)
                return std::nullopt;
            texts.push_back(tokens[i].text);
        }
        v.type = 7;
        v.data = multi_sz_bytes(texts);
    } else if (form == u"dword") {
        if (tokens.size() != 4 || tokens[3].quoted || tokens[3].text.size() != 10 ||
            tokens[3].text.substr(0, 2) != u"0x")
            return std::nullopt;
        uint32_t value = 0;
        for (size_t i = 2; i < 10; ++i) {
            char16_t c = tokens[3].text[i];
            // The range check must precede the cast: U+0131 narrowed to a char would become 0x31
            // and pass as the digit 1.
            int d = c < 0x80 ? hex_digit(static_cast<char>(c)) : -1;
            if (d < 0)
                return std::nullopt;
            value = value * 16 + static_cast<uint32_t>(d);
        }
        v.type = 4;
        v.data = {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8), static_cast<BYTE>(value >> 16),
                  static_cast<BYTE>(value >> 24)};
    } else if (form == u"hex") {
        if (tokens.size() < 4 || tokens.size() > 5 || tokens[3].quoted)
            return std::nullopt;
        uint64_t type = 0;
        for (char16_t c : tokens[3].text) {
            // Testing type before it is multiplied keeps the sum far from overflowing 64 bits. A
            // last digit can still push it over the limit, as with 4294967296, so the range is
            // tested again after the loop.
            if (c < u'0' || c > u'9' || type > 0xFFFFFFFFull)
                return std::nullopt;
            type = type * 10 + (c - u'0');
        }
        if (tokens[3].text.empty() || type > 0xFFFFFFFFull)
            return std::nullopt;
        v.type = static_cast<DWORD>(type);
        if (tokens.size() == 5) {
            const std::u16string& h = tokens[4].text;
            if (tokens[4].quoted || h.size() % 2 != 0)
                return std::nullopt;
            for (size_t i = 0; i < h.size(); i += 2) {
                int a = h[i] < 0x80 ? hex_digit(static_cast<char>(h[i])) : -1;
                int b = h[i + 1] < 0x80 ? hex_digit(static_cast<char>(h[i + 1])) : -1;
                if (a < 0 || b < 0)
                    return std::nullopt;
                v.data.push_back(static_cast<BYTE>(a * 16 + b));
            }
        }
    } else {
        return std::nullopt;
    }
    return v;
}

uint32_t crc32_of(std::string_view bytes) {
    uLong crc = crc32(0L, Z_NULL, 0);
    // zlib takes at most a uInt at a time.
    while (!bytes.empty()) {
        uInt n = static_cast<uInt>(std::min<size_t>(bytes.size(), 1u << 30));
        crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes.data()), n);
        bytes.remove_prefix(n);
    }
    return static_cast<uint32_t>(crc);
}

std::string hex8(uint32_t value) {
    char buf[9];
    // The fixed width and lower case matter: the commit and end lines are compared with this as
    // text.
    std::snprintf(buf, sizeof buf, "%08x", value);
    return buf;
}

void put_key_path(std::string& out, const Key& key) {
    std::vector<const Key*> path = path_of(key);
    // The root goes out unquoted because valid_path() refuses a quoted one; the quotes on the
    // other names let path_end() find where the path stops.
    out += *files_detail::utf16_to_utf8(path.front()->name());
    for (size_t i = 1; i < path.size(); ++i) {
        out += ' ';
        put_quoted(out, path[i]->name());
    }
}

bool valid_path(const std::vector<Token>& tokens, size_t first, size_t end) {
    // The order counts: first < end is settled before the subtraction, which would otherwise wrap.
    // With first 1 and end 4 the path has two names below the root.
    if (first >= end || end > tokens.size() || tokens[first].quoted || end - first - 1 > kMaxDepth)
        return false;
    if (std::find(kRootNames.begin(), kRootNames.end(), tokens[first].text) == kRootNames.end())
        return false;
    for (size_t i = first + 1; i < end; ++i) {
        const Token& t = tokens[i];
        if (!t.quoted || t.text.empty() || t.text.size() > kMaxKeyName ||
            t.text.find(u'\\') != std::u16string::npos)
            return false;
    }
    return true;
}

std::shared_ptr<Key> key_at(Tree& tree, const std::vector<Token>& tokens, size_t first, size_t end,
                            bool create) {
    if (!valid_path(tokens, first, end))
        return nullptr;
    std::shared_ptr<Key> current;
    // kRootNames and tree.roots must keep the same order, since the index found in one is used in
    // the other.
    for (size_t i = 0; i < kRootNames.size(); ++i)
        if (tokens[first].text == kRootNames[i])
            current = tree.roots[i];
    for (size_t i = first + 1; current && i < end; ++i)
        current = create ? current->child(tokens[i].text) : current->find_child(tokens[i].text);
    return current;
}

std::string to_text(const Tree& tree) {
    std::string out(kHeader);
    out += '\n';
    // Depth first in creation order, with an explicit stack: children are pushed last first.
    std::vector<const Key*> pending;
    // Roots are pushed in reverse so that the first is written first.
    for (auto it = tree.roots.rbegin(); it != tree.roots.rend(); ++it)
        pending.push_back(it->get());
    while (!pending.empty()) {
        const Key* key = pending.back();
        pending.pop_back();
        out += "key ";
        put_key_path(out, *key);
        out += '\n';
        for (const auto& v : key->values()) {
            put_value(out, v);
            out += '\n';
        }
        // For children a and b, b is pushed before a; a is popped next and its whole subtree is
        // written before b.
        for (auto it = key->children().rbegin(); it != key->children().rend(); ++it)
            pending.push_back(it->get());
    }
    // The sum is taken before the end line is added, matching the range that from_text() checks.
    std::string sum = hex8(crc32_of(out));
    out += kEnd;
    out += sum;
    out += '\n';
    return out;
}

std::optional<Tree> from_text(std::string_view text) {
    size_t first_end = text.find('\n');
    if (first_end == std::string_view::npos)
        return std::nullopt;
    std::string_view header = text.substr(0, first_end);
    bool ended = header == kHeader;
    if (!ended && header != kHeaderV1)
        return std::nullopt;
    if (ended) {
        // The end line is the last line and holds the checksum of everything before it.
        if (text.back() != '\n')
            return std::nullopt;
        // The search starts before the final newline to find where the last line begins. If the
        // header is the only line, rfind gives npos, last + 1 wraps to 0, and the header itself is
        // tested as the end line and refused.
        size_t last = text.rfind('\n', text.size() - 2);
        std::string_view end_line = text.substr(last + 1, text.size() - last - 2);
        if (end_line.substr(0, kEnd.size()) != kEnd ||
            end_line.substr(kEnd.size()) != hex8(crc32_of(text.substr(0, last + 1))))
            return std::nullopt;
        // The end line is cut off here because the loop below refuses tags other than key and
        // value.
        text = text.substr(0, last + 1);
    }
    Tree tree;
    std::shared_ptr<Key> current;
    for (size_t pos = first_end + 1; pos < text.size();) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            return std::nullopt; // every line ends with a newline; a cut file does not
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        auto tokens = tokens_of(line);
        if (!tokens || tokens->empty() || (*tokens)[0].quoted)
            return std::nullopt;
        const std::u16string& tag = (*tokens)[0].text;
        if (tag == u"key") {
            // The key stays current for the value lines that follow it; a value line before the
            // first key line is refused.
            current = key_at(tree, *tokens, 1, tokens->size(), true);
            if (!current)
                return std::nullopt;
        } else if (tag == u"value") {
            auto v = current ? parse_value(*tokens, 0, tokens->size()) : std::nullopt;
            if (!v)
                return std::nullopt;
            current->set_value(v->name, v->type, std::move(v->data));
        } else {
            return std::nullopt;
        }
    }
    return tree;
}

} // namespace olza::registry_detail
