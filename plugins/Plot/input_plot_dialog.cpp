/*
 * Edits one map point at a time: it is keyed in by number or picked on the map, stored, and the
 * form is then made ready for the next number. OnCommand routes map picks, buttons and the number
 * field's loss of focus to Pick, Store and NumberLeft, which share m_fields. Open and OnActivate
 * claim the map's picks for this window, and OnDestroy gives them up.
 */
#include "plugins/Plot/input_plot_dialog.h"

#include "plugins/Plot/plot_resource.h"
#include "plugins/Plot/plugin_state.h"

#include "common/cad_contract.h"
#include "libs/formkit/work_area_width.h"
#include "libs/formkit/write_error_box.h"
#include "libs/geopane/geopane_window.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "outside/beeper/beeper.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/controls/button.h"
#include "plugins/Plot/plot_constants.h"

#include <string>

namespace olza::plot {
namespace {

constexpr int kShared = 99999;
constexpr char16_t kZflg[] = u"Zflg";

} // namespace

BEGIN_MESSAGE_MAP(InputPlotDialog, TDialog)
ON_WM_ACTIVATE()
ON_WM_DESTROY()
END_MESSAGE_MAP()

InputPlotDialog::InputPlotDialog(CWnd* owner) : TDialog(IDD_PLOT_INPUT, owner) {}

BOOL InputPlotDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    m_fields.Link(*this);
    WCHAR text[260]{};
    // A failed read counts as off, as does any text other than "1", the form in which
    // ZInputClicked saves a ticked box.
    const bool z = GetAppJkn(kShared, kZflg, text) == 0 && std::u16string(text) == u"1";
    CheckDlgButton(IDC_PLOT_Z_INPUT, z ? BST_CHECKED : BST_UNCHECKED);
    ShowZ(z);
    formkit::SpanWorkAreaWidth(*this);
    return TRUE;
}

void InputPlotDialog::Open() {
    ShowWindow(SW_SHOW);
    arm_picks(this);
    m_fields.number.SetFocus();
}

void InputPlotDialog::ShowZ(bool on) {
    for (int id : {IDC_PLOT_Z, IDC_PLOT_Z_LABEL})
        if (CWnd* w = GetDlgItem(id))
            w->ShowWindow(on ? SW_SHOW : SW_HIDE);
}

void InputPlotDialog::ZInputClicked() {
    const bool on = IsDlgButtonChecked(IDC_PLOT_Z_INPUT) == BST_CHECKED;
    ShowZ(on);
    SetAppJkn(kShared, kZflg, on ? u"1" : u"0");
}

void InputPlotDialog::OnActivate(UINT state, CWnd*, BOOL) {
    if (state != WA_INACTIVE && IsWindowVisible())
        arm_picks(this);
}

BOOL InputPlotDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
    case kCadPick:
        Pick();
        return TRUE;
    case IDC_PLOT_Z_INPUT:
        if (HIWORD(wParam) == BN_CLICKED)
            ZInputClicked();
        return TRUE;
    case IDC_PLOT_STORE:
        Store();
        return TRUE;
    case IDC_PLOT_NUMBER:
        if (HIWORD(wParam) == EN_KILLFOCUS)
            NumberLeft();
        return TDialog::OnCommand(wParam, lParam);
    default:
        return TDialog::OnCommand(wParam, lParam);
    }
}

void InputPlotDialog::NumberLeft() {
    if (m_fields.number.IsNull())
        return;
    // A number already on the map brings up its point for editing; an unused one clears the form
    // instead.
    MapPntRec p{};
    if (map_point(m_fields.number.GetVal(), &p, nullptr))
        m_fields.Show(p, false);
    else
        m_fields.Clear(false);
}

void InputPlotDialog::Pick() {
    MapWin_ClrSelId();
    int32_t count = 0;
    MapElementId id = 0;
    MapPntRec p{};
    // Just the first element under the tap is used. If it cannot be read as a point, the fields
    // keep what they show.
    if (MapWin_GetPicCnt(&count) == 0 && count >= 1) {
        SoundBeep(1, 0);
        MapWin_SetSelPicId(0);
        if (MapWin_GetPicIdxId(0, &id) == 0 && MapdbPnt_Get(id, &p) == 0)
            m_fields.Show(p, true);
    }
    SetFocus();
}

void InputPlotDialog::Store() {
    MapPointFields& f = m_fields;
    const bool withZ = IsDlgButtonChecked(IDC_PLOT_Z_INPUT) == BST_CHECKED;
    const CString name = f.name.GetVal();
    // Incomplete input ends here without a message and with the fields untouched. Z is required
    // only while its box is ticked, a name only when InpHoho is 1.
    if (f.number.IsNull() || f.x.IsNull() || f.y.IsNull() || (withZ && f.z.IsNull()) ||
        (GetIntJkn(u"InpHoho") == 1 && name.IsEmpty()))
        return;
    MapPntRec p{};
    p.number = f.number.GetVal();
    // The last element is left alone: p starts zeroed, so the name stays terminated however long
    // the input is.
    std::u16string(static_cast<LPCTSTR>(name)).copy(p.name, std::size(p.name) - 1);
    p.x = f.x.GetVal();
    p.y = f.y.GetVal();
    p.z = withZ ? f.z.GetVal() : 0.0;
    p.zKnown = withZ ? 1 : 0;
    p.mark = 81;
    p.colour = 32;
    // The keyed-in number is the surveyor's own: a point of that number is rewritten.
    int32_t id = 0;
    if (MapdbPnt_Put(&id, p) != 0) {
        formkit::WriteErrorBox(m_hWnd);
        return;
    }

    const int step = GetIntJkn(u"NoMov");
    // With a step of 1, point 12 leads to 13, or to 11 when NoCount is not 0.
    const int next = GetIntJkn(u"NoCount") != 0 ? p.number - step : p.number + step;
    WCHAR nextName[kNameBuffer]{};
    std::u16string(p.name).copy(nextName, kNameBuffer - 1);
    JZaMakeName(nextName);
    if (next < 1 || next > 99999) {
        f.Clear(true);
    } else {
        f.number.SetVal(next);
        MapPntRec there{};
        // If the next number is taken, its point is shown and another store would rewrite it; the
        // prepared name serves only a free number.
        if (map_point(next, &there)) {
            f.Show(there, false);
        } else {
            f.name.SetVal(nextName);
            f.Clear(false);
        }
    }
    f.number.SetFocus();
}

void InputPlotDialog::OnCancel() {
    post_close();
}

void InputPlotDialog::OnDestroy() {
    MapWin_ClrSelId();
    MapWin_EvtWnd(nullptr);
    TDialog::OnDestroy();
}

} // namespace olza::plot
