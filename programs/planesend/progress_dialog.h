#pragma once
// The progress screen of a transfer: a 5 ms timer runs the send loop one step per tick while
// "中止" stays usable. It reads the ticks of its owner's list (the selection screen's) and ends
// with IDOK after a whole transfer, IDCANCEL after a cancel or an error. A transfer that its close
// broke off (the program's end ends every loop) ends as a cancel ends it.

#include "programs/planesend/send_loop.h"

#include "libs/formkit/tdialog.h"

#include <memory>

namespace olza::planesend {

class SendProgressDialog : public TDialog, public SendLoopHost {
public:
    explicit SendProgressDialog(CWnd* owner);
    BOOL OnInitDialog() override;
    void OnCancel() override;
    void OnOK() override {} // Enter does not end a transfer

protected:
    void OnTimer(UINT_PTR id);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    int ItemCount() const override;
    bool ItemTicked(int index) const override;
    std::u16string ItemText(int index) const override;
    HWND ProgressWindow() const override { return GetSafeHwnd(); }
    void TransferStarted() override;
    void ShowRecordPart(int workRecord) override;
    HWND list() const;

    CWnd* m_owner;
    std::unique_ptr<SendLoop> m_loop;
    bool m_busy = false;
    bool m_converterPending = true;
    bool m_converterOpen = false;
    bool m_timer = false;
};

} // namespace olza::planesend
