// TsInputEdit in a TsDialog: the keypad's letters off on focus, Enter moving on despite the
// caption's OK button.

#include "libs/tslinkT/screens/ts_dialog.h"
#include "libs/tslinkT/screens/ts_input_edit.h"
#include "libs/tslinkT/tests/core/core_fixture.h"

#include "outside/padstate/padstate.h"

#include "platform/core/constants.h"

namespace tscore_test {
namespace {

using olza::testkit::find_control;
using olza::testkit::on_next_modal;
using olza::testkit::press;
using olza::testkit::tap;

class FieldScreen : public TsDialog {
public:
    FieldScreen() : TsDialog(9001) {}
    BOOL OnInitDialog() override {
        m_first.SubclassDlgItem(1001, this);
        m_second.SubclassDlgItem(1002, this);
        TsDialog::OnInitDialog();
        FinishInit(true);
        return TRUE;
    }
    TsInputEdit m_first, m_second;
};

class InputField : public CoreTest {
protected:
    void SetUp() override {
        Padstate_AppInitialize(); // its one event lives for the process
        CoreTest::SetUp();
    }
};

TEST_F(InputField, FocusTurnsTheKeypadLettersOffAndEnterMovesOn) {
    FieldScreen screen;
    on_next_modal([&](HWND dialog) {
        EXPECT_EQ(screen.InputMode(), 0u);
        Padstate_SetMultitapMode(1);
        tap(find_control(dialog, 1002));
        EXPECT_EQ(GetFocus(), find_control(dialog, 1002));
        EXPECT_EQ(Padstate_GetMultitapMode(), 0); // letters off for the field
        SetFocus(find_control(dialog, 1001));
        press(VK_RETURN);
        EXPECT_EQ(GetFocus(), find_control(dialog, 1002)); // Enter moved on
        screen.EndDialog(IDOK);
    });
    EXPECT_EQ(screen.DoModal(), IDOK);
}

} // namespace
} // namespace tscore_test
