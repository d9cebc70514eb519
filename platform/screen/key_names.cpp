/*
 * Turns key names and typed characters into virtual-key codes. The two lookups are independent and
 * keep no state: each tries the ranges that can be computed first, then a small fixed table. What
 * they do not know is reported in the result, as nullopt for a name and as a zero key for a
 * character.
 */
#include "platform/screen/key_names.h"

#include "platform/core/constants.h"

#include <cctype>
#include <string>

namespace olza {

std::optional<BYTE> key_from_name(std::string_view name) {
    std::string upper;
    for (char c : name)
        upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Digits and capital letters have virtual-key codes equal to their ASCII codes, so no table is
    // needed.
    if (upper.size() == 1 &&
        (std::isdigit(static_cast<unsigned char>(upper[0])) || (upper[0] >= 'A' && upper[0] <= 'Z')))
        return static_cast<BYTE>(upper[0]);
    // A lone "F" was already taken as the letter above. At most two digits can follow, which keeps
    // stoi within range.
    if (upper.size() >= 2 && upper[0] == 'F' &&
        upper.find_first_not_of("0123456789", 1) == std::string::npos && upper.size() <= 3) {
        int n = std::stoi(upper.substr(1));
        // "F12" gives VK_F1 + 11; "F0", "F05" and "F25" are refused.
        if (n >= 1 && n <= 24 && upper[1] != '0')
            return static_cast<BYTE>(VK_F1 + n - 1);
        return std::nullopt;
    }
    struct Named {
        const char* name;
        BYTE vk;
    };
    static constexpr Named kNames[] = {
        {"ENTER", VK_RETURN}, {"TAB", VK_TAB},       {"ESC", VK_ESCAPE}, {"BACK", VK_BACK},
        {"SPACE", VK_SPACE},  {"DELETE", VK_DELETE}, {"UP", VK_UP},      {"DOWN", VK_DOWN},
        {"LEFT", VK_LEFT},    {"RIGHT", VK_RIGHT},   {"HOME", VK_HOME},  {"END", VK_END},
    };
    for (const Named& n : kNames)
        if (upper == n.name)
            return n.vk;
    return std::nullopt;
}

KeyStroke key_for_char(char16_t ch) {
    // Both cases share one key and differ in shift alone: 'c' gives 'C' without shift.
    if (ch >= u'a' && ch <= u'z')
        return {static_cast<BYTE>(ch - u'a' + 'A'), false};
    if (ch >= u'A' && ch <= u'Z')
        return {static_cast<BYTE>(ch), true};
    if (ch >= u'0' && ch <= u'9')
        return {static_cast<BYTE>(ch), false};
    struct Pair {
        char16_t ch;
        BYTE vk;
        bool shift;
    };
    // Characters on one key repeat its code, as '=' and '+' do with 0xBB; '*' takes the keypad's
    // key and so needs no shift.
    static constexpr Pair kKeys[] = {
        {u' ', VK_SPACE, false}, {u'\t', VK_TAB, false}, {u'.', 0xBE, false}, {u'-', 0xBD, false},
        {u',', 0xBC, false},     {u'/', 0xBF, false},    {u';', 0xBA, false}, {u'=', 0xBB, false},
        {u'+', 0xBB, true},      {u'_', 0xBD, true},     {u':', 0xBA, true},  {u'*', VK_MULTIPLY, false},
    };
    for (const Pair& p : kKeys)
        if (p.ch == ch)
            return {p.vk, p.shift};
    return {};
}

} // namespace olza
