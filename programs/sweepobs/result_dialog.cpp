/*
 * Fills a list with the measured points of the face and shows how many were measured and how many
 * could not be. A single pass in OnInitDialog reads each point record, counts it by status, and
 * looks up name and coordinates by point number. The dialog only reads from the FaceWork it is
 * given.
 */
#include "programs/sweepobs/result_dialog.h"

#include "programs/sweepobs/face_geometry.h"
#include "programs/sweepobs/sweepobs_resource.h"

#include "libs/formkit/column_width.h"
#include "libs/formkit/list_handlers.h"
#include "platform/core/format.h"
#include "platform/mfc/data_exchange.h"
#include "platform/user/commctrl/listview.h"

namespace olza::sweepobs {

namespace {

// Added before rounding so that a value stored just under a half step is not shown one step low:
// 1.00049999999 prints as 1.001 instead of 1.000.
constexpr double kNudge = 1e-7;
constexpr const char16_t* kNoValue = u"---.---";

} // namespace

// Only a reference is kept, so the work must outlive the dialog.
ResultDialog::ResultDialog(const FaceWork& work) : FaceScreen(IDD_FACE_RESULT), m_work(work) {}

void ResultDialog::DoDataExchange(CDataExchange* exchange) {
    FaceScreen::DoDataExchange(exchange);
    DDX_Control(exchange, IDC_FACE_RESULT_LIST, m_list);
}

BOOL ResultDialog::OnInitDialog() {
    FaceScreen::OnInitDialog();
    formkit::ReportsHeld held;
    const struct {
        const char16_t* title;
        int format, width;
    } columns[] = {
        {u"Seq", LVCFMT_LEFT, 35},     {u"No", LVCFMT_RIGHT, 50},     {u"名称", LVCFMT_LEFT, 80},
        {u"水平角", LVCFMT_RIGHT, 70}, {u"鉛直角", LVCFMT_RIGHT, 70}, {u"斜距離", LVCFMT_RIGHT, 70},
        {u"X", LVCFMT_RIGHT, 80},      {u"Y", LVCFMT_RIGHT, 80},      {u"Z", LVCFMT_RIGHT, 80}};
    for (int c = 0; c < 9; ++c)
        m_list.InsertColumn(c, columns[c].title, columns[c].format, formkit::ColumnWidth(columns[c].width));
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    m_list.SetRedraw(FALSE);
    int measured = 0, unmeasurable = 0;
    FacePointRecord r;
    for (int i = 0; i < m_work.pointCount(); ++i) {
        if (!m_work.GetPointRecord(i, &r))
            continue;
        if (r.status == records::kFacePointUnmeasurable)
            ++unmeasurable;
        // New and excluded points end here and enter neither the list nor a count.
        if (r.status != records::kFacePointMeasured)
            continue;
        ++measured;
        // Seq counts the measured points, not grid positions: statuses measured, unmeasurable,
        // measured give rows 1 and 2.
        const int row = m_list.InsertItem(m_list.GetItemCount(), format(u"%3d", measured).c_str());
        m_list.SetItemText(row, 1, format(u"%d", r.pointNo).c_str());
        m_list.SetItemText(row, 3, format(u"%.4lf", r.horizontalAngle + kNudge).c_str());
        m_list.SetItemText(row, 4, format(u"%.4lf", r.verticalAngle + kNudge).c_str());
        m_list.SetItemText(row, 5, format(u"%.3lf", r.slopeDistance + kNudge).c_str());
        const PointXyz p = LookupPointXyz(m_work, r.pointNo);
        m_list.SetItemText(row, 2, p.result == -1 ? u"-----" : p.name.c_str());
        // Result 0 shows all three coordinates and 2 shows X and Y only. Other results show
        // placeholders, and -1 replaces the name as well.
        const bool xy = p.result == 0 || p.result == 2, z = p.result == 0;
        m_list.SetItemText(row, 6, xy ? format(u"%.3lf", p.x + kNudge).c_str() : kNoValue);
        m_list.SetItemText(row, 7, xy ? format(u"%.3lf", p.y + kNudge).c_str() : kNoValue);
        m_list.SetItemText(row, 8, z ? format(u"%.3lf", p.z + kNudge).c_str() : kNoValue);
    }
    m_list.SetRedraw(TRUE);
    SetText(IDC_FACE_MEASURED, format(u"%3d点", measured));
    SetText(IDC_FACE_UNMEASURABLE, format(u"%3d点", unmeasurable));
    // Over the whole work area, as the program's screens: no strip of the screen under it.
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

} // namespace olza::sweepobs
