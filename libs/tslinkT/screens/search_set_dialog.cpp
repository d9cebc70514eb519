/*
 * Edits the horizontal and vertical search windows, each held as a start and an end angle in the
 * dialog's own settings record. A typed width goes through take and SearchWidthChange, while two
 * sighted corners come back from SearchRangeDialog and go through sight and SearchCorners. Both
 * routes finish in show, which rebuilds the fields from the record, so the record and not the
 * field text is what counts. OnOK takes a width still being typed before the base class saves.
 */
#include "libs/tslinkT/screens/search_set_dialog.h"

#include "libs/tslinkT/core/library_module.h"
#include "libs/tslinkT/core/ts_arith.h"
#include "libs/tslinkT/core/ts_texts.h"
#include "libs/tslinkT/screens/dialog_items.h"
#include "libs/tslinkT/screens/settings_screens_resource.h"

#include "libs/tslink/tslink.h"

#include "platform/core/constants.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_raii.h"
#include "platform/user/controls/edit.h"
#include "platform/user/position.h"
#include "platform/user/user.h"

namespace {

constexpr int kSightSound = 889;

} // namespace

// Going from 350° to 10° the width is 20° and the centre 0°, so a typed 30° gives 345° to 15°. The
// 64-bit casts keep the sums from overflowing before they are normalized.
void SearchWidthChange(int32_t& start, int32_t& end, int width) {
    const int a = NormalizeAngle(static_cast<int64_t>(end) - start);
    const int centre = NormalizeAngle(static_cast<int64_t>(start) + a / 2);
    start = NormalizeAngle(static_cast<int64_t>(centre) - width / 2);
    // Adding the full width to the new start, not half of it to the centre, keeps an odd width
    // exact despite the halving above.
    end = NormalizeAngle(static_cast<int64_t>(width) + start);
}

// Corners at 10° and 350° are 340° apart in that order, so they are swapped and the window runs
// 20° across zero. The order of sighting therefore does not matter, except at exactly half a
// circle, where it is kept.
void SearchCorners(int32_t& start, int32_t& end, int a, int b) {
    start = a;
    end = b;
    if (NormalizeAngle(static_cast<int64_t>(end) - start) > kHalfCircle)
        std::swap(start, end);
}

SearchRangeDialog::SearchRangeDialog(CWnd* parent) : TsDialog(IDD_SEARCH_RANGE, parent) {}

BOOL SearchRangeDialog::OnInitDialog() {
    TsDialog::OnInitDialog();
    // The owner runs the same object again for each sighting, so the step left by the last run has
    // to be reset.
    step = 0;
    SetDlgItemText(IDC_SR_TEXT, u"Ａ点を視準後、\n[設定]ボタンを\n押してください。");
    FinishInit(false);
    return TRUE;
}

BOOL SearchRangeDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) != IDC_SR_SET)
        return TsDialog::OnCommand(wParam, lParam);
    PlayLibrarySound(kSightSound);
    const int ha = TSLINKGetAngleData(1), va = TSLINKGetAngleData(3);
    // The first press keeps corner A and repaints, which moves the red mark to the other corner.
    // The second keeps B and closes with IDOK, so the caller may read all four angles only after
    // that result.
    if (step == 0) {
        a_ha = ha;
        a_va = va;
        step = 1;
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
        SetDlgItemText(IDC_SR_TEXT, u"Ｂ点を視準後、\n[設定]ボタンを\n押してください。");
    } else {
        b_ha = ha;
        b_va = va;
        EndDialog(IDOK);
    }
    return TRUE;
}

// The window as a white frame, the corner to sight marked red.
void SearchRangeDialog::paint(HDC dc) {
    RECT r{};
    const HWND area = ::GetDlgItem(m_hWnd, IDC_SR_AREA);
    ::GetWindowRect(area, &r);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&r), 2);
    {
        const olza::DcSelect pen(dc, ::GetStockObject(BLACK_PEN));
        const olza::DcSelect fill(dc, ::GetStockObject(WHITE_BRUSH));
        ::Rectangle(dc, r.left, r.top, r.right, r.bottom);
    }
    // Rectangle leaves out its right and bottom edges, so the last drawn pixel is one less than
    // r.right and r.bottom.
    const POINT corner = step == 0 ? POINT{r.left, r.top} : POINT{r.right - 1, r.bottom - 1};
    {
        // Declared before the selections, so these objects are destroyed after them and are not
        // deleted while still selected.
        const olza::GdiObject<HBRUSH> red(::CreateSolidBrush(RGB(255, 0, 0)));
        const olza::GdiObject<HPEN> red_pen(::CreatePen(PS_SOLID, 1, RGB(255, 0, 0)));
        const olza::DcSelect pen(dc, red_pen);
        const olza::DcSelect fill(dc, red);
        ::Ellipse(dc, corner.x - 5, corner.y - 5, corner.x + 6, corner.y + 6);
    }
    WCHAR caption[32] = {};
    ::GetWindowText(area, caption, 32);
    ::SetBkMode(dc, TRANSPARENT);
    // DT_CALCRECT changes the rectangle it is given, hence the copy. DT_VCENTER works for single
    // lines only, so the wrapped text is centred by its height: an area from 20 to 100 with 30 of
    // text starts at 45.
    RECT measured = r;
    ::DrawText(dc, caption, -1, &measured, DT_CENTER | DT_WORDBREAK | DT_CALCRECT);
    const int h = measured.bottom - measured.top;
    RECT text = r;
    text.top = (r.top + r.bottom - h) / 2;
    ::DrawText(dc, caption, -1, &text, DT_CENTER | DT_WORDBREAK);
}

