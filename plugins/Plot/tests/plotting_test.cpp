// Input plot, survey plot (drawn once) and point information through their dialogs.

#include "plugins/Plot/tests/plot_fixture.h"

#include "libs/geopane/store/redraw.h"
#include "platform/testkit/screen_layout.h"

#include <cstdio>
#include <cstring>

namespace olza::plot::testing {
namespace {

class InputPlotTest : public PlotTest {
protected:
    HWND Open() {
        Launch(kInputPlot);
        HWND d = Window(u"入力プロット");
        EXPECT_TRUE(Visible(d));
        return d;
    }
    static void Type(HWND d, const char16_t* number, const char16_t* name, const char16_t* x,
                     const char16_t* y, const char16_t* z = u"") {
        SetText(d, IDC_PLOT_NUMBER, number);
        SetText(d, IDC_PLOT_NAME, name);
        SetText(d, IDC_PLOT_X, x);
        SetText(d, IDC_PLOT_Y, y);
        SetText(d, IDC_PLOT_Z, z);
    }
    static std::u16string Setting(int program, const char16_t* key) {
        WCHAR text[260]{};
        GetAppJkn(program, key, text);
        return text;
    }
};

TEST_F(InputPlotTest, StoresTheKeyedPointAndPreparesTheNext) {
    SetIntJkn(u"NoMov", 1);
    SetIntJkn(u"NoCount", 0);
    HWND d = Open();
    // Over the top of the map, from one edge of the work area to the other.
    testkit::expect_reads_whole(d);
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(d, IDC_PLOT_Z))); // "Zflg" missing: 0
    Click(d, IDC_PLOT_Z_INPUT);
    // The check's own click: the platform's auto check box toggles before notifying.
    CheckDlgButton(d, IDC_PLOT_Z_INPUT, BST_CHECKED);
    Click(d, IDC_PLOT_Z_INPUT);
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(d, IDC_PLOT_Z)));
    EXPECT_EQ(Setting(99999, u"Zflg"), u"1");
    Type(d, u"10", u"A10", u"1.2345", u"-2.5", u"3.25");
    testkit::save_screenshot("plot_input_plot");
    Click(d, IDC_PLOT_STORE);
    MapPntRec p{};
    ASSERT_TRUE(Point(10, &p));
    EXPECT_EQ(std::u16string(p.name), u"A10");
    EXPECT_DOUBLE_EQ(p.x, 1.2345);
    EXPECT_DOUBLE_EQ(p.y, -2.5);
    EXPECT_DOUBLE_EQ(p.z, 3.25);
    EXPECT_EQ(p.zKnown, 1);
    EXPECT_EQ(p.source, 0);
    EXPECT_EQ(p.mark, 81);
    EXPECT_EQ(p.colour, 32);
    EXPECT_EQ(Text(d, IDC_PLOT_NUMBER), u"11");
    EXPECT_EQ(Text(d, IDC_PLOT_NAME), u"A11");
    EXPECT_EQ(Text(d, IDC_PLOT_X), u"");

    // Without Z the point is stored with Z unknown.
    CheckDlgButton(d, IDC_PLOT_Z_INPUT, BST_UNCHECKED);
    Click(d, IDC_PLOT_Z_INPUT);
    EXPECT_EQ(Setting(99999, u"Zflg"), u"0");
    Type(d, u"3", u"B", u"5.0", u"6.0");
    Click(d, IDC_PLOT_STORE);
    ASSERT_TRUE(Point(3, &p));
    EXPECT_EQ(p.zKnown, 0);
    EXPECT_EQ(p.x, 5.0); // the keyed number rewrites the map point
    // The next number 4 is on the map: its data is shown.
    EXPECT_EQ(Text(d, IDC_PLOT_NUMBER), u"4");
    EXPECT_EQ(Text(d, IDC_PLOT_X), u"100.0000");
    EXPECT_EQ(Text(d, IDC_PLOT_Z), u"12.5000");
}

