/*
 * Lists the safety-log records of the selected range and lets a row's date become either end of
 * that range. OnInitDialog lays out the screen, adds the kind's columns and calls SelectRecords,
 * which makes the row rules and starts the log read; the first timer tick then runs Fill, which
 * turns records into rows. SelectRecords has to run before Fill, which uses both the rules and the
 * started read. The two buttons write to the shared Selection(), so a new range outlives the
 * screen.
 */
#include "programs/restorer/emer_list_screen.h"

#include "programs/restorer/list_cells.h"
#include "programs/restorer/restorer_resource.h"

#include "libs/formkit/column_sort.h"
#include "libs/formkit/list_handlers.h"
#include "outside/VIGILANC/vigilanc.h"
#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/mfc/data_exchange.h"
#include "platform/mfc/message_map_macros.h"

#include <array>

namespace olza::restorer {
namespace {

constexpr UINT_PTR kFillTimer = 1;
constexpr UINT kFillMs = 60;

// The list takes the width of the screen and the height the buttons leave; the buttons
// share the bottom row.
void FitToScreen(CWnd& screen, CWnd& list) {
    CWnd* start = screen.GetDlgItem(IDC_REC_SET_START);
    CWnd* end = screen.GetDlgItem(IDC_REC_SET_END);
    RECT client{}, at{}, button{};
    screen.GetClientRect(&client);
    list.GetWindowRect(&at);
    screen.ScreenToClient(&at);
    start->GetWindowRect(&button);
    // The list's left edge, taken from the dialog template, serves as the margin on every side and
    // between the buttons.
    const int margin = at.left, height = button.bottom - button.top;
    const int width = client.right - 2 * margin, top = client.bottom - margin - height;
    list.MoveWindow(margin, at.top, width, top - margin - at.top);
    // With a client width of 481 and a margin of 10, width is 461 and half is 225. The end button
    // starts at 245 and takes the remaining 226, so it ends at 471, level with the list.
    const int half = (width - margin) / 2;
    start->MoveWindow(margin, top, half, height);
    end->MoveWindow(2 * margin + half, top, width - margin - half, height);
}

} // namespace

BEGIN_MESSAGE_MAP(SafetyListScreen, TDialog)
ON_WM_TIMER()
ON_WM_DESTROY()
ON_BN_CLICKED(IDC_REC_SET_START, OnSetStart)
ON_BN_CLICKED(IDC_REC_SET_END, OnSetEnd)
END_MESSAGE_MAP()

IMPLEMENT_DYNAMIC(EmerCtrlobsList, TDialog)
IMPLEMENT_DYNAMIC(EmerSpurobsList, TDialog)
IMPLEMENT_DYNAMIC(EmerFixobsList, TDialog)

SafetyListScreen::SafetyListScreen(int kind, CWnd* parent)
    : TDialog(static_cast<UINT>(SafetyListDialogId(kind)), parent), m_kind(kind) {}

void SafetyListScreen::DoDataExchange(CDataExchange* pDX) {
    TDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_REC_LIST, m_list);
}

BOOL SafetyListScreen::OnInitDialog() {
    // The base call runs DoDataExchange, which attaches m_list; the list can't be used before it.
    TDialog::OnInitDialog();
    // Maximised over the work area, which ends where the instrument's status bar begins.
    ShowWindow(SW_MAXIMIZE);
    // Must follow the maximising, because the layout is computed from the client area as it is
    // now.
    FitToScreen(*this, m_list);
    if (const char16_t* caption = SafetyListCaption(m_kind))
        SetWindowText(caption);
    int column = 0;
    for (const ListColumn& c : SafetyListColumns(m_kind)) {
        // The column gets a sample text of nines as long as its digit count: 4 gives "9999".
        formkit::AddListColumn(m_list.GetSafeHwnd(), column, c.align,
                               std::u16string(static_cast<size_t>(c.digits), u'9'), c.head);
        ++column;
    }
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    SelectRecords();
    // The read waits for the first tick, so initialisation returns before any record is fetched.
    SetTimer(kFillTimer, kFillMs, nullptr);
    return TRUE;
}

