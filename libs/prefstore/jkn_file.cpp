/*
 * Turns a registry tree into backup text and applies such text back to the registry. On the way
 * out, write_tree puts down a key line, then the key's values, then goes down into the subkeys, so
 * a value line belongs to the nearest key line above it. On the way back, load_jkn_file cuts the
 * file at line feeds and feeds the lines in order to one JknLoader, which holds the key named by
 * the last key line and writes the values into it.
 */
#include "libs/prefstore/jkn_file.h"

#include "libs/prefstore/device_file.h"
#include "libs/prefstore/jkn_registry.h"
#include "libs/prefstore/jkn_text.h"
#include "platform/core/errors.h"
#include "platform/files/registry.h"

#include <cstring>
#include <vector>

namespace olza::jkn {

namespace {

// The branch numbers of the survey data store are never backed up nor restored.
bool is_branch_number_key(std::u16string_view path) {
    // Case-sensitive, and a match at the very start does not count: "Data\EdaNo" matches,
    // "EdaNo\1" does not.
    size_t at = path.find(u"EdaNo");
    return at != std::u16string_view::npos && at > 0;
}

bool holds(std::u16string_view text, char16_t c) {
    return text.find(c) != std::u16string_view::npos;
}

void append_line(std::u16string& out, std::u16string_view line) {
    // An overlong line is dropped whole, because the loader would refuse it and report the file as
    // damaged.
    if (line.size() <= kMaxJknLine) {
        out += line;
        out += u'\n';
    }
}

void write_values(std::u16string& out, HKEY key) {
    for (DWORD index = 0;; ++index) {
        char16_t name[kTextBuffer];
        DWORD name_length = kTextBuffer;
        // 131 units, while only 260 bytes (130 units) are offered to the call, so the last unit
        // stays zero.
        char16_t data[kTextBuffer / 2 + 1] = {};
        DWORD data_size = kTextBuffer;
        DWORD type = 0;
        LONG rc = RegEnumValue(key, index, name, &name_length, nullptr, &type, reinterpret_cast<BYTE*>(data),
                               &data_size);
        // A value too long for the buffers is skipped; the ones after it are still listed.
        if (rc == ERROR_MORE_DATA)
            continue;
        if (rc != ERROR_SUCCESS)
            break;
        std::u16string_view value_name(name, name_length);
        // The loader splits fields at commas and lines at line feeds, so such a name would come
        // back cut and shift the fields after it.
        if (holds(value_name, u',') || holds(value_name, u'\n'))
            continue;
        std::u16string line = u"&,";
        line += value_name;
        if (type == REG_SZ) {
            std::u16string_view text(data, data_size / sizeof(char16_t));
            text = text.substr(0, text.find(u'\0'));
            if (text.size() > kMaxValueChars || holds(text, u'\n'))
                continue;
            line += u",1,";
            line += text;
        } else if (type == REG_DWORD && data_size == sizeof(DWORD)) {
            // Written as signed: 0xFFFFFFFF goes out as "-1", which the loader turns back into the
            // same 32 bits.
            int32_t number = 0;
            std::memcpy(&number, data, sizeof number);
            line += u",4,";
            line += decimal(number);
        } else {
            continue;
        }
        append_line(out, line);
    }
}

void write_tree(std::u16string& out, const std::u16string& path) {
    if (is_branch_number_key(path))
        return;
    std::u16string key_line = u"#," + path + u",";
    // Gives up the whole subtree, since the paths below are longer still. Values written without
    // their key line would be loaded into the key before them.
    if (key_line.size() > kMaxJknLine)
        return;
    // Written before the open, so a key that cannot be read or has no values still gets its line.
    append_line(out, key_line);
    RegKey key;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, key.out()) != ERROR_SUCCESS)
        return;
    write_values(out, key.get());
    // Names are gathered first and the recursion starts after the listing has ended; the key stays
    // open meanwhile, one handle per level.
    std::vector<std::u16string> subkeys;
    for (DWORD index = 0;; ++index) {
        char16_t name[kTextBuffer];
        DWORD length = kTextBuffer;
        LONG rc = RegEnumKeyEx(key.get(), index, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (rc == ERROR_MORE_DATA)
            continue;
        if (rc != ERROR_SUCCESS)
            break;
        std::u16string_view subkey(name, length);
        if (!holds(subkey, u',') && !holds(subkey, u'\n'))
            subkeys.emplace_back(subkey);
    }
    for (const auto& subkey : subkeys)
        write_tree(out, path + u"\\" + subkey);
}

bool equal_nocase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char16_t x = a[i] >= u'A' && a[i] <= u'Z' ? static_cast<char16_t>(a[i] + 32) : a[i];
        char16_t y = b[i] >= u'A' && b[i] <= u'Z' ? static_cast<char16_t>(b[i] + 32) : b[i];
        if (x != y)
            return false;
    }
    return true;
}

