/*
 * Lets the user choose all points or number ranges and shows them as a text list or a plot.
 * ZhyListDialog gathers the choice, and its Run hands it to a new ZhyViewDialog, which fills its
 * display in OnInitDialog by passing one record after another to Add. Empty ranges stand for all
 * points, so the start buttons stay off while ranges are chosen but none is listed. A tap in the
 * plot comes back through OnCommand.
 */
#include "utilities/filexfer/list_screens.h"

#include "utilities/filexfer/coord_lines.h"
#include "utilities/filexfer/filexfer_resource.h"
#include "utilities/filexfer/xfer_settings.h"

#include "libs/formkit/list_handlers.h"
#include "libs/pointstore/point_list_hold.h"
#include "libs/pointstore/pointstore.h"
#include "outside/beeper/beeper.h"
#include "outside/mathkit/mathkit.h"
#include "outside/resultwin/resultwin.h"
#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/controls/button.h"
#include "platform/user/controls/listbox.h"
#include "platform/user/paint.h"

#include <algorithm>

namespace olza::filexfer {
namespace {

constexpr int kBoundaryKind = 2;
constexpr int kTapSound = 1;

// Whether the line shows whole in the list box at its font, up to `chars` characters.
bool fits(HWND lines, const std::u16string& text, size_t chars) {
    RECT client{};
    ::GetClientRect(lines, &client);
    HDC dc = ::GetDC(lines);
    // Measured in the list box's own font: a fresh DC carries the system font, whose widths would
    // not match what the list draws. The old font goes back before the DC is released.
    const HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(::SendMessage(lines, WM_GETFONT, 0, 0)));
    SIZE size{};
    ::GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(std::min(chars, text.size())), &size);
    ::SelectObject(dc, old);
    ::ReleaseDC(lines, dc);
    return size.cx <= client.right;
}

} // namespace

BEGIN_MESSAGE_MAP(ZhyListDialog, TDialog)
ON_BN_CLICKED(IDC_LIST_ADD, OnAdd)
ON_BN_CLICKED(IDC_LIST_REMOVE, OnRemove)
ON_BN_CLICKED(IDC_LIST_SELECTED, OnSelected)
ON_BN_CLICKED(IDC_LIST_ALL, OnAll)
ON_BN_CLICKED(IDC_LIST_SHOW, OnShow)
ON_BN_CLICKED(IDC_LIST_PLOT, OnPlot)
END_MESSAGE_MAP()

ZhyListDialog::ZhyListDialog() : TDialog(IDD_ZHY_LIST) {}

BOOL ZhyListDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    m_ranges.Attach(this, {IDC_LIST_FROM, IDC_LIST_TO, IDC_LIST_ADD, IDC_LIST_REMOVE, IDC_LIST_RANGES});
    CheckRadioButton(IDC_LIST_SELECTED, IDC_LIST_ALL, IDC_LIST_SELECTED);
    // The screen opens on the ranges choice with no rows yet, so there is nothing to start.
    EnableStarts(false);
    WCHAR caption[64] = {};
    // The caption from the dialog resource is read back and kept as the front part of the new one.
    GetWindowText(caption, 64);
    SetWindowText(format(u"%s  全%d点", caption, JZaGetCnt()).c_str());
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

void ZhyListDialog::EnableStarts(bool on) {
    EnableItem(this, IDC_LIST_SHOW, on);
    EnableItem(this, IDC_LIST_PLOT, on);
}

void ZhyListDialog::OnAdd() {
    // With both fields empty nothing is added, and the buttons keep their state.
    if (m_ranges.Add())
        EnableStarts(true);
}

void ZhyListDialog::OnRemove() {
    m_ranges.RemoveSelected();
    // Counted again, because the removal may have taken the last row or, with none selected,
    // nothing.
    EnableStarts(m_ranges.rows() > 0);
}

void ZhyListDialog::OnSelected() {
    m_ranges.Enable(true);
    EnableStarts(m_ranges.rows() > 0);
}

void ZhyListDialog::OnAll() {
    m_ranges.Enable(false);
    // All points need no rows, so the starts come on even with an empty list.
    EnableStarts(true);
}

