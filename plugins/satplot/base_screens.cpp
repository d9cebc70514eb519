/*
 * Drives two entry screens over one base record: a refresh fills the fields from the record in
 * memory, and OK reads the entry, keeps it there and saves it. The VRS screen can also fill its
 * fields from the receiver's position in one step. The RTK screen does its receiver work in
 * stages: a button asks for the antenna, notification 31 leads to AntennaConfirmed, and that
 * either fills the fields or sends the base. A base that was sent is saved on notification 201.
 * m_singleRequest and m_waiting carry the state between these stages.
 */
#include "plugins/satplot/base_screens.h"

#include "plugins/satplot/gnss_calls.h"
#include "plugins/satplot/plugin_state.h"
#include "plugins/satplot/point_prompt_dialog.h"
#include "plugins/satplot/satplot_resource.h"

#include "libs/prefstore/prefstore.h"
#include "outside/beeper/beeper.h"
#include "outside/mathkit/mathkit.h"
#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/user/beep.h"
#include "platform/user/controls/combobox.h"
#include "platform/user/position.h"

namespace olza::satplot {
namespace {

constexpr double kFarthest = 250.0; // m between the base and the receiver's own position

// Index 1 is chosen for input method 1 alone; every other value falls back to index 0, so the
// combo box is never set out of range by a stored setting.
void select_input_method(CWnd* screen) {
    screen->SendDlgItemMessage(IDC_GS_INPUT_METHOD, CB_SETCURSEL, plugin().inputMethod == 1 ? 1 : 0, 0);
}

KnownPoint stored_base() {
    const GnssBaseRecord& b = plugin().base;
    return {b.kind, b.first, b.second, b.height};
}

void keep_base(const KnownPoint& p) {
    plugin().base = {p.kind, p.first, p.second, p.height};
}

// The entry kept as the base record and saved, the map's picks cleared.
void accept_entry(const KnownPoint& entry) {
    keep_base(entry);
    SaveBase(plugin().subCommand, plugin().base);
    ClearMapPicks();
}
} // namespace

KnownPointDialog::KnownPointDialog(CWnd* owner) : KnownPointForm(IDD_GS_KNOWN_POINT, owner) {}

// The fields are cleared first because a record of kind -1 shows nothing, and an earlier entry
// would otherwise stay on the screen.
void KnownPointDialog::Refresh() {
    ClearFields();
    if (plugin().base.kind >= 0)
        ShowPoint(stored_base());
    EnableByLink(IDC_GS_SINGLE);
    select_input_method(this);
    ShowWindow(SW_SHOW);
    ApplyInputMethod();
}

BOOL KnownPointDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == IDC_GS_SINGLE && HIWORD(wParam) == BN_CLICKED) {
        SinglePoint();
        return TRUE;
    }
    return KnownPointForm::OnCommand(wParam, lParam);
}

// Only a position the receiver has notified is taken, with the antenna it reports; else a beep.
void KnownPointDialog::SinglePoint() {
    double lat = 0, lon = 0, h = 0;
    uint16_t type = 0;
    float antenna = 0;
    if (!PositionKnown() || Gnss().getPos3(&lat, &lon, &h) != 0 || Gnss().getAnt(&type, &antenna) != 0) {
        MessageBeep(0xFFFFFFFF);
        return;
    }
    // Kind 1 marks the values as the receiver delivers them. The antenna height goes on top of the
    // height: 60.0 m with a 1.5 m antenna is shown as 61.5 m. Nothing is kept until OK.
    ShowPoint({1, lat, lon, h + antenna});
    SoundBeep(1, 0);
}

void KnownPointDialog::OnOK() {
    KnownPoint entry;
    if (!ReadEntry(&entry))
        return;
    accept_entry(entry);
    // The dialog is hidden, not destroyed, as the frame uses the same object again; event 10 then
    // refreshes the VRS setup screen and makes it the notification target.
    ShowWindow(SW_HIDE);
    PostEvent(10);
}

void KnownPointDialog::OnCancel() {
    ClearMapPicks();
    ShowWindow(SW_HIDE);
    PostEvent(10);
}

LRESULT KnownPointDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_GPSNOTIFY) {
        if (wParam == 1 || wParam == 2)
            EnableByLink(IDC_GS_SINGLE);
        return 0;
    }
    return KnownPointForm::WindowProc(message, wParam, lParam);
}

BaseSetupDialog::BaseSetupDialog(CWnd* owner) : KnownPointForm(IDD_GS_BASE_SETUP, owner) {}

