#pragma once
// The element method's screen (138): the main points themselves, each with its added distance
// (as an added distance or as station and remainder) and the element that begins there.
// "計算" only shows the figure: the entered main points are the route.

#include "programs/routecalc/elem_screen.h"

#include "platform/mfc/combo_box.h"

namespace olza::routecalc {

class YosoElemDialog : public ElemScreen {
public:
    explicit YosoElemDialog(RouteState& route);
    BOOL OnInitDialog() override;
    bool StationMode() const { return m_stationMode; }

protected:
    int Count() const override { return m_route.MainPointCount(); }
    bool ShowStored(int p) override;
    void ShowNew(int p) override;
    bool Register() override;
    bool Pending() override { return false; }
    int RunCalculation() override { return 0; }
    void OnCalculate() override;
    void EmptyForInsert() override;
    int DeleteAt(int p) override { return m_route.DeleteMainPoint(p); }
    const char16_t* DeleteQuestion() const override { return u"表示中の主要点データを削除します\nよろしいですか？"; }
    const char16_t* PendingQuestion() const override { return u""; }
    void FocusAfterMove() override { m_no.SetFocusPnonm(); }
    void FocusPoint() override { m_no.SetFocusPnonm(); }
    int SearchKind() const override;
    int SearchFlag() const override { return m_stationMode ? 0 : 1; }

    void OnKind();
    void OnMode();
    void OnCalcAdd();
    void OnPointButton();
    void OnPointLeft();
    DECLARE_MESSAGE_MAP()

private:
    void Layout(int kind);
    void EmptyElement();
    void EmptyDistance();
    void ShowMode();
    void ShowDistance(double addDist);
    // The point checks of registration and "追距計算"; false after a box.
    bool CheckPoint();

    bool m_stationMode = false;
    TEditPno m_no;
    TEditPnm m_name;
    TEditDbl m_add;
    TEditInt m_station;
    TEditDbl m_plus;
    CComboBox m_kind;
    TEditDbl m_v1, m_v2, m_v3;
};

} // namespace olza::routecalc
