/*
 * Runs the part of a calculation screen that does not depend on the method and calls the
 * subclass's virtual methods for the rest. The entry list's current index drives it: below the
 * entry count the screen works on that stored entry, at the count it takes a new one. OnCalc
 * checks the fields, builds a record, recomputes it, shows the result and hands the record to
 * Store, which writes it and moves the index. Closing passes a code to the screen loop, so the
 * index must be right before EndDialog is called with kCodeStoredEntry.
 */
#include "programs/crosscalc/method_dialog.h"

#include "programs/crosscalc/crosscalc_resource.h"
#include "programs/crosscalc/recalc_view.h"
#include "programs/crosscalc/recompute.h"
#include "programs/crosscalc/result_dialog.h"
#include "programs/crosscalc/result_layout.h"
#include "programs/crosscalc/screen_codes.h"
#include "programs/crosscalc/search_dialog.h"

#include "libs/pointstore/pointstore.h"
#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/controls/button.h"

#include <cmath>
#include <string>

namespace olza::crosscalc {

namespace {

// A value counts as zero when its size is below this: 0.00000005 is refused, 0.001 accepted.
constexpr double kZero = 1e-7;

// The input points of a record looked up in its view's order; false when one has no coordinates.
bool InputPoints(const CalcRecord& record, XY points[4]) {
    MethodView view;
    if (!ViewOf(record, &view))
        return false;
    for (int i = 0; i < 4; ++i) {
        std::u16string name;
        // Slot i of points belongs to field i of the view. For a field that is not a point the
        // slot is left as the caller passed it.
        if (view.fields[i].kind == FieldKind::Point &&
            LookupPoint(view.fields[i].number, &name, &points[i].x, &points[i].y) != 0)
            return false;
    }
    return true;
}

} // namespace

BEGIN_MESSAGE_MAP(MethodDialog, TDialog)
ON_CONTROL_RANGE(BN_CLICKED, IDC_M_END, IDC_M_BUTTON_D, OnButton)
ON_CONTROL_RANGE(EN_KILLFOCUS, IDC_M_NO_A, IDC_M_NAME_D, OnPointLeft)
END_MESSAGE_MAP()

MethodDialog::MethodDialog(int method, EntryList& entries, const DisplaySettings& settings)
    : TDialog(static_cast<UINT>(kCodeFirstMethod - 1 + method)), m_method(method), m_entries(entries),
      m_settings(settings) {}

BOOL MethodDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    ShowCounter();
    // The fields must be linked to their controls before Fill or Defaults puts anything into them.
    LinkFields();
    const int i = m_entries.GetCurEntry();
    bool filled = false;
    if (i < m_entries.GetEntryCount()) {
        CalcRecord record;
        // An entry that cannot be read or belongs to another method fills nothing, and the
        // defaults apply instead. Fill relies on this test, as it reads the record as its own
        // method's type.
        if (m_entries.ReadEntry(i, &record) == 0 && record.method() == m_method) {
            Fill(record);
            filled = true;
        }
    } else {
        GetDlgItem(IDC_M_DELETE)->EnableWindow(FALSE);
    }
    if (!filled)
        Defaults();
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

MethodDialog::Pair& MethodDialog::LinkPair(int index, UINT noId, UINT nameId, UINT buttonId,
                                           const char16_t* prompt) {
    // index must be 0 to 3. The ids are kept so that OnButton and OnPointLeft can find the pair;
    // pairs that a method does not link keep the id 0.
    Pair& p = m_pairs[static_cast<size_t>(index)];
    LinkEdits(p.no, noId, p.name, nameId);
    p.noId = noId;
    p.buttonId = buttonId;
    p.prompt = prompt;
    return p;
}

void MethodDialog::LinkLength(TEditDbl& field, UINT id) {
    LinkEdit(field, id, 0.0, 0.0, 9999.999, 3, 8);
}

bool MethodDialog::NeedPoint(Pair& pair, const char16_t* text) {
    if (!pair.no.IsNull())
        return true;
    TMessageBox(text, u"入力エラー", MB_ICONHAND);
    pair.no.SetFocusPnonm();
    return false;
}

bool MethodDialog::NeedValue(TEdit& field, const char16_t* text) {
    if (!field.IsNull())
        return true;
    TMessageBox(text, u"入力エラー", MB_ICONHAND);
    field.SetFocus();
    return false;
}

bool MethodDialog::NeedNonZero(TEditDbl& field, const char16_t* text) {
    // Emptiness is tested first, so GetVal is not called on an empty field. The sign plays no
    // part: -5 would pass this test.
    if (!field.IsNull() && std::fabs(field.GetVal()) >= kZero)
        return true;
    TMessageBox(text, u"入力エラー", MB_ICONHAND);
    field.SetFocus();
    return false;
}

bool MethodDialog::NeedXY(Pair& pair, const char16_t* text) {
    // The focus stays where it is, unlike in the other checks, because the number is entered and
    // it is the point's coordinates that are lacking.
    if (pair.no.HasXY())
        return true;
    TMessageBox(text, u"エラー", MB_ICONHAND);
    return false;
}

void MethodDialog::ClearPair(Pair& pair) {
    pair.no.SetPno(999999999);
}

void MethodDialog::Choose(UINT first, UINT second, bool firstChosen) {
    CheckRadioButton(first, second, firstChosen ? first : second);
}

bool MethodDialog::Chosen(UINT id) {
    return IsDlgButtonChecked(id) == BST_CHECKED;
}

void MethodDialog::OnButton(UINT id) {
    switch (id) {
    case IDC_M_END:
        EndDialog(kCodeMenu);
        return;
    case IDC_M_SEARCH:
        OnSearch();
        return;
    case IDC_M_DELETE:
        OnDelete();
        return;
    case IDC_M_PREVIOUS:
        OnPrevious();
        return;
    case IDC_M_CALC:
        OnCalc();
        return;
    default:
        break;
    }
    // An id not handled above is looked for among the pairs' buttons. The test for 0 passes over
    // pairs that this method does not link.
    for (Pair& p : m_pairs) {
        if (p.buttonId != id || p.buttonId == 0)
            continue;
        if (p.no.IsNull()) {
            TMessageBox(p.prompt, u"確認", MB_ICONHAND);
            p.no.SetFocusPnonm();
            return;
        }
        // Held in a local so that the pointer from GetString stays valid during the call below.
        const CString name = p.name.GetPnm();
        JZaInput(p.no.GetPno(), name.GetString(), 0);
        return;
    }
}

void MethodDialog::OnPointLeft(UINT id) {
    // Both fields of a pair are recognised from noId alone, so the name field's id must be the
    // number field's plus one.
    for (Pair& p : m_pairs)
        if (p.noId != 0 && (id == p.noId || id == p.noId + 1))
            p.no.PutPnonm();
}

void MethodDialog::OnPrevious() {
    const int i = m_entries.GetCurEntry();
    // From a new calculation at index 5 of 5 this opens entry 4, the last one stored; from index 0
    // nothing comes before, so it goes to the menu.
    if (i > 0) {
        m_entries.SetCurEntry(i - 1);
        EndDialog(kCodeStoredEntry);
    } else {
        EndDialog(kCodeMenu);
    }
}

void MethodDialog::OnSearch() {
    int index = m_entries.GetCurEntry();
    CalcSearchDialog search(index, m_entries);
    const INT_PTR result = search.DoModal();
    if (result == IDOK) {
        m_entries.SetCurEntry(index);
        EndDialog(kCodeStoredEntry);
    } else if (result == kSearchNew) {
        EndDialog(kCodeMenu);
    }
}

void MethodDialog::OnDelete() {
    if (TMessageBox(u"選択中のデータを削除します。\n\n削除後はデータを戻せません。\nよろしいですか？",
                    u"確認", MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK)
        return;
    const int i = m_entries.GetCurEntry();
    // A deletion the store refused would come back at the next start: said, and the entry stays.
    if (m_entries.DeleteEntry(i) != 0) {
        WriteError();
        return;
    }
    // With index 2 of 5 deleted, 4 entries remain and index 2 is opened again. With index 4
    // deleted, the index equals the new count, so the screen now stands on a new calculation.
    if (i < m_entries.GetEntryCount()) {
        EndDialog(kCodeStoredEntry);
        return;
    }
    // The last entry went: its values stay on screen for a new calculation.
    GetDlgItem(IDC_M_DELETE)->EnableWindow(FALSE);
    ShowCounter();
}

void MethodDialog::OnCalc() {
    const int i = m_entries.GetCurEntry();
    const int n = m_entries.GetEntryCount();
    // A full list takes no further calculation: refused before anything is computed or registered.
    if (i >= n && n >= kMaxEntries) {
        // A stored entry of a full list can still be recalculated, since that overwrites it and
        // adds nothing.
        TMessageBox(u"最大データ数まで登録しました。", u"確認", MB_ICONEXCLAMATION);
        return;
    }
    if (!Check())
        return;
    CalcRecord record = Build();
    // The result slots of the stored entry of the same method, so the result screen offers them.
    CalcRecord stored;
    if (i < n && m_entries.ReadEntry(i, &stored) == 0 && stored.method() == m_method) {
        for (int slot = 1; slot <= 2; ++slot) {
            int32_t number = 0;
            std::u16string name;
            ReadSlot(stored, slot, &number, &name);
            WriteSlot(&record, slot, number, name.c_str());
        }
    }
    XY points[4];
    Outcome outcome;
    // The order matters: Recompute works on the points that InputPoints has just looked up, and is
    // skipped when a lookup fails.
    if (!InputPoints(record, points) || Recompute(m_settings.rounding, record, points, &outcome) != 0) {
        TMessageBox(u"計算ができません。", u"エラー", MB_ICONHAND);
        return;
    }
    CalcResultDialog result(this, record, outcome, m_settings);
    // On a result other than IDOK nothing is stored and the fields stay as typed for another try.
    if (result.DoModal() != IDOK)
        return;
    Store(record);
}

void MethodDialog::Store(const CalcRecord& record) {
    const int i = m_entries.GetCurEntry();
    if (i < m_entries.GetEntryCount()) {
        // A refused overwrite keeps the screen on the entry, which still holds its old values.
        if (m_entries.WriteEntry(i, record) != 0) {
            WriteError();
            return;
        }
        // With 5 entries, storing index 2 moves on to 3 and opens it. Storing index 4 moves on to
        // 5, the count, so this same dialog carries on with a new calculation.
        m_entries.SetCurEntry(i + 1);
        if (i + 1 < m_entries.GetEntryCount()) {
            EndDialog(kCodeStoredEntry);
            return;
        }
        StandOnNew();
        return;
    }
    if (m_entries.AppendEntry(record) != 0) {
        WriteError();
        return;
    }
    // The list has just become full. The index is not moved, so it now names the appended entry,
    // which can therefore be deleted; a further calculation would overwrite it.
    if (m_entries.GetEntryCount() >= kMaxEntries) {
        ShowCounter();
        GetDlgItem(IDC_M_DELETE)->EnableWindow(TRUE);
        TMessageBox(u"最大データ数まで登録しました。", u"確認", MB_ICONEXCLAMATION);
        return;
    }
    m_entries.SetCurEntry(m_entries.GetEntryCount());
    StandOnNew();
}

void MethodDialog::StandOnNew() {
    GetDlgItem(IDC_M_DELETE)->EnableWindow(FALSE);
    ShowCounter();
    Reset();
}

void MethodDialog::ShowCounter() {
    const int n = m_entries.GetEntryCount();
    // Shown counting from 1: index 0 of 3 gives "[  1/  3]", and a new calculation after 3 entries
    // gives "[  4/  3]". An index beyond the count is shown as the count.
    const int shown = m_entries.GetCurEntry() < n ? m_entries.GetCurEntry() : n;
    SetDlgItemText(IDC_M_COUNTER, format(u"[%3d/%3d]", shown + 1, n).c_str());
}

void MethodDialog::WriteError() {
    TMessageBox(u"データを書き込む事ができませんでした。\n本機のメモリ残量を確認してください。",
                u"書き込みエラー", MB_ICONHAND);
}

} // namespace olza::crosscalc
