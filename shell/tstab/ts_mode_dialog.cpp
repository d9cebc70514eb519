#include "shell/tstab/ts_mode_dialog.h"

#include "shell/tstab/ts_paint.h"
#include "shell/tstab/ts_settings.h"
#include "shell/tstab/tstab_resource.h"

#include "common/shell_messages.h"
#include "libs/tslink/tslink.h"

#include "platform/core/constants.h"
#include "platform/gdi/gdi.h"
#include "platform/mfc/dc.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/mfc/window_dc.h"
#include "platform/user/commctrl/updown.h"
#include "platform/user/controls/button.h"

#include <cstdio>
#include <string>

using namespace olza::tstab;

namespace {

constexpr int kTabAverage = IDC_TS_MODE1;
constexpr int kTabLink = IDC_TS_MODE2;
constexpr int kMaxCount = 99;
constexpr int kSlowSpeed = 4800;
constexpr int kFastSpeed = 9600;

constexpr int kAverageControls[] = {IDC_TS_COUNT, IDC_TS_SPIN, IDC_TS_COUNT_UNIT, IDC_TS_COUNT_NOTE};
constexpr int kLinkControls[] = {IDC_TS_SLOPE, IDC_TS_HORIZONTAL, IDC_TS_PROTOCOL1,
                                 IDC_TS_HELP1, IDC_TS_PROTOCOL2,  IDC_TS_HELP2};

const char16_t* protocol_name(int protocol) {
    return protocol == 1 ? u"ハルボプロトコル" : u"HMRoboプロトコル";
}

void make_fonts(CWnd* dialog, CFont* title, CFont* button) {
    LOGFONT lf{};
    if (CFont* font = dialog->GetFont())
        font->GetLogFont(&lf);
    lf.lfHeight = 16;
    lf.lfWeight = 800;
    title->CreateFontIndirect(&lf);
    lf.lfHeight = 14;
    button->CreateFontIndirect(&lf);
}

void set_up_count(CWnd* dialog, TEditInt& edit, int count) {
    CWnd* spin = dialog->GetDlgItem(IDC_TS_SPIN);
    if (spin == nullptr)
        return;
    spin->SendMessage(UDM_SETBASE, 10, 0);
    spin->SendMessage(UDM_SETRANGE, 0, MAKELONG(kMaxCount, 0));
    spin->SendMessage(UDM_SETBUDDY, reinterpret_cast<WPARAM>(edit.m_hWnd), 0);
    spin->SendMessage(UDM_SETPOS, 0, MAKELONG(count, 0));
}

// Runs a box inside the instrument keyboard hold.
int held_box(TDialog* owner, const char16_t* text, const char16_t* caption, UINT type) {
    TSLINKKeybdEnable(0);
    const int result = owner->TMessageBox(text, caption, type);
    TSLINKKeybdEnable(1);
    return result;
}

} // namespace

void TakeTypedCount(TEditInt& edit, CWnd* spin, int* count) {
    if (!edit.IsNull()) {
        const int typed = edit.GetVal();
        if (typed >= 0 && typed <= kMaxCount)
            *count = typed;
    }
    if (spin != nullptr)
        spin->SendMessage(UDM_SETPOS, 0, MAKELONG(*count, 0));
}

// ---- ComSpeedDialog ----

ComSpeedDialog::ComSpeedDialog(CWnd* parent) : TDialog(IDD_COM_SPEED, parent) {}

BOOL ComSpeedDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    const bool slow = m_speed != nullptr && *m_speed == kSlowSpeed;
    m_combo.SubclassDlgItem(IDC_TS_SPEED, this);
    m_combo.ResetContent();
    m_combo.AddString(u"4800bps");
    m_combo.AddString(u"9600bps");
    m_combo.SetCurSel(slow ? 0 : 1);
    return TRUE;
}

void ComSpeedDialog::OnOK() {
    if (m_speed != nullptr)
        *m_speed = m_combo.GetCurSel() == 1 ? kFastSpeed : kSlowSpeed;
    EndDialog(IDOK);
}

// ---- TsModeDialog ----