BOOL BaseSetupDialog::OnInitDialog() {
    KnownPointForm::OnInitDialog();
    RECT host{}, own{};
    ::GetWindowRect(plugin().host, &host);
    ::GetWindowRect(m_hWnd, &own);
    // Half the height the dialog leaves over in the host: 640 and 400 give a top of 120. The left
    // edge and the size stay as they are.
    const int top = ((host.bottom - host.top) - (own.bottom - own.top)) / 2;
    SetWindowPos(nullptr, own.left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}

void BaseSetupDialog::Refresh() {
    ClearFields();
    if (plugin().base.kind >= 0)
        ShowPoint(stored_base());
    EnableByLink(IDC_GS_SINGLE);
    EnableByLink(IDC_GS_TRANSFER);
    select_input_method(this);
    ShowWindow(SW_SHOW);
    ApplyInputMethod();
}

BOOL BaseSetupDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case IDC_GS_SINGLE:
            // A position of the receiver must have come since the link came up (else zeros).
            if (!PositionKnown()) {
                MessageBeep(0xFFFFFFFF);
                return TRUE;
            }
            // Set before the antenna dialog is asked for, because AntennaConfirmed runs later and
            // has only this flag to tell a position request from a transfer.
            m_singleRequest = true;
            Gnss().dlgAnt();
            return TRUE;
        case IDC_GS_TRANSFER: {
            KnownPoint entry;
            if (!ReadEntry(&entry))
                return TRUE;
            // Kept in memory only: Transfer reads the record back once the antenna is confirmed,
            // and the settings are written when step 0 arrives.
            keep_base(entry);
            m_singleRequest = false;
            Gnss().dlgAnt();
            return TRUE;
        }
        default:
            break;
        }
    }
    return KnownPointForm::OnCommand(wParam, lParam);
}

// Step 1 goes on after the antenna; step 0 saves the base that was sent and closes through
// OnCancel, which clears the map's picks too.
LRESULT BaseSetupDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_GPSNOTIFY) {
        Notified(wParam);
        return 0;
    }
    if (message == WM_BASESTEP) {
        if (wParam == 1) {
            AntennaConfirmed();
        } else {
            SaveBase(plugin().subCommand, plugin().base);
            OnCancel();
        }
        return 0;
    }
    return KnownPointForm::WindowProc(message, wParam, lParam);
}

void BaseSetupDialog::Notified(WPARAM code) {
    switch (code) {
    case 31:
        // Posted, so the message box and the sending in AntennaConfirmed run after this
        // notification has returned.
        PostMessage(WM_BASESTEP, 1, 0);
        break;
    case 201:
        Resume();
        PostMessage(WM_BASESTEP, 0, 0);
        break;
    case 202:
        Resume();
        break;
    case 1:
        // A link lost while the base was being sent never answers: the screen is usable again.
        if (m_waiting)
            Resume();
        EnableByLink(IDC_GS_SINGLE);
        EnableByLink(IDC_GS_TRANSFER);
        break;
    case 2:
        EnableByLink(IDC_GS_SINGLE);
        EnableByLink(IDC_GS_TRANSFER);
        break;
    default:
        break;
    }
}

void BaseSetupDialog::Resume() {
    m_waiting = false;
    EnableHost(true);
    EnableWindow(TRUE);
}

void BaseSetupDialog::AntennaConfirmed() {
    uint16_t type = 0;
    float height = 0;
    if (Gnss().getAnt(&type, &height) != 0)
        return;
    // Rounded to whole millimetres before the cast, which only truncates: 1.543 m held as a float
    // is a little less, about 1542.99998 mm, and would be stored as 1542.
    double mm = static_cast<double>(height) * 1000.0;
    Calc_marrtn(0, 1, &mm);
    SetIntJkn(u"BasAntenaType", type);
    SetIntJkn(u"BasAntenaHigt", static_cast<int>(mm));
    if (!m_singleRequest) {
        Transfer();
        return;
    }
    const std::u16string question =
        format(u"アンテナ高：%.3fm\n\n受信機より単独測位位置座標を取得します。\n\nよろしいですか？",
               static_cast<double>(height));
    if (TMessageBox(question.c_str(), u"確認", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    double lat = 0, lon = 0, h = 0;
    Gnss().getPos3(&lat, &lon, &h);
    ShowPoint({1, lat, lon, h});
    SoundBeep(1, 0);
}

void BaseSetupDialog::Transfer() {
    const Geodesy g = settings_geodesy();
    // Converted in a local copy, so the stored record keeps the kind and values that were entered.
    KnownPoint base = BaseForReceiver(g, stored_base());
    KnownPoint own{1, 0, 0, 0};
    Gnss().getPos3(&own.first, &own.second, &own.height);
    // Both points are of kind 1 here, as the distance needs. About 0.002 degrees of latitude (222
    // m) passes, 0.003 (333 m) is refused; exactly 250 m still passes.
    if (EcefDistance(g, base, own) > kFarthest) {
        TMessageBox(u"設定された座標は、単独測位座標とかけ離れた値が設定されています。", u"エラー",
                    MB_ICONHAND);
        return;
    }
    if (Gnss().setBase(&base.first, &base.second, &base.height) != 0)
        return;
    // Reached only when setBase returned 0. Resume undoes all three settings on 201, 202 or a lost
    // link, so a change here needs its counterpart there.
    m_waiting = true;
    EnableWindow(FALSE);
    EnableHost(false);
}

// Saves and closes without sending anything to the receiver; only the transfer button does that.
void BaseSetupDialog::OnOK() {
    KnownPoint entry;
    if (!ReadEntry(&entry))
        return;
    accept_entry(entry);
    PostClose();
}

void BaseSetupDialog::OnCancel() {
    ClearMapPicks();
    PostClose();
}

} // namespace olza::satplot
