/*
 * Places a new point at a distance along and a width across the base line of the two picked
 * points, previews it, stores it and prepares the next round. Open takes the direction code from
 * the plugin state and enables the fields it needs; Calculate combines fields, code and picks into
 * m_at and m_z and draws the mark. OnOK calculates again, stores the point and, if wanted, a line,
 * then branches on the chosen method.
 */
#include "plugins/Plot/move_point_dialog.h"

#include "plugins/Plot/computed_point.h"
#include "plugins/Plot/direction_dialog.h"
#include "plugins/Plot/move_geometry.h"
#include "plugins/Plot/plot_resource.h"
#include "plugins/Plot/plugin_state.h"

#include "libs/formkit/write_error_box.h"
#include "libs/geopane/geopane_window.h"
#include "libs/tableprefs/tableprefs.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/controls/button.h"
#include "platform/user/messages.h"
#include "platform/user/styles.h"

#include <cstdlib>
#include <string>

namespace olza::plot {
namespace {

// Settings are kept as decimal text. A key that cannot be read and text that does not start with a
// number both give 0.
int setting(const char16_t* key) {
    WCHAR text[260]{};
    if (GetCmdJkn(key, text) != 0)
        return 0;
    const std::string digits(text, text + std::char_traits<char16_t>::length(text));
    return std::atoi(digits.c_str());
}

void save(const char16_t* key, int value) {
    const std::string digits = std::to_string(value);
    const std::u16string text(digits.begin(), digits.end());
    SetCmdJkn(key, text.c_str());
}

double value_of(TEditDbl& field) {
    return field.IsNull() ? 0.0 : field.GetVal();
}

} // namespace

BEGIN_MESSAGE_MAP(MovePointDialog, TDialog)
ON_WM_DESTROY()
END_MESSAGE_MAP()

MovePointDialog::MovePointDialog(CWnd* owner) : TDialog(IDD_PLOT_MOVE, owner) {}

BOOL MovePointDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    // Distance and width cannot be negative, because the direction code supplies their signs; the
    // height carries its own.
    LinkEdit(m_distance, IDC_PLOT_DISTANCE, 0.0, 0.0, 9999.999, 3, 8);
    LinkEdit(m_width, IDC_PLOT_WIDTH, 0.0, 0.0, 9999.999, 3, 8);
    LinkEdit(m_height, IDC_PLOT_HEIGHT, 0.0, -9999.999, 9999.999, 3, 8);
    ModifyStyleEx(0, WS_EX_CAPTIONOKBTN);
    return TRUE;
}

void MovePointDialog::DeleteMark() {
    if (m_mark != 0)
        MapdbTmp_Del(m_mark);
    m_mark = 0;
}

void MovePointDialog::Open() {
    DeleteMark();
    m_valid = false;
    m_at = Xy{};
    m_z = 0;
    const int method = setting(u"MoveHoho");
    // The saved method is the offset from the first radio button, so the three ids must be
    // consecutive. A value outside 0 to 2 selects single.
    CheckRadioButton(IDC_PLOT_SINGLE, IDC_PLOT_CONTINUOUS,
                     IDC_PLOT_SINGLE + (method >= 0 && method <= 2 ? method : 0));
    CheckDlgButton(IDC_PLOT_LINE_ON, setting(u"MoveLine") != 0 ? BST_CHECKED : BST_UNCHECKED);
    const bool height = setting(u"MoveHiko") != 0;
    CheckDlgButton(IDC_PLOT_HEIGHT_ON, height ? BST_CHECKED : BST_UNCHECKED);
    m_height.EnableWindow(height);
    const int code = plugin().direction;
    // Codes 2 and 6 point straight across the line, 0 and 4 straight along it. apply_signs
    // multiplies the unused value by 0, so a number left in the disabled field has no effect.
    const bool along = code != 2 && code != 6;
    const bool across = code != 0 && code != 4;
    m_distance.EnableWindow(along);
    m_width.EnableWindow(across);
    ShowWindow(SW_SHOW);
    if (along)
        m_distance.SetFocus();
    else
        m_width.SetFocus();
}

BOOL MovePointDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    switch (id) {
    case IDC_PLOT_SINGLE:
    case IDC_PLOT_RADIAL:
    case IDC_PLOT_CONTINUOUS:
        if (code == BN_CLICKED)
            save(u"MoveHoho", id - IDC_PLOT_SINGLE);
        return TRUE;
    case IDC_PLOT_LINE_ON:
        if (code == BN_CLICKED)
            save(u"MoveLine", IsDlgButtonChecked(IDC_PLOT_LINE_ON) == BST_CHECKED ? 1 : 0);
        return TRUE;
    case IDC_PLOT_HEIGHT_ON:
        if (code == BN_CLICKED) {
            const bool on = IsDlgButtonChecked(IDC_PLOT_HEIGHT_ON) == BST_CHECKED;
            save(u"MoveHiko", on ? 1 : 0);
            m_height.EnableWindow(on);
        }
        return TRUE;
    case IDC_PLOT_DISTANCE:
    case IDC_PLOT_WIDTH:
    case IDC_PLOT_HEIGHT:
        if (code == EN_KILLFOCUS) {
            TDialog::OnCommand(wParam, lParam);
            const TEditDbl& field = id == IDC_PLOT_DISTANCE ? m_distance
                                    : id == IDC_PLOT_WIDTH  ? m_width
                                                            : m_height;
            // Only a value confirmed with Enter recalculates; OK calculates anyway.
            if (field.EnterFocus() != 0)
                Calculate();
            return TRUE;
        }
        return TDialog::OnCommand(wParam, lParam);
    default:
        return TDialog::OnCommand(wParam, lParam);
    }
}

