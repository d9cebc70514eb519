/*
 * Turns the preprocessed tokens of a resource script into a Script. parse() loops over the
 * top-level statements; resource() reads a name and a type word and passes both to the reader for
 * that type. The readers share one cursor, the Script being filled and the m_defined map, which
 * catches duplicates. parse_script() joins the stages: it runs the preprocessor, keeps it for
 * finding data files during the parse, and finally puts the files it read at the front of the
 * dependencies. A fault is thrown as an Error, so nothing is returned for a faulty script.
 */
#include "parser.h"

#include "parser_internal.h"
#include "read_file.h"
#include "utf8.h"

#include <cstring>

namespace fs = std::filesystem;

namespace olza::rc {
namespace {

// Memory options of 16-bit scripts; they mean nothing here.
const char* const k_memory_options[] = {"PRELOAD", "LOADONCALL", "FIXED",  "MOVEABLE", "DISCARDABLE",
                                        "PURE",    "IMPURE",     "SHARED", "NONSHARED"};

// Known types, listed only so that resource() can say they are not supported instead of calling
// them unknown.
const char* const k_unsupported_types[] = {
    "ACCELERATORS", "CURSOR",      "DLGINCLUDE", "DLGINIT",   "FONT",    "HTML",     "MENUEX",
    "MESSAGETABLE", "TEXTINCLUDE", "TOOLBAR",    "ANICURSOR", "ANIICON", "PLUGPLAY", "VXD"};

// Reads a 16-bit value, low byte first: bytes 34 12 give 0x1234. The casts keep bytes from 0x80 up
// from turning negative. There is no bounds check, so callers test the size first.
uint16_t le16(const std::string& b, size_t at) {
    return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1])
                                                                         << 8);
}

// The low half comes first: bytes 28 00 00 00 give 40.
uint32_t le32(const std::string& b, size_t at) {
    return le16(b, at) | static_cast<uint32_t>(le16(b, at + 2)) << 16;
}

} // namespace

// An empty string part means the name is a number, a rule that holds for names of resources and of
// types.
std::string name_text(const Name& name) {
    if (name.name.empty())
        return std::to_string(name.id);
    std::string quoted = "'";
    quoted += encode_utf8(name.name);
    return quoted += "'";
}

// Changes only a to z and leaves other letters alone. Names pass through here before they are
// stored, so "MyDlg" and "MYDLG" mean the same resource.
std::u16string upper_ascii(std::u16string text) {
    for (char16_t& c : text)
        if (c >= u'a' && c <= u'z')
            c = static_cast<char16_t>(c - 32);
    return text;
}

Parser::Parser(const std::vector<Token>& tokens, const Preprocessor& preprocessor, Script& script)
    : m_in(tokens), m_preprocessor(preprocessor), m_script(script) {}

void Parser::parse() {
    while (!m_in.at_end()) {
        // STRINGTABLE and LANGUAGE have no name in front, so they must be tested first; resource()
        // would take the word itself for a resource name.
        if (m_in.is_keyword("STRINGTABLE")) {
            string_table(m_in.next());
        } else if (m_in.is_keyword("LANGUAGE")) {
            m_in.skip_line_of(m_in.next());
        } else {
            resource();
        }
    }
}

void Parser::resource() {
    const Token& first = m_in.peek();
    Name name;
    // The preprocessor has already replaced defined symbols and set via on the result, so an
    // identifier with an empty via is a plain name.
    if (first.kind == TokenKind::identifier && first.via.empty()) {
        // A name that is no defined symbol names the resource by that string, in capitals.
        name.name = upper_ascii(std::u16string(first.text.begin(), first.text.end()));
        m_in.next();
    } else if (first.kind == TokenKind::string) {
        name.name = upper_ascii(first.str);
        m_in.next();
        if (name.name.empty())
            throw Error(first.loc, "a resource name cannot be empty");
    } else if (first.kind == TokenKind::number || first.kind == TokenKind::identifier || m_in.is_punct("(") ||
               m_in.is_punct("-")) {
        name.id = id("resource id");
        // id() folds negative values into 16 bits, so -1 arrives as 0xFFFF and is refused, while
        // -2 becomes 65534 and passes. The cast to int16_t makes the message show -1 again.
        if (name.id == 0 || name.id == 0xFFFF)
            throw Error(first.loc, "resource id " + std::to_string(static_cast<int16_t>(name.id)) +
                                       " is out of range (1 to 65534)");
    } else {
        m_in.fail("expected a resource definition, found " + describe(first));
    }

    const Token& type = m_in.peek();
    if (type.kind != TokenKind::identifier)
        m_in.fail("expected a resource type after " + describe(first) + ", found " + describe(type));
    m_in.next();
    // Folded to capitals so that the type can be written in either case.
    std::u16string word = upper_ascii(std::u16string(type.text.begin(), type.text.end()));
    if (word == u"DIALOG" || word == u"DIALOGEX") {
        dialog(name, type, word == u"DIALOGEX");
    } else if (word == u"MENU") {
        menu(name, type);
    } else if (word == u"BITMAP" || word == u"ICON" || word == u"WAVE" || word == u"RCDATA") {
        file_resource(name, type);
    } else if (word == u"VERSIONINFO") {
        skip_versioninfo(type);
    } else {
        for (const char* unsupported : k_unsupported_types)
            if (encode_utf8(word) == unsupported)
                throw Error(type.loc, type.text + " resources are not supported");
        throw Error(type.loc, "unknown resource type '" + type.text + "'");
    }
}

