/*
 * Builds the main window's command bar while the window is being created: bar, menu, pictures,
 * buttons, then tooltips. A failure in any step before the tooltips makes creation fail. The later
 * steps need the handle from the first one, so the order matters.
 */
#include "shell/main_frame.h"

#include "shell/resource.h"

#include "platform/mfc/message_map_macros.h"
#include "platform/user/cmdbar/cmdbar.h"

IMPLEMENT_DYNCREATE(COlzaDoc, CDocument)
IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
ON_WM_CREATE()
ON_MESSAGE(WM_APP, OnApp)
END_MESSAGE_MAP()

namespace {

constexpr int kCommandBarId = 0xE800;
constexpr int kPictureSize = 16;

} // namespace

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    m_commandBar = CommandBar_Create(nullptr, m_hWnd, kCommandBarId);
    if (m_commandBar == nullptr || !CommandBar_InsertMenubar(m_commandBar, nullptr, IDR_MAINFRAME, 0) ||
        CommandBar_AddBitmap(m_commandBar, nullptr, IDB_TOOLBAR, 5, kPictureSize, kPictureSize) < 0)
        return -1;
    // The first field of a button is its picture index, 0 to 4 for the five pictures added above,
    // so reordering the bitmap means renumbering here.
    const TBBUTTON buttons[] = {
        {0, 0, TBSTATE_ENABLED, TBSTYLE_SEP, {}, 0, 0},
        {0, ID_SYS_FREE_SPACE, TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, 0},
        {1, ID_SYS_MENU_EDIT, TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, 0},
        {2, ID_SYS_COORD_INPUT, TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, 0},
        {3, ID_SYS_BOOK_INPUT, TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, 0},
        {4, ID_APP_ABOUT_CMD, TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, 0},
        {0, 0, TBSTATE_ENABLED, TBSTYLE_SEP, {}, 0, 0},
    };
    if (!CommandBar_AddButtons(m_commandBar, static_cast<UINT>(std::size(buttons)), buttons))
        return -1;
    // Static, so the array and its strings stay valid after OnCreate returns.
    static const WCHAR* const tips[] = {u"データ空き容量確認", u"プログラムメニュー編集", u"座標入力",
                                        u"野帳入力", u"バージョン表示"};
    // The result is ignored: missing tooltips do not stop the window from opening.
    CommandBar_AddToolTips(m_commandBar, static_cast<UINT>(std::size(tips)),
                           reinterpret_cast<LPTSTR>(const_cast<WCHAR**>(tips)));
    RecalcLayout();
    return 0;
}

void CMainFrame::ActivateFrame(int nCmdShow) {
    CFrameWnd::ActivateFrame(nCmdShow);
    RecalcLayout();
}
