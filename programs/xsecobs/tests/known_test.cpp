// 既知点登録 (130) in the loaded program, headless: CL shown first, the checks of 次へ> in order,
// 1048 taking 1047, the side, <前へ and 削除, the ninth point returning to the menu, and a refused
// write keeping the point.

#include "programs/xsecobs/tests/observe_fixture.h"

#include "platform/files/file_ops.h"

#include <gtest/gtest.h>

namespace olza::xsecobs {
namespace {

using namespace records;

class XsecKnownTest : public XsecObserveTest {
protected:
    void ToKnown() {
        ASSERT_NO_FATAL_FAILURE(Start());
        Enter(IDC_XSEC_ADDED, u"25");
        tap(Id(IDC_XSEC_KNOWN));
        testkit::pump();
        ASSERT_NE(Id(IDC_XSEC_KNOWN_NAME), nullptr);
    }
    // A whole point typed and stored with 次へ>.
    void Store(const char16_t* name, bool right, const char16_t* cross, const char16_t* ground, const char16_t* pile) {
        Enter(IDC_XSEC_KNOWN_NAME, name);
        tap(Id(right ? IDC_XSEC_RIGHT : IDC_XSEC_LEFT));
        Enter(IDC_XSEC_KNOWN_CROSS, cross);
        Enter(IDC_XSEC_KNOWN_GROUND, ground);
        Enter(IDC_XSEC_KNOWN_PILE, pile);
        tap(Id(IDC_XSEC_B1117));
        testkit::pump();
    }
    static XsecKnownPoint Known(int i) {
        XsecKnownPoint k;
        EXPECT_EQ(Stored().ReadKnown(i, &k), 0);
        return k;
    }
};

TEST_F(XsecKnownTest, ChecksInOrderPileTakesGroundAndThePointStoredWithItsSide) {
    ASSERT_NO_FATAL_FAILURE(ToKnown());
    EXPECT_EQ(Text(IDC_XSEC_COUNTER), u"登録数[1/1]");
    EXPECT_EQ(Text(IDC_XSEC_KNOWN_NAME), u"CL");
    EXPECT_EQ(Text(IDC_XSEC_B1115), u"削除");
    EXPECT_TRUE(Checked(IDC_XSEC_LEFT));
    save_screenshot("xsecobs_130_cl");

    tap(Id(IDC_XSEC_B1117)); // CL as it is
    testkit::pump();
    EXPECT_EQ(Text(IDC_XSEC_COUNTER), u"登録数[2/1]");
    EXPECT_EQ(Text(IDC_XSEC_KNOWN_NAME), u"");
    EXPECT_EQ(Text(IDC_XSEC_B1115), u"");
    EXPECT_EQ(GetFocus(), Id(IDC_XSEC_KNOWN_NAME));

    const struct {
        int field;
        const char16_t* value;
        const char16_t* message;
    } steps[] = {{IDC_XSEC_KNOWN_NAME, u"L", u"既知点名を入力してください。"},
                 {IDC_XSEC_KNOWN_CROSS, u"5", u"横断距離を入力してください。"},
                 {IDC_XSEC_KNOWN_GROUND, u"10.25", u"地盤高を入力してください。"}};
    for (const auto& s : steps) {
        const Box box = Answer(IDC_XSEC_B1117);
        EXPECT_EQ(box.text, s.message);
        EXPECT_EQ(box.caption, u"入力エラー");
        EXPECT_EQ(GetFocus(), Id(s.field));
        Enter(s.field, s.value);
    }
    Box box = Answer(IDC_XSEC_B1117);
    EXPECT_EQ(box.text, u"杭標高を入力してください。");
    // The focus has gone to the empty 1048: it took 1047.
    EXPECT_EQ(GetFocus(), Id(IDC_XSEC_KNOWN_PILE));
    EXPECT_EQ(Text(IDC_XSEC_KNOWN_PILE), u"10.250");
    // A filled 1048 keeps its own value.
    Enter(IDC_XSEC_KNOWN_PILE, u"10.4");
    tap(Id(IDC_XSEC_KNOWN_NAME));
    tap(Id(IDC_XSEC_KNOWN_PILE));
    testkit::pump();
    EXPECT_EQ(Text(IDC_XSEC_KNOWN_PILE), u"10.400");
    tap(Id(IDC_XSEC_RIGHT));
    save_screenshot("xsecobs_130_point");
    tap(Id(IDC_XSEC_B1117));
    testkit::pump();
    EXPECT_EQ(Text(IDC_XSEC_COUNTER), u"登録数[3/2]");

    const XsecKnownPoint l = Known(1);
    EXPECT_EQ(std::u16string(l.name), u"L");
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
    box = Answer(IDC_XSEC_B1115, IDC_TMB_OC_CANCEL);
    EXPECT_EQ(box.text, u"既知点データを削除します。よろしいですか？"); // the box shows it on two lines
    EXPECT_EQ(box.caption, u"確認");
    EXPECT_EQ(Stored().KnownCount(), 2);
    Answer(IDC_XSEC_B1115, IDC_TMB_OC_OK);
    EXPECT_EQ(Stored().KnownCount(), 1);
    EXPECT_EQ(Text(IDC_XSEC_COUNTER), u"登録数[2/1]");
    EXPECT_EQ(Text(IDC_XSEC_KNOWN_NAME), u"");
    // 削除 on a slot beyond the stored points does nothing.
    EXPECT_EQ(Answer(IDC_XSEC_B1115).text, u"");

    tap(Id(IDC_XSEC_B1116));
    testkit::pump();
    tap(Id(IDC_XSEC_B1116)); // <前へ at CL: the menu
    testkit::pump();
    EXPECT_NE(Id(IDC_XSEC_TO_OBSERVE), nullptr);
    EXPECT_EQ(Id(IDC_XSEC_KNOWN_NAME), nullptr);
}

TEST_F(XsecKnownTest, TheNinthPointReturnsToTheMenu) {
    ASSERT_NO_FATAL_FAILURE(ToKnown());
    tap(Id(IDC_XSEC_B1117));
    testkit::pump();
    for (int i = 1; i < kXsecMaxKnown; ++i) {
        const std::u16string name = u"P" + std::u16string(1, static_cast<char16_t>(u'0' + i));
        ASSERT_EQ(Text(IDC_XSEC_KNOWN_NAME), u"") << i;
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
    file_ops::inject({FileOp::any, 1, ENOSPC, 0});
    const Box box = Answer(IDC_XSEC_B1117);
    file_ops::reset();
    EXPECT_EQ(box.caption, u"書き込みエラー");
    EXPECT_EQ(Text(IDC_XSEC_COUNTER), u"登録数[2/1]") << "stays on the point";
    EXPECT_EQ(Text(IDC_XSEC_KNOWN_NAME), u"L");
    EXPECT_EQ(Text(IDC_XSEC_KNOWN_PILE), u"10.100");
    EXPECT_EQ(Stored().KnownCount(), 1);
    tap(Id(IDC_XSEC_B1117));
    testkit::pump();
    EXPECT_EQ(Text(IDC_XSEC_COUNTER), u"登録数[3/2]");
    EXPECT_DOUBLE_EQ(Known(1).pileElevation, 10.1);
}

} // namespace
} // namespace olza::xsecobs
