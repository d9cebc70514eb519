#pragma once
// InstFncDialog: the small live-measurement page the instrument's functions menu opens: the
// angles and distances in three modes, measured with the function pages' averaging count.

#include "libs/formkit/tdialog.h"
#include "shell/tstab/ts_paint.h"

#include "platform/mfc/gdi_objects.h"

#include <array>

class InstFncDialog : public TDialog {
public:
    // owner hears WM_TSPAGE 0 when the page closes.
    explicit InstFncDialog(CWnd* owner);
    BOOL CreatePage();
    BOOL OnInitDialog() override;
    void OnCancel() override;

    int mode() const { return m_mode; }
    int ave_count() const { return m_count; }
    bool IsDistanceStale() const;
    void SelectMode(int id);

protected:
    void OnPaint();
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    void OnModeButton(UINT nID);
    void OnFunction(UINT nID);
    LRESULT OnInstEvent(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void Paint(HDC dc);
    void Repaint();

    CWnd* m_owner;
    int m_count = 0;
    int m_mode = 1113;
    int m_haLastDistance = -1;
    RECT m_display{};
    std::array<RECT, 3> m_lines{};
    CFont m_fontLarge;
    CFont m_fontTitle;
    CFont m_fontButton;
    CBrush m_brushSelected;
    CBrush m_brushMode;
    CBrush m_brushFunction;
    olza::tstab::PageBuffer m_pageBuffer;
};
