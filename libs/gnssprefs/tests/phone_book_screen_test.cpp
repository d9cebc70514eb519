// The phone book screen: editing, ticking, confirming, export, import and sorting.

#include "libs/gnssprefs/tests/screen_test_env.h"
#include "platform/files/file_ops.h"

namespace olza::gnssprefs::test {
namespace {

// "//olza-Tel-Book" and its line feed.
const std::string kHeaderBytes = hex("2F 00 2F 00 6F 00 6C 00 7A 00 61 00 2D 00 54 00"
                                     "65 00 6C 00 2D 00 42 00 6F 00 6F 00 6B 00 0A 00");

// Tests put a book in TELPHONE.DAT, drive the screen from a script and then compare the file
// again. A line of the file is mark, name and number, where mark 2 is the normally used entry and
// 1 is an ordinary one. rows_of shows the same entry as name and number, with a star in front when
// it is ticked, so "2,Base,0456" reads "*Base,0456".
class PhoneBookScreen : public GnssScreenTest {
protected:
    std::filesystem::path store_file() const { return root() / "Disk" / "olzadata" / "TELPHONE.DAT"; }
    void store(std::u16string_view lines) { write_host(store_file(), le(lines)); }
    std::string stored() const { return read_host(store_file()); }

    // The next box's text, caption and cut labels, its screenshot saved when named; answered OK.
    static void capture_next_box(Box& box, const char* screenshot = nullptr) {
        // The handler has to be set before the tap that opens the box, because that tap does not
        // return until the box is closed. The box is filled by reference, so the caller's variable
        // must still exist when the handler runs.
        testkit::on_next_modal([&box, screenshot](HWND shown) {
            // Line feeds are taken out of the text, so expected messages must be written without
            // them or go through without_line_feeds as well.
            box = {without_line_feeds(text_of(GetDlgItem(shown, IDC_TMB_TEXT))), text_of(shown), 0,
                   screen_layout_problems(shown)};
            // Taken before OK is tapped, while the box is still on the screen.
            if (screenshot)
                testkit::save_screenshot(screenshot);
            tap(GetDlgItem(shown, IDC_TMB_OK));
            // Covers a box that the tap did not close: left open, it would keep the script waiting
            // inside the tap that opened it.
            end_if_open(shown);
        });
    }

