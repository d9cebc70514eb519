// The resource chain: the calling module first, then the resource handle, the extension
// libraries and the program; and a window class of another library with its own message map.

#include "window_test.h"

#include "platform/mfc/dc.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/mfc/module_state.h"
#include "platform/mfc/tests/window_fixtures/panel.h"
#include "platform/mfc/tests/window_fixtures/panel_resource.h"
#include "platform/mfc/tests/window_fixtures/panel_tail_calls.h"
#include "platform/user/resource.h"

namespace olza::test {
namespace {

class ResourceChainTest : public MfcWindowTest {
protected:
    void TearDown() override {
        PanelLeaveChain();
        AfxSetResourceHandle(GetModuleHandle(nullptr));
        MfcWindowTest::TearDown();
    }

    static CString load(UINT id) {
        CString s;
        s.LoadString(id);
        return s;
    }
};

TEST_F(ResourceChainTest, TheCallingModuleIsAskedFirst) {
    EXPECT_EQ(load(IDS_PANEL_NAME), u"program");
    EXPECT_EQ(PanelLoadString(IDS_PANEL_NAME), u"パネル");
    // A MAKEINTRESOURCE text loads from the caller's module too.
    EXPECT_EQ(CString(MAKEINTRESOURCE(IDS_PANEL_NAME)), u"program");
    // Joining the chain changes nothing for ids the caller has itself.
    PanelJoinChain();
    EXPECT_EQ(load(IDS_PANEL_NAME), u"program");
    EXPECT_EQ(PanelLoadString(IDS_PANEL_NAME), u"パネル");
}

TEST_F(ResourceChainTest, ExtensionLibrariesAndTheResourceHandleCome) {
    CString s(u"unchanged");
    EXPECT_FALSE(s.LoadString(IDS_PANEL_ONLY));
    EXPECT_EQ(s, u"unchanged");
    EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCE(IDB_PANEL), RT_BITMAP), nullptr);

    PanelJoinChain();
    EXPECT_EQ(load(IDS_PANEL_ONLY), u"library only");
    EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCE(IDB_PANEL), RT_BITMAP), PanelModule());
    // Both have a dialog 129: the resource handle (the program) comes before the chain.
    EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCE(IDD_PANEL), RT_DIALOG), GetModuleHandle(nullptr));
    PanelLeaveChain();
    EXPECT_FALSE(s.LoadString(IDS_PANEL_ONLY));

    AfxSetResourceHandle(PanelModule());
    EXPECT_EQ(AfxGetResourceHandle(), PanelModule());
    EXPECT_EQ(load(IDS_PANEL_ONLY), u"library only");
    EXPECT_EQ(load(IDS_PANEL_NAME), u"program");
}

TEST_F(ResourceChainTest, BitmapsComeThroughTheChainWithTheirPixels) {
    CBitmap from_program;
    EXPECT_FALSE(from_program.LoadBitmap(IDB_PANEL));

    CBitmap bitmap;
    ASSERT_TRUE(PanelLoadBitmap(bitmap, IDB_PANEL));
    BITMAP info{};
    bitmap.GetBitmap(&info);
    EXPECT_EQ(info.bmWidth, 4);
    EXPECT_EQ(info.bmHeight, 2);
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap* old = dc.SelectObject(&bitmap);
    struct Pixel {
        int x;
        int y;
        COLORREF colour;
    };
    for (const Pixel& p : {Pixel{0, 0, RGB(255, 0, 0)}, Pixel{3, 0, RGB(0, 0, 255)},
                           Pixel{1, 1, RGB(0, 255, 0)}, Pixel{2, 1, RGB(255, 255, 255)}}) {
        SCOPED_TRACE(line("(%d, %d)", p.x, p.y));
        EXPECT_EQ(dc.GetPixel(p.x, p.y), p.colour);
    }
    dc.SelectObject(old);

    PanelJoinChain();
    EXPECT_TRUE(from_program.LoadBitmap(IDB_PANEL));
}

