// The coordinate screens as a surveyor drives them: the entry for one given point (JZaInput),
// the free entry (JZaZhyInput), the overwrite question of JZaPutXY and the registration of known
// coordinates (JZaAppendXY, JZaAppendXYZ).

#include "libs/formkit/tedit_number.h"
#include "libs/pointstore/tests/screens/screen_fixture.h"
#include "platform/files/file_ops.h"

namespace pointstore_screens {
namespace {

using CoordinateScreensTest = PointScreenTest;

// FromHandlePermanent finds only windows that still have a C++ object attached, so a null result
// means the screen is gone. If the object is still there, ContinueModal turns false as soon as the
// screen has asked to end, so a driver can use this before the modal call has returned.
bool ended(HWND dialog) {
    auto* screen = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(dialog));
    return screen == nullptr || !screen->ContinueModal();
}

// Gives -1.0 when the control is missing or is no TEditDbl, so a wrong id fails the comparison
// instead of crashing the test. An empty field does not give -1.0 but a value of 999999999.0 or
// more, which callers have to map themselves.
double value_of(HWND dialog, int id) {
    auto* edit = dynamic_cast<TEditDbl*>(field(dialog, id));
    return edit ? edit->GetVal() : -1.0;
}

// Gives -1 when the control is missing or is no TEditInt. Point numbers run from 1 to 99999, so -1
// cannot be mistaken for one.
int number_of(HWND dialog, int id) {
    auto* edit = dynamic_cast<TEditInt*>(field(dialog, id));
    return edit ? edit->GetVal() : -1;
}

// Each case opens the entry for point 7, types the keys and then compares the store with the row.
// Enter moves from field to field, and Enter in the last visible field tries to store: that is Z
// when z_flag is set and Y otherwise.
TEST_F(CoordinateScreensTest, OnePointIsEnteredAndStored) {
    struct Case {
        const char* what;
        bool stored_xy; // point 7 exists with X 10, Y 20 and no Z
        int z_flag;
        int first_focus;
        // Each \r is an Enter that ends one field. With z_flag 1, "1\r2\r\r" fills X and Y and
        // then presses Enter in an empty Z.
        std::u16string keys;
        bool closes;
        // Compared only when the screen closes. The rows that stay open leave it at {} because the
        // loop moves on before reading it.
        Xyz after;
    };
    const Case cases[] = {
        {"new point with a height", false, 1, IDC_ZA_X, u"1.5\r2.5\r3.5\r", true, {1.5, 2.5, 3.5}},
        {"only the height is missing", true, 1, IDC_ZA_Z, u"4.25\r", true, {10.0, 20.0, 4.25}},
        {"no height asked for: Enter in Y stores", false, 0, IDC_ZA_X, u"1\r2\r", true, {1.0, 2.0, kNone}},
        {"Y empty", false, 0, IDC_ZA_X, u"1\r\r", false, {}},
        {"Z empty", false, 1, IDC_ZA_X, u"1\r2\r\r", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without the reset, point 7 stored by one case would still be there for the next, and the
        // "Y empty" case expects to find no such point.
        ASSERT_EQ(JZaReset(), 0);
        if (c.stored_xy)
            add_point(7, u"P7", 10.0, 20.0);
        bool closed = false;
        with_screen([&] { JZaInput(7, u"P7", c.z_flag); },
                    [&](HWND dlg) {
                        EXPECT_EQ(text_of(dlg), u"座標入力");
                        EXPECT_EQ(visible(dlg, IDC_ZA_Z), c.z_flag != 0);
                        EXPECT_EQ(visible(dlg, IDC_ZA_Z_LABEL), c.z_flag != 0);
                        // The cursor starts at the first value that is missing: X for a new point,
                        // Z for a point that already has X and Y.
                        EXPECT_EQ(focus_id(), c.first_focus);
                        if (c.stored_xy) {
                            EXPECT_EQ(value_of(dlg, IDC_ZA_X), 10.0);
                        }
                        type(c.keys);
                        // Read inside the driver, while dlg is still the handle of this screen,
                        // and checked after the modal call has returned.
                        closed = ended(dlg);
                    });
        EXPECT_EQ(closed, c.closes);
        int record = JZaSearchNo(7);
        // A refused entry must not leave half a point behind: with "1\r\r" X was typed, yet the
        // search for number 7 still has to give -1.
        if (!c.closes) {
            EXPECT_EQ(record, -1) << "nothing is stored while a value is missing";
            continue;
        }
        ASSERT_GE(record, 0);
        EXPECT_EQ(stored_name(record), u"P7");
        // In the second case only 4.25 is typed, and the result {10, 20, 4.25} shows that storing
        // the height leaves the existing X and Y as they were.
        EXPECT_EQ(stored_xyz(record), c.after);
    }
    // The count goes up with each hold and down with each release, so zero after five screens
    // means that every hold was given back, also by the screens that refused an entry.
    EXPECT_EQ(command_holds(), 0);
}

// Enter in the last field asks before stored coordinates are replaced; either answer closes
// the entry, and only yes writes.
TEST_F(CoordinateScreensTest, OnePointEntryAsksBeforeOverwriting) {
    // The question appears only while ZhyChk is 1. Ticking its "do not show again" box sets the
    // value to 0, so the test sets it rather than rely on what is there.
    SetIntJkn(u"ZhyChk", 1);
    for (int button : {IDCANCEL, IDOK}) {
        SCOPED_TRACE(button);
        ASSERT_EQ(JZaReset(), 0);
        int record = add_point(7, u"P7", 10.0, 20.0, 30.0);
        bool asked = false;
        bool closed = false;
        Box told;
        with_screen([] { JZaInput(7, u"P7", 1); },
                    [&](HWND dlg) {
                        EXPECT_EQ(focus_id(), IDC_ZA_X) << "the point has everything already";
                        // The question opens while the last Enter is still being handled, so its
                        // answer has to be in place before type() runs.
                        next_screen([&](HWND question) {
                            asked = true;
                            tap(item(question, button));
                        });
                        // Only a no is followed by a message. After a yes nothing fills told, and
                        // the check below expects its text to be empty.
                        if (button == IDCANCEL)
                            answer_box(IDC_TMB_OK, &told);
                        type(u"11\r21\r31\r");
                        closed = ended(dlg);
                    });
        EXPECT_TRUE(asked);
        EXPECT_TRUE(closed);
        // いいえ is said before the screen closes.
        EXPECT_EQ(told.text, button == IDCANCEL
                                 ? u"点番号 7 は登録しませんでした。登録済みの座標はそのままです。"
                                 : u"");
        // The record index taken before the entry is used again here, so a yes has to change the
        // point in place and not add another one.
        EXPECT_EQ(stored_xyz(record), button == IDOK ? (Xyz{11.0, 21.0, 31.0}) : (Xyz{10.0, 20.0, 30.0}));
    }
}

// Point 3 has X and Y but no height, so the cursor starts in Z and 12.345 lands there. No Enter
// follows, so the picture shows the screen with its value typed and not yet stored.
TEST_F(CoordinateScreensTest, EntryScreenPicture) {
    add_point(3, u"BM-3", 1234.5678, -987.6543);
    with_screen([] { JZaInput(3, u"BM-3", 1); },
                [](HWND) {
                    type(u"12.345");
                    EXPECT_FALSE(olza::testkit::save_screenshot("pointstore_za_input").empty());
                });
}

// The screen used to close as if the point had been stored when the store refused to add it.
TEST_F(CoordinateScreensTest, RefusedAppendKeepsTheEntryOpenAndSaysWhy) {
    // Both rows type the same X and Y. What differs is the reason for the refusal: a number
    // outside the allowed range, or a file operation that fails.
    struct Case {
        const char* what;
        int number;
        bool write_fails;
        std::u16string said;
    };
    const Case cases[] = {
        {"number outside 1..99999: the store's own box", 0, false, u"座標データがオーバーしました。"},
        {"the write failed", 8, true, u"座標データを保存できませんでした。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Box seen;
        bool still_open = false;
        with_screen([&] { JZaInput(c.number, u"P", 0); },
                    [&](HWND dlg) {
                        // No height is asked for, so Y is the last field. The text stops without
                        // an Enter to keep the cursor in Y, and the Enter that stores is pressed
                        // separately below.
                        type(u"1\r2");
                        answer_box(IDC_TMB_OK, &seen);
                        // The fault is set after the typing and just before the Enter, so it hits
                        // the storing and nothing earlier. EIO is the system's input/output error.
                        if (c.write_fails)
                            olza::file_ops::inject({olza::FileOp::any, 1, EIO, 0});
                        press(VK_RETURN);
                        // Taken away at once, so that the checks below and the next case work with
                        // normal file operations again.
                        olza::file_ops::reset();
                        still_open = !ended(dlg);
                        EXPECT_EQ(value_of(dlg, IDC_ZA_X), 1.0) << "the typed values stay";
                    });
        EXPECT_TRUE(still_open);
        EXPECT_EQ(seen.text, c.said);
        EXPECT_EQ(seen.caption, u"エラー");
        // Neither refusal may leave a record, not even one without coordinates. The loop has no
        // reset, so a record left by the first case would also show up in the second.
        EXPECT_EQ(JZaGetCnt(), 0);
    }
}

TEST_F(CoordinateScreensTest, FreeEntryStoresAndProposesTheNextPoint) {
    struct Case {
        const char* what;
        // The step from the stored number to the proposed one: from 10, a step of 2 proposes 12
        // and P12, and a step of 0 proposes 10 again.
        int no_mov;
        // The direction of the step: 0 counts up and 1 counts down. Counting down from 10 gives 9,
        // and P10 becomes P09 because the digits in the name keep their width.
        int no_count;
        bool next_exists; // point 11 "Q-1" at X 5, Y 6
        int next_number;
        std::u16string next_name;
        // The X that the screen shows after storing; kNone means that the field has to be empty.
        double next_x;
    };
    const Case cases[] = {
        {"step 1", 1, 0, false, 11, u"P11", kNone},
        {"step 1 onto a stored point", 1, 0, true, 11, u"Q-1", 5.0},
        {"step 2", 2, 0, false, 12, u"P12", kNone},
        {"counting down (the width is kept)", 1, 1, false, 9, u"P09", kNone},
        // Step 0 keeps the number, and the point shown is the one just stored.
        {"step 0", 0, 0, false, 10, u"P10", 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(JZaReset(), 0);
        // Both settings are written in every pass, because a value left by the row before would
        // change the proposal.
        SetIntJkn(u"NoMov", c.no_mov);
        SetIntJkn(u"NoCount", c.no_count);
        // With point 11 already stored, the proposal has to show that point's own name Q-1 and its
        // X of 5, and not the counted-up name P11 with empty fields.
        if (c.next_exists)
            add_point(11, u"Q-1", 5.0, 6.0);
        with_screen([] { JZaZhyInput(); },
                    [&](HWND dlg) {
                        EXPECT_EQ(text_of(dlg), u"座標入力");
                        EXPECT_FALSE(visible(dlg, IDC_ZA_Z));
                        enter_text(item(dlg, IDC_ZA_NUMBER), u"10");
                        enter_text(item(dlg, IDC_ZA_NAME), u"P10");
                        enter_text(item(dlg, IDC_ZA_X), u"1");
                        enter_text(item(dlg, IDC_ZA_Y), u"2");
                        tap(item(dlg, IDC_COMMIT));
                        EXPECT_FALSE(ended(dlg)) << "the free entry stays open";
                        EXPECT_EQ(number_of(dlg, IDC_ZA_NUMBER), c.next_number);
                        EXPECT_EQ(text_of(item(dlg, IDC_ZA_NAME)), c.next_name);
                        double x = value_of(dlg, IDC_ZA_X);
                        // An empty number field reports 999999999.0 or more. This turns it into
                        // kNone, the same mark that the table uses.
                        EXPECT_EQ(x >= 999999999.0 ? kNone : x, c.next_x);
                        EXPECT_EQ(focus_id(), IDC_ZA_NUMBER);
                    });
        int record = JZaSearchNo(10);
        ASSERT_GE(record, 0);
        EXPECT_EQ(stored_name(record), u"P10");
        // Point 10 is the same in every row, since step and direction act on the proposal and not
        // on what was stored.
        EXPECT_EQ(stored_xyz(record), (Xyz{1.0, 2.0, kNone}));
    }
}

TEST_F(CoordinateScreensTest, FreeEntryWithHeightRemembersTheBox) {
    // The lambda returns true just to give with_screen a result to hand back, so the outer check
    // also shows that the value of the modal call gets through.
    EXPECT_TRUE(with_screen(
        [] {
            JZaZhyInput();
            return true;
        },
        [](HWND dlg) {
            EXPECT_FALSE(checked(dlg, IDC_ZA_Z_INPUT));
            tap(item(dlg, IDC_ZA_Z_INPUT));
            EXPECT_TRUE(visible(dlg, IDC_ZA_Z));
            EXPECT_TRUE(visible(dlg, IDC_ZA_Z_LABEL));
        }));
    WCHAR text[260] = {};
    // The tick made on the first screen has to be in the settings as the text "1" once that screen
    // has closed. The second screen then has to open with the box ticked.
    ASSERT_EQ(GetAppJkn(99999, u"Zflg", text), 0);
    EXPECT_EQ(std::u16string(text), u"1");
    with_screen([] { JZaZhyInput(); },
                [](HWND dlg) {
                    EXPECT_TRUE(checked(dlg, IDC_ZA_Z_INPUT));
                    EXPECT_TRUE(visible(dlg, IDC_ZA_Z));
                    enter_text(item(dlg, IDC_ZA_NUMBER), u"4");
                    enter_text(item(dlg, IDC_ZA_NAME), u"T4");
                    enter_text(item(dlg, IDC_ZA_X), u"1");
                    enter_text(item(dlg, IDC_ZA_Y), u"2");
                    // First try, with Z still empty. The refusal keeps the typed values, so
                    // filling in Z is enough for the second tap to store {1, 2, 3}.
                    tap(item(dlg, IDC_COMMIT));
                    EXPECT_EQ(JZaSearchNo(4), -1) << "Z is required while the box is ticked";
                    enter_text(item(dlg, IDC_ZA_Z), u"3");
                    EXPECT_FALSE(olza::testkit::save_screenshot("pointstore_za_free_input").empty());
                    tap(item(dlg, IDC_COMMIT));
                });
    int record = JZaSearchNo(4);
    ASSERT_GE(record, 0);
    EXPECT_EQ(stored_xyz(record), (Xyz{1.0, 2.0, 3.0}));
}

// A number that the list holds is not added a second time: the point is updated, and its stored
// coordinates and the typed name replace the stored ones only when the surveyor says yes.
TEST_F(CoordinateScreensTest, FreeEntryRefusesADuplicateAndAsksBeforeOverwriting) {
    SetIntJkn(u"ZhyChk", 1);
    int record = add_point(5, u"P5", 1.0, 2.0);
    with_screen(
        [] { JZaZhyInput(); },
        [&](HWND dlg) {
            enter_text(item(dlg, IDC_ZA_NUMBER), u"5");
            EXPECT_EQ(text_of(item(dlg, IDC_ZA_NAME)), u"P5") << "a stored number shows its point";
            EXPECT_EQ(value_of(dlg, IDC_ZA_X), 1.0);
            enter_text(item(dlg, IDC_ZA_NAME), u"P5-NEW");
            enter_text(item(dlg, IDC_ZA_X), u"9");
            enter_text(item(dlg, IDC_ZA_Y), u"8");
            // Copied inside the handler because the tap on the button closes the question, and its
            // text cannot be read after that.
            std::u16string asked;
            next_screen([&](HWND question) {
                asked = text_of(question);
                tap(item(question, IDCANCEL));
            });
            Box told;
            // One tap on commit brings up two windows, the question and then the message about the
            // refusal. Both answers have to be waiting before the tap.
            answer_box(IDC_TMB_OK, &told);
            tap(item(dlg, IDC_COMMIT));
            // The number is set to the right in five places, and the name is filled with blanks to
            // a fixed width. A change of that format shows up here and in the test of JZaPutXY.
            EXPECT_EQ(asked, u"上書き確認(    5:P5              )");
            EXPECT_EQ(told.text, u"点番号 5 は登録しませんでした。登録済みの座標はそのままです。");
            EXPECT_EQ(stored_xyz(record), (Xyz{1.0, 2.0, kNone})) << "no keeps the stored coordinates";
            EXPECT_EQ(stored_name(record), u"P5") << "and the name that goes with them";

            // The number goes first because entering a stored number loads its name and
            // coordinates. Typed before it, P5-NEW, 9 and 8 would be replaced by the stored
            // values.
            enter_text(item(dlg, IDC_ZA_NUMBER), u"5");
            enter_text(item(dlg, IDC_ZA_NAME), u"P5-NEW");
            enter_text(item(dlg, IDC_ZA_X), u"9");
            enter_text(item(dlg, IDC_ZA_Y), u"8");
            next_screen([](HWND question) { tap(item(question, IDOK)); });
            tap(item(dlg, IDC_COMMIT));
        });
    // One record after two commits of number 5: the yes updated the existing point and did not
    // append a second one.
    EXPECT_EQ(JZaGetCnt(), 1);
    EXPECT_EQ(stored_xyz(record), (Xyz{9.0, 8.0, kNone}));
    EXPECT_EQ(stored_name(record), u"P5-NEW");
}

// Calls JZaPutXY directly, without an entry screen around it, on a point that already has
// coordinates. The four rows combine both answers with and without the tick.
TEST_F(CoordinateScreensTest, OverwriteQuestionOfThePut) {
    struct Case {
        const char* what;
        int button;
        bool tick;
        int put_result;
        Xyz after;
        // The tick alone decides this value: it becomes 0 after a ticked yes and after a ticked
        // no, and stays 1 otherwise.
        int zhychk_after;
    };
    const Case cases[] = {
        {"yes", IDOK, false, 0, {7.0, 8.0, 9.0}, 1},
        {"no", IDCANCEL, false, JZA_REFUSED_OVERWRITE, {1.0, 2.0, 3.0}, 1},
        {"no, and do not ask again", IDCANCEL, true, JZA_REFUSED_OVERWRITE, {1.0, 2.0, 3.0}, 0},
        {"yes, and do not ask again", IDOK, true, 0, {7.0, 8.0, 9.0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(JZaReset(), 0);
        SetIntJkn(u"ZhyChk", 1);
        int record = add_point(12, u"A-12", 1.0, 2.0, 3.0);
        std::u16string caption, box;
        bool question = false;
        int put = with_screen(
            [&] { return JZaPutXY(record, 7.0, 8.0); },
            [&](HWND dlg) {
                caption = text_of(dlg);
                question = olza::testkit::find_window_by_text(u"座標が既に存在します。\n上書きしますか？",
                                                              dlg) != nullptr;
                box = text_of(item(dlg, IDC_ZA_DONT_ASK));
                // The box has to start empty each time, also in the last row, which comes right
                // after one that ticked it.
                EXPECT_FALSE(checked(dlg, IDC_ZA_DONT_ASK));
                if (c.tick)
                    tap(item(dlg, IDC_ZA_DONT_ASK));
                if (&c == &cases[0]) {
                    EXPECT_FALSE(olza::testkit::save_screenshot("pointstore_za_overwrite").empty());
                }
                tap(item(dlg, c.button));
            });
        EXPECT_EQ(put, c.put_result);
        EXPECT_EQ(caption, u"上書き確認(   12:A-12            )");
        EXPECT_TRUE(question);
        EXPECT_EQ(box, u"以降、本画面を表示しない。");
        // The height that follows is written only after a yes.
        JZaPutZ(record, 9.0);
        // After a no, JZaPutZ(record, 9.0) must not get through either, so the point keeps 3.0 and
        // does not end up with old X and Y beside a new height.
        EXPECT_EQ(stored_xyz(record), c.after);
        EXPECT_EQ(GetIntJkn(u"ZhyChk"), c.zhychk_after);
    }
}

TEST_F(CoordinateScreensTest, KnownCoordinatesGetAPoint) {
    struct Case {
        const char* what;
        bool with_z;
        bool cancel;
        int result;
        Xyz after;
    };
    const Case cases[] = {
        {"X and Y", false, false, 0, {100.0, 200.0, kNone}},
        {"X, Y and Z", true, false, 0, {100.0, 200.0, 30.0}},
        {"cancelled", false, true, -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(JZaReset(), 0);
        // The sound count runs on from case to case, so each case compares it with the value at
        // its own start.
        int before = sounds();
        int result = with_screen(
            [&] { return c.with_z ? JZaAppendXYZ(100.0, 200.0, 30.0) : JZaAppendXY(100.0, 200.0); },
            [&](HWND dlg) {
                EXPECT_EQ(text_of(dlg), u"座標登録");
                enter_text(item(dlg, IDC_ZA_NUMBER), u"20");
                enter_text(item(dlg, IDC_ZA_NAME), u"N-20");
                if (&c == &cases[0]) {
                    EXPECT_FALSE(olza::testkit::save_screenshot("pointstore_za_append").empty());
                }
                if (c.cancel)
                    press(VK_ESCAPE);
                else
                    tap(item(dlg, IDOK));
                EXPECT_TRUE(ended(dlg));
            });
        EXPECT_EQ(result, c.result);
        int record = JZaSearchNo(20);
        if (c.cancel) {
            EXPECT_EQ(record, -1);
            // A cancelled registration makes no sound, while a stored one makes exactly one, with
            // number 1.
            EXPECT_EQ(sounds(), before);
            continue;
        }
        ASSERT_GE(record, 0);
        EXPECT_EQ(stored_name(record), u"N-20");
        EXPECT_EQ(stored_xyz(record), c.after);
        EXPECT_EQ(sounds(), before + 1);
        EXPECT_EQ(last_sound(), 1);
    }
}

// A write that fails leaves no point without its coordinates: the screen says so and stays.
TEST_F(CoordinateScreensTest, KnownCoordinatesWhoseWriteFailsLeaveNoPoint) {
    Box seen;
    bool open_after = false;
    const int result = with_screen([] { return JZaAppendXY(100.0, 200.0); },
                                   [&](HWND dlg) {
                                       enter_text(item(dlg, IDC_ZA_NUMBER), u"20");
                                       enter_text(item(dlg, IDC_ZA_NAME), u"N-20");
                                       answer_box(IDC_TMB_OK, &seen);
                                       // Set after the number and name are typed, so that the
                                       // error meets the storing itself. It is cleared straight
                                       // after the tap, before the driver goes on.
                                       olza::file_ops::inject({olza::FileOp::any, 1, EIO, 0});
                                       tap(item(dlg, IDOK));
                                       olza::file_ops::reset();
                                       open_after = !ended(dlg);
                                       // The screen is still waiting after the failed write, and
                                       // Escape ends it. That is why the whole call returns -1, as
                                       // a cancelled one does.
                                       press(VK_ESCAPE);
                                   });
    EXPECT_TRUE(open_after);
    EXPECT_EQ(seen.text, u"座標データを保存できませんでした。");
    EXPECT_EQ(result, -1);
    // A search by number would also find a record that has a name and no coordinates, so -1 shows
    // that nothing of the point was left.
    EXPECT_EQ(JZaSearchNo(20), -1) << "no point by name only";
}

// A number the list holds takes the typed name and the coordinates only after a yes; after a no
// the point stays as it was, name and all, and the screen waits for another number.
TEST_F(CoordinateScreensTest, KnownCoordinatesOnAStoredPointAskFirst) {
    for (int button : {IDCANCEL, IDOK}) {
        SCOPED_TRACE(button);
        ASSERT_EQ(JZaReset(), 0);
        SetIntJkn(u"ZhyChk", 1);
        int record = add_point(5, u"P5", 1.0, 2.0);
        bool asked = false;
        bool open_after = false;
        Box told;
        int result = with_screen([] { return JZaAppendXY(100.0, 200.0); },
                                 [&](HWND dlg) {
                                     enter_text(item(dlg, IDC_ZA_NUMBER), u"5");
                                     EXPECT_EQ(text_of(item(dlg, IDC_ZA_NAME)), u"P5");
                                     enter_text(item(dlg, IDC_ZA_NAME), u"P5-NEW");
                                     // Both the question and, after a no, the message come up
                                     // while the tap on OK is being handled, so their answers are
                                     // prepared first.
                                     next_screen([&](HWND question) {
                                         asked = true;
                                         tap(item(question, button));
                                     });
                                     if (button == IDCANCEL)
                                         answer_box(IDC_TMB_OK, &told);
                                     tap(item(dlg, IDOK));
                                     open_after = !ended(dlg);
                                     // Only a no leaves the screen open. Escape then ends the
                                     // modal call with -1, while a yes has already closed the
                                     // screen with result 0.
                                     if (open_after) {
                                         EXPECT_EQ(focus_id(), IDC_ZA_NUMBER);
                                         press(VK_ESCAPE);
                                     }
                                 });
        EXPECT_TRUE(asked);
        EXPECT_EQ(open_after, button == IDCANCEL);
        EXPECT_EQ(told.text, button == IDCANCEL
                                 ? u"点番号 5 は登録しませんでした。登録済みの座標はそのままです。"
                                 : u"");
        EXPECT_EQ(result, button == IDOK ? 0 : -1);
        EXPECT_EQ(JZaGetCnt(), 1);
        // Name and coordinates have to change together: P5-NEW goes with {100, 200}, and P5 stays
        // with {1, 2}.
        EXPECT_EQ(stored_name(record), button == IDOK ? u"P5-NEW" : u"P5");
        EXPECT_EQ(stored_xyz(record), button == IDOK ? (Xyz{100.0, 200.0, kNone}) : (Xyz{1.0, 2.0, kNone}));
    }
}

// The styles are bits, so 1 | 4 offers two entries. With InpHoho 0 the number field offers the
// list and the name field the branch search. With 1 the number field is disabled and offers
// nothing, and the name field takes over both.
TEST_F(CoordinateScreensTest, HoldMenusOfTheFreeEntryFollowTheInputMode) {
    struct Case {
        int inp_hoho;
        DWORD number_styles;
        DWORD name_styles;
        bool number_enabled;
    };
    // 1 point list, 2 coordinate input (this screen), 4 branch-number search.
    const Case cases[] = {{0, 1, 4, true}, {1, 0, 1 | 4, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inp_hoho);
        SetIntJkn(u"InpHoho", c.inp_hoho);
        with_screen([] { JZaZhyInput(); },
                    [&](HWND dlg) {
                        EXPECT_EQ(field(dlg, IDC_ZA_NUMBER)->GetPopupStyle(), c.number_styles);
                        EXPECT_EQ(field(dlg, IDC_ZA_NAME)->GetPopupStyle(), c.name_styles);
                        // IsWindowEnabled gives a BOOL, where any nonzero value means yes, so it
                        // is turned into a bool before the comparison.
                        EXPECT_EQ(IsWindowEnabled(item(dlg, IDC_ZA_NUMBER)) != FALSE, c.number_enabled);
                    });
    }
}

TEST_F(CoordinateScreensTest, NameInputFindsOrNumbersThePoint) {
    SetIntJkn(u"InpHoho", 1);
    add_point(1, u"BM1", 10.0, 20.0);
    with_screen([] { JZaZhyInput(); },
                [&](HWND dlg) {
                    EXPECT_EQ(focus_id(), IDC_ZA_NAME);
                    // A name that the list holds brings up its point, number and coordinates
                    // included, just as a stored number does in the other mode.
                    enter_text(item(dlg, IDC_ZA_NAME), u"BM1");
                    EXPECT_EQ(number_of(dlg, IDC_ZA_NUMBER), 1);
                    EXPECT_EQ(value_of(dlg, IDC_ZA_Y), 20.0);
                    // Number 1 belongs to BM1, so the unknown name K-7 gets 2. X and Y are typed
                    // only after this, because entering a name can change what the fields show.
                    enter_text(item(dlg, IDC_ZA_NAME), u"K-7");
                    EXPECT_EQ(number_of(dlg, IDC_ZA_NUMBER), 2) << "a new name takes the lowest free number";
                    enter_text(item(dlg, IDC_ZA_X), u"3");
                    enter_text(item(dlg, IDC_ZA_Y), u"4");
                    tap(item(dlg, IDC_COMMIT));
                    // The next name is counted up from its last digits, from K-7 to K-8. The
                    // settings for step and direction are not written here, so the test relies on
                    // their starting values.
                    EXPECT_EQ(text_of(item(dlg, IDC_ZA_NAME)), u"K-8");
                    EXPECT_EQ(focus_id(), IDC_ZA_NAME) << "the number field is disabled in name input";
                });
    int record = JZaSearchName(u"K-7");
    ASSERT_GE(record, 0);
    // Starts at 0, which is no valid point number, so a read that fails cannot pass for the
    // expected 2.
    int number = 0;
    JZaGetNo(record, &number);
    EXPECT_EQ(number, 2);
    EXPECT_EQ(stored_xyz(record), (Xyz{3.0, 4.0, kNone}));
}

} // namespace
} // namespace pointstore_screens
