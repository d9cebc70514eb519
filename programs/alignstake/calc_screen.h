#pragma once
// The calculator (137) of the alignment stakeout: the three intersection pages of the stakeout
// and three on the alignment of the loaded route, through the alignment library: a centre point
// at a station or added distance (141), a width stake beside a station (142) and the feet of the
// perpendiculars from a point (143). The route's alignment is open in the library while the
// calculator is. A point registered here goes only into the coordinate list, and becomes the
// number the stake-by-number screen offers.

#include "programs/stake-common/stake_calc_dialog.h"

#include <array>

namespace olza::align {

class AlignCalcScreen : public stake::StakeCalcDialog {
public:
    explicit AlignCalcScreen(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;

protected:
    void AddOwnPages() override;
    int LoadPage() const override;
    void SavePage(int page) const override;
    int Register(int number, double x, double y) override;
    void Closing() override;
};

// A page that shows positions along the alignment: its own copy of the position mode, taken
// from the program as it opens and switched by its button 1084.
class PositionPage : public stake::StakeCalcPageBase {
public:
    PositionPage(UINT id, CWnd* calculator);

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // Whether 1084 may switch the mode now.
    virtual bool ModeSwitches() const { return true; }
    // Shows the page in its mode (the button's caption included).
    virtual void ShowMode() = 0;

    int m_mode;
};

// Page 141: the centre point at an added distance, or at a station and plus.
class CentrePage : public PositionPage {
public:
    explicit CentrePage(CWnd* calculator);
    BOOL OnInitDialog() override;
    int Compute() override;
    void FocusFirst() override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void ShowMode() override;

private:
    TEditDbl m_add, m_plus;
    TEditInt m_station;
};

// Page 142: the width stake left or right of a station of the route.
class WidthPage : public PositionPage {
public:
    explicit WidthPage(CWnd* calculator);
    BOOL OnInitDialog() override;
    int Compute() override;
    void FocusFirst() override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void ShowMode() override;

private:
    TEditDbl m_width;
};

// Page 143 (逆幅杭点): the feet on the alignment of the perpendiculars from a passing point,
// shown one at a time.
class FeetPage : public PositionPage {
public:
    static constexpr int kMaxFeet = 100;

    explicit FeetPage(CWnd* calculator);
    BOOL OnInitDialog() override;
    int Compute() override;
    void FocusFirst() override;
    int Count() const { return m_count; }
    int Shown() const { return m_shown; }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    bool ModeSwitches() const override { return m_count > 0; }
    void ShowMode() override { ShowFoot(); }

private:
    void ShowFoot();

    TEditPno m_passNo;
    TEditPnm m_passName;
    int m_count = 0, m_shown = 0;
    std::array<double, kMaxFeet> m_add{}, m_x{}, m_y{};
};

// The caption of the position mode button: 追加距離 or ｽﾃｰｼｮﾝ.
const char16_t* AlignModeCaption(int mode);
// A position along the alignment in the way the mode shows it: "%11.4f m", or "%3ld+%7.4f"
// (empty when the server cannot convert it).
std::u16string AlignPositionText(double addDist, int mode);

} // namespace olza::align
