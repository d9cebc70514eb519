/*
 * Shows the registered data of the work record in two steps and deletes from it. The first step
 * lists base stations or observation runs, the second the observations behind the selected row.
 * m_byBase says which first-step list is in use, and the step and delete handlers follow it. The
 * handlers get back to the record through the numbers in the cell text, so the column order set in
 * OnInitDialog is part of the logic. The base and run lists are filled once at the start; a delete
 * changes the work record first and then takes the matching rows out of them.
 */
#include "programs/kinobs/reg_data_dialog.h"

#include "programs/kinobs/delete_refused.h"
#include "programs/kinobs/gnss_link.h"
#include "programs/kinobs/kinobs_resource.h"
#include "programs/kinobs/program.h"
#include "programs/kinobs/settings.h"
#include "programs/kinobs/work_record.h"

#include "programs/gnss-common/formats.h"
#include "programs/gnss-common/point_helpers.h"
#include "programs/gnss-common/pos_convert.h"

#include "libs/formkit/column_width.h"
#include "outside/gnsscalc/gnsscalc.h"
#include "outside/mathkit/mathkit.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/commctrl/listview.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace olza::kinobs {

namespace {

// For short ASCII results: the text is widened character by character and cut at 63 characters. A
// format may use fewer than three values; the surplus arguments are ignored.
std::u16string Text(const char* format, long a, long b = 0, long c = 0) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, a, b, c);
    return std::u16string(buffer, buffer + std::strlen(buffer));
}

std::u16string Fixed(double v) {
    return gnsscommon::FormatFixed(v, 3);
}

// The parameter is a copy, so handing its address to the conversion cannot change the caller's
// value.
std::u16string LatLonText(double degrees) {
    return gnsscommon::FormatLatLon(gc_DegToPacked(&degrees));
}

// Splits a time packed as decimal digits: 93005 gives 9, 30 and 5 and shows as " 9:30:05".
std::u16string Time(int32_t hhmmss) {
    return Text("%2ld:%02ld:%02ld", hhmmss / 10000, hhmmss / 100 % 100, hhmmss % 100);
}

std::u16string NameOf(int32_t number) {
    std::u16string name;
    gnsscommon::GetPointName(number, &name);
    return name;
}

// The width passes through formkit::ColumnWidth before use; OnInitDialog gives 0 to a column that
// does not apply to the job.
struct Column {
    const char16_t* heading;
    int format;
    int width;
};

// Column 0 is an empty one of zero width, because a list view keeps its first column left aligned.
// The visible columns therefore count from 1, which is what the column numbers given to NumberAt
// rely on.
void AddColumns(CListCtrl& list, std::initializer_list<Column> columns) {
    list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    list.InsertColumn(0, u"", LVCFMT_LEFT, 0);
    int i = 1;
    for (const Column& c : columns)
        list.InsertColumn(i++, c.heading, c.format, formkit::ColumnWidth(c.width));
}

// Appends at the end. The cells go to columns 1 and up, so they must come in the order the
// headings were given to AddColumns.
void AddRow(CListCtrl& list, std::initializer_list<std::u16string> cells) {
    const int row = list.InsertItem(list.GetItemCount(), u"");
    int i = 1;
    for (const std::u16string& c : cells)
        list.SetItemText(row, i++, c.c_str());
}

constexpr int R = LVCFMT_RIGHT;
constexpr int L = LVCFMT_LEFT;

} // namespace

std::u16string ObservationTypeText(const records::RtkObsRec& r, bool indirect) {
    // Only rounds 1 to 5 are named. Kind 2 with remeasure 3 gives 再測3, with an arrow added in
    // indirect work; with remeasure 0 or 6 the text is empty.
    const bool remeasure = r.kind == 2 && r.remeasure >= 1 && r.remeasure <= 5;
    const std::u16string number(1, static_cast<char16_t>(u'0' + r.remeasure));
    if (indirect) {
        switch (r.kind) {
        case 0:
            return u"往路(→)";
        case 1:
            return u"復路(←)";
        case 2:
            return remeasure ? u"再測" + number + u"(→)" : u"";
        case 3:
            return u"復路(→)";
        default:
            return u"";
        }
    }
    switch (r.kind) {
    case 0:
        return u"観測";
    case 1:
        return u"検測";
    case 2:
        return remeasure ? u"再測" + number : u"";
    case 3:
        return u"点検";
    default:
        return u"";
    }
}

