// "成果参照" headless: the file chosen in the chooser, its point lines listed in 140 with their
// texts, a row taken with OK, the list cancelled, and a file that cannot be read reported.

#include "programs/refstation/program.h"
#include "programs/refstation/refstation_resource.h"
#include "programs/refstation/result_list_dialog.h"

#include "libs/filepick/filepick_resource.h"
#include "platform/files/file_ops.h"
#include "platform/testkit/ui.h"
#include "platform/user/commctrl/listview.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace olza::refstation {
namespace {

using testkit::on_next_modal;

// Runs the chooser and the list as real modal dialogs. A test queues one handler for each dialog
// in the order they open, and only then makes the call that opens them, since that call returns
// after the last dialog has closed. Message boxes never appear: the hook records them as
// "title|text" and answers OK, so a test can compare the wording and also prove that nothing was
// reported.
class ResultListTest : public testkit::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        MessageBoxHook() = [this](HWND, const std::u16string& text, const std::u16string& title, UINT) {
            boxes.push_back(title + u"|" + text);
            return IDOK;
        };
        std::filesystem::create_directories(root() / "My Documents");
    }
    // The hook captures this fixture, so it is cleared before the fixture goes away.
    void TearDown() override {
        MessageBoxHook() = nullptr;
        ScreenTest::TearDown();
    }
    // Reads the text as the list control holds it, formatting and padding included. The buffer
    // starts zeroed, so a cell that gives no text compares as an empty string.
    static std::u16string Cell(HWND d, int row, int column) {
        WCHAR text[64] = {};
        LVITEM item{};
        item.iSubItem = column;
        item.pszText = text;
        item.cchTextMax = 64;
        SendDlgItemMessage(d, IDC_RESULT_LIST, LVM_GETITEMTEXT, static_cast<WPARAM>(row),
                           reinterpret_cast<LPARAM>(&item));
        return text;
    }
    // Queues the answer to the next modal and returns at once. It has to come before the handler
    // for the list, or the two handlers would meet the wrong dialogs. The name is given without
    // its extension: "result" opens result.txt.
    static void Choose(const char16_t* name) {
        on_next_modal([name](HWND chooser) {
            SetDlgItemText(chooser, IDC_FILE_NAME, name);
            testkit::tap(GetDlgItem(chooser, IDOK));
        });
    }
    std::vector<std::u16string> boxes;
};

// "ＢＭ１２" in Shift-JIS.
constexpr const char* kWideName = "\x82\x61\x82\x6c\x82\x50\x82\x51";

TEST_F(ResultListTest, PointLinesAreListedAndTheChosenRowTaken) {
    // Four lines, three of them points. The H00 header takes no row, so the line numbered 7 is row
    // 1 here.
    write_host(root() / "My Documents" / "result.txt",
               std::string("H00,header\r\nA01,12,BM-12,35.4012345,139.4512345,0,0,0,45.678,0,\r\n") +
                   "A01,7," + kWideName + ",35.09391240,139.36498420,1,2,3,-1.5,4,\r\n" +
                   "A01,8,LAST,36.0,140.0,0,0,0,1234.5,0,");
    Choose(u"result");
    // Runs while ChooseResultRow below is still waiting, so its captures by reference stay valid.
    on_next_modal([&](HWND d) {
        EXPECT_EQ(testkit::text_of(d), u"成果数値参照");
        ASSERT_EQ(SendDlgItemMessage(d, IDC_RESULT_LIST, LVM_GETITEMCOUNT, 0, 0), 3);
        // The first column counts rows from 1, the second is the point's own number. Angles are
        // packed as degrees, then minutes and seconds after the point: 35.09391240 is 35 degrees,
        // 09 minutes, 39.1240 seconds.
        const std::u16string want[] = {
            u"   2", u"    7", u"ＢＭ１２            ", u" 35-09-39.12400", u"139-36-49.84200", u"   -1.500"};
        for (int c = 0; c < 6; ++c)
            EXPECT_EQ(Cell(d, 1, c), want[c]) << c;
        EXPECT_EQ(Cell(d, 0, 3), u" 35-40-12.34500");
        EXPECT_EQ(Cell(d, 2, 5), u" 1234.500");
        // Each column as wide as the list itself makes it for all its texts.
        HWND list = GetDlgItem(d, IDC_RESULT_LIST);
        for (int c = 0; c < 6; ++c) {
            // The width is read first because the autosize that follows overwrites it. Equal
            // values mean the dialog had already fitted the column.
            const LRESULT sized = SendMessage(list, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(c), 0);
            SendMessage(list, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(c), LVSCW_AUTOSIZE);
            EXPECT_EQ(sized, SendMessage(list, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(c), 0)) << c;
        }
        testkit::save_screenshot("refstation_140_result_list");
        SendMessage(d, WM_COMMAND, IDOK, 0);
        EXPECT_TRUE(IsWindowVisible(d)) << "OK without a row keeps the list open";
        // Row 0 is taken, not the first row the cells were checked on, so the result must be the
        // point numbered 12.
        ListView_SetItemState(GetDlgItem(d, IDC_RESULT_LIST), 0, LVIS_SELECTED | LVIS_FOCUSED,
                              LVIS_SELECTED | LVIS_FOCUSED);
        SendMessage(d, WM_COMMAND, IDOK, 0);
    });
    ResultRow row;
    // 1 means a row was taken and 0 that none was, whether the user cancelled or the file failed.
    ASSERT_EQ(ChooseResultRow(nullptr, &row), 1);
    EXPECT_EQ(row.number, 12);
    EXPECT_EQ(std::u16string(row.name), u"BM-12");
    EXPECT_EQ(row.latitude, 35.4012345);
    EXPECT_EQ(row.longitude, 139.4512345);
    EXPECT_EQ(row.height, 45.678);
    EXPECT_TRUE(boxes.empty());

    Choose(u"result");
    on_next_modal([](HWND d) { SendMessage(d, WM_COMMAND, IDCANCEL, 0); });
    EXPECT_EQ(ChooseResultRow(nullptr, &row), 0);
}

TEST_F(ResultListTest, AFileThatCannotBeReadIsReported) {
    ResultRow row;
    // Called directly with a device path, so no chooser handler is queued.
    EXPECT_EQ(ListResultFile(nullptr, u"\\My Documents\\gone.txt", &row), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], u"成果参照|ファイルを開く事ができませんでした。\n\\My Documents\\gone.txt");

    // A read that fails part way: said, and no list of the points before it.
    std::string file;
    // 300 lines make 10392 bytes, long enough that the reader needs the second read, which is the
    // one made to fail.
    for (int n = 1; n <= 300; ++n)
        file += "A01," + std::to_string(n) + ",P,35.1,139.1,0,0,0,10.0,0,\r\n";
    write_host(root() / "My Documents" / "cut.txt", file);
    boxes.clear();
    Choose(u"cut");
    olza::file_ops::inject({olza::FileOp::read, 2, EIO, 0});
    EXPECT_EQ(ChooseResultRow(nullptr, &row), 0);
    // Cleared before the checks so that the fault cannot reach later file work.
    olza::file_ops::reset();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], u"成果参照|ファイルを読み込む事ができませんでした。\n\\My Documents\\cut.txt");
    EXPECT_EQ(testkit::find_window_by_text(u"成果数値参照"), nullptr) << "no list of part of the file";
}

} // namespace
} // namespace olza::refstation
