#include "plugins/satplot/line_width_dialog.h"

#include "plugins/satplot/map_place.h"
#include "plugins/satplot/plugin_state.h"
#include "plugins/satplot/satplot_resource.h"

#include "libs/tableprefs/tableprefs.h"
#include "platform/core/constants.h"
#include "platform/user/styles.h"

namespace olza::satplot {
namespace {

double or_zero(double v) {
    return v > 999999998.0 ? 0.0 : v;
}

} // namespace

LineWidthDialog::LineWidthDialog(CWnd* owner) : TDialog(IDD_GS_LINE_WIDTH, owner) {}

BOOL LineWidthDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    LinkEdit(m_left, IDC_GS_LEFT, 999999999.0, 0.01, 999.99, 2, 3);
    LinkEdit(m_right, IDC_GS_RIGHT, 999999999.0, 0.01, 999.99, 2, 3);
    ModifyStyleEx(0, WS_EX_CAPTIONOKBTN);
    PlaceOverMap(*this);
    return TRUE;
}

void LineWidthDialog::Fill() {
    double left = 0, right = 0;
    JknGetSokusenLR(&left, &right);
    m_left.SetVal(left);
    m_right.SetVal(right);
    ShowWindow(SW_SHOW);
    m_left.SetFocus();
}

void LineWidthDialog::OnOK() {
    JknPutSokusenLR(or_zero(m_left.GetVal()), or_zero(m_right.GetVal()));
    ShowWindow(SW_HIDE);
    PostEvent(16);
}

void LineWidthDialog::OnCancel() {
    ShowWindow(SW_HIDE);
    PostEvent(16);
}

} // namespace olza::satplot
