/*
 * Fills the target screen from the settings record, keeps its controls consistent while the user
 * edits, and writes the choices back on OK. The chosen type drives the rest: apply_type sets the
 * constant and the tracking list, then calls fill_ids, which depends on the tracking choice and in
 * turn calls update_picture. Constants go into the record during editing, while type, tracking, ID
 * and flags stay in the controls until OnOK. Until then record.target_kind still holds the stored
 * code, and the list-filling methods rely on that to bring earlier choices back.
 */
#include "libs/tslinkT/screens/target_dialog.h"

#include "libs/tslinkT/screens/dialog_items.h"
#include "libs/tslinkT/screens/prism_list.h"
#include "libs/tslinkT/screens/prism_list_dialog.h"
#include "libs/tslinkT/screens/settings_screens_resource.h"

#include "libs/formkit/column_width.h"
#include "libs/formkit/message_box.h"

#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_raii.h"
#include "platform/user/controls/combobox.h"
#include "platform/user/controls/edit.h"
#include "platform/user/user.h"

#include <cmath>

extern "C" int TSLINKGetStatus(int item);

namespace {

// The index is the type number used all through the dialog: it becomes the item data of the type
// list and also indexes kFixedConstant, so both arrays must keep the same order.
constexpr const char16_t* kTypes[] = {u"カスタム                 ", u"Quarnシリーズ 360°       ",
                                      u"Quarnシリーズ Pulse Tag", u"VQ-7 LED Target        "};
// The constants of the active targets (types 1 to 3), metres.
constexpr double kFixedConstant[] = {0.0, -0.002, -0.010, -0.025};
constexpr const char16_t* kListEdit = u"一覧編集..";

// Tells whether a stored code belongs to the type now selected, so that a stored ID comes back
// only where it fits. Types 0 and 1 count as one group: switching between them keeps the ID,
// whereas going from code 11 to type 2 drops it.
bool code_of_type(int type, int code) {
    switch (type) {
    case 0:
    case 1:
        return code == 0 || code == 1 || code == 10 || code == 11;
    case 2:
        return code == 2 || code == 3 || code == 12 || code == 13;
    default:
        return code == 20 || code == 21 || code == 22;
    }
}

void box(const WCHAR* text) {
    TfxMessageBox(text, MB_ICONHAND, 0);
}

} // namespace

TrgtDialog::TrgtDialog() : TsSettingsDialog(IDD_TARGET, 2) {}

// Reduces a target code, which joins type and tracking, to its type. Codes without a case, such as
// 0 and 1, become the custom type 0. Type 2 is read from two pairs: 2 and 3 are accepted here, but
// OnOK writes 12 and 13.
int TrgtDialog::TypeOfCode(int code) {
    switch (code) {
    case 10:
    case 11:
        return 1;
    case 2:
    case 3:
    case 12:
    case 13:
        return 2;
    case 20:
    case 21:
    case 22:
        return 3;
    default:
        return 0;
    }
}

BOOL TrgtDialog::OnInitDialog() {
    TsSettingsDialog::OnInitDialog();
    // No picture has the number -1, so the first update_picture call finds a difference and asks
    // for a repaint.
    m_image = -1;
    for (int t = 0; t < 4; ++t)
        dlg::AddItem(m_hWnd, IDC_TG_TYPE, kTypes[t], t);
    dlg::SelectData(m_hWnd, IDC_TG_TYPE, TypeOfCode(record.target_kind));
    dlg::Check(m_hWnd, IDC_TG_LOW_SENSITIVITY, record.target_option > 0);
    dlg::Check(m_hWnd, IDC_TG_AIM_OFF, record.tracking_method > 0);
    m_pc1.SubclassDlgItem(IDC_TG_PC1, this);
    m_pc2.SubclassDlgItem(IDC_TG_PC2, this);
    // Four characters leave room for a sign and three digits, matching the -999 to 999 that
    // take_constant accepts.
    SendDlgItemMessage(IDC_TG_PC1, EM_LIMITTEXT, 4, 0);
    SendDlgItemMessage(IDC_TG_PC2, EM_LIMITTEXT, 4, 0);
    show_constant(IDC_TG_PC1);
    show_constant(IDC_TG_PC2);
    // Needs the type selection made above. Passing false keeps the stored constant of a custom
    // target, which a type change by the user would reset to zero.
    apply_type(false);
    FinishInit(true);
    return TRUE;
}

int TrgtDialog::type() const {
    return static_cast<int>(dlg::SelectedData(m_hWnd, IDC_TG_TYPE, 0));
}

