/*
 * Finds the handler for a command or notification in a chain of message maps and calls it.
 * OnCmdMsg unpacks nCode, starts find_message_entry at the map the virtual GetMessageMap returns,
 * so derived entries come before those of their bases, and runs the match through call_entry.
 */
#include "platform/mfc/cmd_target.h"

#include "platform/mfc/wait_cursor.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

using namespace olza::mfc_detail;

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
    // The root map holds just the end marker, and its null base getter stops the walk up the
    // chain.
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, AfxSig_end, nullptr}};
    static const AFX_MSGMAP map = {nullptr, &entries[0]};
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const {
    return GetThisMessageMap();
}

const AFX_MSGMAP_ENTRY* olza::mfc_detail::find_message_entry(const AFX_MSGMAP* map, UINT message, UINT code,
                                                             UINT id) {
    // WM_NOTIFY codes are negative numbers; commands pack only their low word.
    const bool notify = message == WM_NOTIFY || message == WM_REFLECT_BASE + WM_NOTIFY;
    while (map != nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->nSig != AfxSig_end; ++e) {
            if (e->nMessage != message || id < e->nID || id > e->nLastID)
                continue;
            // A notification code of -2 is 0xFFFFFFFE in a map entry but arrives from OnCmdMsg as
            // 0xFFFE; comparing low words makes them match.
            if (notify ? LOWORD(e->nCode) == LOWORD(code) : e->nCode == code)
                return e;
        }
        map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr;
    }
    return nullptr;
}

BOOL olza::mfc_detail::call_entry(CCmdTarget* target, const AFX_MSGMAP_ENTRY* entry, MsgCall& call) {
    return entry->pfn(target, call);
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    // For example, 0x004EFFFE splits into message 0x004E (WM_NOTIFY) and code 0xFFFE.
    UINT message = HIWORD(static_cast<UINT>(nCode));
    if (message == 0)
        message = WM_COMMAND;
    const UINT code = LOWORD(static_cast<UINT>(nCode));
    const AFX_MSGMAP_ENTRY* entry = find_message_entry(GetMessageMap(), message, code, nID);
    if (entry == nullptr)
        return FALSE;
    // The handler does not run here, so one that would decline still counts as found.
    if (pHandlerInfo != nullptr) {
        // Only asked whether there is a handler.
        pHandlerInfo->pTarget = this;
        return TRUE;
    }
    MsgCall call;
    call.message = message;
    call.nID = nID;
    call.nCode = code;
    call.pExtra = pExtra;
    return call_entry(this, entry, call);
}

void CCmdTarget::BeginWaitCursor() {
    olza::mfc_detail::wait_cursor_count(+1);
}

void CCmdTarget::EndWaitCursor() {
    olza::mfc_detail::wait_cursor_count(-1);
}

void CCmdTarget::RestoreWaitCursor() {
    olza::mfc_detail::wait_cursor_count(0);
}
