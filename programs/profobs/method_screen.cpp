/*
 * Asks for the observation method and the names and heights of the start and arrival points, and
 * keeps them in the header. OnInitDialog fills the fields from the header in the context, and
 * OnMethod opens or closes the arrival fields as the method changes. Save checks the fields in
 * screen order and writes the header; going on to the run screen or to the stations dialog depends
 * on its success. OnEnd returns to the menu without saving.
 */
#include "programs/profobs/method_screen.h"

#include "programs/profobs/context.h"
#include "programs/profobs/defaults_screen.h"
#include "programs/profobs/profobs_resource.h"
#include "programs/profobs/program.h"
#include "programs/profobs/work_record.h"

#include "platform/core/constants.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/controls/button.h"

namespace olza::profobs {

using records::ProfHeaderRecord;

BEGIN_MESSAGE_MAP(MethodScreen, TDialog)
ON_BN_CLICKED(IDC_PROF_LINK, OnMethod)
ON_BN_CLICKED(IDC_PROF_LOOP, OnMethod)
ON_BN_CLICKED(IDC_PROF_OPEN, OnMethod)
ON_BN_CLICKED(IDC_PROF_B2007, OnNext)
ON_BN_CLICKED(IDC_PROF_B2004, OnStations)
ON_BN_CLICKED(IDC_PROF_B2002, OnEnd)
END_MESSAGE_MAP()

MethodScreen::MethodScreen() : TDialog(IDD_PROF_METHOD) {}

BOOL MethodScreen::OnInitDialog() {
    TDialog::OnInitDialog();
    const ProfObsContext& c = Context();
    const ProfHeaderRecord& h = c.header;
    SetDlgItemText(IDC_PROF_TITLE, c.title.c_str());
    // The stored method is used as an offset from the first button, so the three button ids must
    // stay consecutive and in the order of the method codes. A value beyond kProfOpen selects the
    // first button.
    CheckRadioButton(IDC_PROF_LINK, IDC_PROF_OPEN,
                     IDC_PROF_LINK + (h.method <= records::kProfOpen ? h.method : 0));
    // The name decides whether a point is set: without one, the height shows as blank instead of
    // the number in the header.
    const bool start = h.startName[0] != u'\0', arrival = h.arrivalName[0] != u'\0';
    LinkEdit(m_startName, IDC_PROF_START_NAME, start ? ProfText(h.startName).c_str() : u"", 12);
    LinkEdit(m_startHeight, IDC_PROF_START_HEIGHT, start ? h.startHeight : records::kProfNoValue, -9999.999,
             9999.999, 3, 4);
    LinkEdit(m_arrivalName, IDC_PROF_ARRIVAL_NAME, arrival ? ProfText(h.arrivalName).c_str() : u"", 12);
    LinkEdit(m_arrivalHeight, IDC_PROF_ARRIVAL_HEIGHT, arrival ? h.arrivalHeight : records::kProfNoValue,
             -9999.999, 9999.999, 3, 4);
    // Called by hand so that the arrival fields match the method just selected before the screen
    // appears.
    OnMethod();
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

// The index of the checked button is itself the method code that Save stores; with none checked,
// link is assumed.
int MethodScreen::Method() {
    for (int i = 0; i < 3; ++i)
        if (IsDlgButtonChecked(IDC_PROF_LINK + i) == BST_CHECKED)
            return i;
    return records::kProfLink;
}

void MethodScreen::OnMethod() {
    const bool link = Method() == records::kProfLink;
    m_arrivalName.EnableWindow(link);
    m_arrivalHeight.EnableWindow(link);
}

bool MethodScreen::Save() {
    const bool link = Method() == records::kProfLink;
    // Each field is read with GetVal before IsNull is asked about it; keep that order when adding
    // fields.
    const std::u16string start(m_startName.GetVal().GetString());
    const double startHeight = m_startHeight.GetVal();
    const std::u16string arrival(m_arrivalName.GetVal().GetString());
    const double arrivalHeight = m_arrivalHeight.GetVal();
    auto refuse = [&](const char16_t* text, TEdit& field) {
        TMessageBox(text, u"入力エラー", MB_ICONHAND);
        field.SetFocus();
        return false;
    };
    if (start.empty())
        return refuse(u"出発点名を入力してください。", m_startName);
    if (m_startHeight.IsNull())
        return refuse(u"出発点杭標高を入力してください。", m_startHeight);
    if (link && arrival.empty())
        return refuse(u"到着点名を入力してください。", m_arrivalName);
    if (link && m_arrivalHeight.IsNull())
        return refuse(u"到着点杭標高を入力してください。", m_arrivalHeight);
    ProfObsContext& c = Context();
    // The changes go into a copy, so this method leaves the header in the context alone when a
    // write is refused.
    ProfHeaderRecord h = c.header;
    h.method = static_cast<uint8_t>(Method());
    ProfPutText(h.startName, start);
    h.startHeight = startHeight;
    ProfPutText(h.arrivalName, link ? arrival : u"");
    // Only a link keeps an arrival height; loop and open store 0.0, whatever is still in the
    // disabled field.
    h.arrivalHeight = link ? arrivalHeight : 0.0;
    return ProfWriteHeader(c, h) == 0;
}

void MethodScreen::OnNext() {
    if (Save())
        ProfShowScreen(IDD_PROF_RUN);
}

void MethodScreen::OnStations() {
    if (!Save())
        return;
    DefaultsDialog defaults;
    defaults.DoModal();
}

void MethodScreen::OnEnd() {
    ProfShowScreen(IDD_PROF_MENU);
}

} // namespace olza::profobs