void TrgtDialog::apply_type(bool changed) {
    const int t = type();
    dlg::Show(m_hWnd, IDC_TG_LOW_SENSITIVITY, t == 3);
    // An active target imposes its constant even when the screen opens: type 2 puts -0.010 into
    // the record and the field shows -10.
    if (t > 0) {
        record.prism_constant = kFixedConstant[t];
        show_constant(IDC_TG_PC1);
    } else if (changed) {
        record.prism_constant = 0.0;
        show_constant(IDC_TG_PC1);
    }
    dlg::Enable(m_hWnd, IDC_TG_PC1, t == 0);
    dlg::Enable(m_hWnd, IDC_TG_LIST_BUTTON, t == 0);
    const HWND tracking = ::GetDlgItem(m_hWnd, IDC_TG_TRACKING);
    ::SendMessage(tracking, CB_RESETCONTENT, 0, 0);
    const int code = record.target_kind;
    if (t == 3) {
        dlg::AddItem(m_hWnd, IDC_TG_TRACKING, u"ID追尾  ", 1);
        dlg::SelectData(m_hWnd, IDC_TG_TRACKING, 1);
    } else {
        dlg::AddItem(m_hWnd, IDC_TG_TRACKING, u"プリズム追尾", 0);
        dlg::AddItem(m_hWnd, IDC_TG_TRACKING, t == 2 ? u"ID追尾      " : u"ID追尾(HA)  ", 1);
        // Takes up the stored tracking where the stored code fits the new type. With code 1, types
        // 0 and 1 both come up with ID tracking; type 2 looks for 3 or 13 and falls back to prism
        // tracking.
        const bool by_id = t == 2 ? (code == 3 || code == 13) : (code == 1 || code == 11);
        dlg::SelectData(m_hWnd, IDC_TG_TRACKING, by_id ? 1 : 0);
    }
    ::EnableWindow(tracking, t != 3);
    // Must follow the tracking selection, because fill_ids reads it to decide whether the list may
    // offer "no ID".
    fill_ids();
    if (changed && t == 0) {
        ::SetFocus(::GetDlgItem(m_hWnd, IDC_TG_PC1));
        SendDlgItemMessage(IDC_TG_PC1, EM_SETSEL, 0, -1);
    }
}

void TrgtDialog::fill_ids() {
    ::SendDlgItemMessage(m_hWnd, IDC_TG_ID, CB_RESETCONTENT, 0, 0);
    // Only prism tracking can do without an ID; ID tracking needs one from 1 to 8. The item data
    // is the ID itself, with 0 for none.
    if (dlg::SelectedData(m_hWnd, IDC_TG_TRACKING, 0) == 0)
        dlg::AddItem(m_hWnd, IDC_TG_ID, u"使用しない", 0);
    for (int id = 1; id <= 8; ++id)
        dlg::AddItem(m_hWnd, IDC_TG_ID, olza::format(u" %d ", id).c_str(), id);
    const int t = type();
    // No item carries -1 as its data, so an ID stored for another group of types is not taken
    // over.
    dlg::SelectData(m_hWnd, IDC_TG_ID, code_of_type(t, record.target_kind) ? record.target_id : -1);
    update_picture();
}

void TrgtDialog::update_picture() {
    const int t = type();
    const bool id = dlg::SelectedData(m_hWnd, IDC_TG_ID, 0) > 0;
    // Types 1 and 2 have two pictures each: type 1 gives 1 with ID 3 selected and 4 without an ID.
    // Types 0 and 3 look the same whatever the ID.
    const int image = t == 0 ? 0 : t == 1 ? (id ? 1 : 4) : t == 2 ? (id ? 2 : 5) : 3;
    if (image == m_image)
        return;
    m_image = image;
    ::InvalidateRect(::GetDlgItem(m_hWnd, IDC_TG_PICTURE), nullptr, TRUE);
}

void TrgtDialog::show_constant(int id) {
    // The record holds metres and the field whole millimetres: -0.025 appears as -25.
    const double v = id == IDC_TG_PC1 ? record.prism_constant : record.np_constant;
    SetDlgItemText(id, olza::format(u"%.0f", v * 1000.0).c_str());
}

// Reads a field back into the record: 30 becomes 0.030 m. A value such as 1500 is out of range and
// leaves the record alone; the closing show_constant then puts the old value back, so field and
// record agree either way.
void TrgtDialog::take_constant(int id) {
    const long long mm = dlg::IntOf(m_hWnd, id);
    if (mm >= -999 && mm <= 999)
        (id == IDC_TG_PC1 ? record.prism_constant : record.np_constant) = static_cast<double>(mm) * 0.001;
    show_constant(id);
}