// The tree itself or a key below it with no empty name on the way.
bool is_in_tree(std::u16string_view path, std::u16string_view tree) {
    if (path.size() < tree.size() || !equal_nocase(path.substr(0, tree.size()), tree))
        return false;
    std::u16string_view rest = path.substr(tree.size());
    if (rest.empty())
        return true;
    // For the tree "A\B", the path "A\BC" fails here because its rest "C" has no leading
    // backslash, and "A\B\" fails for its trailing one.
    if (rest.front() != u'\\' || rest.back() == u'\\')
        return false;
    return rest.find(u"\\\\") == std::u16string_view::npos;
}

// Splits off the field up to the next comma; without a comma the whole rest is the field.
std::u16string_view next_field(std::u16string_view& rest) {
    size_t comma = rest.find(u',');
    std::u16string_view field = rest.substr(0, comma);
    rest = comma == std::u16string_view::npos ? std::u16string_view() : rest.substr(comma + 1);
    return field;
}

// Takes lines one at a time, and their order matters. Damage clears m_clean for good, but loading
// goes on with the next line and what was already written stays. The tree is kept as a view, so
// its text must outlive the loader.
class JknLoader {
public:
    explicit JknLoader(std::u16string_view tree) : m_tree(tree) {}

    void line(std::u16string_view text) {
        if (text.size() > kMaxJknLine) {
            // A key line cut out must not let its values land in the key before it.
            if (text.substr(0, 2) == u"#,")
                leave_key();
            m_clean = false;
            return;
        }
        std::u16string_view rest = text;
        std::u16string_view kind = next_field(rest);
        if (kind == u"#")
            key_line(next_field(rest));
        else if (kind == u"&")
            value_line(rest);
        else
            m_clean = false;
    }

    // Without an accepted key line the result is not clean, so an empty file counts as opened but
    // not clean.
    bool clean() const { return m_clean && m_saw_key; }
    void mark_damaged() { m_clean = false; }

private:
    void leave_key() {
        m_key.close();
        m_skipping = true;
    }

    void key_line(std::u16string_view path) {
        m_key.close();
        if (!is_in_tree(path, m_tree)) {
            leave_key();
            m_clean = false;
            return;
        }
        m_saw_key = true;
        // A branch number key counts as a key seen; its values are passed over without marking the
        // file as damaged.
        m_skipping = is_branch_number_key(path);
        if (open_hklm(path, m_key) != ERROR_SUCCESS)
            create_hklm(path, m_key);
    }

    void value_line(std::u16string_view rest) {
        if (m_skipping)
            return;
        // Flags type 2 whatever tree is loaded, and before the line is checked, so a malformed
        // value line sets it too.
        set_change_flag(2, true);
        if (!m_key.is_open()) {
            m_clean = false;
            return;
        }
        // Each call eats one field, so name must come before type. What is left is the value,
        // commas included: "Name,1,a,b" gives type 1 and the text "a,b".
        std::u16string name(next_field(rest));
        std::u16string_view type_field = next_field(rest);
        int64_t type = 0;
        if (!parse_exact_int(type_field, type)) {
            m_clean = false;
            return;
        }
        if (type == REG_SZ) {
            // A text the getters could not read would only push out the value there now.
            if (rest.size() > kMaxValueChars) {
                m_clean = false;
                return;
            }
            std::u16string text(rest);
            RegSetValueEx(m_key.get(), name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                          static_cast<DWORD>((text.size() + 1) * sizeof(char16_t)));
        } else if (type == REG_DWORD) {
            int64_t number = 0;
            if (!parse_exact_int(rest, number)) {
                m_clean = false;
                return;
            }
            // Both spellings of the same bits are taken: "-1" and "4294967295" become 0xFFFFFFFF.
            DWORD value = static_cast<DWORD>(number);
            RegSetValueEx(m_key.get(), name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                          sizeof value);
        } else {
            m_clean = false;
        }
    }

    std::u16string_view m_tree;
    RegKey m_key;
    // Starts false, so a value line before the first key line is not passed over: it meets a
    // closed key and marks the file.
    bool m_skipping = false;
    bool m_saw_key = false;
    bool m_clean = true;
};

} // namespace

std::u16string jkn_tree_text(std::u16string_view key_path) {
    std::u16string out;
    write_tree(out, std::u16string(key_path));
    return out;
}

JknLoadResult load_jkn_file(std::u16string_view device_path, std::u16string_view tree_path) {
    JknLoadResult result;
    std::optional<std::string> bytes = read_device_file(device_path);
    if (!bytes)
        return result;
    result.opened = true;
    std::u16string text = utf16le_text(*bytes);
    // A restore is one change of the registry: written once, and after a kill all of it or none.
    RegistryBatch batch;
    // Declared after the batch and so destroyed before it: the last key is closed by the time the
    // batch ends.
    JknLoader loader(tree_path);
    if (bytes->size() % 2 != 0)
        loader.mark_damaged();
    size_t start = 0;
    for (size_t lf; (lf = text.find(u'\n', start)) != std::u16string::npos; start = lf + 1)
        loader.line(std::u16string_view(text).substr(start, lf - start));
    // A last line without its line feed was cut off: it is not applied.
    if (start < text.size())
        loader.mark_damaged();
    result.clean = loader.clean();
    return result;
}

} // namespace olza::jkn
