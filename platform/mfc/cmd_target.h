#pragma once
// CCmdTarget: an object with a message map. OnCmdMsg routes commands (WM_COMMAND),
// notifications (WM_NOTIFY) and reflected notifications through the map; windows route every
// other message through their maps in CWnd::OnWndMsg. The wait cursor calls live here too, as
// every command handler may want them.

#include "platform/mfc/message_map.h"
#include "platform/mfc/object.h"

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget() = default;

    // nCode: the notification code in the low word and the message in the high word (0 for
    // WM_COMMAND; WM_NOTIFY, WM_REFLECT_BASE + WM_COMMAND or WM_REFLECT_BASE + WM_NOTIFY).
    // pExtra is an AFX_NOTIFY for notifications. TRUE when a handler took it.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

    // The wait cursor, counted: it shows from the first BeginWaitCursor until the matching last
    // EndWaitCursor; RestoreWaitCursor shows it again after something else set the cursor.
    void BeginWaitCursor();
    void EndWaitCursor();
    void RestoreWaitCursor();

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;
};

namespace olza::mfc_detail {

// The first entry of the map or its bases for the message, code and id; nullptr when none.
// Notification codes compare in their low word (the high word of a packed nCode is the message).
const AFX_MSGMAP_ENTRY* find_message_entry(const AFX_MSGMAP* map, UINT message, UINT code, UINT id);

// Calls the entry's handler; FALSE when the handler declined.
BOOL call_entry(CCmdTarget* target, const AFX_MSGMAP_ENTRY* entry, MsgCall& call);

} // namespace olza::mfc_detail