    using Script = std::function<void(HWND screen, HWND list)>;
    // Gives GpsTelSet's own result: 0 once OK has been accepted, 1 when the screen was left with
    // Escape. Some scripts return with the screen still open; those tests ignore the result.
    int run(const Script& script) {
        return with_screen(GpsTelSet, [&](HWND screen) { script(screen, item(screen, IDC_TEL_LIST)); });
    }
};

TEST_F(PhoneBookScreen, EntriesTypedAndTickedAreStoredOnOk) {
    // The only entry has mark 1, so the screen starts without a tick and the tick has to come from
    // the entry added below.
    store(u"1,Old,9\n");
    int result = run([](HWND screen, HWND list) {
        EXPECT_EQ(rows_of(list), std::vector<std::u16string>{u"Old,9"});
        // No row is selected yet, so there is nothing to delete.
        EXPECT_FALSE(IsWindowEnabled(item(screen, IDC_TEL_DELETE)));
        enter_text(item(screen, IDC_TEL_NAME), u"Office");
        enter_text(item(screen, IDC_TEL_NUMBER), u"0312");
        tap(item(screen, IDC_TEL_ADD));
        enter_text(item(screen, IDC_TEL_NAME), u"Base");
        enter_text(item(screen, IDC_TEL_NUMBER), u"0456");
        tap(item(screen, IDC_TEL_DEFAULT));
        tap(item(screen, IDC_TEL_ADD));
        EXPECT_EQ(rows_of(list), (std::vector<std::u16string>{u"Old,9", u"Office,0312", u"*Base,0456"}));
        // Adding empties the fields and the check box, so the next entry does not inherit the
        // tick. Without that, a third entry would silently take the tick from Base.
        EXPECT_EQ(text_of(item(screen, IDC_TEL_NAME)), u"");
        EXPECT_FALSE(checked(screen, IDC_TEL_DEFAULT));
        testkit::save_screenshot("gnssprefs_phone_book");
        tap_caption_ok(screen);
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(stored(), le(u"1,Old,9\n1,Office,0312\n2,Base,0456\n"));
    // The index counts from 0, so Base, the third line, is 2.
    EXPECT_EQ(JtelGetDefIdx(), 2);
}

// A name may not hold a comma because the comma ends the name in a stored line: "1,A,B,1" would
// read back as name A and number "B,1". Numbers may hold commas, since the number is the rest of
// the line.
TEST_F(PhoneBookScreen, MissingNameOrNumberIsAskedFor) {
    struct Case {
        std::u16string name;
        std::u16string number;
        const char16_t* message;
    } cases[] = {{u"", u"1", u"名前を入力して下さい。"},
                 {u"A", u"", u"電話番号を入力して下さい。"},
                 {u"A,B", u"1", u"名前に「,」は使えません。"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(to_utf8(c.message));
        run([&](HWND screen, HWND list) {
            enter_text(item(screen, IDC_TEL_NAME), c.name);
            enter_text(item(screen, IDC_TEL_NUMBER), c.number);
            Box box;
            // Answers are armed before the tap that raises the box, here and in the other tests,
            // as the tap returns after the box has gone.
            answer_box(IDC_TMB_OK, &box);
            tap(item(screen, IDC_TEL_ADD));
            EXPECT_EQ(box.text, c.message);
            EXPECT_EQ(box.caption, u"エラー");
            EXPECT_TRUE(rows_of(list).empty());
            // The focus goes to the field to be corrected: the number when it is empty, the name
            // for both other cases.
            EXPECT_EQ(GetFocus(), item(screen, c.number.empty() ? IDC_TEL_NUMBER : IDC_TEL_NAME));
        });
    }
}

// The row being edited must be followed by its entry and not by its position. B is selected at row
// 0 and sorting moves it to row 1; a change written to the remembered row 0 would overwrite A and
// leave two entries for B.
TEST_F(PhoneBookScreen, ChangingARowAfterSortingChangesThatRow) {
    store(u"2,B,2\n1,A,1\n");
    run([](HWND screen, HWND list) {
        tap_row(list, 0);
        EXPECT_EQ(text_of(item(screen, IDC_TEL_NAME)), u"B");
        EXPECT_EQ(text_of(item(screen, IDC_TEL_NUMBER)), u"2");
        EXPECT_TRUE(checked(screen, IDC_TEL_DEFAULT));
        // With a row selected the Add button changes that row instead of adding one, and its
        // caption says so. It turns back once the change is made.
        EXPECT_EQ(text_of(item(screen, IDC_TEL_ADD)), u"変更");
        EXPECT_TRUE(IsWindowEnabled(item(screen, IDC_TEL_DELETE)));
        tap_header(list, 0); // B moves below A while it is being edited
        EXPECT_EQ(rows_of(list), (std::vector<std::u16string>{u"A,1", u"*B,2"}));
        enter_text(item(screen, IDC_TEL_NUMBER), u"22");
        tap(item(screen, IDC_TEL_ADD));
        EXPECT_EQ(rows_of(list), (std::vector<std::u16string>{u"A,1", u"*B,22"}));
        EXPECT_EQ(text_of(item(screen, IDC_TEL_ADD)), u"追加");
        EXPECT_FALSE(IsWindowEnabled(item(screen, IDC_TEL_DELETE)));
        press(VK_ESCAPE);
    });
    EXPECT_EQ(stored(), le(u"2,B,2\n1,A,1\n")); // cancelled: nothing stored
}

// Ticking B takes the tick from A, and tapping B's tick again removes it, which leaves a book with
// no normally used number. OK refuses such a book as long as it has rows; an empty one gets a
// different question.
TEST_F(PhoneBookScreen, OneTickAtMostAndOkNeedsOne) {
    store(u"2,A,1\n1,B,2\n");
    int result = run([](HWND screen, HWND list) {
        tap_tick(list, 1);
        EXPECT_EQ(rows_of(list), (std::vector<std::u16string>{u"A,1", u"*B,2"}));
        testkit::advance(1000); // a second tap at once would be a double tap
        tap_tick(list, 1);
        EXPECT_EQ(rows_of(list), (std::vector<std::u16string>{u"A,1", u"B,2"}));
        Box box;
        answer_box(IDC_TMB_OK, &box);
        tap_caption_ok(screen);
        EXPECT_EQ(box.text, u"通常使用する電話番号を指示してください。");
        EXPECT_TRUE(IsWindowVisible(screen));
        press(VK_ESCAPE);
    });
    // The refused OK did not end the screen, so the result is that of the later Escape.
    EXPECT_EQ(result, 1);
    EXPECT_EQ(stored(), le(u"2,A,1\n1,B,2\n"));
}

TEST_F(PhoneBookScreen, DeletingAskedFirst) {
    store(u"2,A,1\n1,B,2\n");
    run([](HWND screen, HWND list) {
        // Cancel comes first and must leave A in place. If it deleted A anyway, the second pass
        // would delete B and the list would end up empty instead of holding B.
        for (int button : {IDC_TMB_OC_CANCEL, IDC_TMB_OC_OK}) {
            tap_row(list, 0);
            Box box;
            answer_box(button, &box);
            tap(item(screen, IDC_TEL_DELETE));
            EXPECT_EQ(box.text, without_line_feeds(u"選択されている項目を削除します。\nよろしいですか？"));
            EXPECT_EQ(box.caption, u"削除");
        }
        EXPECT_EQ(rows_of(list), std::vector<std::u16string>{u"B,2"});
        EXPECT_EQ(text_of(item(screen, IDC_TEL_NAME)), u"");
        press(VK_ESCAPE);
    });
}

TEST_F(PhoneBookScreen, AnEmptyBookIsSavedAfterTheQuestion) {
    store(u"2,A,1\n");
    // Loads the book into the store first, so that its default index is 0 before the screen opens.
    // The -1 checked at the end then shows that saving the empty book reset it.
    JtelLoad();
    int result = run([](HWND screen, HWND list) {
        tap_row(list, 0);
        answer_box(IDC_TMB_OC_OK);
        tap(item(screen, IDC_TEL_DELETE));
        // Cancel returns to the open screen, so the second OK has to ask the same question again
        // before the empty book is saved.
        for (int button : {IDC_TMB_OC_CANCEL, IDC_TMB_OC_OK}) {
            Box box;
            answer_box(button, &box);
            tap_caption_ok(screen);
            EXPECT_EQ(box.text,
                      without_line_feeds(u"電話帳に1件も登録されていません。\n終了してよろしいですか？"));
            EXPECT_EQ(box.caption, u"確認");
        }
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(stored(), "");
    EXPECT_EQ(JtelGetDefIdx(), -1); // not the entry of the last load
}

// A book the disk refuses is not taken as saved: the screen says so and keeps the rows, the old
// book stays the one on the disk and in the store, and a second OK saves the book.
TEST_F(PhoneBookScreen, ARefusedSaveKeepsTheScreenOpenWithTheRows) {
    store(u"2,Old,9\n");
    int result = run([&](HWND screen, HWND list) {
        enter_text(item(screen, IDC_TEL_NAME), u"Base");
        enter_text(item(screen, IDC_TEL_NUMBER), u"0456");
        tap(item(screen, IDC_TEL_DEFAULT));
        tap(item(screen, IDC_TEL_ADD));
        // Set after the entry is in the list, so that the write made by OK is the one to fail,
        // with the error for a full disk.
        file_ops::inject({FileOp::write, 1, ENOSPC, 0});
        std::u16string caption;
        on_next_modal([&caption](HWND box) {
            caption = text_of(box);
            EXPECT_EQ(screen_layout_problems(box), std::vector<std::string>{});
            testkit::save_screenshot("gnssprefs_phone_book_refused_save");
            tap(GetDlgItem(box, IDC_TMB_OK));
        });
        tap_caption_ok(screen);
        // The fault is removed before the second OK below, which has to succeed on the same screen
        // with the same rows.
        file_ops::reset();
        EXPECT_EQ(caption, u"書き込みエラー");
        EXPECT_TRUE(IsWindowVisible(screen)) << "the refused book was taken as saved";
        EXPECT_EQ(rows_of(list), (std::vector<std::u16string>{u"Old,9", u"*Base,0456"}));
        EXPECT_EQ(stored(), le(u"2,Old,9\n"));
        // The tick has already moved to Base on the screen, but the store must still give Old at
        // index 0. A store updated ahead of the failed write would give Base and disagree with the
        // file.
        WCHAR name[260] = {}, number[260] = {};
        int flag = 0;
        EXPECT_EQ(JtelGetDefDat(name, number, &flag), 0) << "the store follows the book on the disk";
        EXPECT_EQ(std::u16string(name), u"Old");
        tap_caption_ok(screen);
    });
    EXPECT_EQ(result, 0);
    // Base was ticked when it was added, so Old goes from mark 2 to mark 1 in the same save.
    EXPECT_EQ(stored(), le(u"1,Old,9\n2,Base,0456\n"));
}

TEST_F(PhoneBookScreen, ExportWritesThePhoneBookFile) {
    std::filesystem::create_directories(root() / "Disk" / "tel");
    store(u"2,山田,0312\n1,B,9\n");
    m_chooser_answer = ChooserAnswer{u"\\Disk\\tel", u"BOOK.TEL"};
    run([](HWND screen, HWND) {
        // The second export shows that the folder is remembered and that the existing file is
        // replaced: the bytes compared below hold the book once, not twice.
        for (int i = 0; i < 2; ++i) {
            Box box;
            answer_box(IDC_TMB_OK, &box);
            tap(item(screen, IDC_TEL_EXPORT));
            EXPECT_EQ(box.text, u"正常に登録できました。");
            EXPECT_EQ(box.caption, u"確認");
        }
        press(VK_ESCAPE);
    });
    // The exported lines have no mark in front, so the file does not say which entry was ticked.
    EXPECT_EQ(read_host(root() / "Disk" / "tel" / "BOOK.TEL"),
              kHeaderBytes + hex("71 5C 30 75 2C 00 30 00 33 00 31 00 32 00 0A 00" // 山田,0312
                                 "42 00 2C 00 39 00 0A 00"));                      // B,9
    // An assertion that stops the test, since the checks below index both calls.
    ASSERT_EQ(m_chooser_calls.size(), 2u);
    EXPECT_TRUE(m_chooser_calls[0].save);
    EXPECT_EQ(m_chooser_calls[0].name, u"*.TEL");
    EXPECT_EQ(m_chooser_calls[0].folder, u"");
    EXPECT_EQ(m_chooser_calls[1].folder, u"\\Disk\\tel"); // the folder of the last export
}

// An empty list ends the export before the file chooser opens. With rows, a folder that does not
// exist is reported and not created.
TEST_F(PhoneBookScreen, ExportNeedsRowsAndAWritableFolder) {
    run([](HWND screen, HWND) { tap(item(screen, IDC_TEL_EXPORT)); });
    EXPECT_TRUE(m_chooser_calls.empty()); // no rows: nothing asked

    store(u"2,A,1\n");
    m_chooser_answer = ChooserAnswer{u"\\Disk\\missing", u"BOOK.TEL"};
    Box box;
    run([&](HWND screen, HWND) {
        answer_box(IDC_TMB_OK, &box);
        tap(item(screen, IDC_TEL_EXPORT));
    });
    EXPECT_EQ(box.text, u"ﾌｧｲﾙを作成する事ができませんでした。");
    EXPECT_EQ(box.caption, u"エラー");
}

TEST_F(PhoneBookScreen, ImportReplacesTheListUntickedOrRefusesOtherFiles) {
    std::filesystem::path file = root() / "Disk" / "tel" / "IN.TEL";
    // A refused or empty file leaves "*Old,9" as it was, while an accepted one replaces the whole
    // list with unticked rows. The cut file ends in the byte 35, the first half of a two-byte "5".
    // The 150-character name with its 49-digit number is 200 characters and 202 with a mark in
    // front, too long to store, yet the import takes it: length is checked at OK.
    struct Case {
        const char* what;
        std::optional<std::string> bytes; // nullopt: no such file
        const char16_t* message;          // nullptr: no box
        std::vector<std::u16string> rows;
    } cases[] = {
        {"phone book", kHeaderBytes + le(u"A,1\nB,2\n"), u"取り込みが終了しました。", {u"A,1", u"B,2"}},
        {"other first line", le(u"1,A,1\n"), u"指示されたﾌｧｲﾙは、読み込むことができません。", {u"*Old,9"}},
        {"missing file", std::nullopt, u"ﾌｧｲﾙを開く事ができませんでした。", {u"*Old,9"}},
        {"empty file", std::string(), nullptr, {u"*Old,9"}},
        {"a file that stops inside a character",
         kHeaderBytes + le(u"A,1\nB,02") + "\x35",
         u"ﾌｧｲﾙが途中で切れているため、読み込むことができません。",
         {u"*Old,9"}},
        // Longer than can be typed: imported all the same, with the entries around them.
        {"a name longer than the field",
         kHeaderBytes +
             le(u"A,1\n" + std::u16string(150, u'N') + u"," + std::u16string(49, u'9') + u"\nB,2\n"),
         u"取り込みが終了しました。",
         {u"A,1", std::u16string(150, u'N') + u"," + std::u16string(49, u'9'), u"B,2"}},
        {"a number longer than the field",
         kHeaderBytes + le(u"A," + std::u16string(51, u'9') + u"\nB,2\n"),
         u"取り込みが終了しました。",
         {u"A," + std::u16string(51, u'9'), u"B,2"}},
        {"the longest fields",
         kHeaderBytes + le(std::u16string(50, u'N') + u"," + std::u16string(50, u'9') + u"\n"),
         u"取り込みが終了しました。",
         {std::u16string(50, u'N') + u"," + std::u16string(50, u'9')}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one path, so the file of the case before must go, or "missing file"
        // would find it.
        std::filesystem::remove(file);
        if (c.bytes)
            write_host(file, *c.bytes);
        store(u"2,Old,9\n");
        m_chooser_answer = ChooserAnswer{u"\\Disk\\tel", u"IN.TEL"};
        int result = run([&](HWND screen, HWND list) {
            Box box;
            // The empty file raises no box. An answer armed for it would be left waiting for some
            // later box.
            if (c.message)
                answer_box(IDC_TMB_OK, &box);
            tap(item(screen, IDC_TEL_IMPORT));
            if (c.message) {
                EXPECT_EQ(box.text, c.message);
            }
            EXPECT_EQ(rows_of(list), c.rows);
            press(VK_ESCAPE);
        });
        EXPECT_EQ(result, 1);
        EXPECT_EQ(stored(), le(u"2,Old,9\n")); // nothing is stored until OK
        EXPECT_FALSE(m_chooser_calls.back().save);
    }
}

// A last line without its line feed is imported as it reads, a bare number too, and the surveyor
// is told which entry it was: a PC's editor leaves a whole number so, a cut leaves a short one.
TEST_F(PhoneBookScreen, ALastLineWithoutItsLineFeedIsImportedAndNamed) {
    // Messages are written here as capture_next_box gives them, without line feeds, which is why
    // the name runs straight into the label of the number.
    const std::u16string unended = u"取り込みが終了しました。ﾌｧｲﾙの最後の行に改行がないため、"
                                   u"途中で切れている場合があります。電話番号を確認して下さい。";
    // Fifty characters is the most a field takes when typed. Full-width characters make the name
    // as wide as it can be, to show that the box cuts none of its labels.
    const std::u16string longest_name(50, u'測');
    const std::u16string longest_number(50, u'9');
    // A last line without a comma is read as a number with an empty name, so its row starts with
    // the comma. The last case ends in a line feed and gets the plain message.
    struct Case {
        const char* what;
        std::u16string lines;
        std::u16string message;
        std::vector<std::u16string> rows;
        const char* screenshot = nullptr;
    } cases[] = {
        {"a number perhaps cut short",
         u"本部,0312345678\n測量班,0",
         unended + u"名前：測量班電話番号：0",
         {u"本部,0312345678", u"測量班,0"},
         "gnssprefs_phone_book_unended_last_line"},
        {"a whole entry, as a PC's editor leaves it",
         u"A,1\nB,02",
         unended + u"名前：B電話番号：02",
         {u"A,1", u"B,02"}},
        {"a bare number",
         u"A,1\n0451234567",
         unended + u"名前：電話番号：0451234567",
         {u"A,1", u",0451234567"}},
        {"the longest fields",
         longest_name + u"," + longest_number,
         unended + u"名前：" + longest_name + u"電話番号：" + longest_number,
         {longest_name + u"," + longest_number},
         "gnssprefs_phone_book_unended_longest"},
        {"the last line ended", u"A,1\nB,02\n", u"取り込みが終了しました。", {u"A,1", u"B,02"}},
    };
    std::filesystem::create_directories(root() / "Disk" / "tel");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_host(root() / "Disk" / "tel" / "IN.TEL", kHeaderBytes + le(c.lines));
        store(u"2,Old,9\n");
        m_chooser_answer = ChooserAnswer{u"\\Disk\\tel", u"IN.TEL"};
        run([&](HWND screen, HWND list) {
            Box box;
            capture_next_box(box, c.screenshot);
            tap(item(screen, IDC_TEL_IMPORT));
            EXPECT_EQ(box.text, c.message);
            EXPECT_EQ(box.caption, u"確認");
            // The text after << is evaluated only when the check fails, so front() is not called
            // on an empty list.
            EXPECT_TRUE(box.cut.empty()) << box.cut.front();
            EXPECT_EQ(rows_of(list), c.rows);
            press(VK_ESCAPE);
        });
        EXPECT_EQ(stored(), le(u"2,Old,9\n")); // nothing is stored until OK
    }
}

// The store holds 200 entries. A book of 201 imports whole, every row shown; with one more added
// by hand, ticked, OK refuses with the reason rather than store a book without it, and once two
// rows are deleted the 200 left are stored, the tick with them.
TEST_F(PhoneBookScreen, ABookOver200EntriesImportsWholeAndIsNeverStoredCut) {
    // Adding 1000 and dropping the first digit pads the number to three digits: 7 gives "1007",
    // then "007", and the entry "E007,0007". This holds up to 999.
    auto entry = [](int i) {
        const std::string digits = std::to_string(1000 + i).substr(1);
        return std::u16string(u"E") + std::u16string(digits.begin(), digits.end()) + u",0" +
               std::u16string(digits.begin(), digits.end());
    };
    std::u16string lines;
    std::vector<std::u16string> all;
    for (int i = 1; i <= 201; ++i) {
        lines += entry(i) + u"\n";
        all.push_back(entry(i));
    }
    std::filesystem::create_directories(root() / "Disk" / "tel");
    write_host(root() / "Disk" / "tel" / "BIG.TEL", kHeaderBytes + le(lines));
    store(u"2,Old,9\n");
    m_chooser_answer = ChooserAnswer{u"\\Disk\\tel", u"BIG.TEL"};
    int result = run([&](HWND screen, HWND list) {
        Box box;
        answer_box(IDC_TMB_OK, &box);
        tap(item(screen, IDC_TEL_IMPORT));
        EXPECT_EQ(box.text, u"取り込みが終了しました。");
        EXPECT_EQ(box.caption, u"確認");
        EXPECT_EQ(rows_of(list), all);

        enter_text(item(screen, IDC_TEL_NAME), u"Base");
        enter_text(item(screen, IDC_TEL_NUMBER), u"0456");
        tap(item(screen, IDC_TEL_DEFAULT));
        tap(item(screen, IDC_TEL_ADD));
        // Stops the script here if the count is wrong, before back() is used on the list and
        // before the box that asks for 2 deletions (202 - 200) is awaited.
        ASSERT_EQ(rows_of(list).size(), 202u);
        EXPECT_EQ(rows_of(list).back(), u"*Base,0456");
        Box refused;
        capture_next_box(refused, "gnssprefs_phone_book_over_200");
        tap_caption_ok(screen);
        EXPECT_EQ(refused.text,
                  without_line_feeds(u"電話帳に登録できるのは\n200件までです。\n2件を削除して下さい。"));
        EXPECT_EQ(refused.caption, u"エラー");
        EXPECT_TRUE(refused.cut.empty()) << refused.cut.front();
        EXPECT_TRUE(IsWindowVisible(screen)) << "a cut book was taken as stored";
        EXPECT_EQ(stored(), le(u"2,Old,9\n"));

        // Row 0 is deleted twice, so E001 and then E002 go, and the ticked Base at the end stays.
        for (int i = 0; i < 2; ++i) {
            tap_row(list, 0);
            answer_box(IDC_TMB_OC_OK);
            tap(item(screen, IDC_TEL_DELETE));
            testkit::advance(1000); // a second tap at once would be a double tap
        }
        tap_caption_ok(screen);
    });
    EXPECT_EQ(result, 0);
    std::u16string kept;
    // Starts at index 2, which is E003, the first entry left: 199 imported entries and Base make
    // 200. Base is therefore the last, at index 199.
    for (size_t i = 2; i < all.size(); ++i)
        kept += u"1," + all[i] + u"\n";
    EXPECT_EQ(stored(), le(kept + u"2,Base,0456\n"));
    EXPECT_EQ(JtelGetDefIdx(), 199);
}

// Entries longer than the fields take come in from a file and are stored as they are; one that
// the store could not give back whole (a line of more than 200 characters once its mark is in
// front) is named at OK, selected for the surveyor to shorten or delete, and nothing is stored.
TEST_F(PhoneBookScreen, LongImportedEntriesAreStoredWholeOrNamedAtOk) {
    const std::u16string long_name(60, u'N');
    // Both fields are longer than can be typed, but the stored line is 2 + 60 + 1 + 100 = 163
    // characters, within the limit of 200.
    const std::u16string long_number(100, u'9');
    const std::u16string too_long(197, u'8'); // stored as 1,B,too_long: 201 characters
    std::filesystem::create_directories(root() / "Disk" / "tel");
    write_host(root() / "Disk" / "tel" / "LONG.TEL",
               kHeaderBytes + le(u"A,1\n" + long_name + u"," + long_number + u"\nB," + too_long + u"\n"));
    store(u"2,Old,9\n");
    m_chooser_answer = ChooserAnswer{u"\\Disk\\tel", u"LONG.TEL"};
    int result = run([&](HWND screen, HWND list) {
        answer_box(IDC_TMB_OK);
        tap(item(screen, IDC_TEL_IMPORT));
        // Checked before any tapping, because the steps below rely on the long entry being row 1.
        ASSERT_EQ(rows_of(list),
                  (std::vector<std::u16string>{u"A,1", long_name + u"," + long_number, u"B," + too_long}));

        // The long row ticked through its fields: changed as it is, not refused.
        tap_row(list, 1);
        EXPECT_EQ(text_of(item(screen, IDC_TEL_NAME)), long_name);
        EXPECT_EQ(text_of(item(screen, IDC_TEL_NUMBER)), long_number);
        // Imported rows come in unticked and OK needs a tick, so one is set here. Doing it on the
        // long row also shows that the change takes the full field contents without cutting them
        // to the typing limit.
        tap(item(screen, IDC_TEL_DEFAULT));
        tap(item(screen, IDC_TEL_ADD));
        EXPECT_EQ(rows_of(list), (std::vector<std::u16string>{u"A,1", u"*" + long_name + u"," + long_number,
                                                              u"B," + too_long}));

        Box box;
        capture_next_box(box, "gnssprefs_phone_book_entry_too_long");
        tap_caption_ok(screen);
        EXPECT_EQ(box.text, without_line_feeds(u"名前と電話番号が長すぎるため、\n登録できない行があります。\n"
                                               u"選択した行を短くするか、\n削除して下さい。"));
        EXPECT_EQ(box.caption, u"エラー");
        EXPECT_TRUE(box.cut.empty()) << box.cut.front();
        EXPECT_TRUE(IsWindowVisible(screen)) << "a book the store would cut was taken as stored";
        EXPECT_EQ(stored(), le(u"2,Old,9\n"));
        // The fields follow the selection, so the number shown proves which row OK has selected.
        EXPECT_EQ(text_of(item(screen, IDC_TEL_NUMBER)), too_long) << "the row named is selected";

        answer_box(IDC_TMB_OC_OK);
        // No row is tapped first: the refused OK has already selected the one to delete.
        tap(item(screen, IDC_TEL_DELETE));
        tap_caption_ok(screen);
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(stored(), le(u"1,A,1\n2," + long_name + u"," + long_number + u"\n"));
}

// B is the normally used entry in the store, but export writes no marks, so after the import
// neither row is ticked. The same chooser answer serves both the export and the import.
TEST_F(PhoneBookScreen, ExportedBookImportsBackUnticked) {
    std::filesystem::create_directories(root() / "Disk" / "tel");
    store(u"1,A,0312\n2,B,0456\n");
    m_chooser_answer = ChooserAnswer{u"\\Disk\\tel", u"RT.TEL"};
    run([](HWND screen, HWND list) {
        answer_box(IDC_TMB_OK);
        tap(item(screen, IDC_TEL_EXPORT));
        answer_box(IDC_TMB_OK);
        tap(item(screen, IDC_TEL_IMPORT));
        EXPECT_EQ(rows_of(list), (std::vector<std::u16string>{u"A,0312", u"B,0456"}));
        press(VK_ESCAPE);
    });
}

// Numbers are compared piece by piece between the hyphens, by value. 2 comes before 3 and 03,
// which are equal; then 123 comes before 1234, so Y precedes X. Comparing plain text would put
// "03-123-4567" before "2".
TEST_F(PhoneBookScreen, SortingByNumberInNaturalOrderThenReversed) {
    store(u"2,X,3-1234-567\n1,Y,03-123-4567\n1,Z,2\n");
    run([](HWND, HWND list) {
        tap_header(list, 1);
        EXPECT_EQ(rows_of(list), (std::vector<std::u16string>{u"Z,2", u"Y,03-123-4567", u"*X,3-1234-567"}));
        // A second tap on the same header reverses the order, and the tick moves with X from the
        // last row to the first.
        tap_header(list, 1);
        EXPECT_EQ(rows_of(list), (std::vector<std::u16string>{u"*X,3-1234-567", u"Y,03-123-4567", u"Z,2"}));
        press(VK_ESCAPE);
    });
}

} // namespace
} // namespace olza::gnssprefs::test
