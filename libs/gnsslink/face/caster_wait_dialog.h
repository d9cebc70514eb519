#pragma once
// CasterWaitDialog (466): "しばらくお待ちください" while the link connects to the correction
// caster or drops that connection. Its work starts from a timer once it is on screen, tells the
// outcome in a box and ends the dialog with the last result of the NTRIP client.

#include "libs/formkit/tdialog.h"

namespace olza::gnss {

inline constexpr int kCasterConnect = 2;
inline constexpr int kCasterDisconnect = 3;
inline constexpr unsigned kLoginSettleMs = 1500;

class CasterWaitDialog : public TDialog {
public:
    explicit CasterWaitDialog(CWnd* parent);
    int mode = kCasterConnect;

    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    int connect();
    int disconnect();
};

} // namespace olza::gnss
