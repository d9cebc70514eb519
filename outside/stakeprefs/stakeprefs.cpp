/*
 * Keeps the conditions as DWORD values under one machine-wide registry key, one value per
 * condition. Reading falls back to a built-in default whenever the stored value is absent or
 * unacceptable, and Put refuses what reading would not accept. The dialog loads through
 * StakeprefsGet and stores through Put, so both sides share the same limits.
 */
#include "outside/stakeprefs/stakeprefs.h"

#include "outside/stakeprefs/conditions_dialog.h"

#include "platform/core/constants.h"
#include "platform/files/registry.h"
#include "platform/kernel/ordinals.h"

#include <string>

OLZA_ORDINAL_TABLE({1, "StakeprefsGet"}, {3, "StakeprefsDialog"});

namespace {

constexpr char16_t kKey[] = u"Software\\Morvane\\stakeprefs";
// Indexed by condition, like kLimits. StakeprefsGet returns a default unchecked, so each must lie
// within its limit.
constexpr int kDefaults[kStakeConditionCount] = {0, 0, 0, 1, 1, 3};
constexpr int kLimits[kStakeConditionCount] = {1, 1, 1, 1, 1, 99};

std::u16string value_name(int condition) {
    // Builds one digit, so condition 5 gives "Cond5"; this holds only for numbers 0 to 9, and
    // callers check the range first.
    return u"Cond" + std::u16string(1, static_cast<char16_t>(u'0' + condition));
}

bool in_range(int condition) {
    return condition >= 0 && condition < kStakeConditionCount;
}

} // namespace

namespace olza::stakeprefs {

int Limit(int condition) {
    return in_range(condition) ? kLimits[condition] : 0;
}

bool Put(int condition, int value) {
    // The condition is checked first because kLimits[condition] would otherwise read outside the
    // table.
    if (!in_range(condition) || value < 0 || value > kLimits[condition])
        return false;
    HKEY key = nullptr;
    DWORD disposition = 0;
    // Opens the key or creates it when absent, so the first write needs no preparation.
    if (RegCreateKeyEx(HKEY_LOCAL_MACHINE, kKey, 0, nullptr, 0, 0, nullptr, &key, &disposition) !=
        ERROR_SUCCESS)
        return false;
    const DWORD word = static_cast<DWORD>(value);
    const bool ok = RegSetValueEx(key, value_name(condition).c_str(), 0, REG_DWORD,
                                  reinterpret_cast<const BYTE*>(&word), sizeof word) == ERROR_SUCCESS;
    RegCloseKey(key);
    return ok;
}

} // namespace olza::stakeprefs

extern "C" __attribute__((visibility("default"))) int StakeprefsGet(int condition) {
    if (!in_range(condition))
        return 0;
    int value = kDefaults[condition];
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, kKey, 0, 0, &key) != ERROR_SUCCESS)
        return value;
    // Unsigned, so a stored -1 reads as 4294967295 and fails the limit check.
    DWORD word = 0;
    DWORD type = 0;
    // Goes in as the room available and comes back as the bytes stored, which lets a value of
    // another length be refused.
    DWORD size = sizeof word;
    // A value of another type or out of range keeps the default.
    if (RegQueryValueEx(key, value_name(condition).c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&word),
                        &size) == ERROR_SUCCESS &&
        type == REG_DWORD && size == sizeof word && word <= static_cast<DWORD>(kLimits[condition]))
        value = static_cast<int>(word);
    RegCloseKey(key);
    return value;
}

extern "C" __attribute__((visibility("default"))) int StakeprefsDialog(HWND parent) {
    olza::stakeprefs::ConditionsDialog dialog(parent);
    return dialog.DoModal() == IDOK ? 1 : 0;
}