BEGIN_MESSAGE_MAP(TsModeDialog, TDialog)
ON_WM_PAINT()
ON_WM_CTLCOLOR()
ON_COMMAND_RANGE(IDC_TS_MODE1, IDC_TS_MODE4, OnTabButton)
ON_BN_CLICKED(IDC_TS_FUNC1, OnClose)
ON_BN_CLICKED(IDC_TS_FUNC2, OnConfirm)
ON_BN_CLICKED(IDC_TS_FUNC3, OnSpeed)
ON_BN_CLICKED(IDC_TS_FUNC4, OnSave)
ON_COMMAND_RANGE(IDC_TS_SLOPE, IDC_TS_HORIZONTAL, OnDistKind)
ON_EN_KILLFOCUS(IDC_TS_COUNT, OnCountKillFocus)
ON_BN_CLICKED(IDC_TS_PROTOCOL1, OnProtocol1)
ON_BN_CLICKED(IDC_TS_PROTOCOL2, OnProtocol2)
ON_BN_CLICKED(IDC_TS_HELP1, OnHelp1)
ON_BN_CLICKED(IDC_TS_HELP2, OnHelp2)
END_MESSAGE_MAP()

TsModeDialog::TsModeDialog() : TDialog(IDD_TS_MODE), m_speedDialog(this) {}

TsModeDialog::~TsModeDialog() {
    if (m_hWnd != nullptr)
        DestroyWindow();
}

BOOL TsModeDialog::CreatePage(CWnd* owner) {
    m_owner = owner;
    return Create(IDD_TS_MODE, nullptr);
}

BOOL TsModeDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    m_brushSelected.CreateSolidBrush(kTsModeSelected);
    m_brushOther.CreateSolidBrush(kTsModeNormal);
    m_count = GetAveCount();
    m_distKind = GetDistKind();
    m_protocol = GetProtocol();
    m_speed = GetComSpeed();
    m_tab = kTabAverage;
    LinkEdit(m_countEdit, IDC_TS_COUNT, m_count, 0, kMaxCount, 2);
    set_up_count(this, m_countEdit, m_count);
    CheckRadioButton(IDC_TS_SLOPE, IDC_TS_HORIZONTAL, IDC_TS_SLOPE + m_distKind);
    CheckDlgButton(IDC_TS_PROTOCOL1, m_protocol == 1 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_TS_PROTOCOL2, m_protocol == 2 ? BST_CHECKED : BST_UNCHECKED);
    for (int id : {IDC_TS_SLOPE, IDC_TS_HORIZONTAL})
        if (CWnd* radio = GetDlgItem(id))
            radio->EnableWindow(m_protocol == 0);
    m_title = ControlRect(this, kTitleAreaId);
    m_display = ControlRect(this, kDisplayAreaId);
    const int h = (m_display.bottom - m_display.top) / 5;
    for (int n = 0; n < 5; ++n)
        m_rows[n] = {m_display.left, m_display.top + 3 + n * h, m_display.right,
                     m_display.top + 3 + (n + 1) * h};
    make_fonts(this, &m_fontTitle, &m_fontButton);
    for (int id = IDC_TS_MODE1; id <= IDC_TS_FUNC4; ++id)
        if (CWnd* button = GetDlgItem(id))
            button->SetFont(&m_fontButton);
    ShowTab(kTabAverage);
    TSLINKKeybdEnable(0);
    ShowWindow(SW_SHOWNORMAL);
    return FALSE;
}

void TsModeDialog::OnCancel() {
    TSLINKKeybdEnable(1);
    DestroyWindow();
}

void TsModeDialog::OnClose() {
    OnCancel();
}

void TsModeDialog::ShowTab(int id) {
    if (id != kTabAverage && id != kTabLink)
        return;
    m_tab = id;
    const bool average = id == kTabAverage;
    SetDlgItemText(IDC_TS_COUNT_LABEL, average ? u"測距平均回数" : u"通信距離");
    for (int c : kAverageControls)
        if (CWnd* w = GetDlgItem(c))
            w->ShowWindow(average ? SW_SHOW : SW_HIDE);
    for (int c : kLinkControls)
        if (CWnd* w = GetDlgItem(c))
            w->ShowWindow(average ? SW_HIDE : SW_SHOW);
    SetDlgItemText(IDC_TS_FUNC2, average ? u"" : u"確認");
    SetDlgItemText(IDC_TS_FUNC3, !average && m_protocol == 1 ? u"速度" : u"");
    if (average) {
        m_countEdit.SetFocus();
        m_countEdit.SetSel(0, -1);
    } else if (CWnd* radio = GetDlgItem(IDC_TS_SLOPE + m_distKind)) {
        radio->SetFocus();
    }
    for (int b = IDC_TS_MODE1; b <= IDC_TS_MODE2; ++b)
        if (CWnd* w = GetDlgItem(b))
            w->Invalidate();
    Repaint();
}

