// The target details screen and the prism list editor headless: codes in and out, the
// constants, the prism drop-down, the instrument checks; the editor's entries, boxes, file and
// its import and export through the file chooser.

#include "libs/tslinkT/screens/prism_list_dialog.h"
#include "libs/tslinkT/screens/settings_screens_resource.h"
#include "libs/tslinkT/screens/target_dialog.h"
#include "libs/tslinkT/tests/core/core_fixture.h"
#include "libs/tslinkT/tests/screens/screen_kit.h"

#include "libs/filepick/filepick_resource.h"

#include "platform/core/handles.h"
#include "platform/files/file_api.h"
#include "platform/files/file_system.h"
#include "platform/user/commctrl/listview.h"

#include <cmath>
#include <functional>

namespace tscore_test {
namespace {

using namespace screen_kit;
using olza::testkit::on_next_modal;

// Bytes go to the file as given, with no conversion, so callers spell out CRLF and Shift-JIS
// themselves; CREATE_ALWAYS replaces what an earlier call left. Only the two \Disk folders are
// made here, so a path elsewhere needs its folder created first. The ASSERT ends this helper, not
// the test that called it.
void write_file(const std::u16string& path, const std::string& bytes) {
    CreateDirectory(u"\\Disk", nullptr);
    CreateDirectory(u"\\Disk\\olzadata", nullptr);
    HANDLE f = CreateFile(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(f, INVALID_HANDLE_VALUE);
    DWORD n = 0;
    WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr);
    CloseHandle(f);
}

// Each test fills a dialog's record, lets a script work the controls while the dialog is modal,
// and checks the record once DoModal has returned.
class TargetScreen : public OpenLibraryTest {
protected:
    // Runs the screen on a record with the code and ID, then script; the screen's result.
    INT_PTR run(TrgtDialog& screen, int code, int id, const std::function<void(HWND)>& script) {
        screen.record = DefaultCnfRecord();
        screen.record.target_kind = code;
        screen.record.target_id = id;
        // The record holds metres and the screen shows millimetres: -0.007 appears as "-7" in the
        // constant's box.
        screen.record.prism_constant = -0.007;
        // The script must be armed before DoModal, which returns only when the dialog closes. So
        // each script has to end by sending IDOK or IDCANCEL.
        on_next_modal(script);
        return screen.DoModal();
    }
};

// Opens each stored code, reads what the controls show and leaves with OK without a change, so
// that any difference in the record comes from the screen's own conversion.
TEST_F(TargetScreen, StoredCodesOpenAsTheirTypeAndTrackingAndComeBackFormed) {
    const struct {
        const char* what;
        int code, id;
        int type_items_selected; // the type list's selection
        std::u16string tracking; // selected tracking text, trimmed of trailing blanks
        bool tracking_enabled;
        // What the ID list starts with goes with the tracking: in these rows it is "使用しない" under
        // prism tracking and " 1 " under the others. The LED row's ID 0 is therefore not in its
        // list, and the first entry is selected instead.
        std::u16string first_id, selected_id;
        int image;
        // Differs from the opened code in one row only: 3 opens like a 13 and is stored as 13.
        int stored_code;
    } cases[] = {
        {"prism, no ID", 0, 0, 0, u"プリズム追尾", true, u"使用しない", u"使用しない", 0, 0},
        {"360 ID tracking", 11, 4, 1, u"ID追尾(HA)", true, u" 1 ", u" 4 ", 1, 11},
        {"old pulse-tag code 3", 3, 2, 2, u"ID追尾", true, u" 1 ", u" 2 ", 2, 13},
        {"pulse tag by prism, ID of another type", 12, 5, 2, u"プリズム追尾", true, u"使用しない", u" 5 ", 2,
         12},
        {"LED target", 21, 0, 3, u"ID追尾", false, u" 1 ", u" 1 ", 3, 21},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TrgtDialog screen;
        const INT_PTR result = run(screen, c.code, c.id, [&](HWND d) {
            EXPECT_EQ(SendDlgItemMessage(d, IDC_TG_TYPE, CB_GETCURSEL, 0, 0), c.type_items_selected);
            std::u16string tracking = text(d, IDC_TG_TRACKING);
            // Keeps everything up to the last character that is not a blank. With blanks only,
            // find_last_not_of gives npos, npos + 1 wraps to 0 and the whole text is erased.
            tracking.erase(tracking.find_last_not_of(u' ') + 1);
            EXPECT_EQ(tracking, c.tracking);
            EXPECT_EQ(IsWindowEnabled(GetDlgItem(d, IDC_TG_TRACKING)) != FALSE, c.tracking_enabled);
            EXPECT_EQ(item_text(d, IDC_TG_ID, 0), c.first_id);
            EXPECT_EQ(text(d, IDC_TG_ID), c.selected_id);
            // The low sensitivity box belongs to the LED target, index 3 of the type list, and
            // must be hidden for the other types.
            EXPECT_EQ(IsWindowVisible(GetDlgItem(d, IDC_TG_LOW_SENSITIVITY)) != FALSE,
                      c.type_items_selected == 3);
            if (c.code == 3)
                olza::testkit::save_screenshot("tslinkT_target_details");
            SendMessage(d, WM_COMMAND, IDOK, 0);
        });
        EXPECT_EQ(result, IDOK);
        EXPECT_EQ(screen.Image(), c.image);
        EXPECT_EQ(screen.record.target_kind, c.stored_code);
    }
    // The LED target with lowered sensitivity is stored as 22.
    TrgtDialog screen;
    run(screen, 21, 1, [&](HWND d) {
        olza::testkit::tap(GetDlgItem(d, IDC_TG_LOW_SENSITIVITY));
        SendMessage(d, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(screen.record.target_kind, 22);
    // The lowered sensitivity is kept twice, in the code (21 becomes 22) and in this option, and
    // both must agree.
    EXPECT_EQ(screen.record.target_option, 1);
}

// Follows both constants through typing and type changes in one run; each step starts from the
// values the one before it left.
TEST_F(TargetScreen, ConstantsAreKeptInRangeAndFixedForActiveTargets) {
    TrgtDialog screen;
    run(screen, 0, 0, [&](HWND d) {
        EXPECT_EQ(text(d, IDC_TG_PC1), u"-7");
        // A value out of range is dropped and the previous one comes back. The prism list editor
        // differs here: it clamps 1200 to 999.
        enter(d, IDC_TG_PC1, u"1500", IDC_TG_PC2);
        EXPECT_EQ(text(d, IDC_TG_PC1), u"-7") << "1500 mm is out of range";
        enter(d, IDC_TG_PC1, u"-30", IDC_TG_PC2);
        EXPECT_EQ(text(d, IDC_TG_PC1), u"-30");
        // -999 is still accepted. It is typed before the type changes so that the check on
        // np_constant also shows that they leave the second constant alone.
        enter(d, IDC_TG_PC2, u"-999", IDC_TG_PC1);
        // An active target fixes its constant; back to custom starts from 0.
        choose(d, IDC_TG_TYPE, 2);
        // The -30 typed above is replaced by the active target's own -10, and it is not restored
        // on the way back, where the box shows 0.
        EXPECT_EQ(text(d, IDC_TG_PC1), u"-10");
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, IDC_TG_PC1)));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, IDC_TG_LIST_BUTTON)));
        choose(d, IDC_TG_TYPE, 0);
        EXPECT_EQ(text(d, IDC_TG_PC1), u"0");
        EXPECT_EQ(GetFocus(), GetDlgItem(d, IDC_TG_PC1));
        // Typed again because the box now holds 0; the stored -0.030 can then only come from this
        // entry.
        enter(d, IDC_TG_PC1, u"-30", IDC_TG_PC2);
        SendMessage(d, WM_COMMAND, IDOK, 0);
    });
    EXPECT_DOUBLE_EQ(screen.record.prism_constant, -0.030);
    EXPECT_DOUBLE_EQ(screen.record.np_constant, -0.999);
}

