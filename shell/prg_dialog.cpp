/*
 * Shows one page of the program table as six buttons and starts the program behind the one
 * pressed. The current page number lives in the application's table; it is read from the settings
 * when the page opens and written back when it is destroyed. Pressing a button with no program
 * arms a key sequence, tracked in m_keyPosition, that starts the ageing library when typed in
 * full. The program's end arrives as a message, and the library is freed from that handler.
 */
#include "shell/prg_dialog.h"

#include "shell/olza_app.h"
#include "shell/resource.h"

#include "common/shell_messages.h"
#include "libs/prefstore/prefstore.h"
#include "libs/tslink/tslink.h"

#include "platform/core/format.h"
#include "platform/files/registry.h"
#include "platform/mfc/message_map_macros.h"

namespace {

constexpr char16_t kPageKey[] = u"\\Prg";
constexpr char16_t kDefaultAccessCode[] = u"3851";
constexpr char16_t kAgeingLibrary[] = u"ageing.dll";
constexpr int kAgeingProgram = 9999;

// Table cells count from 1, so the first button's id gives 1. The six ids must be consecutive.
int button_of(UINT id) {
    return static_cast<int>(id) - IDC_PRG_BUTTON1 + 1;
}

} // namespace

IMPLEMENT_DYNCREATE(PrgDialog, CFormView)

BEGIN_MESSAGE_MAP(PrgDialog, CFormView)
ON_WM_CTLCOLOR()
ON_WM_DESTROY()
ON_CONTROL_RANGE(BN_CLICKED, IDC_PRG_BUTTON1, IDC_PRG_BUTTON6, OnProgramButton)
ON_BN_CLICKED(IDC_PREV_PAGE, OnPrevPage)
ON_BN_CLICKED(IDC_NEXT_PAGE, OnNextPage)
ON_MESSAGE(WM_INSTEVENT, OnInstEvent)
ON_MESSAGE(WM_PROGDONE, OnProgDone)
END_MESSAGE_MAP()

PrgDialog::PrgDialog() : CFormView(IDD_PRG_PAGE) {}

PrgDialog::~PrgDialog() = default;

// The stored text replaces the default when it is a string of exactly four characters. A missing
// key, another type or another length leaves the default in force.
std::u16string PrgDialog::AccessCode() {
    WCHAR path[MAX_PATH] = {};
    GetJknKey(3, path);
    std::u16string key_path = std::u16string(path) + kPageKey;
    std::u16string code = kDefaultAccessCode;
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, key_path.c_str(), 0, 0, &key) == ERROR_SUCCESS) {
        WCHAR value[16] = {};
        DWORD type = 0;
        // One character is held back, so the zeroed buffer still ends in a zero when the stored
        // string has none. A text too long for the other 15 makes the query fail, and the default
        // is used.
        DWORD size = sizeof value - sizeof(WCHAR);
        if (RegQueryValueEx(key, u"AccessCode", nullptr, &type, reinterpret_cast<BYTE*>(value), &size) ==
                ERROR_SUCCESS &&
            type == REG_SZ && std::u16string_view(value).size() == 4)
            code = value;
        RegCloseKey(key);
    }
    return code;
}

void PrgDialog::OnInitialUpdate() {
    CFormView::OnInitialUpdate();
    m_style.Apply(this);
    // With nothing stored the table opens at page 1.
    if (COlzaApp* app = OlzaApp())
        app->table().set_current_page(static_cast<int>(olza::shell::ReadPageDef(kPageKey, 1)));
    m_keyPosition = -1;
    RefreshPage();
}

void PrgDialog::OnDraw(CDC*) {
    WCHAR site[MAX_PATH] = {};
    GetGenbaName(site);
    SetDlgItemText(IDC_SITE_NAME, site);
    RefreshPage();
}

// Texts are compared before they are set, because OnDraw calls this too: writing unchanged texts
// would make the controls repaint with every paint of the page.
void PrgDialog::RefreshPage() {
    COlzaApp* app = OlzaApp();
    if (app == nullptr)
        return;
    auto& table = app->table();
    for (int button = 1; button <= olza::shell::kButtonsPerPage; ++button) {
        std::u16string title = table.GetCellTitle(table.current_page(), button);
        CString current;
        GetDlgItemText(IDC_PRG_BUTTON1 + button - 1, current);
        if (current != CString(title.c_str()))
            SetDlgItemText(IDC_PRG_BUTTON1 + button - 1, title.c_str());
    }
    std::u16string page = olza::format(u"頁:%2d/%2d", table.current_page(), table.max_pages());
    CString current;
    GetDlgItemText(IDC_PAGE_TEXT, current);
    if (current != CString(page.c_str()))
        SetDlgItemText(IDC_PAGE_TEXT, page.c_str());
}

