#pragma once
// The turning screen (134): how far the instrument still has to turn to the current stake point,
// with an arrow for the way, a turn on request, and on to the measuring screen with the first
// distance result. Modeless; painted off screen and copied in one step.

#include "libs/formkit/tdialog.h"
#include "platform/mfc/gdi_objects.h"

#include <string>

namespace olza::stake {

inline constexpr int kStakeArrowNone = -1, kStakeArrowOk = 0, kStakeArrowLeft = 1, kStakeArrowRight = 2;

class StakeTurnDialog : public TDialog {
public:
    StakeTurnDialog();
    ~StakeTurnDialog() override;
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}

    void StakeTurnTarget();
    void StakeTurnUpdate();
    int Arrow() const { return m_arrow; }
    const std::u16string& AngleText() const { return m_angleText; }
    const std::u16string& DistanceText() const { return m_distanceText; }

protected:
    void OnAbort();
    void OnRotate();
    void OnPaint();
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    LRESULT OnInstrumentEvent(WPARAM code, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    void Focus() const;
    void Paint(HDC dc);

    int m_ha = 0, m_za = -1;
    double m_hd = 0, m_vd = 1e-37;
    int m_arrow = kStakeArrowNone;
    std::u16string m_angleText, m_distanceText;
    RECT m_box{}, m_row1{}, m_row2{};
    POINT m_arrowAt{};
    CFont m_font;
    HIMAGELIST m_images = nullptr;
};

} // namespace olza::stake
