/*
 * Reads and writes the double-tap switch as text in the shared settings.
 */
#include "libs/formkit/double_tap.h"

#include "libs/formkit/field_text.h"
#include "libs/prefstore/prefstore.h"

namespace olza::formkit {
namespace {

constexpr int k_shared_settings = 99999;
constexpr const WCHAR* k_setting = u"DblTapFlg";

} // namespace

bool double_tap_enabled() {
    WCHAR text[260] = {};
    if (GetAppJkn(k_shared_settings, k_setting, text) != 0)
        return true;
    // Only the leading integer counts: "1" is on, "0" is off, and text without digits reads as 0,
    // so off.
    return leading_integer(text) != 0;
}

void set_double_tap_enabled(bool on) {
    SetAppJkn(k_shared_settings, k_setting, on ? u"1" : u"0");
}

} // namespace olza::formkit
