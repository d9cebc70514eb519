/*
 * Imports a route file on a timer, so that the dialog goes on handling messages and can be
 * cancelled midway. Each tick passes one line from the file to the reader; the tick that finds no
 * further line merges the points and ends the dialog with OK.
 */
#include "programs/profobs/route_read_screen.h"

#include "programs/profobs/profobs_resource.h"

#include "outside/beeper/beeper.h"
#include "outside/charmap/charmap.h"
#include "platform/core/constants.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/commctrl/progress.h"

namespace olza::profobs {

namespace {
constexpr UINT_PTR kLineTimer = 1;
constexpr UINT kLineMs = 1;
} // namespace

BEGIN_MESSAGE_MAP(RouteReadDialog, TDialog)
ON_WM_TIMER()
END_MESSAGE_MAP()

RouteReadDialog::RouteReadDialog(std::u16string path)
    : TDialog(IDD_PROF_ROUTE_READ), m_path(std::move(path)) {
    // The reader converts its lines through this library, so it is opened before the first line
    // and closed with the dialog.
    CharmapCharToTChar_Open();
}

RouteReadDialog::~RouteReadDialog() {
    CharmapCharToTChar_Close();
}

BOOL RouteReadDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    ShowWindow(SW_SHOWNORMAL);
    SendDlgItemMessage(IDC_PROF_ROUTE_PROGRESS, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
    if (!m_file.Open(m_path)) {
        // Ending with OK here would empty the surveyor's list: say so and keep it.
        TMessageBox(u"ファイルが見つかりません。", u"エラー", MB_ICONHAND);
        EndDialog(IDCANCEL);
        return TRUE;
    }
    SoundBeep(41, 0);
    SetTimer(kLineTimer, kLineMs, nullptr);
    return TRUE;
}

void RouteReadDialog::OnTimer(UINT_PTR id) {
    // The closing message box runs its own message loop, and a tick already queued can arrive
    // there even after KillTimer. The flag turns it away, so the end is not handled twice.
    if (id != kLineTimer || m_busy)
        return;
    m_busy = true;
    std::string line;
    if (!m_file.NextLine(&line)) {
        KillTimer(kLineTimer);
        m_points = m_reader.Merged();
        TMessageBox(u"取り込みを終了しました。", u"終了", MB_ICONASTERISK);
        m_busy = false;
        EndDialog(IDOK);
        return;
    }
    const std::u16string shown = m_reader.Line(line);
    if (!shown.empty())
        SetDlgItemText(IDC_PROF_ROUTE_POINT, shown.c_str());
    SendDlgItemMessage(IDC_PROF_ROUTE_PROGRESS, PBM_SETPOS, static_cast<WPARAM>(m_file.Percent()), 0);
    m_busy = false;
}

void RouteReadDialog::OnCancel() {
    KillTimer(kLineTimer);
    m_points.clear();
    EndDialog(IDCANCEL);
}

} // namespace olza::profobs
