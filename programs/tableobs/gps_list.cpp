/*
 * Lists the stored GNSS observations, converting each one as its row is built. FillRows first
 * refreshes the two indicators, then walks the store and turns every position into latitude,
 * longitude and elevation under the current settings. The converted values exist just as cell
 * text, so rows follow a changed setting when they are filled again. Rows carry no id, and Delete
 * relies on their order instead.
 */
#include "programs/tableobs/gps_list.h"

#include "programs/tableobs/geodetic_indicators.h"
#include "programs/tableobs/tableobs_resource.h"

#include "programs/gnss-common/formats.h"

#include "libs/formkit/column_sort.h"
#include "libs/formkit/list_handlers.h"
#include "libs/geopane/geopane.h"
#include "libs/prefstore/prefstore.h"
#include "outside/gnsscalc/gnsscalc.h"
#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/user/commctrl/listview.h"
#include "platform/user/paint.h"
#include "platform/user/queue.h"

#include <array>

namespace olza::tableobs {
namespace {

constexpr ListColumn kGpsColumns[] = {
    {u"No", 0, 4},    {u"観測点No", 1, 7}, {u"観測点名称", 0, 20}, {u"緯度", 1, 20}, {u"経度", 1, 20},
    {u"標高", 1, 10}, {u"ｱﾝﾃﾅ高", 1, 10},  {u"属性", 1, 7},        {u"種別", 0, 15},
};

// Goes from point number to id and from id to record. If either step fails the name is empty, and
// the observation is still listed with its number.
std::u16string PointName(int32_t number) {
    int32_t id = 0;
    MapPntRec point{};
    if (MapdbPnt_GetId(number, &id) != 0 || MapdbPnt_Get(id, &point) != 0)
        return {};
    std::u16string name;
    // Stops at the first zero or at the end of the array, so a name that fills the array needs no
    // terminator.
    for (char16_t c : point.name) {
        if (c == 0)
            break;
        name.push_back(c);
    }
    return name;
}

} // namespace

// For methods 0 and 1 a fixState of zero means fixed: (1, 0) gives "RTK(FIX)" and (1, 2) gives
// "RTK(非FIX)". The other methods ignore it.
std::u16string GpsKindText(int32_t method, int32_t fixState) {
    switch (method) {
    case 0:
        return fixState != 0 ? u"VRS(非FIX)" : u"VRS(FIX)";
    case 1:
        return fixState != 0 ? u"RTK(非FIX)" : u"RTK(FIX)";
    case 2:
        return u"DGPS";
    default:
        return u"不明";
    }
}

GpsList::GpsList(CWnd* main) : DataList(IDD_TABLE_GPS_LIST, main, 0) {}

BOOL GpsList::OnInitDialog() {
    DataList::OnInitDialog();
    m_datum.SubclassDlgItem(IDC_TABLE_GPS_DATUM, this);
    m_geoid.SubclassDlgItem(IDC_TABLE_GPS_GEOID, this);
    return TRUE;
}

void GpsList::AddColumns() {
    AddListColumns(m_list, kGpsColumns);
}

void GpsList::ShowSettings() {
    ShowGeodeticSettings(m_datum, m_geoid);
}

void GpsList::FillRows() {
    // Refreshed with every fill, so that the indicators describe the settings the rows are
    // converted with.
    ShowSettings();
    const int datum = GetIntJkn(u"SokuchiKei");
    GpsRec rec{};
    MapTimeRec time{};
    if (MapdbGps_Top() != 0)
        return;
    for (int i = 0; MapdbGps_Red(&rec, &time) == 0; ++i) {
        double lat = 0, lon = 0, h = 0, elevation = 0;
        gc_GnssToDatum(datum, rec.position[0], rec.position[1], rec.position[2], &lat, &lon, &h);
        // Takes the converted latitude, longitude and height, so it has to follow the datum step.
        gc_Elevation(lat, lon, h, &elevation);
        const std::array<std::u16string, 9> cells{format(u"%d", i + 1),
                                                  format(u"%5ld", static_cast<long>(rec.point)),
                                                  PointName(rec.point),
                                                  gnsscommon::FormatDms(lat),
                                                  gnsscommon::FormatDms(lon),
                                                  gnsscommon::FormatFixed(elevation, 3),
                                                  gnsscommon::FormatFixed(rec.antennaHeight, 3),
                                                  rec.attribute > 0 ? format(u"%d", rec.attribute) : u"",
                                                  GpsKindText(rec.method, rec.fixState)};
        AppendRow(cells);
    }
}

int GpsList::StoreCount() {
    int32_t count = 0;
    MapdbGps_GetCnt(&count);
    return count;
}

void GpsList::ShowCount() {
    // Replaces the base display, as this list shows its count in the window title.
    SetWindowText(format(u"GPSデータ一覧(登録点数:%d)", StoreCount()).c_str());
}

BOOL GpsList::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == IDC_TABLE_LIST_DELETE) {
        Delete();
        return TRUE;
    }
    return DataList::OnCommand(wParam, lParam);
}

void GpsList::Delete() {
    const int row = formkit::ListSelectedRow(m_list);
    if (row < 0)
        return;
    const std::u16string number = formkit::ListItemText(m_list, row, 1);
    const std::u16string name = formkit::ListItemText(m_list, row, 2);
    if (!Confirm(format(u"GPS [%s:%s]\nを削除します。\nよろしいですか？", number.c_str(), name.c_str())))
        return;
    // The row index itself is passed to the store. Rows are appended in the order they are read
    // and this class does not sort them; adding a sort would require storing each observation's
    // position with its row.
    if (MapdbGps_Del(row) != 0) {
        WriteError();
        return;
    }
    RemoveRow(row);
    ShowCount();
}

} // namespace olza::tableobs
