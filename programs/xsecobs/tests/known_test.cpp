// 既知点登録 (130) in the loaded program, headless: CL shown first, the checks of 次へ> in order,
// 1048 taking 1047, the side, <前へ and 削除, the ninth point returning to the menu, and a refused
// write keeping the point; its elevation observation (134) in every step and form, typed and
// from the instrument.

#include "programs/xsecobs/tests/observe_fixture.h"

#include "platform/files/file_ops.h"
#include "programs/setobs-common/tests/fake_instrument/fake_instrument.h"

#include <gtest/gtest.h>

namespace olza::xsecobs {
namespace {

using namespace records;

// Drives the known-point screen through its own controls and checks both what the screen shows and
// what has been stored. ToKnown opens the screen and must come first; Store then types one point
// and presses 次へ>, and Known reads a point back through Stored(), so a value that is only
// displayed cannot pass for one that was written. Points are indexed from 0 with CL at 0, which
// makes the first added point Known(1).
class XsecKnownTest : public XsecObserveTest {
protected:
    // The assertions in here return only from this helper, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE; otherwise a test would go on without the screen.
    void ToKnown() {
        ASSERT_NO_FATAL_FAILURE(Start());
        Enter(IDC_XSEC_ADDED, u"25");
        tap(Id(IDC_XSEC_KNOWN));
        testkit::pump();
        ASSERT_NE(Id(IDC_XSEC_KNOWN_NAME), nullptr);
    }
    // A whole point typed and stored with 次へ>.
    void Store(const char16_t* name, bool right, const char16_t* cross, const char16_t* ground,
               const char16_t* pile) {
        // Expects an empty slot on the screen and does not check that the point was accepted. A
        // refusal shows up in the caller's next look at the name field or the count.
        Enter(IDC_XSEC_KNOWN_NAME, name);
        tap(Id(right ? IDC_XSEC_RIGHT : IDC_XSEC_LEFT));
        Enter(IDC_XSEC_KNOWN_CROSS, cross);
        Enter(IDC_XSEC_KNOWN_GROUND, ground);
        Enter(IDC_XSEC_KNOWN_PILE, pile);
        tap(Id(IDC_XSEC_B1117));
        testkit::pump();
    }
    // EXPECT rather than ASSERT, because a fatal gtest assertion cannot be used in a function that
    // returns a value. After a failed read the returned point means nothing.
    static XsecKnownPoint Known(int i) {
        XsecKnownPoint k;
        EXPECT_EQ(Stored().ReadKnown(i, &k), 0);
        return k;
    }
};

TEST_F(XsecKnownTest, ChecksInOrderPileTakesGroundAndThePointStoredWithItsSide) {
    ASSERT_NO_FATAL_FAILURE(ToKnown());
    // The first number is the slot on the screen counted from 1, the second the number of stored
    // points. CL is stored already, hence 1/1; an empty slot after it reads 2/1.
    EXPECT_EQ(Text(IDC_XSEC_COUNTER), u"登録数[1/1]");
    EXPECT_EQ(Text(IDC_XSEC_KNOWN_NAME), u"CL");
    EXPECT_EQ(Text(IDC_XSEC_B1115), u"削除");
    EXPECT_TRUE(Checked(IDC_XSEC_LEFT));
    save_screenshot("xsecobs_130_cl");

    tap(Id(IDC_XSEC_B1117)); // CL as it is
    testkit::pump();
    EXPECT_EQ(Text(IDC_XSEC_COUNTER), u"登録数[2/1]");
    EXPECT_EQ(Text(IDC_XSEC_KNOWN_NAME), u"");
    // The deletion button has no caption on a slot that is not stored yet, while CL showed 削除.
    EXPECT_EQ(Text(IDC_XSEC_B1115), u"");
    EXPECT_EQ(GetFocus(), Id(IDC_XSEC_KNOWN_NAME));

    // Each row holds the field whose check must fire next, the value that then satisfies it and
    // the message expected. The rows stand in the order of the checks, so swapping two of them
    // breaks the loop.
    const struct {
        int field;
        const char16_t* value;
        const char16_t* message;
    } steps[] = {{IDC_XSEC_KNOWN_NAME, u"L", u"既知点名を入力してください。"},
                 {IDC_XSEC_KNOWN_CROSS, u"5", u"横断距離を入力してください。"},
                 {IDC_XSEC_KNOWN_GROUND, u"10.25", u"地盤高を入力してください。"}};
    for (const auto& s : steps) {
        // The button is pressed before the field is filled: the message must be that of the first
        // empty field, and filling it lets the next round reach the following check.
        const Box box = Answer(IDC_XSEC_B1117);
        EXPECT_EQ(box.text, s.message);
        EXPECT_EQ(box.caption, u"入力エラー");
        EXPECT_EQ(GetFocus(), Id(s.field));
        Enter(s.field, s.value);
    }
    // Name, distance and ground height are filled by now, so only the pile elevation is left to
    // refuse the point.
    Box box = Answer(IDC_XSEC_B1117);
    EXPECT_EQ(box.text, u"杭標高を入力してください。");
    // The focus has gone to the empty 1048: it took 1047.
    EXPECT_EQ(GetFocus(), Id(IDC_XSEC_KNOWN_PILE));
    EXPECT_EQ(Text(IDC_XSEC_KNOWN_PILE), u"10.250");
    // A filled 1048 keeps its own value.
    Enter(IDC_XSEC_KNOWN_PILE, u"10.4");
    // Leaving the field and coming back repeats the focus change that filled it before, this time
    // with 10.4 in it.
    tap(Id(IDC_XSEC_KNOWN_NAME));
    tap(Id(IDC_XSEC_KNOWN_PILE));
    testkit::pump();
    EXPECT_EQ(Text(IDC_XSEC_KNOWN_PILE), u"10.400");
    tap(Id(IDC_XSEC_RIGHT));
    save_screenshot("xsecobs_130_point");
    tap(Id(IDC_XSEC_B1117));
    testkit::pump();
    // The second point is stored and a third, empty slot is open, so both numbers have moved on by
    // one.
    EXPECT_EQ(Text(IDC_XSEC_COUNTER), u"登録数[3/2]");

    const XsecKnownPoint l = Known(1);
    EXPECT_EQ(std::u16string(l.name), u"L");
    // The right button was tapped just before storing; right is stored as 1 and left as 0.
    EXPECT_EQ(l.side, 1);
    EXPECT_DOUBLE_EQ(l.crossDistance, 5.0);
    EXPECT_DOUBLE_EQ(l.groundHeight, 10.25);
    EXPECT_DOUBLE_EQ(l.pileElevation, 10.4);

    // <前へ shows the stored point; 削除 answered Cancel keeps it, OK deletes it.
    tap(Id(IDC_XSEC_B1116));
    testkit::pump();
    EXPECT_EQ(Text(IDC_XSEC_KNOWN_NAME), u"L");
    EXPECT_TRUE(Checked(IDC_XSEC_RIGHT));
    EXPECT_EQ(Text(IDC_XSEC_KNOWN_CROSS), u"5.000");
    // The box warns (exclamation icon) before a deletion that cannot be undone.
    bool warned = false;
    // The handler has to be registered before the tap that opens the box. It writes to box and
    // warned by reference, so both must live until the box has been answered.
    testkit::on_next_modal([&box, &warned](HWND b) {
        box = {formkit::screen_test::without_line_feeds(text_of(GetDlgItem(b, IDC_TMB_TEXT))), text_of(b)};
        warned = IsWindowVisible(GetDlgItem(b, IDC_TMB_ICON_EXCLAMATION)) != FALSE;
        tap(GetDlgItem(b, IDC_TMB_OC_CANCEL));
    });
    tap(Id(IDC_XSEC_B1115));
    testkit::pump();
    EXPECT_EQ(box.text, u"既知点データを削除します。よろしいですか？"); // the box shows it on two lines
    EXPECT_EQ(box.caption, u"確認");
    EXPECT_TRUE(warned);
    // The file is asked, not the screen: after Cancel both CL and L must still be stored.
    EXPECT_EQ(Stored().KnownCount(), 2);
    Answer(IDC_XSEC_B1115, IDC_TMB_OC_OK);
    EXPECT_EQ(Stored().KnownCount(), 1);
    // With L gone the same position is an empty slot again: the second slot is shown and only CL
    // is stored.
    EXPECT_EQ(Text(IDC_XSEC_COUNTER), u"登録数[2/1]");
    EXPECT_EQ(Text(IDC_XSEC_KNOWN_NAME), u"");
    // 削除 on a slot beyond the stored points does nothing.
    EXPECT_EQ(Answer(IDC_XSEC_B1115).text, u"");

    // The screen stands on the empty second slot, so the first press goes back to CL and only the
    // second one leaves for the menu.
    tap(Id(IDC_XSEC_B1116));
    testkit::pump();
    tap(Id(IDC_XSEC_B1116)); // <前へ at CL: the menu
    testkit::pump();
    EXPECT_NE(Id(IDC_XSEC_TO_OBSERVE), nullptr);
    EXPECT_EQ(Id(IDC_XSEC_KNOWN_NAME), nullptr);
}

TEST_F(XsecKnownTest, TheNinthPointReturnsToTheMenu) {
    ASSERT_NO_FATAL_FAILURE(ToKnown());
    // CL is stored unchanged and takes the first of the nine places, so the loop has eight points
    // left to add.
    tap(Id(IDC_XSEC_B1117));
    testkit::pump();
    for (int i = 1; i < kXsecMaxKnown; ++i) {
        // One digit is enough for the names P1 to P8; the expression would give other characters
        // from index 10 on.
        const std::u16string name = u"P" + std::u16string(1, static_cast<char16_t>(u'0' + i));
        // An empty name shows that the previous point was stored and a new slot opened. It is
        // fatal because the next Store would otherwise type over the wrong screen.
        ASSERT_EQ(Text(IDC_XSEC_KNOWN_NAME), u"") << i;
        // Even indices go to the right and odd ones to the left, so P8 must come back with side 1
        // and P7 with side 0. The negative heights check that the sign survives storing.
        Store(name.c_str(), i % 2 == 0, u"1.5", u"-1200", u"-1199.9");
    }
    ASSERT_NE(Id(IDC_XSEC_TO_OBSERVE), nullptr) << "the ninth point returns to the menu";
    ASSERT_EQ(Stored().KnownCount(), kXsecMaxKnown);
    const XsecKnownPoint last = Known(8);
    EXPECT_EQ(std::u16string(last.name), u"P8");
    EXPECT_EQ(last.side, 1);
    EXPECT_DOUBLE_EQ(last.groundHeight, -1200.0);
    EXPECT_EQ(Known(7).side, 0);

    // Back in: the ninth is stored and shown, nothing beyond it.
    tap(Id(IDC_XSEC_KNOWN));
    testkit::pump();
    // Entering again starts at the first slot, not at the last one visited, with all nine points
    // counted.
    EXPECT_EQ(Text(IDC_XSEC_COUNTER), u"登録数[1/9]");
    tap(Id(IDC_XSEC_B1112)); // 終了
    testkit::pump();
    EXPECT_NE(Id(IDC_XSEC_TO_OBSERVE), nullptr);
}

TEST_F(XsecKnownTest, ARefusedWriteKeepsThePoint) {
    ASSERT_NO_FATAL_FAILURE(ToKnown());
    tap(Id(IDC_XSEC_B1117));
    testkit::pump();
    Enter(IDC_XSEC_KNOWN_NAME, u"L");
    Enter(IDC_XSEC_KNOWN_CROSS, u"5");
    Enter(IDC_XSEC_KNOWN_GROUND, u"10");
    Enter(IDC_XSEC_KNOWN_PILE, u"10.1");
    // Armed only once the fields are typed, so that the disk-full error meets the file work
    // started by 次へ> and not the storing of CL above.
    file_ops::inject({FileOp::any, 1, ENOSPC, 0});
    const Box box = Answer(IDC_XSEC_B1117);
    // Cleared before Stored() reads the file and before the button is pressed again; both need
    // working file operations.
    file_ops::reset();
    EXPECT_EQ(box.caption, u"書き込みエラー");
    EXPECT_EQ(Text(IDC_XSEC_COUNTER), u"登録数[2/1]") << "stays on the point";
    EXPECT_EQ(Text(IDC_XSEC_KNOWN_NAME), u"L");
    EXPECT_EQ(Text(IDC_XSEC_KNOWN_PILE), u"10.100");
    // Only CL is in the file: the refused point exists on the screen alone.
    EXPECT_EQ(Stored().KnownCount(), 1);
    // The same press with nothing retyped now succeeds, which shows that the fields were still
    // complete after the refusal.
    tap(Id(IDC_XSEC_B1117));
    testkit::pump();
    EXPECT_EQ(Text(IDC_XSEC_COUNTER), u"登録数[3/2]");
    EXPECT_DOUBLE_EQ(Known(1).pileElevation, 10.1);
}

} // namespace
} // namespace olza::xsecobs

