#pragma once
// The settings dialogs of the total-station tab: TsModeDialog (the tab's averaging count,
// distance kind and external protocol, in two tabs), AveCountDialog (the averaging count of
// the function pages) and ComSpeedDialog (the speed of the first protocol's link).

#include "libs/formkit/tcombo_values.h"
#include "libs/formkit/tdialog.h"
#include "libs/formkit/tedit_number.h"
#include "shell/tstab/ts_paint.h"

#include "platform/mfc/combo_box.h"
#include "platform/mfc/gdi_objects.h"

#include <array>

class ComSpeedDialog : public TDialog {
public:
    // Owned by the dialog it is opened from, which gets the activation back when it closes.
    explicit ComSpeedDialog(CWnd* parent);
    // The value the dialog edits: 9600 when the second entry is taken, else 4800.
    void SetSpeedTarget(int* speed) { m_speed = speed; }
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    int* m_speed = nullptr;
    CComboBox m_combo;
};

class TsModeDialog : public TDialog {
public:
    TsModeDialog();
    ~TsModeDialog() override;

    // Makes the window (no parent); owner gets WM_TSPAGE 0 after a save.
    BOOL CreatePage(CWnd* owner);
    BOOL OnInitDialog() override;
    void OnCancel() override;

    int count() const { return m_count; }
    int dist_kind() const { return m_distKind; }
    int protocol() const { return m_protocol; }
    int speed() const { return m_speed; }
    int current_tab() const { return m_tab; }

protected:
    void OnPaint();
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    void OnTabButton(UINT nID);
    void OnClose();
    void OnConfirm();
    void OnSpeed();
    void OnSave();
    void OnDistKind(UINT nID);
    void OnCountKillFocus();
    void OnProtocol1();
    void OnProtocol2();
    void OnHelp1();
    void OnHelp2();
    DECLARE_MESSAGE_MAP()

private:
    void ShowTab(int id);
    void ProtocolChanged(int protocol);
    void Paint(HDC dc);
    void Repaint();

    CBrush m_brushSelected;
    CBrush m_brushOther;
    CFont m_fontTitle;
    CFont m_fontButton;
    int m_tab = 1045;
    RECT m_title{};
    RECT m_display{};
    std::array<RECT, 5> m_rows{};
    int m_count = 0;
    int m_distKind = 0;
    int m_protocol = 0;
    int m_speed = 9600;
    ComSpeedDialog m_speedDialog;
    TEditInt m_countEdit;
    CWnd* m_owner = nullptr;
    olza::tstab::PageBuffer m_pageBuffer;
};

class AveCountDialog : public TDialog {
public:
    explicit AveCountDialog(CWnd* parent);
    BOOL OnInitDialog() override;
    int count() const { return m_count; }

protected:
    void OnPaint();
    void OnClose();
    void OnSave();
    void OnCountKillFocus();
    DECLARE_MESSAGE_MAP()

private:
    CFont m_fontTitle;
    CFont m_fontButton;
    TEditInt m_countEdit;
    int m_count = 0;
    olza::tstab::PageBuffer m_pageBuffer;
};

// Reads the count typed into the edit: taken only when it lies in 0..99.
void TakeTypedCount(TEditInt& edit, CWnd* spin, int* count);
