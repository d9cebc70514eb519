/*
 * Runs three settings dialogs: the display mode, the observation status and two tabbed pages of
 * text fields. Each fills its controls from prefstore in OnInitDialog and writes them back in
 * OnOK, so the edits stay in the controls until then. The status screen can also copy the model
 * and serial number from the linked instrument into its fields, and these too are stored by OnOK.
 */
#include "utilities/setupedit/general_screens.h"

#include "utilities/setupedit/setupedit_resource.h"
#include "utilities/setupedit/shared_values.h"

#include "libs/formkit/hold_menu.h"
#include "libs/prefstore/prefstore.h"
#include "libs/tslink/tslink.h"
#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/controls/button.h"

#include <algorithm>
#include <iterator>

namespace olza::setupedit {
namespace {

constexpr UINT kNameLength = 16;
constexpr UINT kSerialLength = 10;
constexpr UINT kTorokuLength = 6;

std::u16string TorokuKey(int index) {
    return format(u"Toroku%d", index + 1);
}

// The instrument's text field up to its terminator, never past the field.
template <size_t N>
std::u16string FieldText(const char16_t (&field)[N]) {
    // A field filled to its last character has no terminator; find then returns the end, and all N
    // characters are taken.
    return std::u16string(field, std::find(field, field + N, u'\0'));
}

} // namespace

ModeScreen::ModeScreen() : TDialog(IDD_MODE) {}

BOOL ModeScreen::OnInitDialog() {
    TDialog::OnInitDialog();
    // Any stored value but 0 shows as standard, and OK then writes 1 for it.
    CheckRadioButton(IDC_MODE_SIMPLE, IDC_MODE_STANDARD,
                     GetIntJkn(u"DisplayMode") == 0 ? IDC_MODE_SIMPLE : IDC_MODE_STANDARD);
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

void ModeScreen::OnOK() {
    SetIntJkn(u"DisplayMode", IsDlgButtonChecked(IDC_MODE_SIMPLE) == BST_CHECKED ? 0 : 1);
    TDialog::OnOK();
}

BEGIN_MESSAGE_MAP(ObsStatusScreen, TDialog)
ON_BN_CLICKED(IDC_STATUS_TAKE, OnTakeModel)
END_MESSAGE_MAP()

ObsStatusScreen::ObsStatusScreen() : TDialog(IDD_OBS_STATUS) {}

BOOL ObsStatusScreen::OnInitDialog() {
    TDialog::OnInitDialog();
    m_weather.SubclassDlgItem(IDC_STATUS_WEATHER, this);
    m_wind.SubclassDlgItem(IDC_STATUS_WIND, this);
    // The entry's position is the stored value, 2 for 雨 for instance, so inserting or reordering
    // entries would change what saved values mean.
    FillList(m_weather, {u"晴れ", u"曇り", u"雨", u"雪", u"霧"}, GetIntJkn(u"Tenko"));
    FillList(m_wind, {u"無風", u"軟風", u"和風", u"疾風", u"強風"}, GetIntJkn(u"Kaze"));
    LinkEdit(m_observer, IDC_STATUS_OBSERVER, ReadText(u"KanName").c_str(), kNameLength);
    LinkEdit(m_model, IDC_STATUS_MODEL, ReadText(u"UsrKisyu").c_str(), kNameLength);
    LinkEdit(m_serial, IDC_STATUS_SERIAL, ReadText(u"UsrKisyuNo").c_str(), kSerialLength);
    // Names of people and instruments, not points: no point list on these fields.
    constexpr DWORD kPointPopups =
        formkit::k_popup_point_list | formkit::k_popup_coordinate_input | formkit::k_popup_branch_search;
    m_observer.ModifyPopupStyle(kPointPopups, 0);
    m_model.ModifyPopupStyle(kPointPopups, 0);
    // Checked once at opening: a link that comes up later does not enable the button until the
    // screen is opened again.
    GetDlgItem(IDC_STATUS_TAKE)->EnableWindow(TSLINKGetStatus(0) != 0);
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

// Changes the fields alone. info starts zeroed, so whatever the call leaves unset becomes empty
// text; commas in the model turn into periods, "A,1" into "A.1", while the serial number is taken
// as it is.
void ObsStatusScreen::OnTakeModel() {
    TsInstInfo info{};
    TSLINKGetInstInfo(&info);
    std::u16string model = FieldText(info.model);
    std::replace(model.begin(), model.end(), u',', u'.');
    m_model.SetVal(model.c_str());
    m_serial.SetVal(FieldText(info.serial).c_str());
}

void ObsStatusScreen::OnOK() {
    SetIntJkn(u"Tenko", m_weather.GetCurSel());
    SetIntJkn(u"Kaze", m_wind.GetCurSel());
    WriteText(u"KanName", m_observer.GetVal().GetString());
    WriteText(u"UsrKisyu", m_model.GetVal().GetString());
    WriteText(u"UsrKisyuNo", m_serial.GetVal().GetString());
    TDialog::OnOK();
}

BEGIN_MESSAGE_MAP(TorokuScreen, TDialog)
ON_NOTIFY(TCN_SELCHANGE, IDC_TOROKU_TAB, OnTabChange)
END_MESSAGE_MAP()

TorokuScreen::TorokuScreen() : TDialog(IDD_TOROKU) {}

BOOL TorokuScreen::OnInitDialog() {
    TDialog::OnInitDialog();
    m_tab.SubclassDlgItem(IDC_TOROKU_TAB, this);
    m_tab.InsertItem(0, u"Ｐ１");
    m_tab.InsertItem(1, u"Ｐ２");
    for (int i = 0; i < kCount; ++i)
        LinkEdit(m_fields[static_cast<size_t>(i)], IDC_TOROKU_FIRST + i,
                 ReadText(TorokuKey(i).c_str()).c_str(), kTorokuLength);
    ShowPage(0);
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

// Takes the highlight off the old tab before setting the new one; the other order would leave no
// highlight when page equals m_page. SetCurSel sends no TCN_SELCHANGE, so OnTabChange is not
// entered again.
void TorokuScreen::ShowPage(int page) {
    m_tab.HighlightItem(m_page, FALSE);
    m_page = page;
    m_tab.SetCurSel(page);
    m_tab.HighlightItem(page, TRUE);
    for (int i = 0; i < kCount; ++i)
        m_fields[static_cast<size_t>(i)].ShowWindow(i / kPerPage == page ? SW_SHOW : SW_HIDE);
    GotoDlgCtrl(&m_fields[static_cast<size_t>(page * kPerPage)]);
}

void TorokuScreen::OnTabChange(NMHDR*, LRESULT* result) {
    *result = 0;
    // GetCurSel gives -1 when no tab is selected; the clamp turns that into page 0.
    ShowPage(std::clamp(m_tab.GetCurSel(), 0, 1));
}

void TorokuScreen::OnOK() {
    // Hidden fields keep their text, so both pages are saved whichever is showing.
    for (int i = 0; i < kCount; ++i)
        WriteText(TorokuKey(i).c_str(), m_fields[static_cast<size_t>(i)].GetVal().GetString());
    TDialog::OnOK();
}

} // namespace olza::setupedit
