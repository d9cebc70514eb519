/*
 * Reads and writes the panels' registry values: the COM registration, the current page and the
 * registered strings. The panel functions build their path with class_key and open it through
 * create, which makes a missing key, so even reading a page can create the class key. Registered
 * strings are only read, from a key that is never created here. Handles are held in Key objects,
 * which close them on early returns as well. Read failures become page 0 or an empty string rather
 * than errors.
 */
#include "inputpanels/panel_registry.h"

#include "inputpanels/panel_keys.h"

#include "platform/files/registry.h"

#include <array>
#include <string>
#include <vector>

namespace olza::panels {
namespace {

constexpr char16_t kCommonConditions[] = u"Software\\Morvane\\olza\\Data\\Joken\\Common";
constexpr char16_t kPageValue[] = u"KBMode";

// Closes a key handle on every path out.
class Key {
public:
    Key() = default;
    ~Key() {
        if (m_key)
            RegCloseKey(m_key);
    }
    // A copy would close the same handle a second time.
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;
    // For one use on an empty Key: a second open would overwrite the first handle without closing
    // it.
    HKEY* out() { return &m_key; }
    HKEY get() const { return m_key; }

private:
    HKEY m_key = nullptr;
};

bool create(HKEY root, const std::u16string& path, Key& key) {
    return RegCreateKeyEx(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key.out(), nullptr) ==
           ERROR_SUCCESS;
}

bool set_default_text(const std::u16string& path, const std::u16string& text) {
    Key key;
    if (!create(HKEY_CLASSES_ROOT, path, key))
        return false;
    // The registry counts bytes and the terminator belongs to the text: "1" is stored as 4 bytes.
    // The null value name below addresses the key's default value.
    DWORD bytes = static_cast<DWORD>((text.size() + 1) * sizeof(char16_t));
    return RegSetValueEx(key.get(), nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()), bytes) ==
           ERROR_SUCCESS;
}

// The number's decimal digits (std::to_string would tie a unique symbol to the library, which
// then could not be unloaded).
std::u16string decimal(int number) {
    std::u16string digits;
    unsigned value = number < 0 ? 0u : static_cast<unsigned>(number);
    // Runs at least once, so 0 gives "0". Digits come out lowest first and go in at the front: 24
    // yields '4', then "24".
    do {
        digits.insert(digits.begin(), static_cast<char16_t>(u'0' + value % 10));
        value /= 10;
    } while (value > 0);
    return digits;
}

} // namespace

std::u16string class_key(const PanelKind& kind) {
    return u"CLSID\\" + std::u16string(kind.clsid_text);
}

HRESULT register_panel(const PanelKind& kind, const std::u16string& server) {
    const std::u16string key = class_key(kind);
    const std::array<std::pair<std::u16string, std::u16string>, 4> writes = {{
        {key, std::u16string(kind.name)},
        {key + u"\\IsSIPInputMethod", u"1"},
        {key + u"\\InProcServer32", server},
        {key + u"\\DefaultIcon", server + u",0"},
    }};
    // Stops at the first failure; keys written before it stay.
    for (const auto& [path, text] : writes)
        if (!set_default_text(path, text))
            return E_FAIL;
    return S_OK;
}

HRESULT unregister_panel(const PanelKind& kind) {
    return RegDeleteKey(HKEY_CLASSES_ROOT, class_key(kind).c_str()) == ERROR_SUCCESS ? S_OK : E_FAIL;
}

int read_page(const PanelKind& kind) {
    Key key;
    if (!create(HKEY_CLASSES_ROOT, class_key(kind), key))
        return 0;
    DWORD type = 0;
    DWORD value = 0;
    DWORD size = sizeof value;
    // A missing value, another type or another size is replaced by a stored 0. A DWORD that names
    // no page stays in the registry and only reads as 0.
    if (RegQueryValueEx(key.get(), kPageValue, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) !=
            ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof value) {
        value = 0;
        RegSetValueEx(key.get(), kPageValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                      sizeof value);
    }
    return page_or_first(kind, value);
}

// The page is stored unchecked and a failed write is dropped; read_page does the range check when
// it is read again.
void write_page(const PanelKind& kind, int page) {
    Key key;
    if (!create(HKEY_CLASSES_ROOT, class_key(kind), key))
        return;
    DWORD value = static_cast<DWORD>(page);
    RegSetValueEx(key.get(), kPageValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

std::u16string registered_string(int number) {
    Key key;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, kCommonConditions, 0, KEY_READ, key.out()) != ERROR_SUCCESS)
        return {};
    const std::u16string name = u"Toroku" + decimal(number);
    DWORD type = 0;
    DWORD size = 0;
    // With no buffer this call only reports type and size in bytes, which the allocation below
    // relies on.
    if (RegQueryValueEx(key.get(), name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        type != REG_SZ)
        return {};
    // The whole value is read and then cut: a longer string is the settings' business, the panel
    // types its first characters only.
    std::vector<char16_t> text(size / sizeof(char16_t) + 1, u'\0');
    // One element fewer is offered than was allocated, so the last zero survives even if the
    // stored text has no terminator. A 10-byte value gets 6 elements, of which 5 may be filled. If
    // the value has grown since the size query, the second read fails and the result is empty.
    DWORD bytes = static_cast<DWORD>((text.size() - 1) * sizeof(char16_t));
    if (RegQueryValueEx(key.get(), name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(text.data()),
                        &bytes) != ERROR_SUCCESS)
        return {};
    // Takes the text up to its first zero, so a stored terminator does not count towards the
    // limit.
    std::u16string value(text.data());
    if (value.size() > kRegisteredStringMax)
        value.resize(kRegisteredStringMax);
    return value;
}

} // namespace olza::panels
