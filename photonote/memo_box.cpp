/*
 * Shows the program's messages by string id, loading text and caption from the resources each
 * time.
 */
#include "photonote/memo_box.h"

#include "photonote/resource.h"

#include "platform/mfc/cstring.h"
#include "platform/mfc/win_app.h"
#include "platform/mfc/wnd.h"
#include "platform/user/dialog/message_box.h"

#include <string>

namespace memotool {

std::u16string memo_string(UINT id) {
    CString s;
    s.LoadString(id);
    return std::u16string(s.GetString());
}

int ShowMemoBox(UINT text_id, UINT flags) {
    // There is no main window while the command line is checked, so a refusal's box has no owner.
    CWnd* main = AfxGetMainWnd();
    const std::u16string text = memo_string(text_id);
    const std::u16string caption = memo_string(IDS_CAPTION);
    return ::MessageBox(main ? main->GetSafeHwnd() : nullptr, text.c_str(), caption.c_str(), flags);
}

} // namespace memotool
