/*
 * Gathers the map points a calculation needs, one pick at a time, then hands control back to the
 * host. Reset takes title, count and index from the shared mode, and Open arms the map. Each
 * kCadPick command then runs Pick, which stores the element in the shared picks, draws a base line
 * once both its ends are known, and either prompts for the next point or hides the dialog and
 * posts an event. Back undoes the latest step. Picks, map selection and temporary lines have to
 * stay in step with m_index.
 */
#include "plugins/Plot/pick_dialog.h"

#include "plugins/Plot/plot_resource.h"
#include "plugins/Plot/plugin_state.h"

#include "common/cad_contract.h"
#include "libs/geopane/geopane_window.h"
#include "outside/beeper/beeper.h"
#include "outside/mathkit/mathkit.h"
#include "platform/mfc/message_map_macros.h"

namespace olza::plot {
namespace {

// Rows follow Mode and columns the pick index. The last row is empty because point information
// shrinks the dialog to its title.
constexpr const char16_t* kPrompts[4][4] = {
    {u"基線１のＡ点を指示", u"基線１のＢ点を指示", u"基線２のＣ点を指示", u"基線２のＤ点を指示"},
    {u"円１の中心点を指示", u"円２の中心点を指示", u"", u""},
    {u"基線のＡ点を指示", u"基線のＢ点を指示", u"", u""},
    {u"", u"", u"", u""},
};

struct ModeLook {
    const char16_t* title;
    int count;
};
constexpr ModeLook kLooks[4] = {{u"４点交点", 4}, {u"２円交点", 2}, {u"移動点", 2}, {u"実体点を指示", 1}};

double rounded(double v) {
    Calc_marrtn(3, 1, &v);
    return v;
}

// Two different elements count as one place when their rounded coordinates agree. If either cannot
// be read the answer is false, and the pick goes through.
bool same_place(MapElementId first, MapElementId second) {
    MapPntRec a{}, b{};
    return MapdbPnt_Get(first, &a) == 0 && MapdbPnt_Get(second, &b) == 0 && rounded(a.x) == rounded(b.x) &&
           rounded(a.y) == rounded(b.y);
}

} // namespace

BEGIN_MESSAGE_MAP(PlotPickDialog, TDialog)
ON_WM_ACTIVATE()
ON_WM_DESTROY()
END_MESSAGE_MAP()

PlotPickDialog::PlotPickDialog(CWnd* owner) : TDialog(IDD_PLOT_PICK, owner) {}

void PlotPickDialog::Reset() {
    PluginState& s = plugin();
    // This deletes the base lines as well, so both line ids are zeroed below; otherwise DrawLine
    // would reuse an element that is gone.
    MapdbTmp_DelAll();
    MapWin_ClrSelId();
    m_firstLine = m_secondLine = 0;
    s.picks = {};
    // A mode outside the enum falls back to four points, which keeps the index inside kLooks.
    const int mode = s.mode >= kFourPoint && s.mode <= kPointInfo ? s.mode : kFourPoint;
    SetWindowText(kLooks[mode].title);
    m_count = kLooks[mode].count;
    if (mode == kPointInfo && !m_shrunk) {
        // Only the title shows: the caption bar's height, width and place unchanged.
        RECT window{}, client{};
        GetWindowRect(&window);
        GetClientRect(&client);
        // A window 120 high around a client area of 94 becomes 26 high.
        SetWindowPos(nullptr, 0, 0, window.right - window.left,
                     (window.bottom - window.top) - (client.bottom - client.top),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        m_shrunk = true;
    }
    m_index = 0;
    Prompt();
}

void PlotPickDialog::KeepFirstLine() {
    PluginState& s = plugin();
    if (s.mode != kFourPoint) {
        Reset();
        return;
    }
    DeleteLine(&m_secondLine);
    for (int i : {2, 3})
        if (s.picks[static_cast<size_t>(i)] != 0) {
            MapWin_DelSelId(1, &s.picks[static_cast<size_t>(i)]);
            s.picks[static_cast<size_t>(i)] = 0;
        }
    SetWindowText(kLooks[kFourPoint].title);
    m_count = 4;
    // Index 2 asks for C. Prompt clears the selection at index 0 alone, so A and B stay selected.
    m_index = 2;
    Prompt();
}

void PlotPickDialog::Open() {
    ShowWindow(SW_SHOW);
    arm_picks(this);
    SetFocus();
}

void PlotPickDialog::Prompt() {
    const int mode = plugin().mode;
    if (m_index == 0)
        MapWin_ClrSelId();
    if (mode >= kFourPoint && mode <= kPointInfo && m_index < 4)
        SetDlgItemText(IDC_PLOT_PROMPT, kPrompts[mode][m_index]);
    if (CWnd* back = GetDlgItem(IDC_PLOT_BACK))
        back->EnableWindow(m_index > 0 && m_count > 1);
}

void PlotPickDialog::OnActivate(UINT state, CWnd*, BOOL) {
    // Other dialogs of the plug-in take the map's event window for themselves or clear it, so it
    // is claimed again on activation.
    if (state != WA_INACTIVE && IsWindowVisible())
        arm_picks(this);
}

BOOL PlotPickDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
    case kCadPick:
        Pick();
        return TRUE;
    case IDC_PLOT_BACK:
        Back();
        return TRUE;
    default:
        return TDialog::OnCommand(wParam, lParam);
    }
}