TEST_F(InputPlotTest, RefusalsAreSilentAndTheLastNumberEmptiesEveryField) {
    SetIntJkn(u"NoMov", 1);
    SetIntJkn(u"NoCount", 0);
    HWND d = Open();
    const int before = PointCount();
    struct Refusal {
        const char* what;
        const char16_t *number, *name, *x, *y;
        int nameMode;
    };
    const Refusal refusals[] = {
        {"no number", u"", u"N", u"1", u"1", 0},
        {"no X", u"20", u"N", u"", u"1", 0},
        {"no Y", u"20", u"N", u"1", u"", 0},
        {"no name in name mode", u"20", u"", u"1", u"1", 1},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.what);
        SetIntJkn(u"InpHoho", r.nameMode);
        Type(d, r.number, r.name, r.x, r.y);
        Click(d, IDC_PLOT_STORE);
        EXPECT_EQ(PointCount(), before);
        EXPECT_EQ(Text(d, IDC_PLOT_X), r.x);
    }
    SetIntJkn(u"InpHoho", 0);
    Type(d, u"99999", u"Z", u"1", u"2");
    Click(d, IDC_PLOT_STORE);
    EXPECT_EQ(PointCount(), before + 1);
    for (int id : {IDC_PLOT_NUMBER, IDC_PLOT_NAME, IDC_PLOT_X, IDC_PLOT_Y, IDC_PLOT_Z})
        EXPECT_EQ(Text(d, id), u"") << id;
}

// The next number and name at each numbering direction and step: counting down, a step of 5 (the
// name keeps its digit width), a step of 0 (the same number again, shown from the map), and below
// 1 counting down.
TEST_F(InputPlotTest, TheNextNumberFollowsTheNumberingSettings) {
    struct Case {
        const char* what;
        int noCount, noMov;
        const char16_t* number;
        const char16_t *nextNumber, *nextName, *nextX;
    };
    const Case cases[] = {
        {"up by 5", 0, 5, u"100", u"105", u"A105", u""},
        {"down by 5", 1, 5, u"100", u"95", u"A095", u""},
        {"a step of 0 shows the stored point", 0, 0, u"100", u"100", u"A100", u"1234.5000"},
        {"down below 1", 1, 5, u"3", u"", u"", u""},
    };
    HWND d = Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetIntJkn(u"NoCount", c.noCount);
        SetIntJkn(u"NoMov", c.noMov);
        Type(d, c.number, u"A100", u"1234.5", u"-678.25");
        Click(d, IDC_PLOT_STORE);
        EXPECT_EQ(Text(d, IDC_PLOT_NUMBER), c.nextNumber);
        EXPECT_EQ(Text(d, IDC_PLOT_NAME), c.nextName);
        EXPECT_EQ(Text(d, IDC_PLOT_X), c.nextX);
    }
}

TEST_F(InputPlotTest, LeavingTheNumberOrPickingFillsFromTheMap) {
    HWND d = Open();
    SetFocus(GetDlgItem(d, IDC_PLOT_NAME));
    SetText(d, IDC_PLOT_NAME, u"keep");
    SetFocus(GetDlgItem(d, IDC_PLOT_X));
    SetText(d, IDC_PLOT_X, u"9");
    SetFocus(GetDlgItem(d, IDC_PLOT_NUMBER));
    SetText(d, IDC_PLOT_NUMBER, u"77"); // not on the map: X, Y, Z emptied, the name left
    SetFocus(GetDlgItem(d, IDC_PLOT_Y));
    pump();
    EXPECT_EQ(Text(d, IDC_PLOT_X), u"");
    EXPECT_EQ(Text(d, IDC_PLOT_NAME), u"keep");
    SetFocus(GetDlgItem(d, IDC_PLOT_NUMBER));
    SetText(d, IDC_PLOT_NUMBER, u"2");
    SetFocus(GetDlgItem(d, IDC_PLOT_Y));
    pump();
    EXPECT_EQ(Text(d, IDC_PLOT_X), u"100.0000");
    TapPoint(4);
    EXPECT_EQ(Text(d, IDC_PLOT_NUMBER), u"4");
    EXPECT_EQ(Text(d, IDC_PLOT_Y), u"100.0000");
    EXPECT_EQ(Selection(), std::vector<int32_t>{Id(4)});
}

