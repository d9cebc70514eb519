/*
 * Turns the present setting into a note and compares it with the record's; equal or unnoted gives
 * an empty text, and a caller shows whatever else comes back.
 */
#include "libs/formkit/vertical_zero.h"

#include "common/records/vertical_zero.h"
#include "platform/core/format.h"

namespace olza::formkit {

namespace {

const char16_t* Name(uint8_t note) {
    return note == records::kVerticalZeroHorizon ? u"水平０度" : u"天頂０度";
}

} // namespace

std::u16string VerticalZeroRefusal(uint8_t noted, int setting) {
    const uint8_t now = records::VerticalZeroNote(setting);
    if (noted == records::kVerticalZeroUnnoted || noted == now)
        return {};
    // Tested before the last text, since Name words every note but the horizon one as 天頂０度.
    if (noted == records::kVerticalZeroMixed)
        return u"鉛直角設定を変えながら観測したデータです。\n再計算できません。";
    return format(u"観測時の鉛直角設定（%s）が\n現在の設定（%"
                  u"s）と異なります。\n鉛直角設定を戻してから\n再計算してください。",
                  Name(noted), Name(now));
}

} // namespace olza::formkit
