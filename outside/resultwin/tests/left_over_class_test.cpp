// A figure class left registered by an earlier load of the library (a program library unloaded
// and loaded again) names a procedure that is gone: the library registers its own again. Its own
// process, so that the library has not registered the class before the test.

#include "outside/resultwin/resultwin.h"

#include "platform/testkit/ui.h"
#include "platform/user/user.h"
#include "platform/user/window.h"

#include <gtest/gtest.h>

namespace {

constexpr int kArea = 1084;
int g_left_over_calls = 0;

LRESULT CALLBACK LeftOverProc(HWND window, UINT message, WPARAM w, LPARAM l) {
    ++g_left_over_calls;
    return DefWindowProc(window, message, w, l);
}

class LeftOverClass : public olza::testkit::ScreenTest {};

TEST_F(LeftOverClass, FigureWindowIsServedByTheLibrarysOwnProcedure) {
    WNDCLASS left_over{};
    left_over.lpfnWndProc = LeftOverProc;
    left_over.lpszClassName = u"OlzaResultFigure";
    ASSERT_NE(RegisterClass(&left_over), 0);
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = u"LeftOverTestScreen";
    RegisterClass(&wc);
    HWND screen = CreateWindowEx(0, u"LeftOverTestScreen", u"", WS_POPUP | WS_VISIBLE, 0, 0, 240, 200,
                                 nullptr, nullptr, nullptr, nullptr);
    CreateWindowEx(0, u"STATIC", u"", WS_CHILD | WS_VISIBLE, 20, 30, 200, 140, screen,
                   reinterpret_cast<HMENU>(static_cast<intptr_t>(kArea)), nullptr, nullptr);
    ASSERT_EQ(KakWin_Crt(), 0);
    ASSERT_EQ(KakWin_Lnk(screen, kArea, 0, 0), 0);
    ASSERT_NE(KakWin_Wnd(), nullptr);
    olza::testkit::pump();
    EXPECT_EQ(g_left_over_calls, 0);
    WNDCLASS now{};
    ASSERT_TRUE(GetClassInfo(nullptr, u"OlzaResultFigure", &now));
    EXPECT_NE(now.lpfnWndProc, &LeftOverProc);
    KakWin_Del();
    DestroyWindow(screen);
}

} // namespace
