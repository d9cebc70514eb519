/*
 * Runs one data output from start to stop and shows its progress. Opening the screen restores the
 * separator texts and check boxes, opens the output file if the device needs one, and builds the
 * OutputRun on the ports object. Start and stop clicks, clock ticks, instrument messages and
 * separator clicks are passed to that run, and AfterOutput then brings errors and displays up to
 * date. The block count read before a call tells AfterOutput whether a line was written.
 * Destroying the screen saves the texts and boxes again and closes the file.
 */
#include "programs/handover/run_screen.h"

#include "programs/handover/handover_resource.h"
#include "programs/handover/program.h"

#include "libs/filepick/filepick.h"
#include "libs/prefstore/prefstore.h"
#include "libs/tslink/tslink.h"
#include "outside/charmap/charmap.h"
#include "platform/core/constants.h"
#include "platform/kernel/clock.h"
#include "platform/mfc/dc.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/beep.h"
#include "platform/user/controls/button.h"
#include "platform/user/controls/combobox.h"

#include <array>
#include <cstdio>

namespace olza::handover {

namespace {

// Its WPARAM carries the event code that OnInstrumentEvent hands to the run.
constexpr UINT kInstrumentEvent = WM_USER + 100;
// Posted to leave a screen whose file could not be created, once it has finished opening.
constexpr UINT kBackToFirst = WM_USER + 1;
// The clock timer is just a prompt: the time given to the run comes from Now(), so late or merged
// timer messages lose no time.
constexpr UINT_PTR kClockTimer = 1;
constexpr UINT_PTR kBlinkTimer = 2;
constexpr std::size_t kSeparators = 5;

// Widens byte by byte, which is right for 7-bit text only, such as the numbers formatted in this
// file.
std::u16string Ascii(const char* text) {
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

} // namespace

BEGIN_MESSAGE_MAP(RunScreen, ProgramScreen)
ON_BN_CLICKED(IDC_START_STOP, OnStartStop)
ON_BN_CLICKED(IDC_SEPARATOR_OUT, OnSeparator)
ON_WM_TIMER()
ON_WM_DESTROY()
ON_WM_DRAWITEM()
ON_MESSAGE(kInstrumentEvent, OnInstrumentEvent)
ON_MESSAGE(kBackToFirst, OnBackToFirst)
END_MESSAGE_MAP()

std::u16string RunErrorText(int code) {
    switch (code) {
    // Zero means no error; AfterOutput opens a box for other values only.
    case 0:
        return u"";
    case 1:
        return u"ファイルを作成できませんでした\nメモリ領域の残容量などを確認してください";
    case 2:
        return u"ポートのオープンに失敗しました\n本機を一度リセットして再度実行してください";
    case 3:
        return u"タイムアウトエラーが発生しました\n受信側を確認して再度実行してください";
    case 4:
        return u"通信エラーが発生しました\n受信側を確認して再度実行してください";
    case 5:
        return u"チェックサムエラーが発生しました\n受信側を確認して再度実行してください";
    case 6:
        return u"ファイルを書き込む事ができませんでした\nメモリ領域の残容量などを確認してください";
    default: {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%d", code);
        return u"エラー：" + Ascii(buf);
    }
    }
}

RunScreen::RunScreen() : ProgramScreen(IDD_OUTPUT_RUN) {}

BOOL RunScreen::OnInitDialog() {
    ProgramScreen::OnInitDialog();
    Program& p = Program::Get();
    TSLINKSetMsrMode(4, 0);
    // Keys run from Kugiri1 to Kugiri5. An entry that cannot be read gets a stand-by text with its
    // own number, so the list starts with five entries either way.
    for (std::size_t i = 1; i <= kSeparators; ++i) {
        const std::u16string key = u"Kugiri" + std::u16string(1, static_cast<char16_t>(u'0' + i));
        WCHAR text[260] = {};
        std::u16string value;
        if (GetAppJkn(p.programNo, key.c_str(), text) == 0)
            value = text;
        else
            value = u"/KUGIRI" + std::u16string(1, static_cast<char16_t>(u'0' + i)) + u" -------------";
        SendDlgItemMessage(IDC_SEPARATOR, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(value.c_str()));
    }
    SendDlgItemMessage(IDC_SEPARATOR, CB_SETCURSEL, 0);
    WCHAR flag[260] = {};
    GetAppJkn(p.programNo, u"ChgTrk", flag);
    CheckDlgButton(IDC_TRACK_ON_START, std::u16string_view(flag) == u"1" ? BST_CHECKED : BST_UNCHECKED);
    // Emptied so that a failed read of SttMsr does not take over the "1" just read for ChgTrk.
    flag[0] = 0;
    GetAppJkn(p.programNo, u"SttMsr", flag);
    CheckDlgButton(IDC_MEASURE_ON_START, std::u16string_view(flag) == u"1" ? BST_CHECKED : BST_UNCHECKED);

    bool fileOpen = false;
    if (WritesFile(p.settings.device)) {
        fileOpen = m_ports.OpenFile(p.fileName);
        if (!fileOpen) {
            ShowError(1);
            PostMessage(kBackToFirst);
        }
    }
    // Built after the file attempt because it takes the result, and built even when that attempt
    // failed: the screen lives on until the posted message is handled, and its handlers use m_run.
    m_run = std::make_unique<OutputRun>(m_ports, p.settings, p.station, ReadConditions(), fileOpen);
    SetDlgItemText(IDC_STATUS_PANEL, u"データ出力を停止しています。");
    SetDlgItemText(IDC_BLOCKS, u"0 Block");
    RefreshMemory();
    return TRUE;
}

// Adds the milliseconds since the last call to a 64-bit total. The unsigned subtraction holds
// across a wrap: from 0xFFFFFFF0 to 0x00000010 it gives 0x20, so 32 ms. Two calls must lie less
// than one full wrap, about 49.7 days, apart.
uint64_t RunScreen::Now() {
    const DWORD now = GetTickCount();
    m_ticks += static_cast<DWORD>(now - m_lastTick); // wraps of the 32-bit count are bridged
    m_lastTick = now;
    return m_ticks;
}

LRESULT RunScreen::OnBackToFirst(WPARAM, LPARAM) {
    Program::Get().ShowScreen(IDD_OUTPUT_SETUP);
    return 0;
}

// One button does both jobs, and the run's own state decides which, not the caption.
void RunScreen::OnStartStop() {
    const long before = m_run->blocks();
    if (!m_run->running()) {
        m_measureOnStart = IsDlgButtonChecked(IDC_MEASURE_ON_START) == BST_CHECKED;
        if (IsDlgButtonChecked(IDC_TRACK_ON_START) == BST_CHECKED)
            TSLINKSetMsrMode(1, 2);
        if (m_measureOnStart) {
            // Cleared before the instrument starts, so that a new distance cannot be dropped
            // together with the old ones.
            m_run->ClearDistances();
            TSLINKStartDist();
        }
        SetTimer(kBlinkTimer, 500, nullptr);
        SetTimer(kClockTimer, 1, nullptr);
        // Moves the base to the present before Now() is called. Without this the first start would
        // add the whole uptime, as m_lastTick begins at 0, and a later start would add the pause
        // since the last tick.
        m_lastTick = GetTickCount();
        m_run->Start(Now());
        const int device = Program::Get().settings.device;
        SetDlgItemText(IDC_STATUS_PANEL, (u"データ出力中...(" +
                                          std::u16string(device == 0   ? u"RS-232C"
                                                         : device == 1 ? u"ファイル"
                                                                       : u"RS-232C + ファイル") +
                                          u")")
                                             .c_str());
        SetDlgItemText(IDC_START_STOP, u"停止");
        AfterOutput(before);
        return;
    }
    // The box as it stands now, and a distance that the start began although the box was
    // cleared since: the instrument is not left measuring.
    if (m_measureOnStart || IsDlgButtonChecked(IDC_MEASURE_ON_START) == BST_CHECKED)
        TSLINKStopDist();
    KillTimer(kClockTimer);
    KillTimer(kBlinkTimer);
    ShowPictures(false);
    m_run->Stop();
    SetDlgItemText(IDC_STATUS_PANEL, u"データ出力を停止しています。");
    SetDlgItemText(IDC_START_STOP, u"開始");
}

// m_blink is 0 or 1, so one of the three pictures shows at a time.
void RunScreen::ShowPictures(bool running) {
    const auto show = [this](int id, bool on) {
        if (CWnd* w = GetDlgItem(id))
            w->ShowWindow(on ? SW_SHOW : SW_HIDE);
    };
    show(IDC_RUNNING_1, running && m_blink == 1);
    show(IDC_RUNNING_2, running && m_blink == 0);
    show(IDC_STOPPED, !running);
}

// KillTimer does not remove timer messages already queued, so a late blink can arrive after a
// stop. The test of running() keeps it from bringing the running pictures back.
void RunScreen::OnTimer(UINT_PTR id) {
    if (id == kBlinkTimer && !m_blinkGuard && m_run && m_run->running()) {
        m_blinkGuard = true;
        m_blink = 1 - m_blink;
        ShowPictures(true);
        m_blinkGuard = false;
        return;
    }
    // A blink message that failed the test above ends here too, as its id is not the clock's.
    if (id != kClockTimer || m_clockGuard || !m_run)
        return;
    // An error box opened from AfterOutput handles messages while it is up, the next clock ticks
    // among them. The guard drops those, so ticks do not nest and boxes do not pile up; the time
    // they stood for is included in the next Now().
    m_clockGuard = true;
    const long before = m_run->blocks();
    m_run->Tick(Now());
    AfterOutput(before);
    m_clockGuard = false;
}

LRESULT RunScreen::OnInstrumentEvent(WPARAM code, LPARAM) {
    // The box for a file that could not be created opens before the run is built, and an
    // instrument message may be handled while it is up.
    if (!m_run)
        return 0;
    const long before = m_run->blocks();
    m_run->Event(static_cast<int>(code));
    AfterOutput(before);
    return 0;
}

// The error is asked for before the count is compared, because a failed write need not change the
// count. An unchanged count ends the work early, which spares the displays a redraw on clock ticks
// that wrote nothing.
void RunScreen::AfterOutput(long blocksBefore) {
    if (const int error = m_run->TakeError()) {
        m_ports.CloseFile();
        ShowError(error);
    }
    if (m_run->blocks() == blocksBefore)
        return;
    RefreshMemory();
    std::u16string marks;
    for (std::size_t i = 0; i < m_run->marks(); ++i)
        marks += u"■";
    SetDlgItemText(IDC_MARKS, marks.c_str());
    char buf[32];
    std::snprintf(buf, sizeof buf, "%ld Block", m_run->blocks());
    SetDlgItemText(IDC_BLOCKS, Ascii(buf).c_str());
}

void RunScreen::RefreshMemory() {
    const double kb = GetCardFreeSize(u"\\");
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.0f", kb);
    SetDlgItemText(IDC_MEMORY_PANEL, (u"メモリ残量：" + Ascii(buf) + u"KB").c_str());
    // Compares the unrounded size: 99.6 KB is shown as 100 but already counts as low.
    m_lowMemory = kb < 100;
    // The colour is picked in OnDrawItem from m_lowMemory, so the panel must be painted again
    // after the flag is set.
    if (CWnd* panel = GetDlgItem(IDC_MEMORY_PANEL))
        panel->Invalidate();
    if (kb < 2)
        MessageBeep(MB_ICONEXCLAMATION);
}

void RunScreen::ShowError(int code) {
    TMessageBox(RunErrorText(code).c_str(), u"エラー", MB_ICONHAND);
}

// Moves a used text to the top or adds it there. With A B C D E in the list, using C gives C A B D
// E, while a new F gives F A B C D and drops E. The search ignores case, so a text that differs
// only in case replaces the older one.
void RunScreen::KeepSeparator(const std::u16string& text) {
    // The five texts, newest first, without repeats.
    const LRESULT found = SendDlgItemMessage(IDC_SEPARATOR, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                             reinterpret_cast<LPARAM>(text.c_str()));
    if (found >= 0)
        SendDlgItemMessage(IDC_SEPARATOR, CB_DELETESTRING, static_cast<WPARAM>(found));
    SendDlgItemMessage(IDC_SEPARATOR, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    // Index kSeparators is the sixth entry, the first one beyond the five that are kept.
    while (SendDlgItemMessage(IDC_SEPARATOR, CB_GETCOUNT) > static_cast<LRESULT>(kSeparators))
        SendDlgItemMessage(IDC_SEPARATOR, CB_DELETESTRING, kSeparators);
    SendDlgItemMessage(IDC_SEPARATOR, CB_SETCURSEL, 0);
}

void RunScreen::OnSeparator() {
    if (!m_ports.Connected())
        return;
    CString text;
    GetDlgItemText(IDC_SEPARATOR, text);
    const std::u16string separator(text.GetString());
    std::array<char, kSeparatorLimit + 1> ansi{};
    const int n = CharmapTCharToChar(separator.c_str(), ansi.data(), static_cast<int>(ansi.size()));
    // A conversion result of zero or less becomes an empty separator; a negative one cast directly
    // would give a huge length.
    m_run->Separator(std::string_view(ansi.data(), n > 0 ? static_cast<std::size_t>(n) : 0));
    KeepSeparator(separator);
    // The count is read after the output here, so this call deals with an error but skips the
    // displays; the memory panel is refreshed by the next call.
    AfterOutput(m_run->blocks());
    RefreshMemory();
}

// Replaces the base's empty handler: the distance measurement is stopped whatever the check box
// says, then the setup screen is shown.
void RunScreen::OnCancel() {
    TSLINKStopDist();
    Program::Get().ShowScreen(IDD_OUTPUT_SETUP);
}

// The child controls still exist while WM_DESTROY is handled, so the list and the boxes can be
// read here. The measuring mode call mirrors the one made on opening.
void RunScreen::OnDestroy() {
    Program& p = Program::Get();
    TSLINKSetMsrMode(4, 1);
    for (int i = 0; i < static_cast<int>(kSeparators); ++i) {
        WCHAR text[260] = {};
        // The buffer holds 259 characters and the terminator. A text of 259 or more is not
        // fetched, and an empty one is stored in its place.
        if (SendDlgItemMessage(IDC_SEPARATOR, CB_GETLBTEXTLEN, static_cast<WPARAM>(i)) < 259)
            SendDlgItemMessage(IDC_SEPARATOR, CB_GETLBTEXT, static_cast<WPARAM>(i),
                               reinterpret_cast<LPARAM>(text));
        // List index 0 goes to Kugiri1, matching the keys read on opening, so the newest text
        // comes back first.
        const std::u16string key = u"Kugiri" + std::u16string(1, static_cast<char16_t>(u'1' + i));
        SetAppJkn(p.programNo, key.c_str(), text);
    }
    m_ports.CloseFile();
    KillTimer(kClockTimer);
    KillTimer(kBlinkTimer);
    SetAppJkn(p.programNo, u"ChgTrk", IsDlgButtonChecked(IDC_TRACK_ON_START) == BST_CHECKED ? u"1" : u"0");
    SetAppJkn(p.programNo, u"SttMsr", IsDlgButtonChecked(IDC_MEASURE_ON_START) == BST_CHECKED ? u"1" : u"0");
    ProgramScreen::OnDestroy();
}

// The two panels: filled with their colour, a one-pixel black frame, the caption in white on one
// centred line.
void RunScreen::OnDrawItem(int id, LPDRAWITEMSTRUCT item) {
    if (id != IDC_STATUS_PANEL && id != IDC_MEMORY_PANEL)
        return;
    const COLORREF fill = id == IDC_STATUS_PANEL ? RGB(0, 0, 255)
                          : m_lowMemory          ? RGB(255, 0, 0)
                                                 : RGB(0, 128, 0);
    HDC dc = item->hDC;
    RECT area = item->rcItem;
    HBRUSH brush = CreateSolidBrush(fill);
    FillRect(dc, &area, brush);
    DeleteObject(brush);
    FrameRect(dc, &area, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    WCHAR text[128] = {};
    ::GetWindowText(item->hwndItem, text, 128);
    // The screen's font, as the other captions.
    const auto font = reinterpret_cast<HFONT>(::SendMessage(item->hwndItem, WM_GETFONT, 0, 0));
    // The device context belongs to the caller, so its earlier font is put back after drawing.
    HGDIOBJ before = font != nullptr ? SelectObject(dc, font) : nullptr;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    DrawText(dc, text, -1, &area, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (before != nullptr)
        SelectObject(dc, before);
}

} // namespace olza::handover
