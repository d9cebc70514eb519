// Per-program and shared settings, and the creation and reset of their defaults.

#include "libs/prefstore/jkn_cache.h"
#include "libs/prefstore/jkn_defaults.h"
#include "libs/prefstore/jkn_registry.h"
#include "libs/prefstore/jkn_text.h"
#include "libs/prefstore/prefstore.h"
#include "platform/core/errors.h"
#include "platform/files/registry.h"

namespace {

using namespace olza::jkn;

constexpr int kSharedProgram = 99999;
constexpr int kUtilityProgram = 99998;

struct ProgramKey {
    int type;
    std::u16string subkey;
};

ProgramKey program_key(int programNo) {
    if (programNo == kUtilityProgram)
        return {3, u"\\Util"};
    if (programNo == kSharedProgram)
        return {2, u"\\Common"};
    // Padded to five characters, the sign included: 12 gives "\00012" and -5 gives "\-0005".
    return {2, u"\\" + decimal_padded(programNo, 5)};
}

// The puts flag the current key type, so key must be the one opened or created last.
void put_default(const RegKey& key, const DefaultValue& value) {
    if (value.is_text)
        PutJknText(key, value.name, value.text);
    else
        PutJknNumber(key, value.name, value.number);
}

} // namespace

extern "C" {

void GetJknKey(int type, WCHAR* path) {
    copy_out(path, key_path(type));
}

int GetAppJkn(int programNo, const WCHAR* name, WCHAR* text) {
    ProgramKey where = program_key(programNo);
    std::optional<std::u16string> value = cached_text(where.type, where.subkey, view(name));
    copy_out(text, value ? *value : u"");
    // 1 means that no text could be read, and the caller's buffer then holds an empty text.
    return value ? 0 : 1;
}

void SetAppJkn(int programNo, const WCHAR* name, const WCHAR* text) {
    ProgramKey where = program_key(programNo);
    RegKey key;
    // Creates the program's key when it cannot be opened, unlike the setters for the shared
    // settings below.
    if (OpenOrCreateJknKey(where.type, where.subkey, key) == ERROR_SUCCESS)
        PutJknText(key, view(name), view(text));
}

int GetIntJkn(const WCHAR* name) {
    // A value that cannot be read gives 0, the same as a stored 0. The cast brings a stored
    // 0xFFFFFFFF back as -1.
    return static_cast<int>(cached_number(2, u"\\Common", view(name)).value_or(0));
}

void SetIntJkn(const WCHAR* name, int value) {
    RegKey key;
    // Opens only: while there is no Common key, nothing is written.
    if (OpenJknKey(2, u"\\Common", key) == ERROR_SUCCESS)
        PutJknNumber(key, view(name), static_cast<DWORD>(value));
}

void GetStrJkn(const WCHAR* name, WCHAR* text) {
    // Emptied before the look-up, so name must not point into the same buffer.
    copy_out(text, u"");
    std::optional<std::u16string> value = cached_text(2, u"\\Common", view(name));
    copy_out(text, value ? *value : u"");
}

void SetStrJkn(const WCHAR* name, const WCHAR* text) {
    RegKey key;
    if (OpenJknKey(2, u"\\Common", key) == ERROR_SUCCESS)
        PutJknText(key, view(name), view(text));
}

int JKJknInit(void) {
    for (int type = 0; type < kKeyTypes; ++type) {
        RegKey key;
        OpenOrCreateJknKey(type, u"", key);
    }
    {
        RegKey key;
        OpenOrCreateJknKey(3, u"\\Rs232c", key);
        DWORD bps = 0;
        // Bps decides for the group: if it cannot be read as a number, all four are written, over
        // existing ones too; otherwise none is touched.
        if (key.is_open() && GetJknNumber(key, u"Bps", bps) != ERROR_SUCCESS) {
            PutJknNumber(key, u"Bps", 0);
            PutJknNumber(key, u"Len", 1);
            PutJknNumber(key, u"Parity", 2);
            PutJknNumber(key, u"Stop", 1);
        }
        key.close();
        std::u16string port;
        // Port is checked by itself, so it is filled in even where Bps was already there.
        if (OpenJknKey(3, u"\\Rs232c", key) == ERROR_SUCCESS &&
            GetJknText(key, u"Port", port) != ERROR_SUCCESS)
            PutJknText(key, u"Port", u"COM2:");
    }
    {
        RegKey key;
        OpenOrCreateJknKey(3, u"\\Genba", key);
        DWORD number = 0;
        if (key.is_open() && GetJknNumber(key, u"GenbaNo", number) != ERROR_SUCCESS) {
            PutJknNumber(key, u"GenbaNo", 0);
            PutJknText(key, u"GenbaName", u"Genba1");
        }
    }
    RegKey common;
    if (OpenOrCreateJknKey(2, u"\\Common", common) == ERROR_SUCCESS) {
        // Only missing values get their default; one of another type or an unreadable length is
        // kept. The open above made type 2 current, so the puts flag that type.
        for (const DefaultValue& value : common_defaults())
            if (!HasJknValue(common, value.name))
                put_default(common, value);
    }
    return 0;
}

// Drops the whole Joken key, the numbered programs' settings included, and writes the shared
// defaults anew. The other key types keep their values.
void JKJknReset(void) {
    {
        RegKey data;
        if (create_hklm(u"Software\\Morvane\\olza\\Data", data) != ERROR_SUCCESS)
            return;
        delete_tree(data.get(), u"Joken");
        RegKey joken;
        RegKey common;
        DWORD disposition = 0;
        if (RegCreateKeyEx(data.get(), u"Joken", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, joken.out(),
                           &disposition) != ERROR_SUCCESS)
            return;
        RegCreateKeyEx(joken.get(), u"Common", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, common.out(),
                       &disposition);
    }
    // The calls above set neither a flag nor the current type. Opening Common again through
    // OpenJknKey makes type 2 current, so that the puts flag it.
    RegKey common;
    if (OpenJknKey(2, u"\\Common", common) != ERROR_SUCCESS)
        return;
    for (const DefaultValue& value : common_defaults())
        put_default(common, value);
}

} // extern "C"
