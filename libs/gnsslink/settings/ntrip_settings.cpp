#include "libs/gnsslink/settings/ntrip_settings.h"

#include "libs/gnsslink/settings/ini_access.h"
#include "platform/files/device_root.h"
#include "platform/files/file_system.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace olza::gnss {

namespace {

// A new settings file starts empty and private, and an existing one is made private, so that the
// password written into it is never readable by others; rewrites keep the mode of the file.
void create_private(std::u16string_view path) {
    // The folders through the platform, level by level, as the device's file system checks them.
    for (size_t slash = path.find(u'\\', 1); slash != std::u16string_view::npos;
         slash = path.find(u'\\', slash + 1))
        CreateDirectory(std::u16string(path.substr(0, slash)).c_str(), nullptr);
    // The platform's files carry no owner-only mode; the empty file is made so on the host.
    std::optional<std::filesystem::path> host = map_device_path(path, true);
    if (!host)
        return;
    int fd = ::open(host->c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    // A file there before (an older save, a copy by hand) loses what others could read, before
    // the password goes in.
    struct stat st {};
    if (::fstat(fd, &st) == 0 && (st.st_mode & 077) != 0)
        ::fchmod(fd, st.st_mode & 07700);
    ::close(fd);
}

} // namespace

NtripSettings LoadNtripSettings(std::u16string_view path) {
    NtripSettings s;
    IniGetString(u"Modem", u"Entry", u"", s.entry, path);
    IniGetString(u"Ntrip", u"Addr", u"", s.address, path);
    IniGetInt(u"Ntrip", u"Port", 2101, s.port, path);
    IniGetString(u"Ntrip", u"User", u"", s.user, path);
    IniGetString(u"Ntrip", u"Pass", u"", s.password, path);
    IniGetInt(u"Ntrip", u"Form", 1, s.format, path);
    IniGetInt(u"Ntrip", u"Mpchk", 0, s.mount_check, path);
    IniGetString(u"Ntrip", u"Mp", u"", s.mount, path);
    return s;
}

int SaveNtripSettings(const NtripSettings& s, std::u16string_view path) {
    create_private(path);
    int results[] = {
        IniSetString(u"Modem", u"Entry", s.entry, path),    IniSetString(u"Ntrip", u"Addr", s.address, path),
        IniSetInt(u"Ntrip", u"Port", s.port, path),         IniSetString(u"Ntrip", u"User", s.user, path),
        IniSetString(u"Ntrip", u"Pass", s.password, path),  IniSetInt(u"Ntrip", u"Form", s.format, path),
        IniSetInt(u"Ntrip", u"Mpchk", s.mount_check, path), IniSetString(u"Ntrip", u"Mp", s.mount, path),
    };
    for (int r : results)
        if (r < 0)
            return -1;
    return 0;
}

} // namespace olza::gnss
