/*
 * Lists the work record's base stations, shows the position and equipment of the selected one, and
 * starts an observation run on it. OnInitDialog fills the rows and m_entries in one loop,
 * SelectedEntry turns the selected row into a base index, and ShowSelected and OnNext each read
 * the record by that index. OnNext makes its checks in a fixed order, and a refusal at one of them
 * returns before StartRun is reached.
 */
#include "programs/kinobs/wizard/base_step.h"

#include "programs/kinobs/base_start.h"
#include "programs/kinobs/gnss_link.h"
#include "programs/kinobs/kinobs_resource.h"
#include "programs/kinobs/program.h"
#include "programs/kinobs/settings.h"
#include "programs/kinobs/wizard/position_fields.h"
#include "programs/kinobs/work_record.h"

#include "programs/gnss-common/formats.h"
#include "programs/gnss-common/point_helpers.h"
#include "programs/gnss-common/pos_convert.h"

#include "libs/gnssprefs/gnssprefs.h"
#include "platform/core/format.h"
#include "platform/mfc/message_map_macros.h"

namespace olza::kinobs {

using records::BaseStationRec;

namespace {

// Takes the characters before the first null, or all N when there is none, so a field filled to
// its last place needs no terminator.
template <size_t N>
std::u16string TextOf(const char16_t (&field)[N]) {
    size_t n = 0;
    while (n < N && field[n])
        ++n;
    return std::u16string(field, n);
}

} // namespace

// Number 12 gives three spaces, then "12:", then the name filled up with spaces to 16 characters.
// A longer name is kept whole, not cut.
std::u16string BaseRowText(int32_t number, const std::u16string& name) {
    std::u16string padded = name;
    if (padded.size() < 16)
        padded.append(16 - padded.size(), u' ');
    return format(u"%5ld:", static_cast<long>(number)) + padded;
}

BEGIN_MESSAGE_MAP(WizBaseDialog, WizPage)
ON_CBN_SELCHANGE(IDC_WIZ_BASE_LIST, OnBaseChanged)
ON_BN_CLICKED(IDC_WIZ_DISPLAY, OnDisplaySwitch)
ON_BN_CLICKED(IDC_WIZ_DETAIL, OnDetail)
ON_BN_CLICKED(IDC_PAGE_NEXT, OnNext)
END_MESSAGE_MAP()

WizBaseDialog::WizBaseDialog() : WizPage(IDD_WIZ_BASE, kSlotWizBase) {}

BOOL WizBaseDialog::OnInitDialog() {
    WizPage::OnInitDialog();
    const int rtk = Program().vrs ? SW_HIDE : SW_SHOW;
    GetDlgItem(IDC_WIZ_RECEIVER)->ShowWindow(rtk);
    GetDlgItem(IDC_WIZ_DETAIL)->ShowWindow(rtk);
    BoldPositionValues(*this, m_bold);
    m_list.SubclassDlgItem(IDC_WIZ_BASE_LIST, this);
    const RoverWork& w = Work();
    for (int i = 0; i < w.BaseCount(); ++i) {
        const int32_t number = w.BaseNumber(i);
        std::u16string name;
        gnsscommon::GetPointName(number, &name);
        m_list.AddString(BaseRowText(number, name).c_str());
        m_entries.push_back(i);
    }
    const int chosen = w.job.chosenBase;
    // A stored choice outside the list falls back to the last base: with three bases and a choice
    // of 5, row 2 is selected. With no bases the index is -1, which selects nothing, and
    // ShowSelected then clears the fields.
    m_list.SetCurSel(chosen >= 0 && chosen < w.BaseCount() ? chosen : w.BaseCount() - 1);
    ShowSelected();
    return TRUE;
}

int WizBaseDialog::SelectedEntry() const {
    const int row = m_list.GetCurSel();
    return row < 0 || row >= static_cast<int>(m_entries.size()) ? -1 : m_entries[static_cast<size_t>(row)];
}

void WizBaseDialog::ShowSelected() {
    const bool plane = Settings().planeDisplay != 0;
    const int entry = SelectedEntry();
    BaseStationRec base;
    // No selection and an unreadable record are handled alike. Emptying m_detail matters as well
    // as disabling the button, because OnDetail shows whatever text was left from the last base.
    if (entry < 0 || Work().ReadBase(entry, &base) != 0) {
        ShowPositionFields(*this, plane, nullptr);
        SetDlgItemText(IDC_WIZ_RECEIVER, u"");
        m_detail.clear();
        GetDlgItem(IDC_WIZ_DETAIL)->EnableWindow(FALSE);
        return;
    }
    const auto p = gnsscommon::PositionOf(base);
    const auto geo = Settings().Geo();
    ShownPosition shown;
    double h = 0;
    // Both forms of the position are filled on each call, and the plane flag tells
    // ShowPositionFields which one is wanted. The height in h is only an output that the second
    // conversion asks for; it is not used here.
    gnsscommon::ToPlaneCoord(geo, p, &shown.x, &shown.y, &shown.elevation);
    gnsscommon::ToDatumLatLon(geo, p, &shown.lat, &shown.lon, &h);
    ShowPositionFields(*this, plane, &shown);
    const std::u16string model = TextOf(base.receiverModel);
    SetDlgItemText(IDC_WIZ_RECEIVER,
                   (u"受信機：" + model + format(u"\nｱﾝﾃﾅ高： %.3fm", base.antennaHeight)).c_str());
    std::u16string when;
    Work().BaseFileTime(entry, &when);
    WCHAR antenna[260] = {};
    GetAntName(base.antennaType, antenna);
    m_detail = u"登録日時　　：" + when + u"\n\n受信機種別　：" + model + u"\n受信機 S/N　：" +
               TextOf(base.receiverSerial) + format(u"\n\nアンテナ高　：%.3fm", base.antennaHeight) +
               u"\nアンテナ種類：" + antenna + u"\nアンテナ S/N：" + TextOf(base.antennaSerial) + u"\n";
    GetDlgItem(IDC_WIZ_DETAIL)->EnableWindow(TRUE);
}

// Flips the program's setting, not a member of this page, so other readers of planeDisplay see the
// change too.
void WizBaseDialog::OnDisplaySwitch() {
    Settings().planeDisplay = Settings().planeDisplay ? 0 : 1;
    ShowSelected();
}

void WizBaseDialog::OnDetail() {
    if (!m_detail.empty())
        Box(m_detail, u"詳細情報", MB_ICONINFORMATION);
}

// The second button, No, is the default, so pressing Enter alone does not accept the warning.
bool WizBaseDialog::Ask(const std::u16string& text) {
    return Box(text, u"警告", MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDNO;
}

void WizBaseDialog::OnNext() {
    const int entry = SelectedEntry();
    if (entry < 0) {
        Box(u"使用する基準点を選択してください。", u"エラー", MB_ICONHAND);
        m_list.SetFocus();
        return;
    }
    BaseStationRec base;
    bool withGeoid = false;
    if (Work().ReadBase(entry, &base, &withGeoid) != 0) {
        Box(u"指示された基準局データを開けませんでした。", u"エラー", MB_ICONHAND);
        return;
    }
    // A base registered under a different geoid setting is only a warning: the user may go on,
    // while No keeps the page with nothing started.
    if (withGeoid != (Settings().geoid != 0) &&
        !Ask(u"指示された基準局データとジオイド補正の設定が違います。\n作業を続けますか？"))
        return;
    // Fewer than five satellites is refused outright, without a question.
    if (Link().getSvs() < 5) {
        Box(u"衛星を5個以上捕捉できる\n場所で作業を行ってください。", u"エラー", MB_ICONHAND);
        return;
    }
    double d = 0;
    // When DistanceToBase returns false, or the distance calls for no question, the pointer stays
    // null and this check passes without a message.
    const char16_t* question = DistanceToBase(base, &d) ? FarFromBaseQuestion(Program().vrs, d) : nullptr;
    if (question && !Ask(question))
        return;
    // StartRun puts its own questions through this callback, so they appear through the page's Box
    // and their answers go back to it.
    const auto ask = [this](const std::u16string& text, const std::u16string& title, UINT flags) {
        return Box(text, title, flags);
    };
    // The wizard's runs are of RTK or of VRS point by point.
    switch (StartRun(entry, base, Program().vrs ? 1 : 0, ask)) {
    case RunStart::Stay:
        return;
    case RunStart::End:
        Nav(kNavEnd);
        return;
    case RunStart::Started:
        Nav(kNavNext);
        return;
    }
}

} // namespace olza::kinobs