// The key is the pair of type and name, so a dialog 100 and a menu 100 can coexist. When the key
// is taken, emplace() leaves the old entry alone, and its location tells where the first
// definition stands.
void Parser::define(const Name& type, const Name& name, const Location& where) {
    auto [it, added] = m_defined.emplace(std::make_pair(type, name), where);
    if (!added)
        throw Error(where, "resource " + name_text(name) + " of this type is defined twice (first at line " +
                               std::to_string(it->second.line) + ")");
}

void Parser::skip_memory_options() {
    // Goes through the table again until a pass finds nothing, so the order in the script is free.
    // With "DISCARDABLE PRELOAD" the first pass takes DISCARDABLE and only the second takes
    // PRELOAD, which stands earlier in the table.
    for (bool again = true; again;) {
        again = false;
        for (const char* option : k_memory_options)
            if (m_in.accept_keyword(option))
                again = true;
    }
}

void Parser::skip_option_lines() {
    // The keyword is consumed first and then tells skip_line_of() which line to drop, so the
    // values on it are never parsed.
    while (m_in.is_keyword("LANGUAGE") || m_in.is_keyword("CHARACTERISTICS") || m_in.is_keyword("VERSION"))
        m_in.skip_line_of(m_in.next());
}

void Parser::unterminated(const Token& begin) const {
    throw Error(begin.loc, "this BEGIN has no END (the file ended first)");
}

void Parser::string_table(const Token&) {
    skip_memory_options();
    skip_option_lines();
    if (!m_in.is_begin())
        m_in.fail("expected BEGIN after STRINGTABLE, found " + describe(m_in.peek()));
    Token begin = m_in.next();
    for (;;) {
        if (m_in.at_end())
            unterminated(begin);
        if (m_in.is_end()) {
            m_in.next();
            break;
        }
        // Taken before id() moves the cursor, so that the entry and the messages point at the id.
        Token at = m_in.peek();
        uint16_t string_id = id("string id");
        // The comma between id and text is optional.
        m_in.accept_punct(",");
        std::u16string value = text("for the string");
        // Every STRINGTABLE block feeds this one map, so an id must be unique in the whole script
        // and not just in its block. Strings do not go through define().
        auto [it, added] = m_script.strings.emplace(string_id, StringEntry{std::move(value), at.loc});
        if (!added)
            throw Error(at.loc, "string " + std::to_string(string_id) + " is defined twice (first at line " +
                                    std::to_string(it->second.where.line) + ")");
    }
}