BEGIN_MESSAGE_MAP(RegDataDialog, TDialog)
ON_BN_CLICKED(IDC_REG_BY_BASE, OnByBase)
ON_BN_CLICKED(IDC_REG_BY_ID, OnById)
ON_BN_CLICKED(IDC_REG_STEP2, OnStep2)
ON_BN_CLICKED(IDC_REG_STEP1, OnStep1)
ON_BN_CLICKED(IDC_REG_DELETE, OnDelete)
ON_NOTIFY(NM_DBLCLK, IDC_REG_BASES, OnDoubleTap)
ON_NOTIFY(NM_DBLCLK, IDC_REG_IDS, OnDoubleTap)
END_MESSAGE_MAP()

RegDataDialog::RegDataDialog(CWnd* parent) : TDialog(IDD_REG_DATA, parent) {}

BOOL RegDataDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    ShowWindow(SW_SHOWMAXIMIZED);
    CheckRadioButton(IDC_REG_BY_BASE, IDC_REG_BY_ID, IDC_REG_BY_BASE);
    // The list controls must be attached before AddColumns and the fill methods can use them.
    m_bases.SubclassDlgItem(IDC_REG_BASES, this);
    m_ids.SubclassDlgItem(IDC_REG_IDS, this);
    m_obs.SubclassDlgItem(IDC_REG_OBS, this);
    AddColumns(m_bases, {{u"基準点No", R, 65},
                         {u"基準点名称", L, 100},
                         {u"Ｘ", R, 100},
                         {u"Ｙ", R, 100},
                         {u"Ｚ", R, 100},
                         {u"緯度", R, 120},
                         {u"経度", R, 120},
                         {u"楕円体高", R, 100}});
    AddColumns(m_ids, {{u"観測ID", R, 53}, {u"基準点No", R, 65}, {u"基準点名称", L, 90}, {u"観測日", L, 70}});
    const bool indirect = Work().job.indirect != 0;
    // The column count is the same in both kinds of work; a column that does not apply gets width
    // 0. AddObservationRow can so fill fixed positions without asking which are visible.
    AddColumns(m_obs, {{u"観測ID", R, 53},
                       {u"観測点No", R, 65},
                       {u"観測点名称", L, 90},
                       {u"観測ﾀｲﾌﾟ", L, 70},
                       {u"始終点", L, indirect ? 55 : 0},
                       {u"測位解", L, 55},
                       {u"点属性", R, indirect ? 0 : 55},
                       {u"開始時刻", L, 70},
                       {u"終了時刻", L, 70},
                       {u"緯度", R, 120},
                       {u"経度", R, 120},
                       {u"楕円体高", R, 100},
                       {u"Ｘ", R, 100},
                       {u"Ｙ", R, 100},
                       {u"標高", R, 100},
                       {u"ｱﾝﾃﾅ高", R, 60}});
    FillBases();
    FillIds();
    return TRUE;
}

// Unreadable records get no row, so a row's index may differ from the record's index. That is why
// later steps go by the number in the cell.
void RegDataDialog::FillBases() {
    const auto geo = Settings().Geo();
    for (int i = 0; i < Work().BaseUseCount(); ++i) {
        records::BaseUseRec b;
        if (Work().GetBaseUse(i, &b) != 0)
            continue;
        const auto p = gnsscommon::PositionOf(b);
        double x = 0, y = 0, z = 0, lat = 0, lon = 0, h = 0;
        gnsscommon::ToPlaneCoord(geo, p, &x, &y, &z);
        gnsscommon::ToDatumLatLon(geo, p, &lat, &lon, &h);
        AddRow(m_bases, {Text("%ld", b.number), NameOf(b.number), Fixed(x), Fixed(y), Fixed(z),
                         LatLonText(lat), LatLonText(lon), Fixed(h)});
    }
}

void RegDataDialog::FillIds() {
    for (int i = 0; i < Work().SessionCount(); ++i) {
        records::ObsRunRec s;
        if (Work().GetSession(i, &s) != 0)
            continue;
        // The date is packed like the time, and the century is dropped: 20310405 shows as
        // 31/04/05.
        AddRow(m_ids, {Text("%ld", s.id), Text("%ld", s.baseNumber), NameOf(s.baseNumber),
                       Text("%02ld/%02ld/%02ld", s.date / 10000 % 100, s.date / 100 % 100, s.date % 100)});
    }
}