void ZhyListDialog::Run(bool list) {
    const bool selected = IsDlgButtonChecked(IDC_LIST_SELECTED) == BST_CHECKED;
    const char16_t* question =
        list ? (selected ? u"座標リストを表示します。\nよろしいですか？"
                         : u"登録されている全座標リスト\nを表示します。\nよろしいですか？")
             : (selected ? u"座標プロットを表示します。\nよろしいですか？"
                         : u"登録されている全座標プロット\nを表示します。\nよろしいですか？");
    if (TMessageBox(question, u"確認", MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    const int nameOnly = IsDlgButtonChecked(IDC_LIST_NAME_ONLY) == BST_CHECKED ? 1 : 0;
    {
        // Read copies the rows out of the list control before they are cleared below.
        ZhyViewDialog view(list ? 1 : 0, nameOnly, selected ? m_ranges.Read() : Ranges{});
        view.DoModal();
    }
    // The ranges are used up by one display, so the starts go off until a new row is added. The
    // choice of all points leaves the buttons on for another display.
    if (selected) {
        m_ranges.Clear();
        EnableStarts(false);
    }
}

BEGIN_MESSAGE_MAP(ZhyViewDialog, TDialog)
ON_WM_DESTROY()
END_MESSAGE_MAP()

ZhyViewDialog::ZhyViewDialog(int list, int nameOnly, Ranges ranges)
    : TDialog(IDD_ZHY_VIEW), m_list(list), m_nameOnly(nameOnly), m_ranges(std::move(ranges)) {}

std::u16string ZhyViewDialog::Value(double v) const {
    WCHAR text[64] = {};
    Calc_fmpr(v, 8, 4, CoordRounding(), text);
    return text;
}

void ZhyViewDialog::Add(int record) {
    StoredPoint p;
    if (!ReadStoredPoint(record, &p))
        return;
    const bool list = m_list != 0;
    // A point with neither XY nor Z passes only in the text list with names only checked.
    // Otherwise it returns before the count, so the caption does not include it.
    if (!p.hasXY && !p.hasZ && !(list && m_nameOnly != 0))
        return;
    ++m_count;
    if (!list) {
        if (p.hasXY)
            KakWin_EntPnt(p.number, p.number, p.name.c_str(), p.x, p.y);
        return;
    }
    HWND lines = ::GetDlgItem(GetSafeHwnd(), IDC_VIEW_LINES);
    auto line = [&](const std::u16string& text) {
        ::SendMessage(lines, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    };
    // The list box does not scroll sideways: a name its width would cut goes on a line of its
    // own, so that no name is hidden with no way to see it.
    const std::u16string number = format(u"NO[%5d]", p.number);
    const std::u16string name = format(u"[%-20s]", p.name.c_str());
    // Only the text up to the end of the name is measured; the padding to 20 characters and the
    // closing bracket may run past the edge. For number 12 named AB that is 9 + 1 + 2 = 12
    // characters.
    if (fits(lines, number + name, number.size() + 1 + p.name.size())) {
        line(number + name);
    } else {
        line(number);
        line(name);
    }
    if (p.hasXY) {
        line(u" X[" + Value(p.x) + u"]");
        line(u" Y[" + Value(p.y) + u"]");
    }
    if (p.hasZ)
        line(u" Z[" + Value(p.z) + u"]");
    line(u"-----------------------------------");
}

BOOL ZhyViewDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    {
        // The instrument's reports wait and the wait cursor shows while the display fills.
        formkit::ReportsHeld held;
        pointstore::PointListHold points;
        CWnd* lines = GetDlgItem(IDC_VIEW_LINES);
        SetGothicFont(lines);
        KakWin_Crt();
        KakWin_Lnk(GetSafeHwnd(), IDC_VIEW_FRAME, IDC_VIEW_PICK, 0);
        if (m_list != 0) {
            lines->ShowWindow(SW_SHOW);
            KakWin_Dsp(0);
        } else {
            lines->ShowWindow(SW_HIDE);
            KakWin_Dsp(1);
            KakWin_PntHanTtl(kBoundaryKind, u"境界点");
            KakWin_SelPntHan(kBoundaryKind);
        }
        // Painting is held while the lines go in, so that a long list is not redrawn for each of
        // them; it has to be turned on again before the screen shows.
        lines->SetRedraw(FALSE);
        if (m_ranges.empty()) {
            for (int r = JZaFindFirst(1); r >= 0; r = JZaFindNext(r, 1))
                Add(r);
        } else {
            // Ranges are walked by point number, in row order. Numbers not in the store are
            // skipped: 5 to 7 with only 5 and 7 stored makes two calls of Add. Overlapping rows
            // are not merged, so a point in both is shown and counted twice.
            for (auto [first, last] : m_ranges)
                for (int no = first; no <= last; ++no)
                    if (const int r = JZaSearchNo(no); r >= 0)
                        Add(r);
        }
        lines->SetRedraw(TRUE);
        if (m_list == 0)
            KakWin_Drw(0);
        // Set last, since m_count is complete only after the fill.
        SetWindowText(format(m_list != 0 ? u"座標リスト  %d点" : u"座標プロット  %d点", m_count).c_str());
    }
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

BOOL ZhyViewDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    // Other commands must go on to TDialog, or its own command handling and the message map would
    // no longer see them.
    if (LOWORD(wParam) != IDC_VIEW_PICK)
        return TDialog::OnCommand(wParam, lParam);
    StoredPoint p;
    // The pick brings a point number, not a record index, so the record is looked up again; when
    // it cannot be found or read, the tap is taken without a box.
    const int record = JZaSearchNo(static_cast<int>(lParam));
    if (record < 0 || !ReadStoredPoint(record, &p))
        return TRUE;
    SoundBeep(kTapSound, 0);
    std::u16string text;
    if (p.hasXY)
        text = u" X[" + Value(p.x) + u"]\n Y[" + Value(p.y) + u"]";
    if (p.hasZ)
        text += u"\n Z[" + Value(p.z) + u"]";
    TMessageBox(text.c_str(), format(u"%5d:%-20s", p.number, p.name.c_str()).c_str(), MB_ICONINFORMATION);
    return TRUE;
}

void ZhyViewDialog::OnDestroy() {
    // WM_DESTROY reaches a parent before its children are destroyed, so the controls linked to the
    // figure still exist here.
    KakWin_Del();
    TDialog::OnDestroy();
}

} // namespace olza::filexfer
