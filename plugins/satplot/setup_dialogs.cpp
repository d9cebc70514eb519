/*
 * Runs the set-up screen for both dialog templates. OnInitDialog settles the radio kind, which
 * feeds the choice of phone button and menu entries, and Refresh brings the buttons into line with
 * the link before showing the screen. Button and menu commands arrive in OnCommand and hold the
 * GNSS window paused while they run; starting or going to the known point hides the screen and
 * posts an event to the host. Link notifications come in through WindowProc.
 */
#include "plugins/satplot/setup_dialogs.h"

#include "plugins/satplot/call_control.h"
#include "plugins/satplot/geodesy_labels.h"
#include "plugins/satplot/gnss_calls.h"
#include "plugins/satplot/map_place.h"
#include "plugins/satplot/plugin_state.h"
#include "plugins/satplot/satplot_resource.h"

#include "common/records/table_records.h"
#include "libs/gnssprefs/gnssprefs.h"
#include "libs/prefstore/prefstore.h"
#include "platform/core/constants.h"
#include "platform/user/controls/combobox.h"
#include "platform/user/menu.h"
#include "platform/user/position.h"

namespace olza::satplot {
namespace {

constexpr int kCaster = 3; // radio kind of a caster connection; 1 is a phone line

bool called_up(int radio) {
    return radio == 1 || radio == kCaster;
}

// Pauses the GNSS window for the span of one command of the screen.
struct Paused {
    // Tying the pause to a scope lifts it on every return path, including the early ones in Start,
    // PhoneMenu and OnCancel. A copy would lift it too soon, hence the deleted copy operations.
    Paused() { Gnss().pauseWin(1); }
    ~Paused() { Gnss().pauseWin(0); }
    Paused(const Paused&) = delete;
    Paused& operator=(const Paused&) = delete;
};

} // namespace

SetupDialog::SetupDialog(UINT id, CWnd* owner) : TDialog(id, owner) {}

// Tells the template by one of its controls and not by the sub-command, so it gives a true answer
// only once the controls exist.
bool SetupDialog::Vrs() const {
    return GetDlgItem(IDC_GS_KNOWN) != nullptr;
}

BOOL SetupDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    PlaceOverMap(*this);
    ShowGeodesyLabels(this, m_datum, m_geoid);
    m_menu.LoadMenu(IDR_GS_MENU);
    const int sub = plugin().subCommand;
    bool phone = false;
    if (Vrs()) {
        m_radio = GetGpsRadio(1);
        CWnd* method = GetDlgItem(IDC_GS_INPUT_METHOD);
        // With a service set the list has one fixed entry. Otherwise the order of the two entries
        // matters: index 1 must stay the known-point method, because VrsMethod returns the bare
        // index.
        if (GetVrsService() != 0) {
            method->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"電子基準点利用"));
            method->SendMessage(CB_SETCURSEL, 0, 0);
            method->EnableWindow(FALSE);
        } else {
            method->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"仮想基準点算出"));
            method->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"既知点に設置"));
            method->SendMessage(CB_SETCURSEL, plugin().vrsMode == 1 ? 1 : 0, 0);
        }
        phone = called_up(m_radio);
    } else {
        m_radio = GetGpsRadio(0);
        if (sub == 3 || sub == 4)
            SetWindowText(sub == 3 ? u"RTK観測" : u"DGPS観測");
        // DGPS needs both protocol 0 and a phone line in its radio settings; the other
        // sub-commands go by the radio kind alone.
        phone = sub == 4 ? GetDgpsProtcal() == 0 && DgpsPhone() : called_up(m_radio);
    }
    GetDlgItem(IDC_GS_PHONE)->ShowWindow(phone ? SW_SHOW : SW_HIDE);
    if (CMenu* menu = m_menu.GetSubMenu(0); menu != nullptr && m_radio == kCaster)
        menu->DeleteMenu(ID_GS_PHONE_BOOK, MF_BYCOMMAND);
    return TRUE;
}

// CB_GETCURSEL gives -1 when nothing is selected. Callers compare with 1 only, so -1 acts like
// method 0.
int SetupDialog::VrsMethod() const {
    return GetVrsService() != 0
               ? 0
               : static_cast<int>(GetDlgItem(IDC_GS_INPUT_METHOD)->SendMessage(CB_GETCURSEL, 0, 0));
}

void SetupDialog::UpdateKnownButton() {
    if (Vrs())
        GetDlgItem(IDC_GS_KNOWN)->EnableWindow(VrsMethod() == 1);
}

