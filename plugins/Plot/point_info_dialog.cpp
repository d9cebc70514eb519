/*
 * Shows the picked point's values and writes the ticked ones back to the map. Open fills the
 * fields from the first shared pick, and a further pick on the map replaces that pick and refills
 * them. Ticking a box opens its field and allows the update. OnOK rereads the point, overlays the
 * ticked values and stores it; after that, as with the next button, the dialog hides and an event
 * goes to the host.
 */
#include "plugins/Plot/point_info_dialog.h"

#include "plugins/Plot/plot_resource.h"
#include "plugins/Plot/plugin_state.h"

#include "common/cad_contract.h"
#include "libs/formkit/write_error_box.h"
#include "libs/geopane/geopane_window.h"
#include "outside/beeper/beeper.h"
#include "platform/core/constants.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/controls/button.h"

#include <string>

namespace olza::plot {
namespace {

// Each check box and the field it opens.
struct Tick {
    int box;
    int field;
};
constexpr Tick kTicks[] = {{IDC_PLOT_NAME_ON, IDC_PLOT_NAME},
                           {IDC_PLOT_X_ON, IDC_PLOT_X},
                           {IDC_PLOT_Y_ON, IDC_PLOT_Y},
                           {IDC_PLOT_Z_ON, IDC_PLOT_Z}};

} // namespace

BEGIN_MESSAGE_MAP(PointInfoDialog, TDialog)
ON_WM_ACTIVATE()
ON_WM_DESTROY()
END_MESSAGE_MAP()

PointInfoDialog::PointInfoDialog(CWnd* owner) : TDialog(IDD_PLOT_INFO, owner) {}

BOOL PointInfoDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    m_fields.Link(*this);
    return TRUE;
}

void PointInfoDialog::Open() {
    Fill();
    ShowWindow(SW_SHOW);
    arm_picks(this);
    SetFocus();
}

void PointInfoDialog::Fill() {
    MapPntRec p{};
    // If the point cannot be read, the fields keep what they showed before.
    if (MapdbPnt_Get(plugin().picks[0], &p) == 0)
        m_fields.Show(p, true);
}

void PointInfoDialog::OnActivate(UINT state, CWnd*, BOOL) {
    // The visibility test keeps a hidden dialog from taking the picks away from the one in use.
    if (state != WA_INACTIVE && IsWindowVisible())
        arm_picks(this);
}

BOOL PointInfoDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    switch (id) {
    case kCadPick:
        Pick();
        return TRUE;
    case IDC_PLOT_NEXT:
        Next();
        return TRUE;
    case IDC_PLOT_NAME_ON:
    case IDC_PLOT_X_ON:
    case IDC_PLOT_Y_ON:
    case IDC_PLOT_Z_ON:
        if (HIWORD(wParam) == BN_CLICKED)
            Ticked(id);
        return TRUE;
    default:
        return TDialog::OnCommand(wParam, lParam);
    }
}

void PointInfoDialog::Ticked(int box) {
    bool any = false;
    // The loop runs through all the boxes even after the clicked one is found, because the update
    // button depends on whether any is ticked. Unticking X while Z stays ticked closes the X field
    // but leaves the button enabled.
    for (const Tick& t : kTicks) {
        const bool on = IsDlgButtonChecked(t.box) == BST_CHECKED;
        any = any || on;
        if (t.box != box)
            continue;
        if (CWnd* field = GetDlgItem(t.field)) {
            field->EnableWindow(on);
            if (on)
                field->SetFocus();
        }
    }
    if (CWnd* update = GetDlgItem(IDOK))
        update->EnableWindow(any);
}

void PointInfoDialog::Pick() {
    if (!IsWindowVisible())
        return;
    // The old selection goes first, so one point at most is marked as the current one.
    MapWin_ClrSelId();
    int32_t count = 0;
    MapElementId id = 0;
    if (MapWin_GetPicCnt(&count) == 0 && count >= 1 && MapWin_GetPicIdxId(0, &id) == 0) {
        SoundBeep(1, 0);
        MapWin_SetSelPicId(0);
        plugin().picks[0] = id;
        Fill();
    }
    SetFocus();
}

void PointInfoDialog::OnOK() {
    const MapElementId id = plugin().picks[0];
    // Read afresh from the map, so whatever is not ticked is written back with its stored value.
    MapPntRec p{};
    if (MapdbPnt_Get(id, &p) != 0)
        return;
    MapPointFields& f = m_fields;
    auto ticked = [this](int box) { return IsDlgButtonChecked(box) == BST_CHECKED; };
    // An empty ticked field takes the focus and nothing is written.
    for (TEdit* field : {static_cast<TEdit*>(&f.x), static_cast<TEdit*>(&f.y), static_cast<TEdit*>(&f.z)}) {
        const int box = field == &f.x ? IDC_PLOT_X_ON : field == &f.y ? IDC_PLOT_Y_ON : IDC_PLOT_Z_ON;
        // Checked for X, Y and Z before anything is changed; an empty name is accepted and clears
        // the stored one.
        if (ticked(box) && field->IsNull()) {
            field->SetFocus();
            return;
        }
    }
    if (ticked(IDC_PLOT_NAME_ON)) {
        // Zeroing the whole buffer and copying at most one character less than its size keeps the
        // name terminated and leaves no rest of a longer old name.
        std::fill(std::begin(p.name), std::end(p.name), u'\0');
        std::u16string(static_cast<LPCTSTR>(f.name.GetVal())).copy(p.name, std::size(p.name) - 1);
    }
    if (ticked(IDC_PLOT_X_ON))
        p.x = f.x.GetVal();
    if (ticked(IDC_PLOT_Y_ON))
        p.y = f.y.GetVal();
    if (ticked(IDC_PLOT_Z_ON)) {
        p.z = f.z.GetVal();
        // Without this flag a point that had no height would still show an empty Z in Show.
        p.zKnown = 1;
    }
    MapElementId at = id;
    // After a refused write the dialog stays open with its input, so the user can try again or
    // move on.
    if (MapdbPnt_Put(&at, p) != 0) {
        formkit::WriteErrorBox(m_hWnd);
        return;
    }
    Next();
}

void PointInfoDialog::Next() {
    ShowWindow(SW_HIDE);
    post_event(0);
}

void PointInfoDialog::OnCancel() {
    post_close();
}

void PointInfoDialog::OnDestroy() {
    MapWin_ClrSelId();
    // The map outlives this window, so it must stop naming it as the receiver of events.
    MapWin_EvtWnd(nullptr);
    TDialog::OnDestroy();
}

} // namespace olza::plot
