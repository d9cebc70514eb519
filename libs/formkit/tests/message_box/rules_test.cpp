// The message box's tables: buttons and results per set, Esc, icons and beeps, the focus posts
// of the default button, and the icon TfxMessageBox adds.

#include "libs/formkit/message_box_rules.h"

#include "libs/formkit/formkit_resource.h"

#include "platform/core/constants.h"
#include "platform/user/beep.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace olza::formkit;

// Each button set is checked by three routes: the ids in order, the result stored with each
// button, and the result looked up from the id alone. The last works without the type because an
// id keeps one result across sets: 1008, 1014 and 1018 give IDCANCEL in three different sets.
TEST(MessageBoxRules, ButtonSetsResultsAndEsc) {
    struct Case {
        UINT type;
        std::vector<int> ids;
        std::vector<int> results;
        // Zero can stand for this because the IDOK to IDNO results start at 1.
        int esc; // 0: the box stays open
    };
    // The set is the low four bits of the type, so MB_YESNO with the question icon and second
    // default, 0x124, still selects set 4. The unknown sets 6 and 15 fall back to button 1006 as
    // MB_OK does, but Esc gives 0 there instead of IDOK.
    const Case cases[] = {
        {MB_OK, {1006}, {IDOK}, IDOK},
        {MB_OKCANCEL, {1007, 1008}, {IDOK, IDCANCEL}, IDCANCEL},
        {MB_ABORTRETRYIGNORE, {1009, 1010, 1011}, {IDABORT, IDRETRY, IDIGNORE}, 0},
        {MB_YESNOCANCEL, {1012, 1013, 1014}, {IDYES, IDNO, IDCANCEL}, IDCANCEL},
        {MB_YESNO, {1015, 1016}, {IDYES, IDNO}, IDNO},
        {MB_RETRYCANCEL, {1017, 1018}, {IDRETRY, IDCANCEL}, IDCANCEL},
        {6, {1006}, {IDOK}, 0},
        {15, {1006}, {IDOK}, 0},
        // The other bits do not change the set.
        {MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, {1015, 1016}, {IDYES, IDNO}, IDNO},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type);
        std::vector<int> ids, results, clicks;
        for (const MessageButton& b : message_box_buttons(c.type)) {
            ids.push_back(b.id);
            results.push_back(b.result);
            clicks.push_back(message_box_click_result(b.id));
        }
        EXPECT_EQ(ids, c.ids);
        EXPECT_EQ(results, c.results);
        EXPECT_EQ(clicks, c.results);
        EXPECT_EQ(message_box_cancel_result(c.type), c.esc);
    }
    // Ids that are not buttons give 0: the text control, a result value passed by mistake for a
    // control id, and 1019, one past the last button.
    EXPECT_EQ(message_box_click_result(IDC_TMB_TEXT), 0);
    EXPECT_EQ(message_box_click_result(IDOK), 0);
    EXPECT_EQ(message_box_click_result(1019), 0);
}

TEST(MessageBoxRules, IconsAndBeeps) {
    struct Case {
        UINT type;
        int icon;
        int beep; // -1: none
    };
    // The icon comes from bits 4 to 7 alone: 0x131 masks to 0x30, which is also its beep value.
    // Unknown values such as 0x50 behave like no icon at all.
    const Case cases[] = {
        {MB_OK, IDC_TMB_ICON_DEFAULT, -1},
        {MB_ICONHAND, IDC_TMB_ICON_STOP, 0x10},
        {MB_ICONQUESTION | MB_YESNO, IDC_TMB_ICON_QUESTION, 0x20},
        {MB_ICONEXCLAMATION | MB_OKCANCEL | MB_DEFBUTTON2, IDC_TMB_ICON_EXCLAMATION, 0x30},
        {MB_ICONASTERISK, IDC_TMB_ICON_INFORMATION, 0x40},
        {0x50, IDC_TMB_ICON_DEFAULT, -1},
        {0xF0, IDC_TMB_ICON_DEFAULT, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type 0x" << std::hex << c.type);
        EXPECT_EQ(message_box_icon_control(c.type), c.icon);
        // An empty optional is not the same as a beep of 0, since 0 is MB_OK, a valid beep type.
        std::optional<UINT> beep = message_box_beep(c.type);
        EXPECT_EQ(beep ? static_cast<int>(*beep) : -1, c.beep);
    }
}

TEST(MessageBoxRules, DefaultButtonFocusPosts) {
    struct Case {
        const char* name;
        UINT type;
        std::vector<int> posts;
    };
    // The two default bits are tested one by one, not as a single number. With both set, a
    // three-button set posts its second and then its third button, so the last post decides the
    // focus. A post for a button the set lacks is dropped.
    const Case cases[] = {
        {"first button: nothing posted", MB_YESNOCANCEL, {}},
        {"second of three", MB_YESNOCANCEL | MB_DEFBUTTON2, {1013}},
        {"third of three", MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, {1011}},
        {"both bits: second, then third", MB_YESNOCANCEL | MB_DEFBUTTON2 | MB_DEFBUTTON3, {1013, 1014}},
        {"second of two", MB_OKCANCEL | MB_DEFBUTTON2, {1008}},
        {"third of two is ignored", MB_YESNO | MB_DEFBUTTON3, {}},
        {"both bits of two: the second", MB_RETRYCANCEL | MB_DEFBUTTON2 | MB_DEFBUTTON3, {1018}},
        {"OK alone keeps its button", MB_OK | MB_DEFBUTTON2, {}},
        {"an unknown set keeps OK", 9 | MB_DEFBUTTON3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(message_box_focus_posts(c.type), c.posts);
    }
}

TEST(MessageBoxRules, FxAddsTheExclamationIconWhereItBelongs) {
    struct Case {
        UINT type;
        UINT fx;
    };
    // The icon is added only when the type has none and the set is one of four: 0x101 becomes
    // 0x131. Merging it into a type with an icon would spoil the choice, as 0x20 | 0x30 is 0x30.
    const Case cases[] = {
        {MB_OK, MB_OK | MB_ICONEXCLAMATION},
        {MB_OKCANCEL | MB_DEFBUTTON2, MB_OKCANCEL | MB_DEFBUTTON2 | MB_ICONEXCLAMATION},
        {MB_YESNOCANCEL, MB_YESNOCANCEL | MB_ICONEXCLAMATION},
        {MB_YESNO, MB_YESNO | MB_ICONEXCLAMATION},
        {MB_ABORTRETRYIGNORE, MB_ABORTRETRYIGNORE},
        {MB_RETRYCANCEL, MB_RETRYCANCEL},
        {7, 7},
        {MB_YESNO | MB_ICONQUESTION, MB_YESNO | MB_ICONQUESTION},
        {MB_OK | MB_ICONHAND, MB_OK | MB_ICONHAND},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type 0x" << std::hex << c.type);
        EXPECT_EQ(fx_message_box_type(c.type), c.fx);
    }
}

} // namespace
