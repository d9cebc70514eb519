// Changes the registry of the device root given in $OLZA_DEVICE_ROOT in a loop, until it is killed
// or has made the number of steps given as the second argument. Step n sets the number n in the
// value "n" of key Kill\S<n mod 64> and in the value "last" of Kill, creates Kill\Step<n> and
// deletes Kill\Step<n-1>; only when all of that has returned does it print "<n>\n" on stdout.
// The first argument is the first step.

#include "platform/files/registry.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::u16string u16(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

bool set_number(HKEY key, const char16_t* name, DWORD value) {
    return RegSetValueEx(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value) ==
           ERROR_SUCCESS;
}

bool step(int n) {
    HKEY slot = nullptr;
    std::u16string slot_path = u16("Kill\\S" + std::to_string(n % 64));
    if (RegCreateKeyEx(HKEY_LOCAL_MACHINE, slot_path.c_str(), 0, nullptr, 0, 0, nullptr, &slot, nullptr) !=
        ERROR_SUCCESS)
        return false;
    bool ok = set_number(slot, u"n", static_cast<DWORD>(n));
    RegCloseKey(slot);
    HKEY kill = nullptr;
    if (!ok || RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"Kill", 0, 0, &kill) != ERROR_SUCCESS)
        return false;
    ok = set_number(kill, u"last", static_cast<DWORD>(n));
    HKEY created = nullptr;
    std::u16string name = u16("Step" + std::to_string(n));
    ok = ok &&
         RegCreateKeyEx(kill, name.c_str(), 0, nullptr, 0, 0, nullptr, &created, nullptr) == ERROR_SUCCESS;
    if (created)
        RegCloseKey(created);
    std::u16string previous = u16("Step" + std::to_string(n - 1));
    LONG rc = RegDeleteKey(kill, previous.c_str());
    ok = ok && (rc == ERROR_SUCCESS || rc == ERROR_FILE_NOT_FOUND);
    RegCloseKey(kill);
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    int n = argc > 1 ? std::atoi(argv[1]) : 1;
    long steps = argc > 2 ? std::atol(argv[2]) : -1;
    for (long done = 0; steps < 0 || done < steps; ++done, ++n) {
        if (!step(n))
            return 4;
        char line[32];
        int length = std::snprintf(line, sizeof line, "%d\n", n);
        if (::write(1, line, static_cast<size_t>(length)) != length)
            return 3;
    }
    return 0; // the registry reaches the disk at exit
}
