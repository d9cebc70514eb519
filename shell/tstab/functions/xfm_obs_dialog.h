#pragma once
// XfmObsDialog: the coordinate-transform measurement: the surveyor sights an origin and a point
// on the +X axis, and every further point shows as PX along the axis, PY to its right and PZ
// above the origin plus the origin height (kept per setting for the run).

#include "shell/tstab/functions/fn_page.h"
#include "shell/tstab/functions/local_calc.h"

#include "libs/formkit/tedit_number.h"

namespace olza::tstab {

class XfmObsDialog : public FnPage {
public:
    XfmObsDialog();
    BOOL CreatePage(CWnd* owner, bool fromMenu);
    BOOL OnInitDialog() override;

    int state() const { return m_state; }
    const XfmPoint& point() const { return m_point; }
    double target_height() const { return m_targetHeight; }
    // The origin height kept for the tab (false) or the menu (true).
    static double KeptOriginHeight(bool fromMenu);
    static void ResetKeptOriginHeights();

protected:
    const char16_t* Title() const override;
    void PaintContent(HDC dc) override;
    void OnFunction(UINT nID);
    LRESULT OnInstEvent(WPARAM wParam, LPARAM lParam);
    LRESULT OnPageRequest(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void Step();
    void UpdateButtons();
    void ReadTargetHeight();

    int m_state = 0;
    int m_count = 0;
    double m_z0 = 0.0;
    double m_targetHeight = 0.0;
    TEditDbl m_heightField;
    NCogoAngDist m_sighting{};
    NCogoPoint m_origin{};
    XfmAxis m_axis{};
    XfmPoint m_point{};
};

} // namespace olza::tstab
