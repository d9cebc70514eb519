/*
 * Writes a computed point to the map and moves the automatic numbering on. The current number and
 * name are first stepped past those already on the map, then the record is written, and only after
 * that is the next number saved, so a refused write uses up no number.
 */
#include "plugins/Plot/computed_point.h"

#include "libs/formkit/message_box.h"
#include "libs/formkit/write_error_box.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "libs/tableprefs/tableprefs.h"
#include "libs/tablestore/automatic_numbers.h"
#include "platform/core/constants.h"
#include "plugins/Plot/plot_constants.h"

#include <algorithm>
#include <iterator>

namespace olza::plot {
namespace {

constexpr int kMaxNumber = 99999;

} // namespace

std::optional<MapPntRec> store_computed_point(HWND owner, const ComputedPoint& p) {
    int32_t number = 0;
    WCHAR name[kNameBuffer]{};
    JknGetMapNoNm(&number, name);
    if (!tablestore::skip_numbers_on_map(&number, name)) {
        TMessageBox(owner, u"自動で付ける点番号に空きがありません。\n登録開始Noを変更してください。",
                    u"書き込みエラー", MB_OK | MB_ICONHAND);
        return std::nullopt;
    }
    MapPntRec rec{};
    rec.number = number;
    // At most one character less than the field holds is copied; the zeroed record supplies the
    // terminator.
    std::copy_n(name, std::min<size_t>(std::char_traits<char16_t>::length(name), std::size(rec.name) - 1),
                rec.name);
    rec.x = p.x;
    rec.y = p.y;
    // An unknown height is stored as 0.0, so only the zKnown flag tells it from a real zero.
    rec.z = p.zKnown ? p.z : 0.0;
    rec.zKnown = p.zKnown ? 1 : 0;
    rec.layer = 0;
    rec.mark = 81;
    rec.colour = 32;
    rec.source = 3;
    int32_t id = 0;
    if (MapdbPnt_Put(&id, rec) != 0) {
        formkit::WriteErrorBox(owner);
        return std::nullopt;
    }
    const int next = number + tablestore::automatic_number_step();
    JZaMakeName(name);
    // A next number out of range is not saved: after 99999 with a step of 1, the stored number
    // stays as it was.
    if (next >= 1 && next <= kMaxNumber)
        JknPutMapNoNm(next, name);
    return rec;
}

} // namespace olza::plot
