#pragma once
// The main screen: data kind, source and process, the safety log's range; "次へ>" runs the
// range screen or the file chooser, then the recovery (after its question) or the list.
// Only "終了" closes it.

#include "libs/formkit/tdialog.h"

namespace olza::restorer {

class RecoveryMainDialog : public TDialog {
public:
    explicit RecoveryMainDialog(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}

protected:
    void OnEnd();
    void OnNext();
    DECLARE_MESSAGE_MAP()

private:
    int combo(int id) const;
    bool choose_file();
};

} // namespace olza::restorer