class SurveyPlotTest : public PlotTest {
protected:
    void SetUp() override {
        PlotTest::SetUp();
        for (int n = 1; n <= 30; ++n) {
            char name[8];
            std::snprintf(name, sizeof name, "S%d", n);
            const std::u16string text(name, name + std::strlen(name));
            const int r = JZaAppendNoName(n, text.c_str());
            ASSERT_GE(r, 0);
            if (n != 15) // 15 has no XY
                JZaPutXY(r, 1000.0 + n, 2000.0 + n);
            if (n % 2 == 0)
                JZaPutZ(r, 50.0 + n);
        }
    }
    static std::u16string CmdSetting(const char16_t* key) {
        WCHAR text[260]{};
        return GetCmdJkn(key, text) == 0 ? std::u16string(text) : u"missing";
    }
};

TEST_F(SurveyPlotTest, RangesInEitherOrderAndOverwriteOff) {
    SetCmdJkn(u"PlotMode", u"1");
    Launch(kSurveyPlot);
    HWND d = Window(u"測量プロット");
    ASSERT_TRUE(Visible(d));
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(d, IDC_PLOT_START)));
    EXPECT_EQ(IsDlgButtonChecked(d, IDC_PLOT_OVERWRITE), static_cast<UINT>(BST_CHECKED)); // missing: on
    testkit::save_screenshot("plot_survey_plot_range");

    Box seen;
    answer_box(IDC_TMB_OK, &seen);
    Click(d, IDC_PLOT_STORE);
    EXPECT_EQ(seen.caption, u"入力エラー");
    EXPECT_EQ(seen.text, u"開始Noを指示してください。");

    const int before = PointCount(); // 1..4 on the map
    CheckDlgButton(d, IDC_PLOT_OVERWRITE, BST_UNCHECKED);
    SetText(d, IDC_PLOT_START, u"20");
    SetText(d, IDC_PLOT_END, u"10");
    Click(d, IDC_PLOT_STORE);
    EXPECT_EQ(PointCount(), before + 10); // 10..20 without 15
    MapPntRec p{};
    ASSERT_TRUE(Point(12, &p));
    EXPECT_EQ(std::u16string(p.name), u"S12");
    EXPECT_DOUBLE_EQ(p.x, 1012.0);
    EXPECT_EQ(p.zKnown, 1);
    EXPECT_DOUBLE_EQ(p.z, 62.0);
    ASSERT_TRUE(Point(11, &p));
    EXPECT_EQ(p.zKnown, 0);
    EXPECT_EQ(Text(d, IDC_PLOT_START), u"");

    SetText(d, IDC_PLOT_START, u"25"); // no end: 25 alone
    Click(d, IDC_PLOT_STORE);
    EXPECT_EQ(PointCount(), before + 11);
    EXPECT_TRUE(Point(25, &p));
    EXPECT_FALSE(Point(26, &p));

    SetText(d, IDC_PLOT_START, u"2"); // on the map, overwrite off: kept
    Click(d, IDC_PLOT_STORE);
    ASSERT_TRUE(Point(2, &p));
    EXPECT_EQ(p.x, 100.0);
    CheckDlgButton(d, IDC_PLOT_OVERWRITE, BST_CHECKED);
    SetText(d, IDC_PLOT_START, u"2");
    Click(d, IDC_PLOT_STORE);
    ASSERT_TRUE(Point(2, &p));
    EXPECT_EQ(p.x, 1002.0);
    EXPECT_EQ(PointCount(), before + 11);

    CheckDlgButton(d, IDC_PLOT_OVERWRITE, BST_UNCHECKED);
    Cancel(d);
    EXPECT_EQ(CmdSetting(u"PlotMode"), u"1");
    EXPECT_EQ(CmdSetting(u"OverWrite"), u"0");
}

