/*
 * Shows one input row per item of the external device's list and collects what is typed.
 * OnInitDialog links each row to an integer, real or text editor by the item's type and puts the
 * "no value" marks into the dialog's own copy of the list. OnOK reads the rows back by the same
 * type, so both switches must choose the same editor. The character maps opened at the start serve
 * the labels and the typed text, and stay open until the destructor.
 */
#include "shell/tstab/extlink/item_dialog.h"

#include "shell/tstab/tstab_resource.h"

#include "outside/charmap/charmap.h"

#include <algorithm>
#include <cmath>

using namespace olza::tstab;

namespace {

constexpr int kGuideLabel = IDC_TS_ITEM_GUIDE1;
constexpr int kNumberEdit = IDC_TS_ITEM_NUMBER1;
constexpr int kTextEdit = IDC_TS_ITEM_TEXT1;
constexpr DWORD kNoPopups = 7;
constexpr int kTextLimit = 20;
// Same marks as in item_input.cpp, where a value at or above them counts as not entered; both
// places must agree.
constexpr int kNoInt = 999999999;
constexpr double kNoReal = 999999999.0;

enum ItemType { kInteger = 0, kReal = 1, kText = 2, kPositive = 3 };

// The exponent stops at 9, since ten to the tenth exceeds a 32-bit int; n of 0 or less gives 1.
int power10(int n) {
    int v = 1;
    for (int i = 0; i < std::min(n, 9); ++i)
        v *= 10;
    return v;
}

} // namespace

ExtItemDialog::ExtItemDialog(CWnd* parent, const ExtItemList& list)
    : TDialog(IDD_EXT_ITEMS, parent), m_items(list) {}

ExtItemDialog::~ExtItemDialog() {
    if (m_charmapOpen) {
        CharmapCharToTChar_Close();
        CharmapTCharToChar_Close();
    }
}

BOOL ExtItemDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    CharmapCharToTChar_Open();
    CharmapTCharToChar_Open();
    m_charmapOpen = true;
    for (int row = 0; row < kRows; ++row) {
        CWnd* label = GetDlgItem(kGuideLabel + row);
        CWnd* number = GetDlgItem(kNumberEdit + row);
        CWnd* text = GetDlgItem(kTextEdit + row);
        if (static_cast<size_t>(row) >= m_items.items.size()) {
            for (CWnd* w : {label, number, text})
                if (w != nullptr)
                    w->ShowWindow(SW_HIDE);
            continue;
        }
        ExtItem& item = m_items.items[static_cast<size_t>(row)];
        WCHAR guide[12] = {};
        CharmapCharToTChar(item.guide.c_str(), guide, 12);
        SetDlgItemText(kGuideLabel + row, guide);
        item.int_value = kNoInt;
        item.real_value = kNoReal;
        item.text_value.clear();
        const int n = item.width;
        const int m = item.decimals;
        const short digits = static_cast<short>(n);
        switch (item.type) {
        case kReal: {
            // n counts the places before the point, and the sign takes one of them: with n 4 and m
            // 2 the range is -999.99 to 9999.99.
            const double step = std::pow(10.0, -m);
            LinkEdit(m_reals[row], kNumberEdit + row, kNoReal, -(power10(n - 1) - step), power10(n) - step,
                     static_cast<short>(m), static_cast<short>(n));
            m_reals[row].ModifyPopupStyle(kNoPopups, 0);
            break;
        }
        case kText:
            LinkEdit(m_texts[row], kTextEdit + row, u"", static_cast<UINT>(n));
            m_texts[row].ModifyPopupStyle(kNoPopups, 0);
            break;
        case kPositive:
            LinkEdit(m_ints[row], kNumberEdit + row, kNoInt, 1, power10(n) - 1, digits);
            m_ints[row].ModifyPopupStyle(kNoPopups, 0);
            break;
        default:
            LinkEdit(m_ints[row], kNumberEdit + row, kNoInt, -(power10(n) - 10), power10(n) - 1, digits);
            m_ints[row].ModifyPopupStyle(kNoPopups, 0);
            break;
        }
        if (row == m_items.focus_row)
            GotoDlgCtrl(item.type == kText ? text : number);
        label->ShowWindow(SW_SHOW);
        number->ShowWindow(item.type != kText ? SW_SHOW : SW_HIDE);
        text->ShowWindow(item.type == kText ? SW_SHOW : SW_HIDE);
    }
    // FALSE keeps the focus GotoDlgCtrl has set; TRUE would let the dialog manager move it to the
    // default control.
    return FALSE;
}

void ExtItemDialog::OnOK() {
    for (int row = 0; row < kRows && static_cast<size_t>(row) < m_items.items.size(); ++row) {
        ExtItem& item = m_items.items[static_cast<size_t>(row)];
        switch (item.type) {
        case kReal:
            item.real_value = m_reals[row].GetVal();
            break;
        case kText: {
            const CString typed = m_texts[row].GetVal();
            char narrow[kTextLimit + 1] = {};
            // narrow holds 20 characters and the terminator, so the width is capped first: a width
            // of 30 passes 21, the array's size.
            CharmapTCharToChar(typed.GetString(), narrow, std::min(item.width, kTextLimit) + 1);
            item.text_value = narrow;
            break;
        }
        default:
            item.int_value = m_ints[row].GetVal();
            break;
        }
    }
    TDialog::OnOK();
}
