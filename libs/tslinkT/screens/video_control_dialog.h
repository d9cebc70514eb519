#pragma once
// CtrlDialog: the control screen (dialog 704, "コントロール"): tabs "ボタン" (the turn page) and
// "分度器" (the protractor), the current angles, centring and search. The arrow keys turn the
// instrument while held. The status bar makes it once, runs it modally and feeds its pages.

#include "libs/tslinkT/screens/ts_dialog.h"
#include "libs/tslinkT/screens/video_protractor.h"
#include "libs/tslinkT/screens/video_turn_page.h"

#include <string>

// The screen's tab control, its background in the screen's pale green rather than the face grey.
class CtrlTab : public CWnd {
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class CtrlDialog : public TsDialog {
public:
    CtrlDialog();

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    CtrlTurnDialog& TurnPage() { return m_turn; }
    ProtDialog& Protractor() { return m_protractor; }
    // 0 "ボタン", 1 "分度器"; kept between runs.
    int CurrentPage() const { return m_page; }
    // Both pages at rest.
    bool Idle() const;

    // The status bar's angle line ("HA:%s\tVA:%s") and the pair it shows (-1 none).
    void SetAngleText(const std::u16string& text);
    int shown_ha = -1, shown_va = -1;
    // The status bar ends a turn: both pages reset and repainted.
    void TurnEnded();

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void show_page();
    // An arrow key or Escape; whether it was one.
    bool key(UINT message, WPARAM vk);

    CtrlTurnDialog m_turn;
    ProtDialog m_protractor;
    CtrlTab m_tabs;
    CFont m_bold;
    std::u16string m_angle_text;
    int m_page = 0;
};
