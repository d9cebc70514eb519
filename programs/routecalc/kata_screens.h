#pragma once
// The one-sided method: the start screen (136: start added distance, BP, direction from BP to
// the first point) and the element input screen (137: kind, two radii and a length or
// parameter, and the main point at the element's end).

#include "programs/routecalc/elem_screen.h"
#include "programs/routecalc/start_screen.h"

#include "libs/formkit/tedit_dms.h"
#include "platform/mfc/combo_box.h"

namespace olza::routecalc {

class KataStartDialog : public StartScreen {
public:
    explicit KataStartDialog(RouteState& route);
    BOOL OnInitDialog() override;

protected:
    bool CheckFields() override;
    int SaveStart() override;
    int RunElements() override;

private:
    TEditDms m_direction;
};

class KataElemDialog : public ElemScreen {
public:
    explicit KataElemDialog(RouteState& route);
    BOOL OnInitDialog() override;

protected:
    int Count() const override { return m_route.IpCount(); }
    bool ShowStored(int p) override;
    void ShowNew(int p) override;
    bool Register() override;
    bool Pending() override;
    int RunCalculation() override;
    void EmptyForInsert() override;
    int DeleteAt(int p) override { return m_route.DeleteIp(p); }
    const char16_t* DeleteQuestion() const override { return u"表示中の主要点データを削除します\nよろしいですか？"; }
    const char16_t* PendingQuestion() const override {
        return u"表示中の主要点データを登録してから、計算を開始します。\nよろしいですか？";
    }
    void FocusAfterMove() override { m_kind.SetFocus(); }
    void FocusPoint() override { m_no.SetFocusPnonm(); }
    int SearchKind() const override;

    void OnKind();
    void OnPointLeft();
    DECLARE_MESSAGE_MAP()

private:
    void Layout(int kind);
    int Kind() const;
    // The three values as the kind uses them (empty 0, unused 0).
    void ValuesFor(int kind, double* r1, double* lengthOrA, double* r2);

    CComboBox m_kind;
    TEditDbl m_v1, m_v2, m_v3;
    TEditPno m_no;
    TEditPnm m_name;
};

} // namespace olza::routecalc
