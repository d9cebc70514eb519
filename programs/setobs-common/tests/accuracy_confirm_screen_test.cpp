// 351's question on ending a station: its caption and text, its beep, and each of its three
// buttons, tapped, ending it with its own id.

#include "programs/setobs-common/accuracy_confirm_screen.h"

#include "programs/setobs-common/setobs_resource.h"
#include "programs/setobs-common/tests/numbered_beeps.h"

#include "libs/formkit/tests/screen_test_helpers.h"
#include "platform/device/sound.h"
#include "platform/testkit/ui.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace olza::setobs {
namespace {

class SetObsAccuracyConfirm : public testkit::ScreenTest {};

TEST_F(SetObsAccuracyConfirm, EachButtonEndsWithItsId) {
    for (int button : {IDC_AQ_DO, IDC_AQ_SKIP, IDC_AQ_BACK}) {
        SCOPED_TRACE(button);
        sound_log_clear();
        std::vector<std::u16string> texts;
        formkit::screen_test::next_screen([&](HWND d) {
            texts = {testkit::text_of(d), testkit::text_of(GetDlgItem(d, IDC_AQ_DO)),
                     testkit::text_of(GetDlgItem(d, IDC_AQ_SKIP)),
                     testkit::text_of(GetDlgItem(d, IDC_AQ_BACK))};
            if (button == IDC_AQ_DO)
                testkit::save_screenshot("spurobs_accuracy_confirm");
            testkit::tap(GetDlgItem(d, button));
        });
        AccuracyConfirmScreen screen;
        EXPECT_EQ(static_cast<int>(screen.DoModal()), button);
        EXPECT_EQ(texts, (std::vector<std::u16string>{u"精度検査確認", u"する", u"しない", u"戻る"}));
        EXPECT_EQ(NumberedBeeps(), std::vector<int>{45});
    }
}

} // namespace
} // namespace olza::setobs
