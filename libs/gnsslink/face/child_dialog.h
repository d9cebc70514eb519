#pragma once
// The base of the GNSS window's child dialogs: created modeless and hidden with the window,
// shown on request, hidden by OK and Cancel, reporting to the window with WM_USER+11.

#include "libs/formkit/tdialog.h"

#include <string>

namespace olza::gnss {

inline constexpr UINT kChildNotify = WM_USER + 11;

class ChildDialog : public TDialog {
public:
    explicit ChildDialog(UINT id);

    // Modeless under parent, reporting to notify.
    BOOL CreateChild(CWnd* parent, CWnd* notify);
    void OnOK() override;
    void OnCancel() override;
    // Ended (modal) or hidden, as when the link goes down.
    void CloseChild();
    bool IsModal() const { return m_modal; }

protected:
    void NotifyWindow(LPARAM control);
    UINT m_id;
    bool m_modal = true;
    CWnd* m_notify = nullptr;
};

// Runs a modal dialog (true when it ended with IDOK) or shows a modeless one, maximised or not.
bool ShowChildDialog(ChildDialog& dialog, bool maximised);
// Sets a control's text only when it differs; update_now repaints it at once.
void SetControlText(CWnd* dialog, int id, const std::u16string& text, bool update_now);
std::u16string ControlText(const CWnd* dialog, int id);

} // namespace olza::gnss