// The map window's drawing of single elements, counted on the way to it.
class CountingRedraw : public geopane::MapRedraw {
public:
    explicit CountingRedraw(geopane::MapRedraw* inner) : m_inner(inner) { geopane::set_map_redraw(this); }
    ~CountingRedraw() override { geopane::set_map_redraw(m_inner); }
    void erase(int32_t id) override { m_inner->erase(id); }
    void draw(int32_t id) override {
        ++draws;
        m_inner->draw(id);
    }
    void draw_segment(int32_t from, int32_t to, const MapPlyAttr& a) override {
        m_inner->draw_segment(from, to, a);
    }
    void draw_figure_piece(const GenHeadRec& h, int32_t last, int32_t next) override {
        m_inner->draw_figure_piece(h, last, next);
    }
    void point_changed(int32_t id) override { m_inner->point_changed(id); }
    void point_removed(int32_t id) override { m_inner->point_removed(id); }
    int draws = 0;

private:
    geopane::MapRedraw* m_inner;
};

TEST_F(SurveyPlotTest, AllPlotsEveryPointWithXYDrawsOnceAndEnds) {
    Launch(kSurveyPlot);
    HWND d = Window(u"測量プロット");
    ASSERT_TRUE(Visible(d));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(d, IDC_PLOT_START))); // "-----" shows instead
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(d, IDC_PLOT_START_DASH)));
    testkit::save_screenshot("plot_survey_plot_all");
    CountingRedraw counted(geopane::window_state().wnd.get());
    Click(d, IDC_PLOT_STORE);
    EXPECT_EQ(AnyWindow(u"測量プロット"), nullptr);
    EXPECT_EQ(PointCount(), 29);
    EXPECT_EQ(counted.draws, 0); // no point drawn alone: the whole map once at the end
    PutPoint(500, 1.0, 1.0);     // the map draws each change again afterwards
    EXPECT_EQ(counted.draws, 1);
    EXPECT_EQ(CmdSetting(u"PlotMode"), u"0");
    EXPECT_EQ(CmdSetting(u"OverWrite"), u"1");
}

// A run whose points the map store will not take tells the surveyor once, in either mode; the
// range mode stays open for the next range and the "all" mode still ends.
TEST_F(SurveyPlotTest, RefusedWritesAreTold) {
    for (const bool range : {true, false}) {
        SCOPED_TRACE(range);
        SetCmdJkn(u"PlotMode", range ? u"1" : u"0");
        Launch(kSurveyPlot);
        HWND d = Window(u"測量プロット");
        ASSERT_TRUE(Visible(d));
        if (range) {
            SetText(d, IDC_PLOT_START, u"10");
            SetText(d, IDC_PLOT_END, u"12");
        }
        Box seen;
        answer_box(IDC_TMB_OK, &seen);
        Mapdb_Lck(); // the store refuses every write until it is opened again
        ASSERT_EQ(Mapdb_Cls(), 0);
        Click(d, IDC_PLOT_STORE);
        ASSERT_EQ(Mapdb_Opn(0), 0);
        EXPECT_EQ(seen.caption, u"書き込みエラー");
        MapPntRec p{};
        EXPECT_FALSE(Point(10, &p));
        if (range) {
            EXPECT_TRUE(Visible(d));
            Cancel(d);
        } else {
            EXPECT_EQ(AnyWindow(u"測量プロット"), nullptr);
        }
        pump();
    }
}

class PointInfoTest : public PlotTest {
protected:
    HWND Pick(int number) {
        TapPoint(number);
        HWND d = Window(u"座標情報");
        EXPECT_TRUE(Visible(d));
        return d;
    }
};

