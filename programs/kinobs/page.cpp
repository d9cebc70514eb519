/*
 * Carries the traffic between a rover page and its surroundings: navigation codes go up to the
 * parent frame, link notifications come in and are handed to the virtual OnGnss, and message boxes
 * keep the GNSS window paused while they are open.
 */
#include "programs/kinobs/page.h"

#include "programs/kinobs/gnss_link.h"
#include "programs/kinobs/kinobs_resource.h"
#include "programs/kinobs/program.h"

#include "platform/mfc/message_map_macros.h"
#include "programs/gnss-common/message_box.h"

namespace olza::kinobs {

BEGIN_MESSAGE_MAP(RoverPage, TDialog)
ON_MESSAGE(kWmGpsNotify, OnGnssMessage)
ON_BN_CLICKED(IDC_PAGE_END, OnEndButton)
END_MESSAGE_MAP()

void RoverPage::Nav(int code) {
    if (CWnd* frame = GetParent())
        ::SendMessage(frame->GetSafeHwnd(), kWmPageNav, static_cast<WPARAM>(m_slot),
                      static_cast<LPARAM>(code));
}

LRESULT RoverPage::OnGnssMessage(WPARAM code, LPARAM) {
    return OnGnss(code);
}

int RoverPage::Box(const std::u16string& text, const std::u16string& title, UINT flags) {
    Link().pauseWin(1);
    const int answer = ShowBox(GetSafeHwnd(), text, title, flags);
    Link().pauseWin(0);
    return answer;
}

// Results of -1 and above are passed over in silence: 0 and -1 show nothing, -2 opens the box.
void RoverPage::TellNotStored(int number, int result) {
    if (result >= -1)
        return;
    Link().pauseWin(1);
    gnsscommon::TellPointNotStored(GetSafeHwnd(), number, result);
    Link().pauseWin(0);
}

void RoverPage::SetTitleText() {
    SetDlgItemText(IDC_PAGE_TITLE, Program().title.c_str());
}

} // namespace olza::kinobs