namespace olza::xsecobs {
namespace {

using namespace records;

// 標高観測 over 130 on the point L (index 1). 134 shares control ids with 130, so its controls
// are looked up inside it.
class XsecElevationTest : public XsecKnownTest {
protected:
    // Ground height and pile elevation are left empty on purpose: opening 134 does not need them,
    // and the heights seen in 130 afterwards can only have come from 134.
    void Open() {
        ASSERT_NO_FATAL_FAILURE(ToKnown());
        tap(Id(IDC_XSEC_B1117)); // CL as it is
        testkit::pump();
        Enter(IDC_XSEC_KNOWN_NAME, u"L");
        Enter(IDC_XSEC_KNOWN_CROSS, u"5");
        tap(Id(IDC_XSEC_B1113));
        testkit::pump();
        ASSERT_NE(Screen(), nullptr) << "標高観測 opens 134";
    }
    // Finds 134 through its group box and returns null when that control is absent, which is how
    // the tests see that 134 has closed. The lookup is repeated on each call, so no handle
    // outlives the window.
    static HWND Screen() {
        HWND group = Item(IDC_XSEC_ELEV_GROUP);
        return group != nullptr ? GetParent(group) : nullptr;
    }
    static HWND KnownWindow() { return GetParent(Item(IDC_XSEC_KNOWN_NAME)); }
    static HWND E(int id) { return GetDlgItem(Screen(), id); }
    static std::u16string T(int id) { return text_of(E(id)); }
    static void Type(int id, std::u16string_view text) { formkit::screen_test::enter_text(E(id), text); }
    static void Tap(int id) {
        tap(E(id));
        testkit::pump();
    }
    // The answer is prepared before the tap because the box opens during it. An answer that was
    // not used is dropped afterwards, so it cannot close a box in a later step; the returned Box
    // is then empty.
    static Box TapAnswered(int id) {
        Box seen;
        formkit::screen_test::answer_box(IDC_TMB_OK, &seen);
        Tap(id);
        testkit::forget_pending_answers();
        return seen;
    }
    // The shown fields of the step, in the order of the rows.
    static std::vector<int> Shown() {
        // Several fields share a row and are swapped by visibility. Hidden ones still exist, so
        // the window's visibility is tested and not whether the control can be found.
        std::vector<int> out;
        for (int id : {IDC_XSEC_ELEV_BM, IDC_XSEC_ELEV_TARGET, IDC_XSEC_ELEV_IH, IDC_XSEC_ELEV_GROUND_OUT,
                       IDC_XSEC_ELEV_BM_TARGET, IDC_XSEC_ELEV_PILE, IDC_XSEC_ELEV_PILE_OUT,
                       IDC_XSEC_ELEV_BM_VA, IDC_XSEC_ELEV_VA, IDC_XSEC_ELEV_BM_SD, IDC_XSEC_ELEV_SD})
            if (IsWindowVisible(E(id)))
                out.push_back(id);
        return out;
    }
    // What one step must look like. An empty string stands for a label, unit or button without
    // text, and shown lists the visible fields in the order Shown returns them.
    struct Look {
        const char16_t* group;
        std::vector<std::u16string> labels, units;
        const char16_t *b1114, *b1116, *b1117;
        std::vector<int> shown;
    };
    // 終了 and the two blank buttons are the same in all steps and so are not part of Look. The
    // whole list of fields is compared, so a field left over from another step fails as surely as
    // a missing one.
    static void ExpectLook(const Look& l) {
        EXPECT_EQ(T(IDC_XSEC_ELEV_GROUP), l.group);
        EXPECT_EQ((std::vector<std::u16string>{T(IDC_XSEC_ELEV_LABEL1), T(IDC_XSEC_ELEV_LABEL2),
                                               T(IDC_XSEC_ELEV_LABEL3), T(IDC_XSEC_ELEV_LABEL4)}),
                  l.labels);
        EXPECT_EQ((std::vector<std::u16string>{T(IDC_XSEC_ELEV_UNIT1), T(IDC_XSEC_ELEV_UNIT2),
                                               T(IDC_XSEC_ELEV_UNIT3), T(IDC_XSEC_ELEV_UNIT4)}),
                  l.units);
        EXPECT_EQ(T(IDC_XSEC_B1112), u"終了");
        EXPECT_EQ(T(IDC_XSEC_B1113), u"");
        EXPECT_EQ(T(IDC_XSEC_B1114), l.b1114);
        EXPECT_EQ(T(IDC_XSEC_B1115), u"");
        EXPECT_EQ(T(IDC_XSEC_B1116), l.b1116);
        EXPECT_EQ(T(IDC_XSEC_B1117), l.b1117);
        EXPECT_EQ(Shown(), l.shown);
    }
    inline static const Look kStep1{
        u"既知標高点を観測",
        {u"杭標高", u"目標高", u"鉛直角", u"斜距離"},
        {u"m", u"m", u"", u"m"},
        u"",
        u"",
        u"次へ>",
        {IDC_XSEC_ELEV_BM, IDC_XSEC_ELEV_BM_TARGET, IDC_XSEC_ELEV_BM_VA, IDC_XSEC_ELEV_BM_SD}};
    // 1114 names the form it switches to, not the one shown: here it offers 間接設置, and in the
    // sighted form 直接設置.
    inline static const Look kStoodOn{u"器械設置情報を入力",
                                      {u"器械高", u"杭長", u"", u""},
                                      {u"m", u"m", u"", u""},
                                      u"間接設置",
                                      u"<前へ",
                                      u"次へ>",
                                      {IDC_XSEC_ELEV_IH, IDC_XSEC_ELEV_PILE}};
    inline static const Look kSighted{
        u"標高算出点を観測",
        {u"目標高", u"杭長", u"鉛直角", u"斜距離"},
        {u"m", u"m", u"", u"m"},
        u"直接設置",
        u"<前へ",
        u"次へ>",
        {IDC_XSEC_ELEV_TARGET, IDC_XSEC_ELEV_PILE, IDC_XSEC_ELEV_VA, IDC_XSEC_ELEV_SD}};
    // Both visible fields are results, and the button that led onward in the earlier steps now
    // reads 完了.
    inline static const Look kResult{u"標高算出結果",
                                     {u"地盤高", u"杭標高", u"", u""},
                                     {u"m", u"m", u"", u""},
                                     u"",
                                     u"<前へ",
                                     u"完了",
                                     {IDC_XSEC_ELEV_GROUND_OUT, IDC_XSEC_ELEV_PILE_OUT}};
};

// BM 10.000, target 1.500, 90° from the zenith at 20.000: Hi 11.500; the instrument on the point
// (1.400, pile 0.100): ground 10.000, pile 10.100. Both forms of step 2 keep their values across
// the switch and a step back; 完了 hands the heights and the observation to 130.
TEST_F(XsecElevationTest, StepsChecksBothFormsKeptAndTheHeightsHandedBack) {
    // Written before the program starts, because 134 takes its first target heights from this
    // setting; 1.200 appears in step 1 and again in the sighted form.
    SetAppJkn(99999, u"Fs", u"1.200");
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_FALSE(IsWindowEnabled(KnownWindow())) << "130 waits under 134";
    EXPECT_EQ(T(IDC_XSEC_TITLE), u"横断観測");
    ExpectLook(kStep1);
    EXPECT_EQ(T(IDC_XSEC_ELEV_NOTE), u"既知標高点を視準して[REC]キーを\n押してください。");
    EXPECT_EQ(T(IDC_XSEC_ELEV_BM_TARGET), u"1.200") << "the last target height";
    EXPECT_EQ(T(IDC_XSEC_ELEV_PILE), u"0.000");
    EXPECT_EQ(T(IDC_XSEC_ELEV_BM), u"");
    save_screenshot("xsecobs_134_step1");

    // Step 1's checks in order, the focus on the field.
    SetWindowText(E(IDC_XSEC_ELEV_BM_TARGET), u"");
    // The target height was filled from the settings and had to be cleared above, or its check
    // could not fire in its turn.
    const struct {
        int field;
        const char16_t* value;
        const char16_t* message;
    } step1[] = {{IDC_XSEC_ELEV_BM, u"10", u"既知杭標高を入力してください。"},
                 {IDC_XSEC_ELEV_BM_TARGET, u"1.5", u"既知点の目標高を入力してください。"},
                 {IDC_XSEC_ELEV_BM_VA, u"90", u"既知点の鉛直角を入力してください。"},
                 {IDC_XSEC_ELEV_BM_SD, u"20", u"既知点の斜距離を入力してください。"}};
    for (const auto& s : step1) {
        const Box box = TapAnswered(IDC_XSEC_B1117);
        EXPECT_EQ(box.text, s.message);
        EXPECT_EQ(box.caption, u"入力エラー");
        // The focus may sit on a child window inside the field, so the parent of the focused
        // window is accepted too.
        EXPECT_TRUE(GetFocus() == E(s.field) || GetParent(GetFocus()) == E(s.field)) << s.field;
        Type(s.field, s.value);
    }
    Tap(IDC_XSEC_B1117);
    // A new point: the instrument stood on it.
    ExpectLook(kStoodOn);
    EXPECT_EQ(T(IDC_XSEC_ELEV_NOTE), u"器械高、杭長を入力して[次へ>]\nボタンを押します。");
    save_screenshot("xsecobs_134_step2_stood_on");
    Box box = TapAnswered(IDC_XSEC_B1117);
    EXPECT_EQ(box.text, u"器械高を入力してください。");
    EXPECT_EQ(GetFocus(), E(IDC_XSEC_ELEV_IH));
    Type(IDC_XSEC_ELEV_IH, u"1.4");
    // The pile length starts as 0.000, which counts as filled; only an emptied field brings up its
    // message.
    SetWindowText(E(IDC_XSEC_ELEV_PILE), u"");
    box = TapAnswered(IDC_XSEC_B1117);
    EXPECT_EQ(box.text, u"杭長を入力してください。");
    Type(IDC_XSEC_ELEV_PILE, u"0.1");

    // The other form: its own fields, the pile length shared.
    Tap(IDC_XSEC_B1114);
    ExpectLook(kSighted);
    EXPECT_EQ(T(IDC_XSEC_ELEV_NOTE), u"算出標高点を視準して[REC]キーを\n押してください。");
    // Still the value from the settings: the 1.5 typed for the bench mark in step 1 does not spill
    // into this form.
    EXPECT_EQ(T(IDC_XSEC_ELEV_TARGET), u"1.200");
    EXPECT_EQ(T(IDC_XSEC_ELEV_PILE), u"0.100");
    // Target height and pile length already hold values, so the first check that can fire is the
    // one for the vertical angle.
    const struct {
        int field;
        const char16_t* value;
        const char16_t* message;
    } step2[] = {{IDC_XSEC_ELEV_VA, u"120", u"鉛直角を入力してください。"},
                 {IDC_XSEC_ELEV_SD, u"4", u"斜距離を入力してください。"}};
    for (const auto& s : step2) {
        box = TapAnswered(IDC_XSEC_B1117);
        EXPECT_EQ(box.text, s.message);
        EXPECT_EQ(GetFocus(), E(s.field));
        Type(s.field, s.value);
    }
    SetWindowText(E(IDC_XSEC_ELEV_TARGET), u"");
    box = TapAnswered(IDC_XSEC_B1117);
    EXPECT_EQ(box.text, u"目標高を入力してください。");
    Type(IDC_XSEC_ELEV_TARGET, u"1.3");
    save_screenshot("xsecobs_134_step2_sighted");

    // Back to step 1 and on again: both forms as typed.
    Tap(IDC_XSEC_B1114);
    EXPECT_EQ(T(IDC_XSEC_ELEV_IH), u"1.400");
    Tap(IDC_XSEC_B1116);
    ExpectLook(kStep1);
    EXPECT_EQ(T(IDC_XSEC_ELEV_BM), u"10.000");
    EXPECT_EQ(T(IDC_XSEC_ELEV_BM_SD), u"20.000");
    Tap(IDC_XSEC_B1116); // not below step 1
    ExpectLook(kStep1);
    Tap(IDC_XSEC_B1117);
    ExpectLook(kStoodOn);
    EXPECT_EQ(T(IDC_XSEC_ELEV_IH), u"1.400");
    Tap(IDC_XSEC_B1114);
    EXPECT_EQ(T(IDC_XSEC_ELEV_TARGET), u"1.300");
    EXPECT_EQ(T(IDC_XSEC_ELEV_VA), u"120.0000");
    EXPECT_EQ(T(IDC_XSEC_ELEV_SD), u"4.000");
    // Goes back to the stood-on form, since the result is worked out from the form on the screen.
    // From the sighted one the ground height would be 11.500 − (0.100 + 1.300 + 2.000) = 8.100
    // instead of 10.000.
    Tap(IDC_XSEC_B1114);

    Tap(IDC_XSEC_B1117);
    ExpectLook(kResult);
    EXPECT_EQ(T(IDC_XSEC_ELEV_NOTE), u"算出した標高を採用するときは、\n[完了]ボタンを押します。");
    EXPECT_EQ(T(IDC_XSEC_ELEV_GROUND_OUT), u"10.000");
    EXPECT_EQ(T(IDC_XSEC_ELEV_PILE_OUT), u"10.100");
    save_screenshot("xsecobs_134_step3");
    Tap(IDC_XSEC_B1117); // 完了
    ASSERT_EQ(Screen(), nullptr) << "134 has closed";
    EXPECT_TRUE(IsWindowEnabled(KnownWindow()));
    EXPECT_EQ(Text(IDC_XSEC_KNOWN_GROUND), u"10.000");
    EXPECT_EQ(Text(IDC_XSEC_KNOWN_PILE), u"10.100");
    EXPECT_EQ(Text(IDC_XSEC_KNOWN_NAME), u"L") << "the typed fields stay";
    WCHAR fs0[64] = {};
    // Fs0 must hold the 1.500 from step 1, neither the 1.200 set at the start nor the 1.300 typed
    // in the sighted form.
    ASSERT_EQ(GetAppJkn(99999, u"Fs0", fs0), 0);
    EXPECT_EQ(std::u16string(fs0), u"1.500") << "the bench mark's target height in the history";

    // 完了 only filled the fields of 130; the point and its observation reach the file with this
    // press.
    tap(Id(IDC_XSEC_B1117));
    testkit::pump();
    const XsecKnownPoint l = Known(1);
    EXPECT_EQ(std::u16string(l.name), u"L");
    EXPECT_DOUBLE_EQ(l.crossDistance, 5.0);
    EXPECT_DOUBLE_EQ(l.groundHeight, 10.0);
    EXPECT_DOUBLE_EQ(l.pileElevation, 10.1);
    EXPECT_EQ(l.fromElevationObs, 1);
    EXPECT_EQ(l.sighted, 0);
    EXPECT_DOUBLE_EQ(l.bmElevation, 10.0);
    EXPECT_DOUBLE_EQ(l.bmTargetHeight, 1.5);
    EXPECT_DOUBLE_EQ(l.bmVertical, 90.0);
    EXPECT_DOUBLE_EQ(l.bmSlope, 20.0);
    EXPECT_DOUBLE_EQ(l.pileLength, 0.1);
    // height depends on sighted: at 0 it is the instrument height, here 1.4, and at 1 the target
    // height, as in the test below.
    EXPECT_DOUBLE_EQ(l.height, 1.4);
    EXPECT_EQ(l.vertical, 0.0) << "mode 0 stores only the instrument height and pile length";

    // The stored observation is shown again; 終了 hands nothing back.
    tap(Id(IDC_XSEC_B1116));
    testkit::pump();
    ASSERT_EQ(Text(IDC_XSEC_KNOWN_NAME), u"L");
    // Differs from the 10.000 that the stored observation gives, so heights handed back by 終了
    // would be noticed.
    Enter(IDC_XSEC_KNOWN_GROUND, u"3");
    tap(Id(IDC_XSEC_B1113));
    testkit::pump();
    ASSERT_NE(Screen(), nullptr);
    EXPECT_EQ(T(IDC_XSEC_ELEV_BM), u"10.000");
    EXPECT_EQ(T(IDC_XSEC_ELEV_BM_TARGET), u"1.500");
    EXPECT_EQ(T(IDC_XSEC_ELEV_BM_VA), u"90.0000");
    EXPECT_EQ(T(IDC_XSEC_ELEV_BM_SD), u"20.000");
    Tap(IDC_XSEC_B1117);
    ExpectLook(kStoodOn);
    EXPECT_EQ(T(IDC_XSEC_ELEV_IH), u"1.400");
    EXPECT_EQ(T(IDC_XSEC_ELEV_PILE), u"0.100");
    Tap(IDC_XSEC_B1112);
    ASSERT_EQ(Screen(), nullptr);
    EXPECT_TRUE(IsWindowEnabled(KnownWindow()));
    EXPECT_EQ(Text(IDC_XSEC_KNOWN_GROUND), u"3.000") << "終了 takes nothing back";
}

// The instrument's events reach 134 through 130: 40 measures, 22 shows the distance, 41 with a
// distance records the step, 41 without one measures and the next distance records; 42 takes
// the vertical angle; the stood-on form and the result ignore them.
TEST_F(XsecElevationTest, InstrumentEventsThroughTheKnownPointScreen) {
    // Set up before Open starts the program and kept until the test ends, so the events below find
    // its values.
    setobs::SetObsInstrument instrument;
    instrument.Set("status0", 1);
    ASSERT_NO_FATAL_FAILURE(Open());
    Type(IDC_XSEC_ELEV_BM, u"10");
    Type(IDC_XSEC_ELEV_BM_TARGET, u"1.5");
    // Since() lists the calls made after the last Mark, which keeps those made while the screens
    // opened out of the comparison.
    instrument.Mark();
    Event(40);
    EXPECT_EQ(instrument.Since(), (std::vector<std::string>{"StartDist"}));
    // Values are set before the event is sent, because the screen reads the instrument while it
    // handles the event.
    instrument.Set("dist4", 20.0);
    Event(22);
    EXPECT_EQ(T(IDC_XSEC_ELEV_BM_SD), u"20.000");
    ExpectLook(kStep1);
    // The fake gives angles in seconds of arc: 313200 / 3600 = 87.
    instrument.Set("angle3", 313200); // 87°
    Event(42);
    EXPECT_EQ(T(IDC_XSEC_ELEV_BM_VA), u"87.0000");
    // No event 42 follows this change, so the field still shows 87°. The 90° stored at the end
    // proves that recording reads the angle anew.
    instrument.Set("angle3", 324000); // 90°
    Event(41);                        // a distance present: the step is recorded
    ExpectLook(kStoodOn);

    // The stood-on form takes no events.
    instrument.Mark();
    Event(41);
    Event(40);
    EXPECT_EQ(instrument.Since(), std::vector<std::string>{});
    Tap(IDC_XSEC_B1114);
    ExpectLook(kSighted);
    Type(IDC_XSEC_ELEV_PILE, u"0.2");
    Type(IDC_XSEC_ELEV_TARGET, u"1.3");
    // 41 without a distance measures; the distance then records the step with the measurement's
    // own distance and angle (30° below the horizon at 4 m: rise -2.000).
    instrument.Mark();
    Event(41);
    EXPECT_EQ(instrument.Since(), (std::vector<std::string>{"StopDist", "StartDist"}));
    // Deliberately different from dist29: the recorded step must take 4.0 with its matching angle,
    // not the 3.9 of the plain distance.
    instrument.Set("dist4", 3.9);
    instrument.Set("dist29", 4.0);
    instrument.Set("angle28", 432000); // 120°
    Event(22);
    ExpectLook(kResult);
    EXPECT_EQ(T(IDC_XSEC_ELEV_GROUND_OUT), u"8.000"); // 11.500 − (0.200 + 1.300 + 2.000)
    EXPECT_EQ(T(IDC_XSEC_ELEV_PILE_OUT), u"8.200");
    Event(41);
    ExpectLook(kResult);
    // Stepping back shows what was recorded, and returns to the sighted form rather than the
    // stood-on one.
    Tap(IDC_XSEC_B1116);
    EXPECT_EQ(T(IDC_XSEC_ELEV_SD), u"4.000");
    EXPECT_EQ(T(IDC_XSEC_ELEV_VA), u"120.0000");
    // The first press works out the result again, the second is 完了.
    Tap(IDC_XSEC_B1117);
    Tap(IDC_XSEC_B1117); // 完了
    ASSERT_EQ(Screen(), nullptr);
    EXPECT_EQ(Text(IDC_XSEC_KNOWN_GROUND), u"8.000");
    EXPECT_EQ(Text(IDC_XSEC_KNOWN_PILE), u"8.200");
    tap(Id(IDC_XSEC_B1117));
    testkit::pump();
    const XsecKnownPoint l = Known(1);
    // The sighted form is stored with its own target height, angle and distance, next to the bench
    // mark's observation from step 1.
    EXPECT_EQ(l.sighted, 1);
    EXPECT_DOUBLE_EQ(l.height, 1.3);
    EXPECT_DOUBLE_EQ(l.vertical, 120.0);
    EXPECT_DOUBLE_EQ(l.slope, 4.0);
    EXPECT_DOUBLE_EQ(l.bmVertical, 90.0);
    EXPECT_DOUBLE_EQ(l.bmSlope, 20.0);
}

} // namespace
} // namespace olza::xsecobs