// The name, X and Y boxes: each opens its field; an empty name is written as empty, an empty
// ticked X takes the focus and writes nothing; with every box cleared "更新" is off again; the
// boxes keep their state for the next point.
TEST_F(PointInfoTest, NameXAndYBoxesOpenTheirFields) {
    PutPoint(5, 1234.5, -678.25, 0.0, false, u"P5");
    Launch(kPointInfo);
    HWND d = Pick(5);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(Text(d, IDC_PLOT_NAME), u"P5");
    for (int box : {IDC_PLOT_NAME_ON, IDC_PLOT_X_ON, IDC_PLOT_Y_ON}) {
        CheckDlgButton(d, box, BST_CHECKED);
        Click(d, box);
    }
    for (int field : {IDC_PLOT_NAME, IDC_PLOT_X, IDC_PLOT_Y})
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(d, field))) << field;
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, IDC_PLOT_Z)));
    SetText(d, IDC_PLOT_NAME, u"");
    SetText(d, IDC_PLOT_X, u"");
    SetText(d, IDC_PLOT_Y, u"-700.5");
    PostMessage(d, WM_COMMAND, IDOK, 0);
    pump();
    EXPECT_TRUE(Visible(d));
    EXPECT_EQ(GetFocus(), GetDlgItem(d, IDC_PLOT_X));
    MapPntRec p{};
    ASSERT_TRUE(Point(5, &p));
    EXPECT_EQ(std::u16string(p.name), u"P5") << "nothing written";
    SetText(d, IDC_PLOT_X, u"1250.125");
    PostMessage(d, WM_COMMAND, IDOK, 0);
    pump();
    ASSERT_TRUE(Point(5, &p));
    EXPECT_EQ(std::u16string(p.name), u"");
    EXPECT_DOUBLE_EQ(p.x, 1250.125);
    EXPECT_DOUBLE_EQ(p.y, -700.5);
    EXPECT_EQ(p.zKnown, 0);

    d = Pick(5);
    EXPECT_EQ(IsDlgButtonChecked(d, IDC_PLOT_X_ON), static_cast<UINT>(BST_CHECKED));
    for (int box : {IDC_PLOT_NAME_ON, IDC_PLOT_X_ON, IDC_PLOT_Y_ON}) {
        CheckDlgButton(d, box, BST_UNCHECKED);
        Click(d, box);
    }
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, IDC_PLOT_X)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, IDOK)));
}

TEST_F(PointInfoTest, OnlyTickedFieldsAreWritten) {
    Launch(kPointInfo);
    HWND d = Pick(3);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(Text(d, IDC_PLOT_NUMBER), u"3");
    EXPECT_EQ(Text(d, IDC_PLOT_Z), u"");
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, IDOK)));
    testkit::save_screenshot("plot_point_info");
    CheckDlgButton(d, IDC_PLOT_Z_ON, BST_CHECKED);
    Click(d, IDC_PLOT_Z_ON);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(d, IDC_PLOT_Z)));
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(d, IDOK)));
    // An empty ticked Z: focus, nothing written.
    PostMessage(d, WM_COMMAND, IDOK, 0);
    pump();
    EXPECT_TRUE(Visible(d));
    EXPECT_EQ(GetFocus(), GetDlgItem(d, IDC_PLOT_Z));
    SetText(d, IDC_PLOT_Z, u"7.125");
    SetText(d, IDC_PLOT_X, u"555"); // not ticked: ignored
    PostMessage(d, WM_COMMAND, IDOK, 0);
    pump();
    MapPntRec p{};
    ASSERT_TRUE(Point(3, &p));
    EXPECT_EQ(p.zKnown, 1);
    EXPECT_DOUBLE_EQ(p.z, 7.125);
    EXPECT_EQ(p.x, 0.0);
    EXPECT_FALSE(Visible(d));
    EXPECT_TRUE(Visible(Window(u"実体点を指示")));

    // "次へ" leaves the point as it is.
    d = Pick(2);
    SetText(d, IDC_PLOT_NAME, u"changed");
    Click(d, IDC_PLOT_NEXT);
    ASSERT_TRUE(Point(2, &p));
    EXPECT_EQ(std::u16string(p.name), u"");
    EXPECT_TRUE(Visible(Window(u"実体点を指示")));
    // Cancel of the information ends the plug-in.
    d = Pick(2);
    Cancel(d);
    EXPECT_EQ(AnyWindow(u"座標情報"), nullptr);
    EXPECT_EQ(AnyWindow(u"実体点を指示"), nullptr);
}

} // namespace
} // namespace olza::plot::testing