void TsModeDialog::OnTabButton(UINT nID) {
    ShowTab(static_cast<int>(nID));
}

void TsModeDialog::ProtocolChanged(int protocol) {
    m_protocol = protocol;
    CheckDlgButton(IDC_TS_PROTOCOL1, protocol == 1 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_TS_PROTOCOL2, protocol == 2 ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemText(IDC_TS_FUNC3, m_tab == kTabLink && protocol == 1 ? u"速度" : u"");
    if (protocol != 0 && m_distKind == 1) {
        std::u16string text =
            std::u16string(protocol_name(protocol)) +
            u"では\n通信距離を「水平距離」で\n設定する事はできません。\n通信距離を「斜距離」に\n変更します。";
        held_box(this, text.c_str(), protocol_name(protocol), MB_ICONINFORMATION);
        m_distKind = 0;
        CheckRadioButton(IDC_TS_SLOPE, IDC_TS_HORIZONTAL, IDC_TS_SLOPE);
    }
    for (int id : {IDC_TS_SLOPE, IDC_TS_HORIZONTAL})
        if (CWnd* radio = GetDlgItem(id))
            radio->EnableWindow(protocol == 0);
}

void TsModeDialog::OnProtocol1() {
    ProtocolChanged(IsDlgButtonChecked(IDC_TS_PROTOCOL1) == BST_CHECKED ? 1 : 0);
}
void TsModeDialog::OnProtocol2() {
    ProtocolChanged(IsDlgButtonChecked(IDC_TS_PROTOCOL2) == BST_CHECKED ? 2 : 0);
}

void TsModeDialog::OnDistKind(UINT nID) {
    m_distKind = static_cast<int>(nID) - IDC_TS_SLOPE;
    CheckRadioButton(IDC_TS_SLOPE, IDC_TS_HORIZONTAL, static_cast<int>(nID));
}

void TsModeDialog::OnCountKillFocus() {
    TakeTypedCount(m_countEdit, GetDlgItem(IDC_TS_SPIN), &m_count);
}

void TsModeDialog::OnConfirm() {
    if (m_tab != kTabLink)
        return;
    std::u16string text;
    if (m_protocol == 1) {
        char speed[16];
        std::snprintf(speed, sizeof speed, "%d", m_speed);
        text = u"通信速度：";
        for (const char* c = speed; *c != 0; ++c)
            text.push_back(static_cast<char16_t>(*c));
        text += u"bps\nデータ長：8bit\nパリティ：なし\nストップ：1bit\nハードフロー：設定不要\nXON/"
                u"XOFF：設定不要\n"
                u"※通信速度のみ変更できます。";
    } else {
        text = u"通信速度：9600bps\nデータ長：8bit\nパリティ：なし\nストップ：1bit\nハードフロー：設定不要\n"
               u"XON/XOFF：設定不要\n※本設定の変更は行えません。";
    }
    held_box(this, text.c_str(), u"通信設定確認", MB_ICONINFORMATION);
}

void TsModeDialog::OnSpeed() {
    if (m_tab != kTabLink || m_protocol != 1)
        return;
    m_speedDialog.SetSpeedTarget(&m_speed);
    TSLINKKeybdEnable(0);
    m_speedDialog.DoModal();
    TSLINKKeybdEnable(1);
}

void TsModeDialog::OnSave() {
    OnCountKillFocus();
    SetAveCount(m_count);
    SetDistKind(m_distKind);
    SetProtocol(m_protocol);
    SetComSpeed(m_protocol == 1 ? m_speed : kFastSpeed);
    if (m_owner != nullptr && m_owner->m_hWnd != nullptr)
        m_owner->SendMessage(WM_TSPAGE, 0, 0);
    OnCancel();
}

void TsModeDialog::OnHelp1() {
    held_box(this,
             u"ハルボプロトコルに対応した\n外部機器と接続するときは\nチェックを付けます。\nハルボプロトコルは"
             u"基本画面と\n"
             u"測設中の画面でのみ通信が行えます。",
             u"ハルボプロトコル", MB_ICONINFORMATION);
}

void TsModeDialog::OnHelp2() {
    held_box(this,
             u"HMRoboプロトコルに対応した\n外部機器と接続するときは\nチェックを付けます。\nHMRoboプロトコルは"
             u"基本画面と\n"
             u"測設中の画面でのみ通信が行えます。",
             u"HMRoboプロトコル", MB_ICONINFORMATION);
}

HBRUSH TsModeDialog::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    const int id = pWnd != nullptr && pWnd->m_hWnd != nullptr ? pWnd->GetDlgCtrlID() : 0;
    if (id >= IDC_TS_MODE1 && id <= IDC_TS_MODE4) {
        pDC->SetBkMode(TRANSPARENT);
        const bool current = id == m_tab;
        pDC->SetTextColor(current ? kTsSelectedText : RGB(0, 0, 0));
        return static_cast<HBRUSH>((current ? m_brushSelected : m_brushOther).GetSafeHandle());
    }
    return TDialog::OnCtlColor(pDC, pWnd, nCtlColor);
}

