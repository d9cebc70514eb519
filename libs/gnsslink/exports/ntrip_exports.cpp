// The NTRIP settings and the caster's entry list; these work without GpsCommInit.
#include "libs/gnsslink/gnsslink.h"
#include "libs/gnsslink/replies/receiver_texts.h"
#include "libs/gnsslink/settings/ntrip_settings.h"
#include "outside/castlink/castlink.h"
#include "outside/charmap/charmap.h"

#include <string>
#include <vector>

namespace {

constexpr size_t kTextBuffer = 260;

// The list lives on between calls: a call with index 0 fills it and calls with higher indexes only
// read it.
std::vector<std::u16string>& entry_list() {
    static std::vector<std::u16string> list;
    return list;
}

// A null text counts as empty, because building a std::u16string from a null pointer is undefined.
std::u16string text_of(const WCHAR* text) {
    return text ? std::u16string(text) : std::u16string();
}

} // namespace

// A caller walks the entries by asking for 0, 1, 2 and so on until -1 comes back. Only index 0
// asks the caster client again, so a walk has to start there; a higher index before that finds an
// empty list and gets -1.
GNSSLINK_API int GpsCommNtripGetEntry(int index, WCHAR* out) {
    std::vector<std::u16string>& list = entry_list();
    if (index < 0)
        return -1;
    if (index == 0) {
        list.clear();
        // The client is told of 1024 bytes, one less than the buffer holds, which leaves room for
        // the terminator.
        char buffer[1025] = {};
        int count = Ntrip_Get_Connect_List(buffer, 1024);
        buffer[1024] = '\0'; // whatever the client wrote, the list ends here
        if (count > 0) {
            std::vector<WCHAR> wide(1025);
            CharmapCharToTChar(buffer, wide.data(), static_cast<int>(wide.size()));
            std::u16string all(wide.data());
            size_t start = 0;
            // Empty pieces are dropped: "A,,B" gives A and B. The test is <= because a trailing
            // comma leaves start equal to the size, where find and substr are still valid and
            // yield one last empty piece that ends the loop.
            while (start <= all.size()) {
                size_t comma = all.find(u',', start);
                std::u16string piece =
                    all.substr(start, comma == std::u16string::npos ? comma : comma - start);
                if (!piece.empty())
                    list.push_back(piece);
                if (comma == std::u16string::npos)
                    break;
                start = comma + 1;
            }
        }
    }
    // This also answers index 0 when the fetch brought no entries.
    if (static_cast<size_t>(index) >= list.size())
        return -1;
    olza::gnss::CopyBounded(list[static_cast<size_t>(index)], out, kTextBuffer);
    return 0;
}

// The three numbers are optional and skipped when their pointer is null. The result is 0 in every
// case.
GNSSLINK_API int GpsCommNtripGetParam(WCHAR* entry, WCHAR* address, int32_t* port, WCHAR* user,
                                      WCHAR* password, int32_t* format, int32_t* mount_check, WCHAR* mount) {
    olza::gnss::NtripSettings s = olza::gnss::LoadNtripSettings();
    olza::gnss::CopyBounded(s.entry, entry, kTextBuffer);
    olza::gnss::CopyBounded(s.address, address, kTextBuffer);
    olza::gnss::CopyBounded(s.user, user, kTextBuffer);
    olza::gnss::CopyBounded(s.password, password, kTextBuffer);
    olza::gnss::CopyBounded(s.mount, mount, kTextBuffer);
    if (port)
        *port = s.port;
    if (format)
        *format = s.format;
    if (mount_check)
        *mount_check = s.mount_check;
    return 0;
}

// All eight values are replaced together, so a caller that wants to change one must pass the
// others as they were read.
GNSSLINK_API int GpsCommNtripSetParam(const WCHAR* entry, const WCHAR* address, int32_t port,
                                      const WCHAR* user, const WCHAR* password, int32_t format,
                                      int32_t mount_check, const WCHAR* mount) {
    olza::gnss::NtripSettings s;
    s.entry = text_of(entry);
    s.address = text_of(address);
    s.port = port;
    s.user = text_of(user);
    s.password = text_of(password);
    s.format = format;
    s.mount_check = mount_check;
    s.mount = text_of(mount);
    return olza::gnss::SaveNtripSettings(s);
}
