// The field-book screens as a surveyor drives them: the angles and distance of one given set
// (JYaInput) and the entry of set after set (JYaTrvInput).

#include "libs/formkit/tedit_dms.h"
#include "libs/formkit/tedit_number.h"
#include "libs/pointstore/tests/screens/screen_fixture.h"
#include "platform/files/device_root.h"

#include <cstring>

namespace pointstore_screens {
namespace {

using FieldBookScreensTest = PointScreenTest;

// Values{} stands for "nothing there", because all three members start as kNone. The tables use {}
// in the same sense for empty fields.
struct Values {
    double horizontal = kNone, vertical = kNone, slope = kNone;
};

// A set that is missing or cannot be read gives three kNone values. A fresh Values is returned in
// that case, so a read that failed halfway cannot leave part of its output in the result.
Values stored_values(int station, int backsight, int sighted) {
    Values v;
    int record = JYaSearchNo(station, backsight, sighted);
    if (record < 0 || JYaGetAVD(record, &v.horizontal, &v.vertical, &v.slope) != 0)
        return Values{};
    return v;
}

// Compares with a small tolerance because the numbers are typed as text and read back as doubles.
// Two empty values compare kNone with kNone, which works only as long as kNone is a finite number.
void expect_values(const Values& got, const Values& want) {
    EXPECT_NEAR(got.horizontal, want.horizontal, 1e-9);
    EXPECT_NEAR(got.vertical, want.vertical, 1e-9);
    EXPECT_NEAR(got.slope, want.slope, 1e-9);
}

// The values the screen's three fields hold (kNone for an empty one).
Values shown_values(HWND dialog) {
    // The fields report 999999999.0 or more when they are empty, and this maps it to the kNone
    // that the tables use.
    auto value = [](double v) { return v >= 999999999.0 ? kNone : v; };
    Values v;
    v.horizontal = value(dynamic_cast<TEditDms*>(field(dialog, IDC_YA_HORIZONTAL))->GetVal());
    v.vertical = value(dynamic_cast<TEditDms*>(field(dialog, IDC_YA_VERTICAL))->GetVal());
    v.slope = value(dynamic_cast<TEditDbl*>(field(dialog, IDC_YA_SLOPE))->GetVal());
    return v;
}

// True once the screen has no C++ object any more or has asked to leave its modal loop, so drivers
// can call it from inside the running screen.
bool ended(HWND dialog) {
    auto* screen = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(dialog));
    return screen == nullptr || !screen->ContinueModal();
}

// Returns nothing because the ASSERT macros need a void function. A failure in here leaves only
// this helper, and the calling test goes on.
void store_set(int station, int backsight, int sighted, Values v) {
    int record = JYaAppendNo(station, backsight, sighted);
    ASSERT_GE(record, 0);
    ASSERT_EQ(JYaPutAVD(record, v.horizontal, v.vertical, v.slope), 0);
}

// Kflg belongs to the station's "fixed" box and Bflg to the backsight's, with "1" for ticked. Call
// it before the screen opens, so that the boxes start in that state.
void set_boxes(const char16_t* station, const char16_t* backsight) {
    SetAppJkn(99999, u"Kflg", station);
    SetAppJkn(99999, u"Bflg", backsight);
}

TEST_F(FieldBookScreensTest, OneSetIsEnteredAndStored) {
    struct Case {
        const char* what;
        bool stored; // the set 1, 2, 3 has 90.1234, 88.3000, 123.456
        // The driver puts the cursor here itself, so this says where typing begins and not where
        // the screen would start.
        int first_field;
        std::u16string typed; // from the first field on, each value ended with Enter
        bool closes;
        Values after;
    };
    const Case cases[] = {
        {"new set", false, IDC_YA_HORIZONTAL, u"10.1\r20.2\r30.3\r", true, {10.1, 20.2, 30.3}},
        {"stored set: only the distance changes",
         true,
         IDC_YA_SLOPE,
         u"200.5\r",
         true,
         {90.1234, 88.3, 200.5}},
        {"a value missing", false, IDC_YA_HORIZONTAL, u"10.1\r\r30.3\r", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(JYaReset(), 0);
        if (c.stored)
            store_set(1, 2, 3, {90.1234, 88.3, 123.456});
        bool closed = false;
        with_screen([] { JYaInput(1, 2, 3); },
                    [&](HWND dlg) {
                        EXPECT_EQ(text_of(dlg), u"野帳入力");
                        if (c.stored) {
                            expect_values(shown_values(dlg), {90.1234, 88.3, 123.456});
                            EXPECT_EQ(text_of(item(dlg, IDC_YA_SLOPE)), u"123.456");
                        }
                        focus(item(dlg, c.first_field));
                        // Enter in the distance field is the one that stores. With
                        // "10.1\r\r30.3\r" the vertical angle is skipped, so that last Enter is
                        // refused and the screen stays.
                        type(c.typed);
                        closed = ended(dlg);
                    });
        EXPECT_EQ(closed, c.closes);
        // The second row types only 200.5, and both angles have to come back unchanged from the
        // stored set. A refused entry has to leave no set at all.
        if (c.closes)
            expect_values(stored_values(1, 2, 3), c.after);
        else
            EXPECT_EQ(JYaSearchNo(1, 2, 3), -1);
    }
}

TEST_F(FieldBookScreensTest, FieldBookLineIsStoredAndTheNextOneProposed) {
    struct Case {
        const char* what;
        const char16_t* station_fixed;
        const char16_t* backsight_fixed;
        // What the number fields and the sighted name show after storing set 1, 2, 3. A fixed
        // point keeps its number and the others are emptied. With both fixed, the sighted point
        // moves from 3 to 4 instead.
        std::u16string station, backsight, sighted, sighted_name;
        Values shown;
        int focus;
    };
    const Case cases[] = {
        {"both fixed: the next sighted point",
         u"1",
         u"1",
         u"1",
         u"2",
         u"4",
         u"Q4",
         {11.0, 12.0, 13.0},
         IDC_YA_SIGHTED_NO},
        {"station fixed", u"1", u"0", u"1", u"", u"", u"", {}, IDC_YA_BACKSIGHT_NO},
        {"backsight fixed", u"0", u"1", u"", u"2", u"", u"", {}, IDC_YA_STATION_NO},
        {"nothing fixed", u"0", u"0", u"", u"", u"", u"", {}, IDC_YA_STATION_NO},
    };
    add_point(1, u"ST1");
    add_point(2, u"BS2");
    add_point(3, u"P-3");
    add_point(4, u"Q4");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(JYaReset(), 0);
        // Set 1, 2, 4 is there in every row, but only the first row ends up on it and shows 11, 12
        // and 13. In the others at least one point is empty, so the value fields have to be empty
        // too.
        store_set(1, 2, 4, {11.0, 12.0, 13.0});
        set_boxes(c.station_fixed, c.backsight_fixed);
        with_screen([] { JYaTrvInput(); },
                    [&](HWND dlg) {
                        EXPECT_EQ(text_of(dlg), u"野帳入力");
                        enter_text(item(dlg, IDC_YA_STATION_NO), u"1");
                        EXPECT_EQ(text_of(item(dlg, IDC_YA_STATION_NAME)), u"ST1");
                        enter_text(item(dlg, IDC_YA_BACKSIGHT_NO), u"2");
                        enter_text(item(dlg, IDC_YA_SIGHTED_NO), u"3");
                        EXPECT_EQ(text_of(item(dlg, IDC_YA_SIGHTED_NAME)), u"P-3");
                        enter_text(item(dlg, IDC_YA_HORIZONTAL), u"90.1234");
                        enter_text(item(dlg, IDC_YA_VERTICAL), u"88.3");
                        enter_text(item(dlg, IDC_YA_SLOPE), u"123.456");
                        if (&c == &cases[0]) {
                            EXPECT_FALSE(olza::testkit::save_screenshot("pointstore_ya_trv_input").empty());
                        }
                        tap(item(dlg, IDC_COMMIT));
                        EXPECT_FALSE(ended(dlg)) << "the entry stays open for the next set";
                        EXPECT_EQ(text_of(item(dlg, IDC_YA_STATION_NO)), c.station);
                        EXPECT_EQ(text_of(item(dlg, IDC_YA_BACKSIGHT_NO)), c.backsight);
                        EXPECT_EQ(text_of(item(dlg, IDC_YA_SIGHTED_NO)), c.sighted);
                        EXPECT_EQ(text_of(item(dlg, IDC_YA_SIGHTED_NAME)), c.sighted_name);
                        expect_values(shown_values(dlg), c.shown);
                        // The cursor waits at the first number that has to be typed next: the
                        // sighted point when both others are fixed, the backsight when only the
                        // station is, and otherwise the station.
                        EXPECT_EQ(focus_id(), c.focus);
                    });
        expect_values(stored_values(1, 2, 3), {90.1234, 88.3, 123.456});
    }
}

// The book is not reset between the rows, so the count of zero after each one covers all the rows
// before it as well.
TEST_F(FieldBookScreensTest, IncompleteOrRepeatedPointsStoreNothing) {
    struct Case {
        const char* what;
        std::u16string station, backsight, sighted, slope;
    };
    const Case cases[] = {
        {"station equals sighted point", u"1", u"2", u"1", u"10"},
        {"backsight equals station", u"5", u"5", u"6", u"10"},
        {"no sighted point", u"1", u"2", u"", u"10"},
        {"no distance", u"1", u"2", u"3", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        with_screen([] { JYaTrvInput(); },
                    [&](HWND dlg) {
                        enter_text(item(dlg, IDC_YA_STATION_NO), c.station);
                        enter_text(item(dlg, IDC_YA_BACKSIGHT_NO), c.backsight);
                        enter_text(item(dlg, IDC_YA_SIGHTED_NO), c.sighted);
                        enter_text(item(dlg, IDC_YA_HORIZONTAL), u"1");
                        enter_text(item(dlg, IDC_YA_VERTICAL), u"2");
                        enter_text(item(dlg, IDC_YA_SLOPE), c.slope);
                        tap(item(dlg, IDC_COMMIT));
                        // A refused set stays on the screen for correction. After a successful
                        // commit with nothing fixed, this field would be empty.
                        EXPECT_EQ(text_of(item(dlg, IDC_YA_STATION_NO)), c.station) << "nothing is cleared";
                    });
        EXPECT_EQ(JYaGetCnt(), 0);
    }
}

// Fills the book to 10000 sets by writing its file in one go and then having the store load it,
// which avoids 10000 separate appends.
class FullBookTest : public FieldBookScreensTest {
protected:
    void SetUp() override {
        FieldBookScreensTest::SetUp();
        std::string book;
        for (int32_t i = 0; i < 10000; ++i) {
            // Five 32-bit integers, 20 bytes a record, in the byte order of the host. The numbers
            // grow with i, so no two records are alike, and set 1, 2, 3 that the tests enter is
            // not among them.
            int32_t record[5] = {1, 10 + i, 20000 + i, 40000 + i, -1};
            book.append(reinterpret_cast<const char*>(record), sizeof record);
        }
        auto file = olza::map_device_path(u"\\Disk\\olzadata\\00\\TRV\\YINF.DAT", true);
        ASSERT_TRUE(file.has_value());
        write_host(*file, book);
        // Loads the book again now that the file is in place. The count after it shows that every
        // record was accepted, and if either check fails the test body does not run.
        ASSERT_EQ(JYaInit(), 0);
        ASSERT_EQ(JYaGetCnt(), 10000);
    }
};

// A full book used to clear the typed set as if it had been stored.
TEST_F(FullBookTest, EntryKeepsTheTypedSet) {
    // With nothing fixed, a stored set would empty all three numbers, so finding 1, 2 and 3 still
    // there shows that the refusal was noticed.
    set_boxes(u"0", u"0");
    Box seen;
    with_screen([] { JYaTrvInput(); },
                [&](HWND dlg) {
                    enter_text(item(dlg, IDC_YA_STATION_NO), u"1");
                    enter_text(item(dlg, IDC_YA_BACKSIGHT_NO), u"2");
                    enter_text(item(dlg, IDC_YA_SIGHTED_NO), u"3");
                    enter_text(item(dlg, IDC_YA_HORIZONTAL), u"90");
                    enter_text(item(dlg, IDC_YA_VERTICAL), u"88");
                    enter_text(item(dlg, IDC_YA_SLOPE), u"12.5");
                    answer_box(IDC_TMB_OK, &seen);
                    tap(item(dlg, IDC_COMMIT));
                    EXPECT_EQ(text_of(item(dlg, IDC_YA_STATION_NO)), u"1");
                    EXPECT_EQ(text_of(item(dlg, IDC_YA_BACKSIGHT_NO)), u"2");
                    EXPECT_EQ(text_of(item(dlg, IDC_YA_SIGHTED_NO)), u"3");
                    expect_values(shown_values(dlg), {90.0, 88.0, 12.5});
                });
    EXPECT_EQ(seen.text, u"野帳データがオーバーしました。");
    EXPECT_EQ(seen.caption, u"エラー");
    EXPECT_EQ(JYaSearchNo(1, 2, 3), -1);
}

// The entry of one set closed as if stored, too.
TEST_F(FullBookTest, OneSetEntryStaysOpen) {
    Box seen;
    bool still_open = false;
    with_screen([] { JYaInput(1, 2, 3); },
                [&](HWND dlg) {
                    // Stops before the distance, because the Enter after 12.5 is the one that
                    // tries to store and opens the message. The answer has to be prepared between
                    // the two.
                    type(u"90\r88\r");
                    answer_box(IDC_TMB_OK, &seen);
                    type(u"12.5\r");
                    still_open = !ended(dlg);
                    expect_values(shown_values(dlg), {90.0, 88.0, 12.5});
                });
    EXPECT_TRUE(still_open);
    EXPECT_EQ(seen.text, u"野帳データがオーバーしました。");
}

TEST_F(FieldBookScreensTest, FixedBoxesStartTickedAndAreRemembered) {
    with_screen([] { JYaTrvInput(); },
                [](HWND dlg) {
                    EXPECT_TRUE(checked(dlg, IDC_YA_STATION_FIXED));
                    EXPECT_TRUE(checked(dlg, IDC_YA_BACKSIGHT_FIXED));
                    // Only the station's box is changed, so the second screen shows that the two
                    // are remembered separately: Kflg becomes "0" while the backsight stays
                    // ticked.
                    tap(item(dlg, IDC_YA_STATION_FIXED));
                });
    WCHAR text[260] = {};
    ASSERT_EQ(GetAppJkn(99999, u"Kflg", text), 0);
    EXPECT_EQ(std::u16string(text), u"0");
    with_screen([] { JYaTrvInput(); },
                [](HWND dlg) {
                    EXPECT_FALSE(checked(dlg, IDC_YA_STATION_FIXED));
                    EXPECT_TRUE(checked(dlg, IDC_YA_BACKSIGHT_FIXED));
                });
}

} // namespace
} // namespace pointstore_screens
