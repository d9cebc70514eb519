#pragma once
// The IP input screens of the two IP methods: by coordinates (133: the IP must have
// coordinates; A1, R, A2) and by angle and distance (134: also IA and the distance to the next
// point; the IP's coordinates are computed). One screen class, the method chosen at
// construction.

#include "programs/routecalc/elem_screen.h"

#include "libs/formkit/tedit_dms.h"
#include "libs/formkit/tedit_number.h"

namespace olza::routecalc {

class IpElemScreen : public ElemScreen {
public:
    BOOL OnInitDialog() override;

protected:
    IpElemScreen(UINT id, RouteState& route, bool byAngle);

    int Count() const override { return m_route.IpCount(); }
    bool ShowStored(int p) override;
    void ShowNew(int p) override;
    bool Register() override;
    bool Pending() override;
    int RunCalculation() override;
    void EmptyForInsert() override;
    int DeleteAt(int p) override { return m_route.DeleteIp(p); }
    const char16_t* DeleteQuestion() const override { return u"表示中のIPデータを削除します。\nよろしいですか？"; }
    const char16_t* PendingQuestion() const override {
        return u"表示中のIPデータを登録してから、計算を開始します。\nよろしいですか？";
    }
    void FocusAfterMove() override { m_no.SetFocusPnonm(); }
    void FocusPoint() override { m_no.SetFocusPnonm(); }
    int SearchKind() const override;

    void OnPointButton();
    void OnPointLeft();
    void OnNameFocus();
    DECLARE_MESSAGE_MAP()

private:
    bool ReadAt(int p, IpRecord* out) const;
    // Whether the number is the route's BP or EP.
    bool RouteEnd(int pointNo) const;

    const bool m_byAngle;
    TEditPno m_no;
    TEditPnm m_name;
    TEditDbl m_a1, m_r, m_a2;
    TEditDms m_ia;
    TEditDbl m_dist;
};

class IpXyElemDialog : public IpElemScreen {
public:
    explicit IpXyElemDialog(RouteState& route);
};

class IpAngElemDialog : public IpElemScreen {
public:
    explicit IpAngElemDialog(RouteState& route);
};

} // namespace olza::routecalc
