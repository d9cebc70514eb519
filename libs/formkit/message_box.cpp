// TMessageBox and TfxMessageBox: the suite's message box, shown modally.

#include "libs/formkit/message_box.h"

#include "libs/formkit/message_box_dialog.h"
#include "libs/formkit/message_box_rules.h"

#include "platform/mfc/module_state.h"
#include "platform/mfc/wnd.h"
#include "platform/user/cursor.h"

namespace {

// The arrow while the box is shown (a wait cursor would hide the box's question); the cursor of
// the caller comes back afterwards.
class ArrowCursor {
public:
    ArrowCursor() : m_previous(SetCursor(LoadCursor(nullptr, IDC_ARROW))) {}
    ~ArrowCursor() { SetCursor(m_previous); }
    ArrowCursor(const ArrowCursor&) = delete;
    ArrowCursor& operator=(const ArrowCursor&) = delete;

private:
    HCURSOR m_previous;
};

} // namespace

int TMessageBox(HWND owner, const WCHAR* text, const WCHAR* caption, UINT type) {
    try {
        ArrowCursor arrow;
        TMessageBoxDialog box(owner ? CWnd::FromHandle(owner) : nullptr, text, caption, type);
        return box.DoModal();
    } catch (...) {
        // Nothing may leave a C entry point; the box was not made.
        return -1;
    }
}

int TfxMessageBox(const WCHAR* text, UINT type, UINT) {
    CWnd* owner = CWnd::GetSafeOwner();
    return TMessageBox(owner ? owner->m_hWnd : nullptr, text, AfxGetAppName(),
                       olza::formkit::fx_message_box_type(type));
}
