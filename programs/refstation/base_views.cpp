/*
 * Turns base records into display texts: list items, coordinates, details, and the rows and
 * headers of the base list. The functions keep no state; datum and zone come in as a parameter,
 * while antenna names, point names and registration times are looked up as a row is built.
 * BaseListRow and BaseListHeaders build their columns separately, so a column changed in one must
 * be changed in the other.
 */
#include "programs/refstation/base_views.h"

#include "programs/refstation/base_store.h"

#include "programs/gnss-common/formats.h"
#include "programs/gnss-common/point_helpers.h"

#include "libs/gnssprefs/gnssprefs.h"

#include <cstdio>

namespace olza::refstation {

namespace {

std::u16string Wide(const char* text) {
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

std::u16string Fixed3(double v) {
    return gnsscommon::FormatFixed(v, 3);
}

} // namespace

std::u16string BaseItemText(int32_t number, const std::u16string& name) {
    char head[32];
    std::snprintf(head, sizeof head, "%5ld:", static_cast<long>(number));
    std::u16string text = Wide(head) + name;
    // The width follows the actual head, because a number above 99999 makes it longer than six
    // characters. Number 12 with a two-letter name gives a head of 6, a width of 22 and 14 blanks
    // at the end. A name longer than 16 is kept whole.
    const size_t width = Wide(head).size() + 16;
    if (text.size() < width)
        text.resize(width, u' ');
    return text;
}

CoordTexts CoordinateTexts(const gnsscommon::GeoSetting& g, const records::BaseStationRec& rec) {
    const gnsscommon::Position p = gnsscommon::PositionOf(rec);
    double x = 0, y = 0, elev = 0, lat = 0, lon = 0, h = 0;
    gnsscommon::ToPlaneCoord(g, p, &x, &y, &elev);
    gnsscommon::ToDatumLatLon(g, p, &lat, &lon, &h);
    // The values fill CoordTexts by position, so their order must match its declaration.
    return {Fixed3(x), Fixed3(y), Fixed3(elev), gnsscommon::FormatDms(lat), gnsscommon::FormatDms(lon),
            Fixed3(h)};
}

std::u16string AntennaName(int code) {
    // Zeroed first, so the name is empty when nothing is written for the code.
    WCHAR name[260] = {};
    GetAntName(code, name);
    return name;
}

std::u16string DetailText(const records::BaseStationRec& rec, const std::u16string& date,
                          const std::u16string& time) {
    // The record's text fields are read up to their terminating zero, so each needs one;
    // PutRecordText leaves it when filling a field.
    return u"登録日時　　：" + date + u" " + time + u"\n\n受信機種別　：" +
           std::u16string(rec.receiverModel) + u"\n受信機 S/N　：" + std::u16string(rec.receiverSerial) +
           u"\n\nアンテナ高　：" + Fixed3(rec.antennaHeight) + u"m\nアンテナ種類：" +
           AntennaName(rec.antennaType) + u"\nアンテナ S/N：" + std::u16string(rec.antennaSerial) + u"\n";
}

const char16_t* GeoidWarning(bool recordHasGeoid) {
    return recordHasGeoid ? u"選択されたデータは、ジオイド補正を「あり」で登録されています。"
                          : u"選択されたデータは、ジオイド補正を「なし」で登録されています。";
}

std::vector<std::u16string> BaseListHeaders(bool rtk) {
    std::vector<std::u16string> h = {u"ﾊﾟｰﾄNo", u"基準点No", u"基準点名称"};
    // The RTK columns go in fourth to sixth place, making 12 columns instead of 9, as in
    // BaseListRow.
    if (rtk)
        h.insert(h.end(), {u"受信機種類", u"ｱﾝﾃﾅ種類", u"ｱﾝﾃﾅ高"});
    h.insert(h.end(), {u"Ｘ", u"Ｙ", u"標高", u"登録日", u"登録時刻", u"ジオイド補正"});
    return h;
}

std::vector<std::u16string> BaseListRow(int32_t part, const records::BaseStationRec& rec, bool rtk,
                                        const gnsscommon::GeoSetting& g) {
    char text[32];
    std::snprintf(text, sizeof text, "%3u", static_cast<unsigned>(part));
    std::vector<std::u16string> row = {Wide(text)};
    std::snprintf(text, sizeof text, "%5ld", static_cast<long>(rec.number));
    row.push_back(Wide(text));
    std::u16string name;
    gnsscommon::GetPointName(rec.number, &name);
    row.push_back(name);
    if (rtk)
        row.insert(row.end(), {rec.receiverModel, AntennaName(rec.antennaType), Fixed3(rec.antennaHeight)});
    const CoordTexts c = CoordinateTexts(g, rec);
    row.insert(row.end(), {c.x, c.y, c.elev});
    std::u16string date, time;
    // The result can be ignored: on failure both texts stay empty and the cells are blank.
    RegistrationTime(part, &date, &time);
    row.insert(row.end(), {date, time, records::HasGeoid(rec.geoid) ? u"あり" : u"なし"});
    return row;
}

} // namespace olza::refstation