void TrgtDialog::open_prism_list() {
    PrismList list;
    list.Load(kPrismListPath);
    const HWND combo = ::GetDlgItem(m_hWnd, IDC_TG_PRISMS);
    ::SendMessage(combo, CB_RESETCONTENT, 0, 0);
    ::SendMessage(combo, CB_SETITEMHEIGHT, 0, olza::formkit::RowHeight(15));
    // Runs parallel to the list rows: the constant at an index belongs to the prism in that row,
    // and prism_chosen depends on it.
    m_prism_constants.clear();
    for (const PrismEntry& e : list.Entries()) {
        const std::u16string text = olza::format(u"%s (%dmm)", e.name.c_str(), e.constant);
        ::SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        m_prism_constants.push_back(e.constant);
    }
    // Marks the boundary between the prisms and the edit entry added next. With three prisms, rows
    // 0 to 2 set a constant and row 3 opens the editor.
    m_prisms = m_prism_constants.size();
    ::SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kListEdit));
    ::ShowWindow(combo, SW_SHOW);
    ::SetFocus(combo);
    ::SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
}

void TrgtDialog::prism_chosen() {
    const HWND combo = ::GetDlgItem(m_hWnd, IDC_TG_PRISMS);
    const LRESULT sel = ::SendMessage(combo, CB_GETCURSEL, 0, 0);
    ::ShowWindow(combo, SW_HIDE);
    if (sel < 0)
        return;
    if (static_cast<size_t>(sel) < m_prisms) {
        record.prism_constant = m_prism_constants[static_cast<size_t>(sel)] * 0.001;
        show_constant(IDC_TG_PC1);
        ::SetFocus(::GetDlgItem(m_hWnd, IDC_TG_PC1));
        SendDlgItemMessage(IDC_TG_PC1, EM_SETSEL, 0, -1);
        return;
    }
    PrismListDialog editor(this);
    editor.DoModal();
}

// Warns about a choice the connected instrument lacks but does not block it: OnOK stores the
// settings whatever is reported here. The tests form one chain, so at most one message appears,
// and the ID test comes first. For type 0 with ID tracking and ID 3, a status word of 0x8 passes
// the first test and fails the second for want of 0x400.
void TrgtDialog::check_instrument(int t, int tracking, int id) {
    if (TSLINKGetStatus(0) == 0)
        return;
    const int c = TSLINKGetStatus(2);
    const WCHAR* message = nullptr;
    const WCHAR* pulse = u"接続している機器は\nPulsetag IDを使用した追尾方式に未対応です。";
    if (t > 0 && id > 0 && !(c & 0x8))
        message = u"接続している機器は\nターゲットIDを使用した視準方式に未対応です。";
    else if (t <= 1 && tracking == 1 && !(c & 0x400))
        message = u"接続している機器は\nRingbeacon IDを使用した追尾方式に未対応です。";
    else if (t == 2 && tracking == 1 && !(c & 0x800))
        message = pulse;
    else if (t == 3 && dlg::Checked(m_hWnd, IDC_TG_LOW_SENSITIVITY) && !(c & 0x800))
        message = pulse;
    else if (t == 3 && !dlg::Checked(m_hWnd, IDC_TG_LOW_SENSITIVITY) && !(c & 0x8000))
        message = u"接続している機器は\nVQ-7 LED "
                  u"Targetを使用した\n追尾方式に未対応です。\n（ファームアップが必要です）";
    if (message)
        box(message);
    else if (TSLINKGetStatus(7) != 0)
        box(u"自動視準方法がプリズムホールドに\nなっていないため、\nプリズム定数以外は無効です。\n（自動視準"
            u"設定を確認）");
}