void RegDataDialog::AddObservationRow(const records::RtkObsRec& r) {
    const RoverSettings& s = Settings();
    double lat = 0, lon = 0, h = 0, x = 0, y = 0, h5 = 0;
    // Two conversions of the same position: the first gives latitude, longitude and ellipsoidal
    // height in the set datum, the second the plane coordinates and the height the elevation is
    // made from.
    gc_GnssToDatum(s.datum, r.latitude, r.longitude, r.height, &lat, &lon, &h);
    gc_GnssToPlane(s.datum, s.zone, r.latitude, r.longitude, r.height, &x, &y, &h5);
    Calc_marrtn(3, 1, &x);
    Calc_marrtn(3, 1, &y);
    // Without a geoid height the elevation column shows the plane conversion's height unchanged.
    const double elevation = records::HasGeoid(r.geoid) ? h5 - r.geoid : h5;
    // The sixteen cells match the sixteen headings set in OnInitDialog, one for one; a column
    // added there needs its cell here.
    AddRow(m_obs, {Text("%ld", r.id), Text("%ld", r.point), NameOf(r.point),
                   ObservationTypeText(r, Work().job.indirect != 0), r.baselineStart == 1 ? u"始点" : u"終点",
                   r.solution == 1 ? u"FIX" : u"FLOAT", r.attribute >= 1 ? Text("%ld", r.attribute) : u"",
                   Time(r.start), Time(r.end), LatLonText(lat), LatLonText(lon), Fixed(h), Fixed(x), Fixed(y),
                   Fixed(elevation), Fixed(r.antennaHeight)});
}

// The search starts before the first row; -1 means that nothing is selected.
int RegDataDialog::Selected(const CListCtrl& list) {
    return list.GetNextItem(-1, LVNI_SELECTED);
}

// Reads a number back from the cell text. The mask narrows each character to ASCII, which leaves
// digits as they are; atoi gives 0 for an empty cell. Meant for the number columns, not for names.
int32_t RegDataDialog::NumberAt(const CListCtrl& list, int row, int column) {
    const CString text = list.GetItemText(row, column);
    std::string narrow;
    for (int i = 0; i < text.GetLength(); ++i)
        narrow.push_back(static_cast<char>(text[i] & 0x7F));
    return std::atoi(narrow.c_str());
}

int RegDataDialog::Ask(const std::u16string& text, const std::u16string& title, UINT flags) {
    return ShowBox(GetSafeHwnd(), text, title, flags);
}

// The run list is hidden, not emptied, so its rows and selection are there when the user switches
// back.
void RegDataDialog::OnByBase() {
    m_byBase = true;
    m_bases.ShowWindow(SW_SHOW);
    m_ids.ShowWindow(SW_HIDE);
}

void RegDataDialog::OnById() {
    m_byBase = false;
    m_ids.ShowWindow(SW_SHOW);
    m_bases.ShowWindow(SW_HIDE);
}

// Works on the selected row rather than the tapped position; with no selection OnStep2 shows its
// error box.
void RegDataDialog::OnDoubleTap(NMHDR*, LRESULT* result) {
    OnStep2();
    *result = 0;
}

void RegDataDialog::OnStep2() {
    const CListCtrl& list = m_byBase ? m_bases : m_ids;
    const int row = Selected(list);
    if (row < 0) {
        Ask(u"基準点を選択してください。", u"選択エラー", MB_ICONHAND);
        return;
    }
    // The base number stands in column 1 of the base list but in column 2 of the run list, where
    // column 1 is the run's id.
    const int32_t base = NumberAt(list, row, m_byBase ? 1 : 2);
    // -1 stands for no filter: from the base list, the observations of all its runs are shown.
    const int id = m_byBase ? -1 : NumberAt(list, row, 1);
    // Replaces the observations loaded in the work record; the index loop below depends on it.
    Work().LoadObservations(base);
    // Drawing is held back while the rows change, so a long list does not repaint row by row.
    m_obs.SetRedraw(FALSE);
    m_obs.DeleteAllItems();
    for (int i = 0; i < Work().ObservationCount(); ++i) {
        // The id is compared through the index entry, so observations of other runs are not
        // fetched at all.
        if (id >= 0 && Work().IndexEntry(i).id != id)
            continue;
        records::RtkObsRec r;
        if (Work().GetObservation(i, &r) == 0)
            AddObservationRow(r);
    }
    m_obs.SetRedraw(TRUE);
    for (int hide :
         {IDC_REG_SHOW, IDC_REG_BY_BASE, IDC_REG_BY_ID, IDC_REG_DELETE, IDC_REG_BASES, IDC_REG_IDS})
        GetDlgItem(hide)->ShowWindow(SW_HIDE);
    GetDlgItem(IDC_REG_STEP2)->EnableWindow(FALSE);
    GetDlgItem(IDC_REG_STEP1)->EnableWindow(TRUE);
    m_obs.ShowWindow(SW_SHOW);
    // The title counts the rows shown, so a record that could not be read is not in the number.
    SetWindowText((u"データ確認　[登録数：" + Text("%ld", m_obs.GetItemCount()) + u"点]").c_str());
}

