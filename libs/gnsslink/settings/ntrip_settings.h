#pragma once
// The NTRIP connection settings of the link, kept in "\Disk\olzadata\Castlink.cfg". The file holds
// the caster password as its format requires; it is created readable by its owner only, and the
// password is never logged or shown.

#include <string>
#include <string_view>

namespace olza::gnss {

inline constexpr std::u16string_view kNtripSettingsFile = u"\\Disk\\olzadata\\Castlink.cfg";

struct NtripSettings {
    std::u16string entry;    // [Modem] Entry: the connection entry
    std::u16string address;  // [Ntrip] Addr
    int port = 2101;         // [Ntrip] Port
    std::u16string user;     // [Ntrip] User
    std::u16string password; // [Ntrip] Pass
    int format = 1;          // [Ntrip] Form
    int mount_check = 0;     // [Ntrip] Mpchk
    std::u16string mount;    // [Ntrip] Mp
};

NtripSettings LoadNtripSettings(std::u16string_view path = kNtripSettingsFile);
// 0 when every value was written; -1 when one could not be (the ones before it stay written).
int SaveNtripSettings(const NtripSettings& settings, std::u16string_view path = kNtripSettingsFile);

} // namespace olza::gnss
