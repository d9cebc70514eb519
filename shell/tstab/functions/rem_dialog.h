#pragma once
// RemDialog: the remote-height measurement: the height of a point without a reflector, above
// the reflector at its foot (one point) or on the vertical plane through two points, live as
// the telescope turns; the origin height typed first is kept per setting for the run.

#include "shell/tstab/functions/fn_page.h"

#include "libs/cogokit/cogo_records.h"
#include "libs/formkit/tedit_number.h"

namespace olza::tstab {

class RemDialog : public FnPage {
public:
    RemDialog();
    // type -1: from the tab; 0: from the menu, the method to choose; 1, 2: from the menu with
    // the one-point or the two-point method.
    BOOL CreatePage(CWnd* owner, int type);
    BOOL OnInitDialog() override;

    int state() const { return m_state; }
    int method() const { return m_method; }
    double pz() const { return m_pz; }
    double px() const { return m_px; }
    double origin_height() const { return m_originHeight; }
    // The origin height kept for a mode (0 tab, 1 menu, 2 menu with the method given).
    static double KeptOriginHeight(int mode);
    static void ResetKeptOriginHeights();

protected:
    const char16_t* Title() const override;
    void PaintContent(HDC dc) override;
    void OnFunction(UINT nID);
    void OnMethod(UINT nID);
    LRESULT OnInstEvent(WPARAM wParam, LPARAM lParam);
    LRESULT OnPageRequest(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void UpdateButtons();
    void Calc();
    void TakeDistance();
    bool SetBase();

    int m_state = 0;
    int m_method = 0;
    int m_mode = 0;
    int m_count = 0;
    double m_originHeight = 0.0;
    TEditDbl m_originField;
    bool m_planeUsed = false;
    NCogoAngDist m_base{};
    NCogoPoint m_p0{};
    NCogoPoint m_p1{};
    double m_pz = 0.0;
    double m_px = 0.0;
};

} // namespace olza::tstab
