/*
 * Offers the ways to resume a measurement, enabling buttons according to the point statuses and
 * the last turned index. OnChoice then ends the dialog with a number derived from the pressed
 * button's id.
 */
#include "programs/sweepobs/restart_dialog.h"

#include "programs/sweepobs/sweepobs_resource.h"

#include "common/records/face_records.h"
#include "platform/mfc/message_map_macros.h"

namespace olza::sweepobs {

BEGIN_MESSAGE_MAP(RestartDialog, FaceScreen)
ON_COMMAND_RANGE(IDC_RESTART_CURRENT, IDC_RESTART_CONTINUE, OnChoice)
END_MESSAGE_MAP()

RestartDialog::RestartDialog(std::vector<int16_t> statuses, int lastTurned, bool haveList)
    : FaceScreen(IDD_FACE_RESTART), m_statuses(std::move(statuses)), m_lastTurned(lastTurned),
      m_haveList(haveList) {}

BOOL RestartDialog::OnInitDialog() {
    FaceScreen::OnInitDialog();
    bool anyFailed = false, failedFromCurrent = false;
    for (size_t i = 0; i < m_statuses.size(); ++i)
        if (m_statuses[i] == records::kFacePointUnmeasurable) {
            anyFailed = true;
            // With m_lastTurned 5, a failed point 2 enables only the choice of all failed points,
            // while a failed point 7 enables both failed choices. A negative index means no
            // current point.
            if (m_lastTurned >= 0 && static_cast<int>(i) >= m_lastTurned)
                failedFromCurrent = true;
        }
    Enable(IDC_RESTART_CURRENT, m_lastTurned >= 0);
    Enable(IDC_RESTART_CURRENT_FAILED, failedFromCurrent);
    Enable(IDC_RESTART_ALL_FAILED, anyFailed);
    Enable(IDC_RESTART_CONTINUE, m_haveList);
    // Over the whole work area, as the program's screens: no strip of the grid beside the box.
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

void RestartDialog::OnChoice(UINT id) {
    // The button ids must stay consecutive and in RestartMode order; adding 1 keeps 0 free for
    // cancelling.
    EndDialog(static_cast<int>(id - IDC_RESTART_CURRENT) + 1);
}

} // namespace olza::sweepobs