// Buttons whose cell has its own colours get them here; anything else, a cell without colours
// included, falls back to the shared page style.
HBRUSH PrgDialog::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    COlzaApp* app = OlzaApp();
    int id = pWnd != nullptr ? pWnd->GetDlgCtrlID() : 0;
    if (nCtlColor == CTLCOLOR_BTN && app != nullptr && id >= IDC_PRG_BUTTON1 && id <= IDC_PRG_BUTTON6) {
        COLORREF text = 0;
        COLORREF back = 0;
        auto& table = app->table();
        if (table.GetCellColours(table.current_page(), button_of(id), &text, &back)) {
            pDC->SetTextColor(text);
            pDC->SetBkMode(TRANSPARENT);
            // The brush must outlive this call, since the control paints with it afterwards. It is
            // therefore a member, and the one made for the previous button is deleted first.
            m_cellBrush.DeleteObject();
            m_cellBrush.CreateSolidBrush(back);
            return static_cast<HBRUSH>(m_cellBrush.GetSafeHandle());
        }
    }
    return m_style.Colour(pDC, nCtlColor);
}

void PrgDialog::OnProgramButton(UINT nID) {
    COlzaApp* app = OlzaApp();
    if (app == nullptr)
        return;
    auto& table = app->table();
    olza::shell::ProgramRow row;
    if (!table.GetCellProgram(table.current_page(), button_of(nID), &row)) {
        // A cell without a program arms the key sequence at its first character; -1 means that no
        // sequence is awaited.
        m_keyPosition = 0;
        return;
    }
    m_keyPosition = -1;
    // The page passes itself as the owner window. The result is not needed here, as the host shows
    // its own message for a library or JAppInit it cannot find.
    app->host().StartProgram(m_hWnd, row.library, row.number, row.title, 0);
}

void PrgDialog::OnPrevPage() {
    if (COlzaApp* app = OlzaApp()) {
        auto& table = app->table();
        // Paging wraps round: with 3 pages, going back from page 1 leads to page 3.
        table.set_current_page(table.current_page() == 1 ? table.max_pages() : table.current_page() - 1);
        RefreshPage();
        // The button colours depend on the page as well, and they change only through a repaint.
        Invalidate();
    }
}

void PrgDialog::OnNextPage() {
    if (COlzaApp* app = OlzaApp()) {
        auto& table = app->table();
        // The wrap in the other direction: from page 3 of 3 on to page 1.
        table.set_current_page(table.current_page() == table.max_pages() ? 1 : table.current_page() + 1);
        RefreshPage();
        Invalidate();
    }
}

// Each matching character moves the position on by one; with four characters it runs 0, 1, 2, 3,
// and the fourth match resets it to -1 and starts the program. A wrong character also sets -1, so
// an empty button has to be pressed again. The message goes on to the base class in either case.
BOOL PrgDialog::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_CHAR && m_keyPosition != -1) {
        std::u16string code = AccessCode();
        if (static_cast<size_t>(m_keyPosition) < code.size() &&
            pMsg->wParam == static_cast<WPARAM>(code[static_cast<size_t>(m_keyPosition)])) {
            if (++m_keyPosition == static_cast<int>(code.size())) {
                m_keyPosition = -1;
                if (COlzaApp* app = OlzaApp())
                    app->host().StartProgram(m_hWnd, kAgeingLibrary, kAgeingProgram, u"", 0);
            }
        } else {
            m_keyPosition = -1;
        }
    }
    return CFormView::PreTranslateMessage(pMsg);
}

// The view sends events here when neither a sub-page nor a loaded program has taken them, so the
// measure key starts a distance measurement from the bare menu.
LRESULT PrgDialog::OnInstEvent(WPARAM wParam, LPARAM) {
    if (wParam == INSTEVENT_MEASURE_KEY)
        TSLINKStartDist();
    return 0;
}

LRESULT PrgDialog::OnProgDone(WPARAM, LPARAM) {
    if (COlzaApp* app = OlzaApp())
        app->host().EndProgram();
    return 0;
}

void PrgDialog::OnDestroy() {
    CFormView::OnDestroy();
    // Saved under the key that OnInitialUpdate reads, so the next visit opens at the same page.
    if (COlzaApp* app = OlzaApp())
        olza::shell::WritePageDef(kPageKey, static_cast<DWORD>(app->table().current_page()));
    TSLINKStopDist();
}
