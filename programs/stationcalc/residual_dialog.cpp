/*
 * Fills one list row for each known point when the screen opens, pairing observation i of the work
 * with entry i of the computed result. The two are matched by position alone, so the work must not
 * change between the computation and this screen. TSLINKKeybdEnable gets 0 at opening and 1 on
 * destruction, and the two calls must stay paired.
 */
#include "programs/stationcalc/residual_dialog.h"

#include "programs/stationcalc/stationcalc_resource.h"

#include "libs/formkit/survey_rounding.h"
#include "libs/pointstore/pointstore.h"
#include "libs/tslink/tslink.h"
#include "platform/core/format.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/commctrl/listview.h"

namespace olza::stationcalc {

namespace {

// The cell's own margins beyond the text.
constexpr int kPadding = 12;

} // namespace

BEGIN_MESSAGE_MAP(ResidualDialog, StationScreen)
ON_WM_DESTROY()
END_MESSAGE_MAP()

ResidualDialog::ResidualDialog(CWnd* parent, const StationWork& work, const Resection& result)
    : StationScreen(IDD_STATION_RESIDUALS, parent), m_work(work), m_result(result) {}

BOOL ResidualDialog::OnInitDialog() {
    StationScreen::OnInitDialog();
    TSLINKKeybdEnable(0);
    m_list.SubclassDlgItem(IDC_STATION_RESIDUAL_LIST, this);
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    const struct {
        const char16_t *title, *sample;
    } columns[] = {{u"No", u"9999999"},
                   {u"名称", u"OOOOOOOOOO"},
                   {u"角度誤差", u"999999.9999"},
                   {u"水平誤差", u"9999999.999"},
                   {u"鉛直誤差", u"9999999.999"}};
    // Widths are measured from sample texts in the list's own font, so the list has to be
    // subclassed first.
    for (int c = 0; c < 5; ++c)
        m_list.InsertColumn(c, columns[c].title, LVCFMT_LEFT,
                            m_list.GetStringWidth(columns[c].sample) + kPadding);
    const formkit::RoundingSettings& k = StationWork::Get().rounding;
    // Past the last stored observation ReadKnownPoint returns a default one rather than failing,
    // so the loop also stops at the work's count.
    for (int i = 0; i < m_result.count && i < m_work.count(); ++i) {
        const int no = m_work.ReadKnownPoint(i).pointNo;
        const NSTNResidual& r = m_result.residuals[size_t(i)];
        const int row = m_list.InsertItem(i, format(u"%5ld", long(no)).c_str());
        m_list.SetItemText(row, 1, KnownPointName(no).c_str());
        m_list.SetItemText(row, 2, format(u"%8.4f", ResidualDms(r.direction)).c_str());
        // Flags 3 with a distance fill both columns; flags 1, a point entered without Z, leaves
        // them blank.
        if (m_result.withDistance[size_t(i)] && (m_result.pointFlags[size_t(i)] & 2) != 0) {
            m_list.SetItemText(row, 3, format(u"%8.3f", k.Distance(r.distance)).c_str());
            m_list.SetItemText(row, 4, format(u"%8.3f", k.Distance(r.height)).c_str());
        }
    }
    return TRUE;
}

void ResidualDialog::OnDestroy() {
    TSLINKKeybdEnable(1);
    TDialog::OnDestroy();
}

} // namespace olza::stationcalc
