#pragma once
// The restart dialog (135): from where the automatic measurement goes on. Ends with 1 to 5 for
// its five buttons, 0 when closed otherwise.

#include "programs/sweepobs/screen_base.h"

#include <cstdint>
#include <vector>

namespace olza::sweepobs {

class RestartDialog : public FaceScreen {
public:
    RestartDialog(std::vector<int16_t> statuses, int lastTurned, bool haveList);
    BOOL OnInitDialog() override;
    void OnCancel() override { EndDialog(0); }
    void OnOK() override {}

protected:
    void OnChoice(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    std::vector<int16_t> m_statuses;
    int m_lastTurned;
    bool m_haveList;
};

} // namespace olza::sweepobs