// Loads the file a BITMAP, ICON, WAVE or RCDATA statement names, checks its signature and stores
// the bytes. RCDATA followed by BEGIN goes to inline_data() instead.
void Parser::file_resource(const Name& name, const Token& type) {
    std::u16string word = upper_ascii(std::u16string(type.text.begin(), type.text.end()));
    skip_memory_options();
    // Only RCDATA may have option lines or an inline block; the other types go straight on to the
    // file name.
    if (word == u"RCDATA") {
        skip_option_lines();
        if (m_in.is_begin()) {
            inline_data(name, type);
            return;
        }
    }
    const Token& file = m_in.peek();
    if (file.kind != TokenKind::string)
        m_in.fail("expected a file name in quotes after " + type.text + ", found " + describe(file));
    m_in.next();
    std::string file_name = encode_utf8(file.str);
    // The token's location goes along because a relative name is first looked up beside the file
    // it was written in.
    auto path = m_preprocessor.find(file_name, file.loc);
    if (!path)
        throw Error(file.loc, "cannot find file '" + file_name + "'");
    std::string bytes;
    if (!read_file(*path, bytes))
        throw Error(file.loc, "cannot read '" + file_name + "' (or it is larger than 64 MiB)");
    // Data files count as dependencies just like headers do.
    m_script.dependencies.push_back(*path);

    DataResource data;
    data.name = name;
    data.where = type.loc;
    if (word == u"BITMAP") {
        // The resource is the bitmap without its file header, as LoadBitmap expects it.
        bool ok = bytes.size() >= 14 + 12 && bytes.compare(0, 2, "BM") == 0;
        if (ok) {
            // Behind the 14-byte file header comes the info header, which starts with its own
            // size; 12 is the smallest form. With the usual 40 the file needs at least 54 bytes.
            // The size test above comes first so that the read stays in bounds and the subtraction
            // cannot wrap.
            uint32_t header = le32(bytes, 14);
            ok = header >= 12 && header <= bytes.size() - 14;
        }
        if (!ok)
            throw Error(file.loc, "'" + file_name + "' is not a BMP file");
        bytes.erase(0, 14);
        data.type.id = k_rt_bitmap;
    } else if (word == u"ICON") {
        // An icon file starts with 6 bytes holding a zero, the type 1 and the image count,
        // followed by 16 bytes for each image. With 3 images at least 6 + 48 = 54 bytes are
        // needed. The size is tested first, as le16() does not check it.
        bool ok = bytes.size() >= 6 + 16 && le16(bytes, 0) == 0 && le16(bytes, 2) == 1 &&
                  le16(bytes, 4) > 0 && 6 + 16u * le16(bytes, 4) <= bytes.size();
        if (!ok)
            throw Error(file.loc, "'" + file_name + "' is not an icon file");
        // The file is stored whole under the group type; its images are not split into resources
        // of their own.
        data.type.id = k_rt_group_icon;
    } else if (word == u"WAVE") {
        // The four bytes between the two marks hold a length, which is not compared.
        bool ok = bytes.size() >= 12 && bytes.compare(0, 4, "RIFF") == 0 && bytes.compare(8, 4, "WAVE") == 0;
        if (!ok)
            throw Error(file.loc, "'" + file_name + "' is not a WAVE file");
        // This type is identified by name, whereas the other three have a number.
        data.type.name = u"WAVE";
    } else {
        data.type.id = k_rt_rcdata;
    }
    data.bytes.assign(bytes.begin(), bytes.end());
    // Comes before the push, so a duplicate is never stored.
    define(data.type, name, type.loc);
    m_script.data.push_back(std::move(data));
}

// Called with the cursor on BEGIN. Collects strings and numbers into one run of bytes, with no
// padding between the values.
void Parser::inline_data(const Name& name, const Token& type) {
    Token begin = m_in.next();
    DataResource data;
    data.type.id = k_rt_rcdata;
    data.name = name;
    data.where = type.loc;
    for (bool first = true;; first = false) {
        if (m_in.at_end())
            unterminated(begin);
        if (m_in.is_end()) {
            m_in.next();
            break;
        }
        // The first value has no comma before it. The continue after a string still runs the
        // loop's step, which clears the flag.
        if (!first)
            comma("between RCDATA values");
        const Token& t = m_in.peek();
        if (t.kind == TokenKind::string) {
            m_in.next();
            // A wide string is written as UTF-16, low byte first, and other strings as UTF-8: the
            // letter A gives 41 00 or just 41. No closing zero is added here.
            if (t.wide) {
                for (char16_t c : t.str) {
                    data.bytes.push_back(static_cast<unsigned char>(c & 0xFF));
                    data.bytes.push_back(static_cast<unsigned char>(c >> 8));
                }
            } else {
                std::string narrow = encode_utf8(t.str);
                data.bytes.insert(data.bytes.end(), narrow.begin(), narrow.end());
            }
            continue;
        }
        // A number is a WORD, or a DWORD when written with an L suffix.
        bool dword =
            t.kind == TokenKind::number && !t.text.empty() &&
            (t.text.back() == 'L' || t.text.back() == 'l' ||
             (t.text.size() > 1 && (t.text[t.text.size() - 2] == 'L' || t.text[t.text.size() - 2] == 'l')));
        uint32_t v = number32("in RCDATA");
        // Written low byte first: 1 gives 01 00 and 0x12345678L gives 78 56 34 12. The suffix test
        // looks at the last two characters, so 1UL counts as a DWORD too.
        for (int i = 0; i < (dword ? 4 : 2); ++i)
            data.bytes.push_back(static_cast<unsigned char>(v >> (8 * i)));
    }
    define(data.type, name, type.loc);
    m_script.data.push_back(std::move(data));
}