void SetupDialog::Refresh() {
    // Only connection state 1 frees the start button; WindowProc repeats this test on
    // notifications 1 and 2.
    GetDlgItem(IDC_GS_START)->EnableWindow(Gnss().getConnect() == 1);
    UpdateKnownButton();
    ShowWindow(SW_SHOW);
}

BOOL SetupDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    if (id == IDC_GS_INPUT_METHOD && HIWORD(wParam) == CBN_SELCHANGE) {
        UpdateKnownButton();
        return TRUE;
    }
    // A menu choice carries lParam 0, while a control passes its window handle. The range test
    // relies on the menu ids being consecutive, and an id in it that is neither the phone book nor
    // the call counts as hanging up.
    if (lParam == 0 && id >= ID_GS_PHONE_BOOK && id <= ID_GS_HANG_UP) {
        Paused paused;
        if (id == ID_GS_PHONE_BOOK)
            GpsTelSet();
        else
            m_call.Call(this, m_radio, id == ID_GS_CALL);
        return TRUE;
    }
    if (HIWORD(wParam) != BN_CLICKED)
        return TDialog::OnCommand(wParam, lParam);
    switch (id) {
    case IDC_GS_START:
        Start();
        return TRUE;
    case IDC_GS_CONDITIONS:
        Conditions();
        return TRUE;
    case IDC_GS_PHONE:
        PhoneMenu();
        return TRUE;
    case IDC_GS_KNOWN: {
        Paused paused; // a command of the screen like the others
        ShowWindow(SW_HIDE);
        PostEvent(11);
        return TRUE;
    }
    default:
        return TDialog::OnCommand(wParam, lParam);
    }
}

void SetupDialog::Start() {
    Paused paused;
    if (Vrs()) {
        const int method = VrsMethod();
        // A negative kind means no known point has been entered. The screen then stays open and
        // the method is not stored.
        if (method == 1 && plugin().base.kind < 0) {
            TMessageBox(u"既知点情報を入力してください。", u"エラー", MB_ICONHAND);
            return;
        }
        // Stored twice: the state serves the running command, and the setting is what StartState
        // reads for the next one.
        plugin().vrsMode = method == 1 ? 1 : 0;
        SetAppJkn(records::kTableProgram, u"HeiVrsMode", method == 1 ? u"1" : u"0");
    }
    ShowWindow(SW_HIDE);
    PostEvent(14);
}

void RegistrationConditions(int subCommand) {
    if (subCommand == 4) {
        // A result of 0 means confirmed; any other leaves the link's parameters and fixed position
        // as they were.
        if (DgnssprefsSet(1) == 0) {
            Gnss().recParam();
            Gnss().setFixPos();
        }
        return;
    }
    GnssprefsSet();
    Gnss().recParam();
}

void SetupDialog::Conditions() {
    Paused paused;
    RegistrationConditions(plugin().subCommand);
}

void SetupDialog::PhoneMenu() {
    Paused paused;
    CMenu* phone = m_menu.GetSubMenu(0);
    if (phone == nullptr)
        return;
    // Worked out at each opening, since the link may have connected or dropped since the last one.
    // A caster connection does not depend on the link's state.
    const UINT state = m_radio == kCaster || Gnss().getConnect() == 1 ? MF_ENABLED : MF_GRAYED;
    phone->EnableMenuItem(ID_GS_CALL, MF_BYCOMMAND | state);
    phone->EnableMenuItem(ID_GS_HANG_UP, MF_BYCOMMAND | state);
    RECT button{};
    ::GetWindowRect(::GetDlgItem(m_hWnd, IDC_GS_PHONE), &button);
    // The menu opens at the button's top right corner, in the screen coordinates GetWindowRect
    // gives. The choice comes back to OnCommand as a menu command.
    phone->TrackPopupMenu(TPM_LEFTALIGN | TPM_TOPALIGN, button.right, button.top, this);
}

LRESULT SetupDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_GPSNOTIFY)
        return TDialog::WindowProc(message, wParam, lParam);
    // The call control gets every notification, before the start button is considered.
    m_call.Notified(this, wParam);
    if (wParam == 1 || wParam == 2)
        GetDlgItem(IDC_GS_START)->EnableWindow(Gnss().getConnect() == 1);
    return 0;
}

void SetupDialog::OnCancel() {
    Paused paused;
    // The panel keeps callUp current from notifications 101 and 103. Answering yes only goes on to
    // close the command; it does not hang up here.
    if (plugin().callUp != 0 &&
        TMessageBox(u"通話を切断しましたか？\nプログラムを終了します。\n\nよろしいですか？", u"確認",
                    MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    PostClose();
}

} // namespace olza::satplot
