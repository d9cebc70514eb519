// Per-site backups of the four key types: written from the registry, restored into it.

#include "libs/prefstore/device_file.h"
#include "libs/prefstore/jkn_file.h"
#include "libs/prefstore/jkn_registry.h"
#include "libs/prefstore/jkn_text.h"
#include "libs/prefstore/prefstore.h"
#include "platform/core/errors.h"
#include "platform/files/file_system.h"

#include <new>
#include <optional>
#include <string>

namespace {

using namespace olza::jkn;

constexpr const char16_t* kBackupNames[kKeyTypes] = {u"PSTREG.JKN", u"POPREG.JKN", u"JKNREG.JKN",
                                                     u"SYSREG.JKN"};

// "%s\%02d\<name>" of the data root and the current site.
std::u16string backup_path(int type) {
    int site = GetGenbaNo();
    WCHAR root[kTextBuffer] = {};
    Get_olzaData(root);
    return std::u16string(root) + u"\\" + decimal_padded(site, 2) + u"\\" + kBackupNames[type];
}

bool write_tree_file(std::u16string_view path, int type) {
    return write_device_file(path, utf16le_bytes(jkn_tree_text(key_path(type))));
}

// True when the file already holds these bytes and may be replaced. Those bytes were made
// durable by the write that put them there, so writing them again loses nothing if skipped; it
// would only flush the disk, at every start. A read-only file is not passed: its write is
// refused and reported, as for any other bytes.
bool holds_already(std::u16string_view path, std::string_view bytes) {
    std::optional<std::string> current = read_device_file(path);
    if (!current || *current != bytes)
        return false;
    std::u16string name(path);
    const DWORD attributes = GetFileAttributes(name.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) == 0;
}

bool backup_tree_file(std::u16string_view path, int type) {
    std::string bytes = utf16le_bytes(jkn_tree_text(key_path(type)));
    return holds_already(path, bytes) || write_device_file(path, bytes);
}

// A missing, unreadable or damaged file leaves its type marked changed, so that the next
// BackupJkn(-1) writes a whole file from the registry again.
void restore_type(int type) {
    std::u16string path = backup_path(type);
    if (!device_file_exists(path)) {
        set_change_flag(type, true);
        return;
    }
    JknLoadResult result = load_jkn_file(path, key_path(type));
    set_change_flag(type, !(result.opened && result.clean));
}

int backup(int type) {
    if (type > 3)
        return -2;
    // Both may create their registry values (and mark type 3) before anything is written.
    GetGenbaNo();
    WCHAR root[kTextBuffer] = {};
    Get_olzaData(root);
    for (int t = 0; t < kKeyTypes; ++t) {
        if (type >= 0 ? t != type : !change_flag(t))
            continue;
        // A failed write keeps this type and the ones after it marked for the next try.
        if (!backup_tree_file(backup_path(t), t))
            return -1;
        set_change_flag(t, false);
    }
    return 0;
}

int restore(int type) {
    if (type > 3)
        return -2;
    GetGenbaNo();
    WCHAR root[kTextBuffer] = {};
    Get_olzaData(root);
    if (type >= 0) {
        restore_type(type);
        return 0;
    }
    RegKey standard;
    if (open_hklm(key_path(0), standard) != ERROR_SUCCESS) {
        for (const char16_t* path : {u"Software\\Morvane", u"Software\\Morvane\\olza",
                                     u"Software\\Morvane\\olza\\Program", u"Software\\Morvane\\olza\\Data"}) {
            RegKey key;
            create_hklm(path, key);
        }
    }
    for (int t = 0; t < kKeyTypes; ++t)
        restore_type(t);
    return 0;
}

} // namespace

extern "C" {

int BackupJkn(int type) {
    try {
        return backup(type);
    } catch (const std::bad_alloc&) {
        return -1;
    }
}

int RestoreJkn(int type) {
    try {
        return restore(type);
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

// Loads a file written by WriteJkn: only keys of Data\Joken are restored from it.
int LoadJkn(const WCHAR* path) {
    try {
        return load_jkn_file(view(path), key_path(2)).opened ? 0 : -1;
    } catch (const std::bad_alloc&) {
        return -1;
    }
}

int WriteJkn(const WCHAR* path) {
    try {
        return write_tree_file(view(path), 2) ? 0 : -1;
    } catch (const std::bad_alloc&) {
        return -1;
    }
}

} // extern "C"