void TsModeDialog::Paint(HDC dc) {
    DrawTitleArea(this, dc, kTsTitleAmber, u"ＴＳモード条件設定",
                  static_cast<HFONT>(m_fontTitle.GetSafeHandle()));
    const bool average = m_tab == kTabAverage;
    HGDIOBJ old = SelectObject(dc, m_fontTitle.GetSafeHandle());
    const int mode = SetBkMode(dc, TRANSPARENT);
    RECT row4 = m_rows[3];
    RECT row5 = m_rows[4];
    DrawText(dc, average ? u" 本設定はＴＳモード時のみ" : u" 外部機器と通信するための", -1, &row4,
             DT_SINGLELINE | DT_LEFT | DT_BOTTOM | DT_NOCLIP);
    DrawText(dc, average ? u" 有効です。" : u" 通信設定を行います。", -1, &row5,
             DT_SINGLELINE | DT_LEFT | DT_TOP | DT_NOCLIP);
    SetBkMode(dc, mode);
    SelectObject(dc, old);
}

void TsModeDialog::OnPaint() {
    CPaintDC dc(this);
    PaintPage(this, m_pageBuffer, dc.GetSafeHdc(), [this](HDC memory) { Paint(memory); });
}

void TsModeDialog::Repaint() {
    if (m_hWnd == nullptr)
        return;
    CClientDC dc(this);
    PaintPage(this, m_pageBuffer, dc.GetSafeHdc(), [this](HDC memory) { Paint(memory); });
}

// ---- AveCountDialog ----

BEGIN_MESSAGE_MAP(AveCountDialog, TDialog)
ON_WM_PAINT()
ON_BN_CLICKED(IDC_TS_FUNC1, OnClose)
ON_BN_CLICKED(IDC_TS_FUNC4, OnSave)
ON_EN_KILLFOCUS(IDC_TS_COUNT, OnCountKillFocus)
END_MESSAGE_MAP()

AveCountDialog::AveCountDialog(CWnd* parent) : TDialog(IDD_AVE_COUNT, parent) {}

BOOL AveCountDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    m_count = GetFncAveCount();
    LinkEdit(m_countEdit, IDC_TS_COUNT, m_count, 0, kMaxCount, 2);
    set_up_count(this, m_countEdit, m_count);
    make_fonts(this, &m_fontTitle, &m_fontButton);
    for (int id = IDC_TS_FUNC1; id <= IDC_TS_FUNC4; ++id)
        if (CWnd* button = GetDlgItem(id))
            button->SetFont(&m_fontButton);
    m_countEdit.SetFocus();
    m_countEdit.SetSel(0, -1);
    return FALSE;
}

void AveCountDialog::OnPaint() {
    CPaintDC dc(this);
    PaintPage(this, m_pageBuffer, dc.GetSafeHdc(), [this](HDC memory) {
        DrawTitleArea(this, memory, kTsTitleCyan, u"測距平均回数設定",
                      static_cast<HFONT>(m_fontTitle.GetSafeHandle()));
    });
}

void AveCountDialog::OnClose() {
    EndDialog(IDCANCEL);
}

void AveCountDialog::OnSave() {
    OnCountKillFocus();
    SetFncAveCount(m_count);
    EndDialog(IDOK);
}

void AveCountDialog::OnCountKillFocus() {
    TakeTypedCount(m_countEdit, GetDlgItem(IDC_TS_SPIN), &m_count);
}
