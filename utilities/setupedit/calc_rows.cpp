/*
 * Describes the calculation conditions as data and translates between stored values and list
 * positions. A row's CalcList picks its entries through CalcEntries, CalcShown turns the stored
 * value into a position among them, and CalcStored turns the selected position back before it is
 * saved. The two conversions must stay in step, or opening and confirming the screen would change
 * settings.
 */
#include "utilities/setupedit/calc_rows.h"

namespace olza::setupedit {

// The order matters to the condition screen: it adds a row's index to the control IDs and
// addresses rows 7, 8 and 9 by number.
const std::array<CalcRow, kCalcRows> kCalcTable{{
    {u"座標計算", u"ZhyCmp", CalcList::kProcess, nullptr, CalcList::kNone},
    {u"座標丸め", u"ZhyKeta", CalcList::kDigits4, u"ZhyHoho", CalcList::kMethod},
    {u"高さ丸め", u"HigKeta", CalcList::kDigits4, u"HigHoho", CalcList::kMethod},
    {u"距離丸め", u"DisKeta", CalcList::kDigits4, u"DisHoho", CalcList::kMethod},
    {u"角度丸め", u"AngKeta", CalcList::kDigits2, u"AngHoho", CalcList::kMethod},
    {u"真数丸め", u"SinKeta", CalcList::kTrueNum, nullptr, CalcList::kFixed},
    {u"倍面積丸め", u"BaiKeta", CalcList::kArea, u"BaiHoho", CalcList::kMethod},
    {u"面積丸め", u"MenKeta", CalcList::kArea, u"MenHoho", CalcList::kMethod},
    {u"幅杭幅丸め", u"HabaKeta", CalcList::kDigits4, u"HabaHoho", CalcList::kMethod},
    {u"追加距離計算", u"AddDisHoho", CalcList::kProcess, nullptr, CalcList::kNone},
}};

namespace {

constexpr const char16_t* kProcess[] = {u"丸め処理", u"浮動処理"};
constexpr const char16_t* kDigits[] = {u"０桁", u"１桁", u"２桁", u"３桁", u"４桁"};
constexpr const char16_t* kArea[] = {u"２桁", u"３桁", u"４桁", u"５桁", u"６桁", u"７桁", u"８桁", u"９桁"};
constexpr const char16_t* kTrueNum[] = {u"浮動", u"６桁"};
constexpr const char16_t* kMethod[] = {u"切り捨て", u"四捨五入", u"二捨三入", u"切り上げ"};

} // namespace

std::span<const char16_t* const> CalcEntries(CalcList list) {
    switch (list) {
    case CalcList::kProcess:
        return kProcess;
    case CalcList::kDigits4:
        return kDigits;
    case CalcList::kDigits2:
        return std::span(kDigits).first(3);
    case CalcList::kArea:
        return kArea;
    case CalcList::kTrueNum:
        return kTrueNum;
    case CalcList::kMethod:
        return kMethod;
    case CalcList::kNone:
    case CalcList::kFixed:
        break;
    }
    return {};
}

int CalcShown(CalcList list, int stored) {
    const int count = static_cast<int>(CalcEntries(list).size());
    int shown = stored;
    // Area lists start at two digits: a stored 9 is entry 7, the last of eight, while 10 would be
    // entry 8 and gives -1.
    if (list == CalcList::kArea)
        shown = stored - 2;
    else if (list == CalcList::kTrueNum)
        shown = stored == 0 ? 0 : 1; // any other number of digits is offered as six
    return shown >= 0 && shown < count ? shown : -1;
}

int CalcStored(CalcList list, int shown) {
    if (list == CalcList::kArea)
        return shown + 2;
    if (list == CalcList::kTrueNum)
        return shown == 1 ? 6 : 0;
    return shown;
}

} // namespace olza::setupedit