void SafetyListScreen::SelectRecords() {
    const RecoverySelection& s = Selection();
    m_rules = MakeSafetyListRows(m_kind);
    VigilancyReadInit(static_cast<uint16_t>(s.start.year), static_cast<uint8_t>(s.start.month),
                      static_cast<uint8_t>(s.start.day), static_cast<uint8_t>(s.start.hour),
                      static_cast<uint8_t>(s.start.minute), static_cast<uint16_t>(s.end.year),
                      static_cast<uint8_t>(s.end.month), static_cast<uint8_t>(s.end.day),
                      static_cast<uint8_t>(s.end.hour), static_cast<uint8_t>(s.end.minute),
                      Kind(m_kind).safetyId);
}

void SafetyListScreen::Fill() {
    formkit::ReportsHeld held; // and the wait cursor
    m_list.SetRedraw(FALSE);
    std::array<uint8_t, 256> buffer{};
    uint16_t y = 0;
    uint8_t mo = 0, d = 0, h = 0, mi = 0;
    for (int size; (size = VigilancyRead(&y, &mo, &d, &h, &mi, buffer.data())) > 0;) {
        const std::optional<std::vector<std::u16string>> cells =
            m_rules->Row(rules::Record(buffer.data(), size));
        // The rules give no cells for a record that is not to be listed; it takes no row number.
        if (!cells)
            continue;
        const int row = m_list.InsertItem(m_rows, LogDateText({y, mo, d, h, mi}).c_str());
        if (row < 0)
            continue;
        // Counted only after a successful insert, so a failed one leaves no gap and the next
        // record uses the same index.
        ++m_rows;
        // Column 0 already holds the date, so the rule's cells start at 1 and must keep the order
        // of the kind's columns.
        int column = 1;
        for (const std::u16string& cell : *cells)
            m_list.SetItemText(row, column++, cell.c_str());
    }
    m_list.SetRedraw(TRUE);
}

void SafetyListScreen::OnTimer(UINT_PTR id) {
    if (id != kFillTimer)
        return;
    // The timer would go on ticking, and each tick would append the records again.
    KillTimer(kFillTimer);
    Fill();
}

void SafetyListScreen::OnDestroy() {
    TDialog::OnDestroy();
    // Needed when the screen closes before its first tick; after that tick the timer is already
    // gone.
    KillTimer(kFillTimer);
}

void SafetyListScreen::SetRangeEnd(bool start) {
    const HWND list = m_list.GetSafeHwnd();
    const int selected = formkit::ListSelectedRow(list);
    if (selected < 0) {
        TMessageBox(u"データを選択してください。", u"選択エラー", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // The selection mark is preferred; it is -1 when no row is marked, and then the selected row
    // is used.
    const int mark = m_list.GetSelectionMark();
    const std::u16string date = formkit::ListItemText(list, mark >= 0 ? mark : selected, 0).substr(0, 16);
    RecoveryDateTime at;
    if (!ReadLogDateText(date, &at))
        return; // every row starts with its date; nothing else is set
    // The other end stays, even where the range now runs backwards.
    (start ? Selection().start : Selection().end) = at;
    TMessageBox(
        olza::format(start ? u"[%s]を\n開始日時に設定しました。" : u"[%s]を\n終了日時に設定しました。",
                     date.c_str())
            .c_str(),
        u"確認", MB_OK | MB_ICONINFORMATION);
}

std::unique_ptr<SafetyListScreen> MakeSafetyListScreen(int kind, CWnd* parent) {
    switch (kind) {
    case 0:
        return std::make_unique<EmerPlaneobsList>(parent);
    case 1:
        return std::make_unique<EmerBoundobsList>(parent);
    case 2:
        return std::make_unique<EmerCoordgrabList>(parent);
    case 3:
        return std::make_unique<EmerXsecobsList>(parent);
    case 4:
        return std::make_unique<EmerProfobsList>(parent);
    case 5:
    case 6:
        return std::make_unique<EmerKinobsList>(kind, parent);
    case 7:
        return std::make_unique<EmerCtrlobsList>(parent);
    case 8:
    case 9:
        return std::make_unique<EmerSpurobsList>(kind, parent);
    default:
        // Takes 10 and 11, and also any kind outside the list.
        return std::make_unique<EmerFixobsList>(kind, parent);
    }
}

} // namespace olza::restorer