void Parser::skip_versioninfo(const Token& keyword) {
    while (!m_in.is_begin()) {
        if (m_in.at_end())
            throw Error(keyword.loc, "VERSIONINFO has no BEGIN");
        m_in.next();
    }
    Token begin = m_in.next();
    // Inner blocks are counted so that their END does not stop the skip: BEGIN BEGIN END END takes
    // the depth through 1, 2, 1 and 0. Nothing from the block is stored.
    for (int depth = 1; depth > 0;) {
        if (m_in.at_end())
            unterminated(begin);
        if (m_in.is_begin())
            ++depth;
        else if (m_in.is_end())
            --depth;
        m_in.next();
    }
}

void Parser::comma(std::string_view after) {
    m_in.expect_punct(",", after);
}

std::u16string Parser::text(std::string_view what) {
    const Token& t = m_in.peek();
    if (t.kind != TokenKind::string)
        m_in.fail("expected a text in quotes " + std::string(what) + ", found " + describe(t));
    m_in.next();
    return t.str;
}

// A quoted or bare name is put in capitals just as resource() does for definitions, so a reference
// matches whatever case it is written in.
Name Parser::name_or_number(std::string_view what) {
    const Token& t = m_in.peek();
    Name name;
    if (t.kind == TokenKind::string) {
        name.name = upper_ascii(t.str);
        m_in.next();
    } else if (t.kind == TokenKind::identifier && t.via.empty()) {
        name.name = upper_ascii(std::u16string(t.text.begin(), t.text.end()));
        m_in.next();
    } else {
        name.id = id(what);
    }
    return name;
}

// Accepts signed and unsigned spellings of a 16-bit id. The value is cut to 32 bits and read as
// signed, so both -1 and 0xFFFFFFFF pass and are stored as 65535, while 70000 is refused.
uint16_t Parser::id(std::string_view what) {
    Location at = m_in.peek().loc;
    auto v = static_cast<int32_t>(static_cast<uint32_t>(m_in.expression()));
    if (v < -32768 || v > 65535)
        throw Error(at, "the " + std::string(what) + " " + std::to_string(v) +
                            " is out of range (-32768 to 65535)");
    return static_cast<uint16_t>(v);
}

// Like id(), but the result is signed, so the upper limit is 32767.
int16_t Parser::coordinate(std::string_view what) {
    Location at = m_in.peek().loc;
    auto v = static_cast<int32_t>(static_cast<uint32_t>(m_in.expression()));
    if (v < -32768 || v > 32767)
        throw Error(at, "the " + std::string(what) + " " + std::to_string(v) +
                            " is out of range (-32768 to 32767)");
    return static_cast<int16_t>(v);
}

// Keeps the low 32 bits and checks no range, so -1 becomes 0xFFFFFFFF; callers that need a limit
// test it themselves.
uint32_t Parser::number32(std::string_view) {
    return static_cast<uint32_t>(m_in.expression());
}

uint32_t Parser::style_list(uint32_t start) {
    // The statement's default style, then each item: "| X" adds bits and "| NOT X" removes them.
    uint32_t style = start;
    // Items apply from left to right and NOT covers just the one after it: from 0, "A | NOT A"
    // gives 0 but "NOT A | A" gives A. At least one item is required, since "|" is looked for only
    // after reading one.
    do {
        if (m_in.accept_keyword("NOT"))
            style &= ~static_cast<uint32_t>(m_in.operand());
        else
            style |= static_cast<uint32_t>(m_in.operand());
    } while (m_in.accept_punct("|"));
    return style;
}

Script parse_script(const fs::path& script, const std::vector<fs::path>& include_dirs) {
    Preprocessor preprocessor(include_dirs);
    std::vector<Token> tokens = preprocessor.run(script);
    Script result;
    // The parser keeps references to the preprocessor and the result, so both must outlive it.
    Parser parser(tokens, preprocessor, result);
    parser.parse();
    auto files = preprocessor.files_read();
    // Parsing has already appended the data files; the script and its headers go in front of them.
    result.dependencies.insert(result.dependencies.begin(), files.begin(), files.end());
    return result;
}

} // namespace olza::rc