// Each line of the list file is a name and a constant in millimetres, both followed by a comma.
TEST_F(TargetScreen, PrismListEntryGivesItsConstant) {
    write_file(kPrismListPath, "Standard,-30,\r\nMini,17,\r\n");
    TrgtDialog screen;
    run(screen, 0, 0, [&](HWND d) {
        olza::testkit::tap(GetDlgItem(d, IDC_TG_LIST_BUTTON));
        // Two prisms from the file and the entry that opens the editor, which comes last and so
        // has index 2 here.
        ASSERT_EQ(items(d, IDC_TG_PRISMS), 3);
        EXPECT_EQ(item_text(d, IDC_TG_PRISMS, 0), u"Standard (-30mm)");
        EXPECT_EQ(item_text(d, IDC_TG_PRISMS, 2), u"一覧編集..");
        // The dropped rows are as tall as their text at the screen's font, never overlapping.
        const HWND prisms = GetDlgItem(d, IDC_TG_PRISMS);
        HDC dc = GetDC(prisms);
        // A fresh DC carries the system font, so the list's own font has to be selected before
        // measuring; the old one is put back before the DC is released.
        HGDIOBJ old_font = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessage(prisms, WM_GETFONT, 0, 0)));
        TEXTMETRIC tm{};
        GetTextMetrics(dc, &tm);
        SelectObject(dc, old_font);
        ReleaseDC(prisms, dc);
        EXPECT_GE(SendMessage(prisms, CB_GETITEMHEIGHT, 0, 0), tm.tmHeight);
        olza::testkit::save_screenshot("tslinkT_target_prism_list");
        choose(d, IDC_TG_PRISMS, 0);
        EXPECT_EQ(text(d, IDC_TG_PC1), u"-30");
        // Choosing an entry also closes the list again, so it does not stay over the screen.
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(d, IDC_TG_PRISMS)));
        SendMessage(d, WM_COMMAND, IDOK, 0);
    });
    EXPECT_DOUBLE_EQ(screen.record.prism_constant, -0.030);
    // The last entry opens the editor.
    TrgtDialog again;
    // Stays false if the editor never opens as well as if another dialog opens in its place, so
    // the one check at the end covers both.
    bool editor = false;
    run(again, 0, 0, [&](HWND d) {
        olza::testkit::tap(GetDlgItem(d, IDC_TG_LIST_BUTTON));
        // Armed inside the outer script and before the choice, because choosing the last entry
        // opens the editor modally and comes back only when it has closed.
        on_next_modal([&](HWND list) {
            editor = olza::testkit::text_of(list) == u"プリズム定数一覧登録";
            SendMessage(list, WM_COMMAND, IDCANCEL, 0);
        });
        choose(d, IDC_TG_PRISMS, 2);
        SendMessage(d, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_TRUE(editor);
}

// An unsupported choice brings up a message, yet OK still closes the screen and stores the code
// unchanged. Each failing row sets some other bit, so a check that merely looked for a non-zero
// value would not pass.
TEST_F(TargetScreen, ChoicesTheInstrumentCannotFollowAreNamedButTaken) {
    const struct {
        const char* what;
        int link_kind;
        int code, id;
        // Code 11 gets its message with 0x400 alone and none with 0x8 added, so 0x8 is the bit
        // that decides it.
        uint16_t caps;
        std::u16string message;
    } cases[] = {
        {"no instrument: no check", 0, 1, 0, 0, u""},
        {"ring ID tracking without its bit", 1, 1, 0, 0x8,
         u"接続している機器はRingbeacon IDを使用した追尾方式に未対応です。"},
        {"target ID without its bit", 1, 11, 3, 0x400,
         u"接続している機器はターゲットIDを使用した視準方式に未対応です。"},
        {"LED target without its bit", 1, 21, 0, 0x8,
         u"接続している機器はVQ-7 LED Targetを使用した追尾方式に未対応です。（ファームアップが必要です）"},
        {"all there", 1, 11, 3, 0x8 | 0x400, u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Nothing in the loop disconnects again, so the row without an instrument has to stay
        // first.
        if (c.link_kind)
            connect(3, c.link_kind);
        m_core->Measure().capability1 = c.caps;
        std::u16string seen;
        TrgtDialog screen;
        EXPECT_EQ(run(screen, c.code, c.id,
                      [&](HWND d) {
                          // Armed before OK is sent, since the message opens while OK is being
                          // handled. In rows without a message nothing is armed and seen stays
                          // empty.
                          if (!c.message.empty())
                              answer_box(IDC_TMB_OK, &seen);
                          SendMessage(d, WM_COMMAND, IDOK, 0);
                      }),
                  IDOK);
        EXPECT_EQ(seen, c.message);
        EXPECT_EQ(screen.record.target_kind, c.code);
        // If an expected message did not appear, its answer would wait for the next row's box and
        // write to a string that no longer exists.
        olza::testkit::forget_pending_answers();
    }
}

// The helpers reach the editor's controls from outside, as a user would, so the tests see only
// what the list and the fields show.
class PrismEditor : public CoreTest {
protected:
    static int rows(HWND d) {
        return static_cast<int>(SendDlgItemMessage(d, IDC_PL_LIST, LVM_GETITEMCOUNT, 0, 0));
    }
    // The row travels in wParam, so only the column is set in the item. The buffer starts zeroed,
    // which makes a failed read come back as an empty text; longer texts are cut to 63 characters.
    static std::u16string cell(HWND d, int row, int column) {
        WCHAR text[64] = {};
        LVITEM item{};
        item.iSubItem = column;
        item.pszText = text;
        item.cchTextMax = 64;
        SendDlgItemMessage(d, IDC_PL_LIST, LVM_GETITEMTEXT, static_cast<WPARAM>(row),
                           reinterpret_cast<LPARAM>(&item));
        return text;
    }
    static void select(HWND d, int row, bool on = true) {
        // The mask limits the change to the selected bit, leaving the row's focus and other states
        // as they are.
        ListView_SetItemState(GetDlgItem(d, IDC_PL_LIST), row, on ? LVIS_SELECTED : 0, LVIS_SELECTED);
        olza::testkit::pump();
    }
    // The same button adds and updates: with a row selected, this overwrites that row instead of
    // appending one.
    static void add(HWND d, const char16_t* name, const char16_t* constant) {
        SetDlgItemText(d, IDC_PL_NAME, name);
        SetDlgItemText(d, IDC_PL_CONSTANT, constant);
        olza::testkit::tap(GetDlgItem(d, IDC_PL_ADD));
    }
};

// One session from one row to the full ten, in which every step depends on the rows left by the
// previous ones.
TEST_F(PrismEditor, AddUpdateDeleteWithTheirBoxes) {
    write_file(kPrismListPath, "Standard,-30,\r\n");
    PrismListDialog screen;
    std::u16string no_name, no_row, full;
    on_next_modal([&](HWND d) {
        ASSERT_EQ(rows(d), 1);
        EXPECT_EQ(cell(d, 0, 0), u"Standard");
        EXPECT_EQ(cell(d, 0, 1), u"-30");
        EXPECT_EQ(text(d, IDC_PL_CONSTANT), u"0");
        answer_box(IDC_TMB_OK, &no_name);
        // Refused for its empty name, so Mini below becomes the second row, not the third.
        add(d, u"", u"5");
        add(d, u"Mini", u"1200"); // clamped
        ASSERT_EQ(rows(d), 2);
        EXPECT_EQ(cell(d, 1, 1), u"999");
        // A selected row fills the fields and turns "追加" into "更新".
        select(d, 0);
        EXPECT_EQ(text(d, IDC_PL_NAME), u"Standard");
        EXPECT_EQ(text(d, IDC_PL_ADD), u"更新");
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(d, IDC_PL_DELETE)));
        add(d, u"Std", u"-34");
        EXPECT_EQ(cell(d, 0, 0), u"Std");
        EXPECT_EQ(text(d, IDC_PL_ADD), u"追加");
        answer_box(IDC_TMB_OK, &no_row);
        // Sent straight to the dialog, since the button is greyed while no row is selected and a
        // tap would not get through.
        SendMessage(d, WM_COMMAND, IDC_PL_DELETE, 0);
        select(d, 1);
        olza::testkit::tap(GetDlgItem(d, IDC_PL_DELETE));
        EXPECT_EQ(rows(d), 1);
        EXPECT_EQ(text(d, IDC_PL_ADD), u"追加");
        // One row is left after the deletion, so nine more make the limit of ten. The names are
        // all alike: duplicates are accepted.
        for (int i = 0; i < 9; ++i)
            add(d, u"P", u"1");
        answer_box(IDC_TMB_OK, &full);
        add(d, u"Eleventh", u"1");
        EXPECT_EQ(rows(d), 10);
        olza::testkit::save_screenshot("tslinkT_prism_list");
        SendMessage(d, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(screen.DoModal(), IDOK);
    EXPECT_EQ(no_name, u"名称を入力して下さい。");
    EXPECT_EQ(no_row, u"削除する項目を選択して下さい。");
    EXPECT_EQ(full, u"最大件数登録されています。");
    std::string expected = "Std,-34,\r\n";
    for (int i = 0; i < 9; ++i)
        expected += "P,1,\r\n";
    EXPECT_EQ(read_file(kPrismListPath), expected);
}

TEST_F(PrismEditor, OkWritesShiftJisEmptiedLeavesNoFileCancelKeepsTheOld) {
    write_file(kPrismListPath, "Standard,-30,\r\n");
    // Cancelled, the addition is dropped; with OK it is written in Shift-JIS.
    const struct {
        // The cancelled run comes first, because it must leave the file as the run with OK expects
        // to find it.
        int button;
        // Half-width katakana take one byte each in Shift-JIS, so the six characters of the name
        // are the six bytes CC DF D8 BD DE D1.
        std::string file;
    } runs[] = {{IDCANCEL, "Standard,-30,\r\n"},
                {IDOK, "Standard,-30,\r\n\xCC\xDF\xD8\xBD\xDE\xD1,-30,\r\n"}};
    for (const auto& r : runs) {
        PrismListDialog screen;
        on_next_modal([&](HWND d) {
            add(d, u"ﾌﾟﾘｽﾞﾑ", u"-30");
            SendMessage(d, WM_COMMAND, static_cast<WPARAM>(r.button), 0);
        });
        EXPECT_EQ(screen.DoModal(), r.button);
        EXPECT_EQ(read_file(kPrismListPath), r.file);
    }

    // Starts from the two entries the run with OK has just saved.
    PrismListDialog emptied;
    std::u16string question;
    on_next_modal([&](HWND d) {
        answer_box(IDC_TMB_OC_OK, &question);
        olza::testkit::tap(GetDlgItem(d, IDC_PL_DELETE_ALL));
        EXPECT_EQ(rows(d), 0);
        SendMessage(d, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(emptied.DoModal(), IDOK);
    EXPECT_EQ(question, u"選択されている項目をすべて削除します。よろしいですか？");
    // An empty list removes the file instead of leaving one without lines.
    EXPECT_EQ(read_file(kPrismListPath), "<none>");
}

TEST_F(PrismEditor, RowsThatGoTakeTheirSelectionWithThem) {
    write_file(kPrismListPath, "Standard,-30,\r\nMini,17,\r\n");
    // write_file makes only the folders under \Disk, so this one has to exist before the next
    // line.
    CreateDirectory(u"\\My Documents", nullptr);
    write_file(u"\\My Documents\\other.prm", "Pole,0,\r\n");
    PrismListDialog screen;
    on_next_modal([&](HWND d) {
        // Replaced by an import or emptied while a row is selected: no row is selected any
        // more, so the button adds again and deleting is greyed.
        const std::function<void()> clear_rows[] = {
            [&] {
                on_next_modal([](HWND chooser) {
                    SetDlgItemText(chooser, IDC_FILE_NAME, u"other");
                    olza::testkit::tap(GetDlgItem(chooser, IDOK));
                });
                olza::testkit::tap(GetDlgItem(d, IDC_PL_IMPORT));
            },
            [&] {
                answer_box(IDC_TMB_OC_OK);
                olza::testkit::tap(GetDlgItem(d, IDC_PL_DELETE_ALL));
            },
        };
        // The import has to go first: it leaves the row "Pole" to be selected for the second
        // round, whereas an emptied list would have none.
        for (const auto& clear : clear_rows) {
            select(d, 0);
            ASSERT_EQ(text(d, IDC_PL_ADD), u"更新");
            clear();
            EXPECT_EQ(text(d, IDC_PL_ADD), u"追加");
            EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, IDC_PL_DELETE)));
        }
        SendMessage(d, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(screen.DoModal(), IDCANCEL);
}

// A comma ends the name in the file: "A,-30" with 40 would come back as A with -30.
TEST_F(PrismEditor, ANameWithACommaIsRefusedAndNothingIsStored) {
    // Both ways in are tried, a new entry and an update of a selected row, and each must show its
    // own box.
    write_file(kPrismListPath, "Standard,-30,\r\n");
    PrismListDialog screen;
    std::u16string added, updated;
    on_next_modal([&](HWND d) {
        answer_box(IDC_TMB_OK, &added);
        add(d, u"A,-30", u"40");
        EXPECT_EQ(rows(d), 1);
        EXPECT_EQ(GetFocus(), GetDlgItem(d, IDC_PL_NAME));
        select(d, 0);
        answer_box(IDC_TMB_OK, &updated);
        // A refused update must change neither column, so the valid -34 is dropped along with the
        // name.
        add(d, u"Std,1", u"-34");
        EXPECT_EQ(cell(d, 0, 0), u"Standard");
        EXPECT_EQ(cell(d, 0, 1), u"-30");
        SendMessage(d, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(screen.DoModal(), IDOK);
    EXPECT_EQ(added, u"名称に「,」は使えません。");
    EXPECT_EQ(updated, u"名称に「,」は使えません。");
    EXPECT_EQ(read_file(kPrismListPath), "Standard,-30,\r\n");
}

TEST_F(PrismEditor, AFailedWriteKeepsTheOldListAndSaysSo) {
    write_file(kPrismListPath, "Standard,-30,\r\n");
    // The list is marked read-only, so the device refuses to replace it.
    ASSERT_TRUE(SetFileAttributes(kPrismListPath, FILE_ATTRIBUTE_READONLY));
    PrismListDialog screen;
    std::u16string box;
    on_next_modal([&](HWND d) {
        add(d, u"Mini", u"17");
        answer_box(IDC_TMB_OK, &box);
        SendMessage(d, WM_COMMAND, IDOK, 0);
        EXPECT_TRUE(IsWindowVisible(d)) << "the screen stays open to try again or cancel";
        // The failed OK has not closed the screen, so without this DoModal would never return.
        SendMessage(d, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(screen.DoModal(), IDCANCEL);
    EXPECT_EQ(box, u"プリズム定数一覧を保存できませんでした。以前の一覧が残っています。");
    EXPECT_EQ(read_file(kPrismListPath), "Standard,-30,\r\n");
}

// Export writes the rows at once, without OK; import only fills the editor, and OK is what carries
// the rows to the stored list.
TEST_F(PrismEditor, ExportAndImportThroughTheFileChooser) {
    write_file(kPrismListPath, "Standard,-30,\r\nMini,17,\r\n");
    CreateDirectory(u"\\My Documents", nullptr);
    PrismListDialog exporter;
    on_next_modal([&](HWND d) {
        on_next_modal([](HWND chooser) {
            // Typed without an extension; the file that appears is field.prm.
            SetDlgItemText(chooser, IDC_FILE_NAME, u"field");
            olza::testkit::tap(GetDlgItem(chooser, IDOK));
        });
        olza::testkit::tap(GetDlgItem(d, IDC_PL_EXPORT));
        SendMessage(d, WM_COMMAND, IDCANCEL, 0);
    });
    exporter.DoModal();
    EXPECT_EQ(read_file(u"\\My Documents\\field.prm"), "Standard,-30,\r\nMini,17,\r\n");

    write_file(u"\\My Documents\\other.prm", "Pole,0,\r\n");
    PrismListDialog importer;
    on_next_modal([&](HWND d) {
        on_next_modal([](HWND chooser) {
            SetDlgItemText(chooser, IDC_FILE_NAME, u"other");
            olza::testkit::tap(GetDlgItem(chooser, IDOK));
        });
        olza::testkit::tap(GetDlgItem(d, IDC_PL_IMPORT));
        // One row, not three: an import replaces the rows instead of adding to them.
        EXPECT_EQ(rows(d), 1);
        EXPECT_EQ(cell(d, 0, 0), u"Pole");
        SendMessage(d, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(importer.DoModal(), IDOK);
    EXPECT_EQ(read_file(kPrismListPath), "Pole,0,\r\n");
}

} // namespace
} // namespace tscore_test