// Each entry point that loads on behalf of "the calling module", called by the library in tail
// position: the library's own resource wins over the program's of the same id.
TEST_F(ResourceChainTest, TailCallsFromALibraryStillAskTheLibraryFirst) {
    CString text;
    EXPECT_TRUE(PanelTailLoadString(text, IDS_PANEL_NAME));
    EXPECT_EQ(text, u"パネル");
    CString assigned;
    EXPECT_EQ(PanelTailAssignId(assigned, IDS_PANEL_NAME), u"パネル");
    CString formatted;
    PanelTailFormat(formatted, IDS_PANEL_FORMAT, 7);
    EXPECT_EQ(formatted, u"パネル 7");
    // The same calls made by the program find the program's.
    formatted.Format(IDS_PANEL_FORMAT, 7);
    EXPECT_EQ(formatted, u"program 7");

    // The picture is the library's alone: found only when the library is asked first.
    CBitmap bitmap;
    EXPECT_TRUE(PanelTailLoadBitmap(bitmap, IDB_PANEL));
    CImageList list;
    ASSERT_TRUE(PanelTailImageList(list, IDB_PANEL, 2));
    EXPECT_EQ(list.GetImageCount(), 2);
}

// The program's class over the library's: its own entries first, the library's for the rest.
class ProgramPanel : public CPanelWnd {
protected:
    void OnTimer(UINT_PTR nIDEvent) {
        m_log.push_back("program OnTimer " + std::to_string(nIDEvent));
        if (nIDEvent == 2)
            CPanelWnd::OnTimer(nIDEvent);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ProgramPanel, CPanelWnd)
ON_WM_TIMER()
END_MESSAGE_MAP()

TEST_F(ResourceChainTest, MessageMapsOfClassesInAnotherLibrary) {
    ProgramPanel mine;
    ASSERT_TRUE(mine.CreateEx(0, nullptr, u"", WS_POPUP, 0, 0, 40, 40, nullptr, nullptr));
    EXPECT_EQ(mine.SendMessage(WM_PANEL_PING, 21), 42);
    mine.SendMessage(WM_TIMER, 1);
    mine.SendMessage(WM_TIMER, 2);
    EXPECT_EQ(mine.m_log,
              (Log{"panel ping 21", "program OnTimer 1", "program OnTimer 2", "panel OnTimer 2"}));
    EXPECT_TRUE(mine.IsKindOf(RUNTIME_CLASS(CPanelWnd)));

    // Made from its run-time class, as pages are.
    std::unique_ptr<CObject> made(RUNTIME_CLASS(CPanelWnd)->CreateObject());
    auto* panel = dynamic_cast<CPanelWnd*>(made.get());
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->CreateEx(0, nullptr, u"", WS_POPUP, 0, 0, 40, 40, nullptr, nullptr));
    panel->SendMessage(WM_TIMER, 9);
    EXPECT_EQ(panel->m_log, Log{"panel OnTimer 9"});
}

// A library export switches to the library's module state; AfxGetApp and the resource handle
// follow the switch and come back after it.
TEST_F(ResourceChainTest, ModuleStatesSwitchForTheScope) {
    CWinApp program_app(u"program");
    AFX_MODULE_STATE* library = mfc_module_state_of(PanelModule());
    ASSERT_NE(library, AfxGetAppModuleState());
    EXPECT_EQ(library->m_hCurrentResourceHandle, PanelModule());
    {
        AFX_MANAGE_STATE(library);
        EXPECT_EQ(AfxGetModuleState(), library);
        EXPECT_EQ(AfxGetApp(), nullptr);
        EXPECT_EQ(AfxGetResourceHandle(), PanelModule());
        EXPECT_EQ(load(IDS_PANEL_ONLY), u"library only");
    }
    EXPECT_EQ(AfxGetApp(), &program_app);
    EXPECT_EQ(AfxGetStaticModuleState(), AfxGetAppModuleState());
}

} // namespace
} // namespace olza::test
