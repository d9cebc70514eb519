/*
 * Reads the link server's settings from the registry and writes or removes its COM registration.
 * The getters go through read_text, which opens the key afresh, so a changed value shows at the
 * next call. It turns failures into empty text, from which the getters fall back to no address, no
 * world file or layer 0. Registration writes one value at a time through set_text and stops at the
 * first failure, leaving what was already written.
 */
#include "outside/linkhost/settings.h"

#include "outside/linkhost/link_server.h"

#include "platform/com/com_api.h"
#include "platform/core/utf.h"
#include "platform/files/device_root.h"
#include "platform/files/registry.h"

#include <string>

namespace linkhost {

namespace {

std::u16string read_text(const char16_t* name) {
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, kSettingsKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return {};
    std::u16string text;
    DWORD type = 0, size = 0;
    // The first query gets only the type and the size in bytes, terminator included: "4" as
    // set_text would store it takes 4 bytes, so text becomes two units and the loop below strips
    // the null.
    if (RegQueryValueEx(key, name, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_SZ &&
        size >= sizeof(char16_t)) {
        text.resize(size / sizeof(char16_t));
        if (RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &size) !=
            ERROR_SUCCESS)
            text.clear();
        while (!text.empty() && text.back() == u'\0')
            text.pop_back();
    }
    RegCloseKey(key);
    return text;
}

bool set_text(HKEY root, const std::u16string& path, const char16_t* name, const std::u16string& value) {
    HKEY key = nullptr;
    DWORD disposition = 0;
    if (RegCreateKeyEx(root, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, &disposition) !=
        ERROR_SUCCESS)
        return false;
    // The size counts the terminating null: "Free" takes (4 + 1) * 2 = 10 bytes. A null name sets
    // the key's default value.
    const LONG r = RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                 static_cast<DWORD>((value.size() + 1) * sizeof(char16_t)));
    RegCloseKey(key);
    return r == ERROR_SUCCESS;
}

std::u16string guid_text(const GUID& g) {
    // Braces, hyphens and 32 hex digits make 38 characters, 39 with the null.
    char16_t text[40];
    StringFromGUID2(g, text, 40);
    return text;
}

struct InterfaceName {
    const IID* iid;
    const char16_t* name;
};

const InterfaceName k_interfaces[] = {
    {&IID_ILinkServer, u"ILinkServer"},
    {&IID_ILinkAppCallback, u"ILinkAppCallback"},
    {&IID_ILinkMessageSink, u"ILinkMessageSink"},
};

} // namespace

std::string tcp_address() {
    return olza::to_utf8(read_text(kTcpAddressValue));
}

std::string world_file() {
    const std::u16string path = read_text(kWorldFileValue);
    if (path.empty())
        return {};
    const auto host = olza::map_device_path(path);
    return host ? host->string() : std::string();
}

long instrument_layer() {
    // The comparison is exact, so "04" also gives 0.
    return read_text(kInstrumentLayerValue) == u"4" ? 4 : 0;
}

bool write_registration() {
    const std::u16string cls = u"CLSID\\" + guid_text(CLSID_LinkServer);
    bool ok = set_text(HKEY_CLASSES_ROOT, cls, nullptr, u"Instrument link server") &&
              set_text(HKEY_CLASSES_ROOT, cls + u"\\InProcServer32", nullptr, u"\\Windows\\linkhost.dll") &&
              set_text(HKEY_CLASSES_ROOT, cls + u"\\InProcServer32", u"ThreadingModel", u"Free");
    for (const InterfaceName& i : k_interfaces)
        ok = ok && set_text(HKEY_CLASSES_ROOT, u"Interface\\" + guid_text(*i.iid), nullptr, i.name);
    return ok;
}

bool remove_registration() {
    const std::u16string cls = u"CLSID\\" + guid_text(CLSID_LinkServer);
    // The subkey goes before its parent, since RegDeleteKey may refuse a key that still has
    // subkeys.
    bool ok = RegDeleteKey(HKEY_CLASSES_ROOT, (cls + u"\\InProcServer32").c_str()) == ERROR_SUCCESS;
    // With the call to the left of "&& ok", each deletion is attempted even after an earlier one
    // failed.
    ok = RegDeleteKey(HKEY_CLASSES_ROOT, cls.c_str()) == ERROR_SUCCESS && ok;
    for (const InterfaceName& i : k_interfaces)
        ok = RegDeleteKey(HKEY_CLASSES_ROOT, (u"Interface\\" + guid_text(*i.iid)).c_str()) == ERROR_SUCCESS &&
             ok;
    return ok;
}

} // namespace linkhost