void MovePointDialog::Calculate() {
    DeleteMark();
    m_valid = false;
    double s = value_of(m_distance), w = value_of(m_width);
    const double h = value_of(m_height);
    Xy a, b;
    if (!base_line(&a, &b))
        return;
    apply_signs(plugin().direction, &s, &w);
    const auto at = moved_point(a, b, s, w);
    if (!at)
        return;
    m_at = *at;
    m_valid = true;
    if (IsDlgButtonChecked(IDC_PLOT_HEIGHT_ON) == BST_CHECKED) {
        MapPntRec pb{};
        MapdbPnt_Get(plugin().picks[1], &pb);
        // The entry is added to B's height when that is known and is otherwise the height itself:
        // with B at 12.5, an entry of -0.3 gives 12.2; without a height for B it gives -0.3.
        m_z = round3(pb.zKnown != 0 ? pb.z + h : h);
    }
    if (MapdbTmp_Put(&m_mark) == 0)
        MapdbTmp_Pnt(m_mark, 2, 3, 10, m_at.x, m_at.y);
    else
        m_mark = 0;
}

void MovePointDialog::OnOK() {
    Calculate();
    if (!m_valid)
        return;
    const bool withZ = IsDlgButtonChecked(IDC_PLOT_HEIGHT_ON) == BST_CHECKED;
    const auto stored = store_computed_point(m_hWnd, ComputedPoint{m_at.x, m_at.y, m_z, withZ});
    if (!stored)
        return;
    DeleteMark();
    Xy a, b;
    // The line runs from B to the new point. It is written after the point, so a failure here is
    // reported but the point stays and the work goes on.
    if (IsDlgButtonChecked(IDC_PLOT_LINE_ON) == BST_CHECKED && base_line(&a, &b)) {
        CadLinRec line{b.x, b.y, m_at.x, m_at.y, JknGetLayNo(), 1, 1, 0, 0, 0, JknGetColorNo(), 0};
        int32_t id = 0;
        if (MapdbCdLin_Put(&id, line) != 0)
            formkit::WriteErrorBox(m_hWnd);
    }
    m_valid = false;
    MapElementId newPoint = 0;
    MapdbPnt_GetId(stored->number, &newPoint);
    // Single posts 0 for new picks and keeps the typed values; radial posts 1 for another
    // direction from the same base line, with the fields zeroed.
    if (IsDlgButtonChecked(IDC_PLOT_SINGLE) == BST_CHECKED) {
        ShowWindow(SW_HIDE);
        post_event(0);
    } else if (IsDlgButtonChecked(IDC_PLOT_RADIAL) == BST_CHECKED) {
        ShowWindow(SW_HIDE);
        ZeroFields();
        post_event(1);
    } else if (IsDlgButtonChecked(IDC_PLOT_CONTINUOUS) == BST_CHECKED) {
        Continue(newPoint);
    }
}

void MovePointDialog::Continue(MapElementId newPoint) {
    ShowWindow(SW_HIDE);
    // Also removes the base line drawn in the previous round, which is why m_baseLine is merely
    // zeroed below.
    MapdbTmp_DelAll();
    MapWin_ClrSelId();
    m_baseLine = 0;
    ZeroFields();
    PluginState& s = plugin();
    Xy a, b;
    base_line(&a, &b);
    // A point at B itself would leave a base line without direction: the old one goes on.
    if (newPoint != 0 && !(round3(m_at).x == b.x && round3(m_at).y == b.y)) {
        // B must move to the first place before the second is overwritten: with picks A and B and
        // a new point C, the next base line is B to C.
        s.picks[0] = s.picks[1];
        s.picks[1] = newPoint;
        a = b;
        b = m_at;
    }
    // Left on the map when this dialog hides, to show the base line to which the next direction
    // refers.
    if (MapdbTmp_Put(&m_baseLine) == 0)
        MapdbTmp_Lin(m_baseLine, 2, 1, 1, a.x, a.y, b.x, b.y);
    else
        m_baseLine = 0;
    post_event(1);
}

void MovePointDialog::ZeroFields() {
    m_distance.SetVal(0.0);
    m_width.SetVal(0.0);
    m_height.SetVal(0.0);
}

void MovePointDialog::OnCancel() {
    post_close();
}

void MovePointDialog::OnDestroy() {
    MapdbTmp_DelAll();
    MapWin_ClrSelId();
    TDialog::OnDestroy();
}

} // namespace olza::plot