// Undoes what OnStep2 hid and disabled. The lists are not filled again, and just the one m_byBase
// names is shown, since the two take turns.
void RegDataDialog::OnStep1() {
    SetWindowText(u"データ確認");
    CheckRadioButton(IDC_REG_BY_BASE, IDC_REG_BY_ID, m_byBase ? IDC_REG_BY_BASE : IDC_REG_BY_ID);
    for (int show : {IDC_REG_SHOW, IDC_REG_BY_BASE, IDC_REG_BY_ID, IDC_REG_DELETE})
        GetDlgItem(show)->ShowWindow(SW_SHOW);
    GetDlgItem(IDC_REG_STEP2)->EnableWindow(TRUE);
    GetDlgItem(IDC_REG_STEP1)->EnableWindow(FALSE);
    m_obs.ShowWindow(SW_HIDE);
    (m_byBase ? m_bases : m_ids).ShowWindow(SW_SHOW);
}

void RegDataDialog::OnDelete() {
    // The second button is the default, so pressing Enter at once answers No and deletes nothing.
    constexpr UINT kAsk = MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2;
    CListCtrl& list = m_byBase ? m_bases : m_ids;
    const int row = Selected(list);
    if (row < 0) {
        Ask(u"削除する基準点を選択してください。", u"選択エラー", MB_ICONHAND);
        return;
    }
    const int32_t base = NumberAt(list, row, m_byBase ? 1 : 2);
    const std::u16string head =
        u"基準点\n[" + Text("%ld", base) + u":" + NameOf(base) + u"]\nを基準局として観測した";
    // Goes from the last row to the first: deleting a row moves the later ones up, and a forward
    // loop would step over the next row.
    auto dropIdRowsOf = [this](int32_t number) {
        for (int i = m_ids.GetItemCount() - 1; i >= 0; --i)
            if (NumberAt(m_ids, i, 2) == number)
                m_ids.DeleteItem(i);
    };
    if (m_byBase) {
        if (Ask(head + u"\nすべてのデータを削除します。\n\nよろしいですか？", u"確認", kAsk) != IDYES)
            return;
        // A refusal keeps the rows: the base is still stored, to be deleted again.
        if (Work().DeleteBase(base) != 0) {
            ShowDeleteRefused(GetSafeHwnd());
            return;
        }
        // Deleting a base takes its runs with it, so their rows leave the run list too.
        m_bases.DeleteItem(row);
        dropIdRowsOf(base);
        return;
    }
    const int id = NumberAt(m_ids, row, 1);
    if (Ask(head + u"ID[" + Text("%ld", id) + u"]の\nデータを削除します。\n\nよろしいですか？", u"確認",
            kAsk) != IDYES)
        return;
    // The session is named by base and id together, both read from the selected row before it is
    // deleted.
    if (Work().DeleteSession(base, id) != 0) {
        ShowDeleteRefused(GetSafeHwnd());
        return;
    }
    m_ids.DeleteItem(row);
    // The base row goes once no run row names the base any more. If base 5 has runs 1 and 2,
    // deleting run 1 keeps its row and deleting run 2 as well removes it.
    bool named = false;
    for (int i = 0; i < m_ids.GetItemCount(); ++i)
        named = named || NumberAt(m_ids, i, 2) == base;
    if (!named)
        for (int i = m_bases.GetItemCount() - 1; i >= 0; --i)
            if (NumberAt(m_bases, i, 1) == base)
                m_bases.DeleteItem(i);
}

} // namespace olza::kinobs
