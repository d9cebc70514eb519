#pragma once
// Dialog 136: the coordinates of a picked map point, its name, X, Y or Z changed where their
// boxes are ticked ("更新"), or left as they are ("次へ").

#include "plugins/Plot/point_fields.h"

#include "libs/formkit/tdialog.h"

namespace olza::plot {

class PointInfoDialog : public TDialog {
public:
    explicit PointInfoDialog(CWnd* owner);
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override;
    // The fields filled from the first pick, shown.
    void Open();

protected:
    void OnActivate(UINT state, CWnd* other, BOOL minimised);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void Fill();
    void Ticked(int box);
    void Pick();
    void Next();

    MapPointFields m_fields;
};

} // namespace olza::plot