void TrgtDialog::OnOK() {
    // A constant typed into the field that still has the focus counts as entered.
    for (int id : {IDC_TG_PC1, IDC_TG_PC2})
        if (::GetFocus() == ::GetDlgItem(m_hWnd, id) && ::IsWindowEnabled(::GetDlgItem(m_hWnd, id)))
            take_constant(id);
    const int t = type();
    const int tracking = static_cast<int>(dlg::SelectedData(m_hWnd, IDC_TG_TRACKING, 0));
    const int id = static_cast<int>(dlg::SelectedData(m_hWnd, IDC_TG_ID, 0));
    check_instrument(t, tracking, id);
    const bool low = dlg::Checked(m_hWnd, IDC_TG_LOW_SENSITIVITY);
    switch (t) {
    case 0:
        record.target_kind = tracking;
        break;
    case 1:
        record.target_kind = 10 + tracking;
        break;
    case 2:
        // Adds the tracking choice, 0 or 1, to the base of the type: ID tracking gives 13, which
        // TypeOfCode and apply_type turn back into the same two selections.
        record.target_kind = 12 + tracking;
        break;
    default:
        // Tracking is fixed for this type, so the sensitivity box picks the code instead.
        record.target_kind = low ? 22 : 21;
        break;
    }
    record.target_id = id;
    record.target_option = low ? 1 : 0;
    record.tracking_method = dlg::Checked(m_hWnd, IDC_TG_AIM_OFF) ? 1 : 0;
    TsSettingsDialog::OnOK();
}

BOOL TrgtDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam), code = HIWORD(wParam);
    switch (id) {
    case IDC_TG_PC1:
    case IDC_TG_PC2:
        // Leaving the field commits it. Its other notifications, such as those raised when
        // show_constant sets the text, are swallowed without effect.
        if (code == EN_KILLFOCUS)
            take_constant(id);
        return TRUE;
    case IDC_TG_TYPE:
        if (code == CBN_SELCHANGE)
            apply_type(true);
        return TRUE;
    case IDC_TG_TRACKING:
        if (code == CBN_SELCHANGE)
            fill_ids();
        return TRUE;
    case IDC_TG_ID:
        if (code == CBN_SELCHANGE)
            update_picture();
        return TRUE;
    case IDC_TG_LIST_BUTTON:
        open_prism_list();
        return TRUE;
    case IDC_TG_PRISMS:
        if (code == CBN_SELCHANGE)
            prism_chosen();
        else if (code == CBN_CLOSEUP || code == CBN_KILLFOCUS)
            ::ShowWindow(::GetDlgItem(m_hWnd, IDC_TG_PRISMS), SW_HIDE);
        return TRUE;
    default:
        return TsSettingsDialog::OnCommand(wParam, lParam);
    }
}

// The target's picture, drawn rather than kept as a bitmap strip: a prism (0), a 360-degree
// prism ring (1, 4), a pulse tag (2, 5) or an LED target (3); the ID kinds (1, 2) carry a dot.
void TrgtDialog::paint_picture(HDC dc, const RECT& r) const {
    {
        const olza::GdiObject<HBRUSH> back(::CreateSolidBrush(RGB(230, 255, 230)));
        ::FillRect(dc, &r, back);
    }
    const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    // Declared before the selection that uses it: locals are destroyed in reverse order, so the
    // pen outlives its use in the device context.
    const olza::GdiObject<HPEN> pen(::CreatePen(PS_SOLID, 1, RGB(0, 0, 0)));
    const olza::DcSelect use_pen(dc, pen);
    olza::DcSelect use_brush(dc, ::GetStockObject(WHITE_BRUSH));
    switch (m_image) {
    case 0:
        ::Ellipse(dc, cx - 8, cy - 8, cx + 8, cy + 8);
        ::Ellipse(dc, cx - 4, cy - 4, cx + 4, cy + 4);
        break;
    case 1:
    case 4:
        // Three circles 10 high at a pitch of 9, so neighbours overlap by one pixel: the tops lie
        // at cy - 14, cy - 5 and cy + 4.
        for (int k = 0; k < 3; ++k)
            ::Ellipse(dc, cx - 5, cy - 14 + k * 9, cx + 5, cy - 4 + k * 9);
        break;
    case 2:
    case 5:
        ::Rectangle(dc, cx - 6, cy - 12, cx + 6, cy + 12);
        break;
    default:
        ::Rectangle(dc, cx - 7, cy - 7, cx + 7, cy + 7);
        ::Ellipse(dc, cx - 3, cy - 3, cx + 3, cy + 3);
        break;
    }
    if (m_image == 1 || m_image == 2) {
        const olza::DcSelect dot(dc, ::GetStockObject(BLACK_BRUSH));
        ::Ellipse(dc, r.right - 6, r.top, r.right, r.top + 6);
    }
}

LRESULT TrgtDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DRAWITEM && wParam == IDC_TG_PICTURE) {
        const auto* d = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        paint_picture(d->hDC, d->rcItem);
        return TRUE;
    }
    return TsSettingsDialog::WindowProc(message, wParam, lParam);
}