LRESULT SearchRangeDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        // The base paints first, otherwise it would cover the frame and the mark. GetDC is not
        // clipped to the update region, so the drawing appears even after that region has been
        // dealt with.
        const LRESULT result = TsDialog::WindowProc(message, wParam, lParam);
        const HDC dc = ::GetDC(m_hWnd);
        paint(dc);
        ::ReleaseDC(m_hWnd, dc);
        return result;
    }
    return TsDialog::WindowProc(message, wParam, lParam);
}

SearchSetDialog::SearchSetDialog() : TsSettingsDialog(IDD_SEARCH_SET, 5) {}

BOOL SearchSetDialog::OnInitDialog() {
    TsSettingsDialog::OnInitDialog();
    SetWindowText(u"サーチ設定");
    m_h.SubclassDlgItem(IDC_SS_H_WIDTH, this);
    m_v.SubclassDlgItem(IDC_SS_V_WIDTH, this);
    SendDlgItemMessage(IDC_SS_H_WIDTH, EM_LIMITTEXT, 9, 0);
    SendDlgItemMessage(IDC_SS_V_WIDTH, EM_LIMITTEXT, 9, 0);
    dlg::Check(m_hWnd, IDC_SS_CENTRING, record.search_follow > 0);
    dlg::Check(m_hWnd, IDC_SS_AUTO_SEARCH, record.search_on_lost > 0);
    dlg::Enable(m_hWnd, IDC_SS_AUTO_SEARCH, record.search_follow > 0);
    show(IDC_SS_H_WIDTH, false);
    show(IDC_SS_V_WIDTH, false);
    m_range = std::make_unique<SearchRangeDialog>(this);
    FinishInit(true);
    return TRUE;
}

// Normalizing the difference gives the right width for a window that crosses zero. A focused field
// has its whole text selected, so typing replaces it.
void SearchSetDialog::show(int id, bool focused) {
    const bool h = id == IDC_SS_H_WIDTH;
    const int width = NormalizeAngle(h ? static_cast<int64_t>(record.search_h_end) - record.search_h_start
                                       : static_cast<int64_t>(record.search_v_end) - record.search_v_start);
    SetDlgItemText(id, AngleText(width, focused ? -1 : 9).c_str());
    if (focused)
        SendDlgItemMessage(id, EM_SETSEL, 0, -1);
}

void SearchSetDialog::take(int id) {
    const int width = RevAngle(dlg::Text(m_hWnd, id).c_str());
    if (id == IDC_SS_H_WIDTH)
        SearchWidthChange(record.search_h_start, record.search_h_end, width);
    else
        SearchWidthChange(record.search_v_start, record.search_v_end, width);
    show(id, false);
}

void SearchSetDialog::sight() {
    if (m_range->DoModal() != IDOK)
        return;
    // Reached only after IDOK; a cancelled sighting leaves the record as it was.
    SearchCorners(record.search_h_start, record.search_h_end, m_range->a_ha, m_range->b_ha);
    SearchCorners(record.search_v_start, record.search_v_end, m_range->a_va, m_range->b_va);
    show(IDC_SS_H_WIDTH, false);
    show(IDC_SS_V_WIDTH, false);
}

BOOL SearchSetDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam), code = HIWORD(wParam);
    switch (id) {
    case IDC_SS_H_WIDTH:
    case IDC_SS_V_WIDTH:
        if (code == EN_SETFOCUS)
            show(id, true);
        else if (code == EN_KILLFOCUS)
            take(id);
        // Other edit notifications end here too, including those caused by show setting the text.
        return TRUE;
    case IDC_SS_CENTRING:
        record.search_follow = dlg::Checked(m_hWnd, id) ? 1 : 0;
        dlg::Enable(m_hWnd, IDC_SS_AUTO_SEARCH, record.search_follow != 0);
        // Automatic search depends on centring, so switching centring off also clears it in the
        // record and unticks its disabled box.
        if (!record.search_follow) {
            record.search_on_lost = 0;
            dlg::Check(m_hWnd, IDC_SS_AUTO_SEARCH, false);
        }
        return TRUE;
    case IDC_SS_AUTO_SEARCH:
        record.search_on_lost = dlg::Checked(m_hWnd, id) ? 1 : 0;
        return TRUE;
    case IDC_SS_SIGHT:
        sight();
        return TRUE;
    default:
        return TsSettingsDialog::OnCommand(wParam, lParam);
    }
}

void SearchSetDialog::OnOK() {
    // A width typed into the field that still has the focus counts as entered.
    for (int id : {IDC_SS_H_WIDTH, IDC_SS_V_WIDTH})
        if (::GetFocus() == ::GetDlgItem(m_hWnd, id))
            take(id);
    // The base copies the screen's bytes out of record, so the pending width must be in it by now.
    TsSettingsDialog::OnOK();
}
