/*
 * Connects a page to the frame around it. A button goes up to the parent window as kWmBasePage,
 * carrying the page id and the button, while an incoming kWmGpsNotify is handed to the page's own
 * OnGnss. The step list is built from the page id and the kind of program running.
 */
#include "programs/refstation/page.h"

#include "programs/refstation/navigation.h"
#include "programs/refstation/program.h"
#include "programs/refstation/refstation_resource.h"

#include "libs/formkit/column_width.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/commctrl/listview.h"

namespace olza::refstation {

BEGIN_MESSAGE_MAP(BasePage, TDialog)
ON_MESSAGE(kWmGpsNotify, OnGnssMessage)
ON_BN_CLICKED(IDC_PAGE_END, OnEndButton)
END_MESSAGE_MAP()

void GothicCoordinateLabels(TDialog& screen, int first) {
    for (int id = first; id < first + 3; ++id)
        if (CWnd* label = screen.GetDlgItem(id))
            screen.SetGothicFont(label);
}

// SendMessage runs the frame's handler before it returns, so a call to this belongs at the very
// end of a handler.
void BasePage::Report(int button) {
    if (CWnd* frame = GetParent())
        ::SendMessage(frame->GetSafeHwnd(), kWmBasePage, static_cast<WPARAM>(m_id),
                      static_cast<LPARAM>(button));
}

void BasePage::OnEndButton() {
    Report(kButtonEnd);
}

// The message map names this fixed function; the virtual call inside reaches the derived page
// without a map entry of its own.
LRESULT BasePage::OnGnssMessage(WPARAM code, LPARAM datum) {
    return OnGnss(code, datum);
}

void BasePage::SetTitleText() {
    SetDlgItemText(IDC_PAGE_TITLE, Program().title.c_str());
}

void BasePage::ShowSteps(const char16_t* heading, std::initializer_list<const char16_t*> rows, int current) {
    m_steps.SubclassDlgItem(IDC_PAGE_STEPS, this);
    m_steps.InsertColumn(0, heading, LVCFMT_LEFT, formkit::ColumnWidth(100));
    // Redraw stays off while the rows go in, so the list does not repaint for each one.
    m_steps.SetRedraw(FALSE);
    int row = 0;
    for (const char16_t* text : rows) {
        m_steps.InsertItem(row, text);
        m_steps.SetItemData(row, 0);
        ++row;
    }
    m_steps.SetItemState(current, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_steps.SetRedraw(TRUE);
    m_steps.SetUp();
    // Seven steps do not fit the list: the current one is scrolled into view.
    m_steps.EnsureVisible(current, FALSE);
}

void BasePage::ShowSetupSteps() {
    int current = 0;
    switch (m_id) {
    case kPageBasePoint:
        current = 1;
        break;
    case kPageReceiver:
        current = 2;
        break;
    case kPageAntenna:
        current = 3;
        break;
    case kPageCoordinates:
        current = 4;
        break;
    default:
        break;
    }
    // The switch counts rows of the five-step list. In the three-step list the coordinates page's
    // 4 is cut to 2, its last row, while the base point's 1 fits both.
    if (Program().Rtk()) {
        ShowSteps(u"作業項目", {u"①設定確認", u"②基準点指示", u"③受信機情報", u"④ｱﾝﾃﾅ情報", u"⑤基準点情報"},
                  current);
    } else {
        // A VRS base has no receiver and no antenna steps.
        ShowSteps(u"作業項目", {u"①設定確認", u"②基準点指示", u"③基準点情報"}, current > 2 ? 2 : current);
    }
}

} // namespace olza::refstation
