#pragma once
// The stakeout guidance screen (140): a hidden child of the observation screen leading the rover
// to a target point of the coordinate list with DX, DY, the remaining distance and a compass
// word. It tells the screen by posted WM_GUIDENOTIFY messages: 0 closed, 1 pick the target,
// 2 guidance started (the target number), 3 stopped, 4 show the diagram.

#include "programs/gnss-common/indicator_button.h"

#include "libs/formkit/point_fields.h"
#include "libs/formkit/tdialog.h"

#include <cstdint>
#include <string>

namespace olza::kinobs {

inline constexpr unsigned kWmGuideNotify = 2027;

class GuidanceDialog : public TDialog {
public:
    GuidanceDialog();
    bool CreateFor(CWnd* owner);
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    // Brings it to the front; the GNSS window pauses while no guidance runs.
    void Show();
    void SetTarget(int32_t number);
    void ShowValues(double dx, double dy, double remaining, const std::u16string& word);
    bool Guiding() const { return m_guiding; }

protected:
    void OnTargetLeft();
    void OnTargetInput();
    void OnPickTarget();
    void OnShowDiagram();
    DECLARE_MESSAGE_MAP()

private:
    void ShowTargetXY();
    void EnableFor(bool guiding);
    void Post(int code, LPARAM value);
    bool TargetMissing(const char16_t* title);

    CWnd* m_owner = nullptr;
    gnsscommon::IndicatorButton m_title;
    TEditPno m_no;
    TEditPnm m_name;
    bool m_guiding = false;
};

} // namespace olza::kinobs