void PlotPickDialog::Pick() {
    if (!IsWindowVisible() || m_index >= m_count)
        return;
    int32_t count = 0;
    if (MapWin_GetPicCnt(&count) != 0 || count < 1) {
        SetFocus();
        return;
    }
    MapElementId id = 0;
    if (!picked_point(&id))
        return;
    PluginState& s = plugin();
    // A moved point needs a base line with a direction: B at A's place is asked again.
    if (s.mode == kMovePoint && m_index == 1 && same_place(s.picks[0], id))
        return;
    SoundBeep(1, 0);
    MapWin_SetSelPicId(1);
    s.picks[static_cast<size_t>(m_index)] = id;
    // Index 1 completes A-B and index 3 completes C-D; the two circle centres are not joined.
    if ((s.mode == kFourPoint || s.mode == kMovePoint) && m_index == 1)
        DrawLine(&m_firstLine, s.picks[0], s.picks[1]);
    else if (s.mode == kFourPoint && m_index == 3)
        DrawLine(&m_secondLine, s.picks[2], s.picks[3]);
    ++m_index;
    if (m_index < m_count) {
        Prompt();
        SetFocus();
        return;
    }
    ShowWindow(SW_HIDE);
    post_event(s.mode == kFourPoint || s.mode == kTwoCircle ? 2 : 1);
}

void PlotPickDialog::Back() {
    if (m_index <= 0 || m_count <= 1)
        return;
    PluginState& s = plugin();
    // With three picks made, the index goes from 3 to 2 and C is dropped, with no line to delete.
    // The next step back goes to 1, dropping B and the A-B line.
    --m_index;
    MapElementId& undone = s.picks[static_cast<size_t>(m_index)];
    if (undone != 0)
        MapWin_DelSelId(1, &undone);
    undone = 0;
    if (s.mode != kTwoCircle && m_index % 2 == 1)
        DeleteLine(m_index == 1 ? &m_firstLine : &m_secondLine);
    Prompt();
}

void PlotPickDialog::DrawLine(MapElementId* element, MapElementId from, MapElementId to) {
    MapPntRec a{}, b{};
    if (MapdbPnt_Get(from, &a) != 0 || MapdbPnt_Get(to, &b) != 0)
        return;
    // An element already allocated is drawn into again. If none can be had, the line is left out
    // but the pick stands.
    if (*element == 0 && MapdbTmp_Put(element) != 0) {
        *element = 0;
        return;
    }
    MapdbTmp_Lin(*element, 2, 1, 1, rounded(a.x), rounded(a.y), rounded(b.x), rounded(b.y));
}

void PlotPickDialog::DeleteLine(MapElementId* element) {
    if (*element != 0)
        MapdbTmp_Del(*element);
    *element = 0;
}

void PlotPickDialog::OnCancel() {
    post_close();
}

void PlotPickDialog::OnDestroy() {
    MapdbTmp_DelAll();
    MapWin_ClrSelId();
    MapWin_EvtWnd(nullptr);
    TDialog::OnDestroy();
}

} // namespace olza::plot
