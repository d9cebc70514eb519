#pragma once
// MlmDialog: the missing-line measurement: the slope and horizontal distance, height difference
// and grade between two sighted points, chained (continuous) or all from the first (radial).

#include "shell/tstab/functions/fn_page.h"
#include "shell/tstab/functions/local_calc.h"

#include <array>
#include <string>

namespace olza::tstab {

class MlmDialog : public FnPage {
public:
    MlmDialog();
    // type -1: from the tab; 0: from the menu, the method to choose; 1, 2: from the menu with
    // the continuous or the radial method.
    BOOL CreatePage(CWnd* owner, int type);
    BOOL OnInitDialog() override;

    int state() const { return m_state; }
    int method() const { return m_method; }
    int mode() const { return m_mode; }
    const MlmLine& line() const { return m_line; }
    // The points measured since the page opened.
    int taken() const { return m_taken; }

protected:
    const char16_t* Title() const override;
    void PaintContent(HDC dc) override;
    void OnFunction(UINT nID);
    void OnMethod(UINT nID);
    LRESULT OnInstEvent(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void UpdateButtons();

    int m_state = 0;
    int m_method = 0;
    int m_mode = 0;
    int m_count = 0;
    int m_taken = 0;
    MlmChain m_chain{false};
    MlmLine m_line{};
};

} // namespace olza::tstab
