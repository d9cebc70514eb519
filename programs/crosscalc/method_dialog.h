#pragma once
// What the six method screens (130 to 135) share: the counter, the screen buttons (終了, 検索,
// 削除, <前へ, 計算), the point pairs with their buttons, the checks and their boxes, and the
// flow of 計算: check, compute, the result screen, then store (a stored entry overwritten and
// the next one opened, or a new calculation appended). Each screen ends with 129 (the menu) or
// 100 (the current entry in the screen of its method). Enter and the cancel action do nothing.

#include "programs/crosscalc/calc_record.h"
#include "programs/crosscalc/computations.h"
#include "programs/crosscalc/entry_list.h"
#include "programs/crosscalc/program.h"

#include "libs/formkit/point_fields.h"
#include "libs/formkit/tdialog.h"
#include "libs/formkit/tedit_dms.h"
#include "libs/formkit/tedit_number.h"

#include <array>

namespace olza::crosscalc {

class MethodDialog : public TDialog {
public:
    MethodDialog(int method, EntryList& entries, const DisplaySettings& settings);
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}

protected:
    struct Pair {
        TEditPno no;
        TEditPnm name;
        UINT noId = 0;
        UINT buttonId = 0;
        const char16_t* prompt = u"";
    };

    // The method's own part, in the order the screen needs it.
    virtual void LinkFields() = 0;
    virtual void Fill(const CalcRecord& record) = 0; // from a stored entry of this method
    virtual void Defaults() {}                       // the side choices when nothing is filled
    virtual bool Check() = 0;
    virtual CalcRecord Build() = 0; // the method's fields; the result slots are the base's
    virtual void Reset() = 0;

    Pair& LinkPair(int index, UINT noId, UINT nameId, UINT buttonId, const char16_t* prompt);
    void LinkLength(TEditDbl& field, UINT id);
    // A missing point or value ("入力エラー") and a point without coordinates ("エラー"): false
    // after the box, the focus on the missing field.
    bool NeedPoint(Pair& pair, const char16_t* text);
    bool NeedValue(TEdit& field, const char16_t* text);
    bool NeedNonZero(TEditDbl& field, const char16_t* text);
    bool NeedXY(Pair& pair, const char16_t* text);
    static void ClearPair(Pair& pair);
    void Choose(UINT first, UINT second, bool firstChosen);
    bool Chosen(UINT id);

    std::array<Pair, 4> m_pairs;
    int m_method;

    DECLARE_MESSAGE_MAP()

private:
    void OnButton(UINT id);
    void OnPointLeft(UINT id);
    void OnCalc();
    void OnDelete();
    void OnSearch();
    void OnPrevious();
    void Store(const CalcRecord& record);
    void ShowCounter();
    void StandOnNew();
    void WriteError();

    EntryList& m_entries;
    DisplaySettings m_settings;
};

} // namespace olza::crosscalc
