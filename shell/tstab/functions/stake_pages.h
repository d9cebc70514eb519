#pragma once
// The stakeout pages of the total-station tab: the menu (224), the target input (225), the
// turning page (226) and the guidance page (227). The kept target and the guidance record are
// the program-wide ones of ts_shared.h.

#include "shell/tstab/functions/stake_calc.h"
#include "shell/tstab/functions/stake_page.h"
#include "shell/tstab/tgt_height_dialog.h"

#include "libs/formkit/tedit_dms.h"
#include "libs/formkit/tedit_number.h"

#include "platform/mfc/image_list.h"

#include <array>
#include <string>

namespace olza::tstab {

// The target height dialog over the tab (registered point hidden, list mode), modal inside the
// instrument keyboard hold; its result.
int RunTargetHeight(TgtHeightDialog& dialog, CWnd* tab);

class StkMenuDialog : public StakePage {
public:
    StkMenuDialog();
    BOOL OnInitDialog() override;

protected:
    const char16_t* Title() const override { return u"測設"; }
    void PaintContent(HDC dc) override;
    void OnFunction(int id) override;
    void OnChoice(UINT nID);
    DECLARE_MESSAGE_MAP()

private:
    CBitmap m_pictures[2];
    POINT m_at[2]{};
};

class StkInputDialog : public StakePage {
public:
    StkInputDialog();
    BOOL OnInitDialog() override;
    // 0 when the target was stored and the turning page asked for, -1 when an input is refused.
    int StartStakeout();

protected:
    const char16_t* Title() const override;
    void PaintContent(HDC) override {}
    void OnFunction(int id) override;
    void OnHeights();
    DECLARE_MESSAGE_MAP()

private:
    void ApplyHeights();
    StakeTarget m_target{};
    TEditDms m_angle;
    TEditDbl m_distance;
    TEditDbl m_height;
    TEditDbl m_x;
    TEditDbl m_y;
    TEditDbl m_z;
    TgtHeightDialog m_tgtHeight;
};

// What the turning and the guidance page aim at: the target values and the rounded direction.
struct StakeAimState {
    stake::Aim aim{};
    int target_ha = 0;
};

// What the turning and the guidance page share: the aim, "目標高" and "旋回", the measuring
// keys and the pass-through port; each page says what an angle and a distance do.
class StakeAimPage : public StakePage {
public:
    explicit StakeAimPage(UINT templateId) : StakePage(templateId) {}
    void ClosePage() override;
    const StakeAimState& aim() const { return m_aim; }

protected:
    const char16_t* Title() const override { return u"測設"; }
    void OnFunction(int id) override;
    void OnInstrument(int code, int data) override;
    // The aim from the kept target; "目標高" offered only with heights.
    void AimAtTarget();
    // "終了", a new target height, an angle event, a distance event (20, 21, 22).
    virtual void OnEnd() = 0;
    virtual void OnNewTargetHeight() = 0;
    virtual void OnAngle() = 0;
    virtual void OnDistance(int code) = 0;
    // Whether a distance event goes on to the external device as a measurement.
    bool Reports(int code) const { return code != 20 || m_ave == 1; }

    int m_ave = 0;
    StakeAimState m_aim;
    CFont m_font25;
    TgtHeightDialog m_tgtHeight;
};

class StkTurnDialog : public StakeAimPage {
public:
    StkTurnDialog();
    BOOL OnInitDialog() override;

    const std::u16string& angle_line() const { return m_angleLine; }
    const std::u16string& distance_line() const { return m_distLine; }
    int arrow() const { return m_arrow; }

protected:
    void PaintContent(HDC dc) override;
    void OnPageRequest(int type, int data) override;
    void OnEnd() override;
    void OnNewTargetHeight() override;
    void OnAngle() override;
    void OnDistance(int code) override;

private:
    void PrepareTarget();
    void CalcTurn();
    std::u16string m_angleLine;
    std::u16string m_distLine;
    int m_arrow = -1;
    CImageList m_arrows;
    RECT m_upper{};
    RECT m_lower{};
};

class StkGuideDialog : public StakeAimPage {
public:
    StkGuideDialog();
    BOOL OnInitDialog() override;
    // Recomputes from the instrument's readings and repaints (the angle event's work).
    void Refresh();

    int view() const { return m_view; }
    int decimals() const { return m_decimals; }
    const stake::Guide& guide() const { return m_guide; }
    // The view the next guidance page opens with (1 at program start).
    static int RememberedView();

protected:
    void PaintContent(HDC dc) override;
    void OnPageRequest(int type, int data) override;
    void OnEnd() override;
    void OnNewTargetHeight() override;
    void OnAngle() override;
    void OnDistance(int code) override;
    void OnView();
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    stake::Guide Compute() const;
    void CalcGuide();
    void CheckTolerance();
    int m_twoDecimals = 0;
    int m_stopAfter = 0;
    int m_checkTolerance = 0;
    double m_tolerance = 0.0;
    int m_decimals = 3;
    int m_view = 1;
    stake::Guide m_guide;
    std::array<CImageList, 3> m_lists;
    std::array<RECT, 3> m_lines{};
};

} // namespace olza::tstab
