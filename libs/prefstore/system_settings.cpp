// System settings of Data\System: the current site, the data area and root, the RS-232C port.

#include "libs/prefstore/jkn_cache.h"
#include "libs/prefstore/jkn_registry.h"
#include "libs/prefstore/jkn_text.h"
#include "libs/prefstore/prefstore.h"
#include "libs/prefstore/serial_codes.h"
#include "platform/core/errors.h"

namespace {

using namespace olza::jkn;

// Reads and writes the values under key type 3, Data\System. Functions open their registry key
// anew and keep no state here; GetGenbaNo alone asks the cache first. The site and area functions
// create a missing key, while the Rs232c functions do nothing until theirs exists. No failure is
// reported: a getter leaves a default, an empty text or the caller's own value.
constexpr int kInternalDisk = 2;

// Opens Genba; a missing key is created with site 0 "Genba1".
LONG open_site_key(RegKey& key) {
    if (OpenJknKey(3, u"\\Genba", key) == ERROR_SUCCESS)
        return ERROR_SUCCESS;
    // The defaults are put only into a key created here, so an existing site number and name are
    // never overwritten.
    LONG rc = CreateJknKey(3, u"\\Genba", key);
    if (rc == ERROR_SUCCESS) {
        PutJknNumber(key, u"GenbaNo", 0);
        PutJknText(key, u"GenbaName", u"Genba1");
    }
    return rc;
}

// Leaves the target as it was when the value is missing, and skips a null target; GetRsParaSt
// relies on the first.
void read_code(const RegKey& key, std::u16string_view name, int* out) {
    DWORD value = 0;
    if (out && GetJknNumber(key, name, value) == ERROR_SUCCESS)
        *out = static_cast<int>(value);
}

} // namespace

extern "C" {

int GetGenbaNo(void) {
    // The store asks on every call: kept while the registry has not changed.
    if (const auto number = cached_number(3, u"\\Genba", u"GenbaNo"))
        return static_cast<int>(*number);
    RegKey key;
    if (open_site_key(key) != ERROR_SUCCESS)
        return 0;
    // Preset because the result of the read is ignored: a missing value gives site 0.
    DWORD number = 0;
    GetJknNumber(key, u"GenbaNo", number);
    return static_cast<int>(number);
}

void GetGenbaName(WCHAR* name) {
    // Emptied first, so the caller has a valid text when the key or value cannot be read.
    copy_out(name, u"");
    RegKey key;
    std::u16string text;
    if (open_site_key(key) == ERROR_SUCCESS && GetJknText(key, u"GenbaName", text) == ERROR_SUCCESS)
        copy_out(name, text);
}

void SetGenbaNo(int number) {
    RegKey key;
    if (OpenOrCreateJknKey(3, u"\\Genba", key) == ERROR_SUCCESS)
        PutJknNumber(key, u"GenbaNo", static_cast<DWORD>(number));
}

void SetGenbaName(const WCHAR* name) {
    RegKey key;
    if (OpenOrCreateJknKey(3, u"\\Genba", key) == ERROR_SUCCESS)
        PutJknText(key, u"GenbaName", view(name));
}

// Only the internal disk is used; any other stored area is put back.
int GetDataAreaNo(void) {
    RegKey key;
    if (OpenJknKey(3, u"", key) != ERROR_SUCCESS) {
        if (CreateJknKey(3, u"", key) != ERROR_SUCCESS)
            return kInternalDisk;
        PutJknNumber(key, u"DataAreaNo", kInternalDisk);
    }
    // A missing value counts like a foreign one: both are replaced by 2.
    DWORD area = 0;
    if (GetJknNumber(key, u"DataAreaNo", area) != ERROR_SUCCESS || area != kInternalDisk)
        PutJknNumber(key, u"DataAreaNo", kInternalDisk);
    return kInternalDisk;
}

// Stores any number, but it lasts only until the next GetDataAreaNo, which puts 2 back.
void SetDataAreaNo(int area) {
    RegKey key;
    if (OpenOrCreateJknKey(3, u"", key) == ERROR_SUCCESS)
        PutJknNumber(key, u"DataAreaNo", static_cast<DWORD>(area));
}

void Get_olzaData(WCHAR* path) {
    switch (GetDataAreaNo()) {
    case 0:
        copy_out(path, u"\\olzadata");
        break;
    case 1:
        copy_out(path, u"\\ﾒﾓﾘ ｶｰﾄﾞ\\olzadata");
        break;
    case 2:
        copy_out(path, u"\\Disk\\olzadata");
        break;
    default:
        break;
    }
}

void GetRsPara(int* bps, int* len, int* parity, int* stop) {
    RegKey key;
    if (OpenJknKey(3, u"\\Rs232c", key) != ERROR_SUCCESS)
        return;
    read_code(key, u"Bps", bps);
    read_code(key, u"Len", len);
    read_code(key, u"Parity", parity);
    read_code(key, u"Stop", stop);
}

void GetRsParaSt(WCHAR* text) {
    // -1 lies outside the code tables, so a value that cannot be read spells as an empty text.
    // Codes 0, 1, 2, 1 give "9600,N,8,2": parity comes before length here, unlike in the parameter
    // list. Without the key the text is ",,,".
    int bps = -1, len = -1, parity = -1, stop = -1;
    GetRsPara(&bps, &len, &parity, &stop);
    std::u16string out(speed_text(bps));
    out += u",";
    out += parity_text(parity);
    out += u",";
    out += length_text(len);
    out += u",";
    out += stop_text(stop);
    copy_out(text, out);
}

// Never creates the key: without Rs232c the four codes are dropped silently.
void SetRsPara(int bps, int len, int parity, int stop) {
    RegKey key;
    if (OpenJknKey(3, u"\\Rs232c", key) != ERROR_SUCCESS)
        return;
    PutJknNumber(key, u"Bps", static_cast<DWORD>(bps));
    PutJknNumber(key, u"Len", static_cast<DWORD>(len));
    PutJknNumber(key, u"Parity", static_cast<DWORD>(parity));
    PutJknNumber(key, u"Stop", static_cast<DWORD>(stop));
}

void GetRsPort(WCHAR* port) {
    copy_out(port, u"");
    RegKey key;
    std::u16string text;
    if (OpenJknKey(3, u"\\Rs232c", key) == ERROR_SUCCESS && GetJknText(key, u"Port", text) == ERROR_SUCCESS)
        copy_out(port, text);
}

void SetRsPort(const WCHAR* port) {
    RegKey key;
    if (OpenJknKey(3, u"\\Rs232c", key) == ERROR_SUCCESS)
        PutJknText(key, u"Port", view(port));
}

} // extern "C"
