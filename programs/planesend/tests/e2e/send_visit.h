#pragma once
// One visit of 平面データ送信 from the program menu: the kind, the format (0 standard, 1 APA) and
// the device chosen on the main screen, the route form chosen on the detail screen when asked,
// the first work record ticked and sent; `done` gets the closing box.

#include "programs/planesend/planesend_resource.h"

#include "libs/formkit/tests/screen_test_helpers.h"
#include "platform/user/controls/combobox.h"

namespace olza::planesend::test {

inline void SendFromMenu(HWND menuButton, int device, formkit::screen_test::Box* done, int kind = 0,
                         int format = 0, bool routeForm = false) {
    using formkit::screen_test::answer_box;
    using formkit::screen_test::next_screen;
    next_screen([device, kind, format](HWND d) {
        HWND kinds = GetDlgItem(d, IDC_SEND_KIND);
        SendMessage(kinds, CB_SETCURSEL, static_cast<WPARAM>(kind), 0);
        SendMessage(d, WM_COMMAND, MAKEWPARAM(IDC_SEND_KIND, CBN_SELCHANGE), reinterpret_cast<LPARAM>(kinds));
        HWND formats = GetDlgItem(d, IDC_SEND_FORMAT);
        SendMessage(formats, CB_SETCURSEL, static_cast<WPARAM>(format), 0);
        SendMessage(d, WM_COMMAND, MAKEWPARAM(IDC_SEND_FORMAT, CBN_SELCHANGE),
                    reinterpret_cast<LPARAM>(formats));
        HWND box = GetDlgItem(d, IDC_SEND_DEVICE);
        SendMessage(box, CB_SETCURSEL, static_cast<WPARAM>(device), 0);
        SendMessage(d, WM_COMMAND, MAKEWPARAM(IDC_SEND_DEVICE, CBN_SELCHANGE), reinterpret_cast<LPARAM>(box));
        if (device == 1)
            SetDlgItemText(d, IDC_SEND_FILE, u"\\My Documents\\e2e.35");
        testkit::tap(GetDlgItem(d, IDC_SEND_NEXT));
    });
    next_screen([done, routeForm](HWND d) {
        HWND list = GetDlgItem(d, IDC_SEND_LIST);
        if (routeForm) {
            next_screen([](HWND detail) {
                testkit::tap(GetDlgItem(detail, IDC_SEND_ROUTE));
                testkit::save_screenshot("planesend_e2e_route_detail");
                formkit::screen_test::tap_caption_ok(detail);
            });
            testkit::tap(GetDlgItem(d, IDC_SEND_SERIAL));
            // The list the detail screen closed over, used at once.
            formkit::screen_test::tap_row(list, 0);
            testkit::save_screenshot("planesend_e2e_select_after_detail");
            // 次へ with nothing ticked: the refusal's box closes over the list, which is used at once.
            formkit::screen_test::Box refusal;
            answer_box(IDC_TMB_OK, &refusal);
            testkit::tap(GetDlgItem(d, IDC_SEND_NEXT));
            EXPECT_EQ(refusal.text, u"送信データを選択してください。");
            formkit::screen_test::tap_row(list, 0);
            testkit::save_screenshot("planesend_e2e_select_after_refusal");
        }
        ListView_SetCheckState(list, 0, TRUE);
        answer_box(IDC_TMB_OC_OK);
        next_screen([](HWND progress) {
            for (int i = 0; i < 400 && IsWindow(progress); ++i)
                testkit::advance(5);
        });
        // The closing box over the list the progress window uncovered.
        testkit::on_next_modal([done](HWND box) {
            testkit::save_screenshot("planesend_e2e_done_box");
            *done = {
                formkit::screen_test::without_line_feeds(testkit::text_of(GetDlgItem(box, IDC_TMB_TEXT))),
                testkit::text_of(box)};
            testkit::tap(GetDlgItem(box, IDC_TMB_OK));
            formkit::screen_test::end_if_open(box);
        });
        testkit::tap(GetDlgItem(d, IDC_SEND_NEXT));
    });
    testkit::tap(menuButton);
}

} // namespace olza::planesend::test
