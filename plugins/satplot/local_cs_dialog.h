#pragma once
// Dialog 651: the local coordinate system switched on or off and its method chosen; the points
// are taken on 652, the record saved here.

#include "plugins/satplot/local_cs.h"

#include "libs/formkit/tdialog.h"

namespace olza::satplot {

class LocalCsDialog : public TDialog {
public:
    explicit LocalCsDialog(CWnd* owner);
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override {}
    void OnCancel() override;

    // The working copy from the current record, shown maximised.
    void Refresh();

private:
    void Update();
    int Method() const;
    void ToPoints();
    void Done();

    LocalCsRecord m_work;
};

} // namespace olza::satplot
