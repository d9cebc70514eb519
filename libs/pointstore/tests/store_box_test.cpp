// The store's message boxes are the dialog library's own box, shown modally: a nearly full and a
// full coordinate list, and a work record numbered 0.

#include "libs/formkit/formkit_resource.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "platform/core/constants.h"
#include "platform/files/device_root.h"
#include "platform/mfc/dialog.h"
#include "platform/testkit/ui.h"
#include "platform/user/user.h"

#include <cstring>
#include <string>

namespace {

using olza::testkit::on_next_modal;
using olza::testkit::text_of;

struct Seen {
    int boxes = 0;
    std::u16string text;
    std::u16string caption;
};

// Answers the next box with OK after noting what it said.
void answer_ok(Seen& seen) {
    on_next_modal([&seen](HWND box) {
        ++seen.boxes;
        seen.text = text_of(GetDlgItem(box, IDC_TMB_TEXT));
        seen.caption = text_of(box);
        olza::testkit::tap(GetDlgItem(box, IDC_TMB_OK));
        if (auto* dialog = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(box));
            dialog && dialog->ContinueModal())
            dialog->EndDialog(IDCANCEL);
    });
}

// ZDAT.DAT with the first `used` records in use, numbered 1 up, names blank.
std::string point_table(int used) {
    std::string bytes;
    for (int i = 0; i < 10000; ++i) {
        int32_t head[2] = {i < used ? 1 : 0, i < used ? i + 1 : 0};
        bytes.append(reinterpret_cast<const char*>(head), sizeof head);
        for (int c = 0; c < 18; ++c) {
            char16_t ch = (i < used && c < 16) ? u' ' : u'\0';
            bytes.append(reinterpret_cast<const char*>(&ch), 2);
        }
        int32_t tail[2] = {-1, -1};
        bytes.append(reinterpret_cast<const char*>(tail), sizeof tail);
    }
    return bytes;
}

class StoreBoxTest : public olza::testkit::ScreenTest {};

TEST_F(StoreBoxTest, FullListAndPartZeroShowTheDialogLibrarysBox) {
    JKJknInit();
    ASSERT_EQ(JZaInit(), 0);
    ASSERT_EQ(JYaInit(), 0);
    ASSERT_EQ(JDbInit(), 0);
    auto table = olza::map_device_path(u"\\Disk\\olzadata\\00\\MAN\\ZDAT.DAT", true);
    ASSERT_TRUE(table.has_value());
    write_host(*table, point_table(9999));
    ASSERT_EQ(JZaInit(), 0);
    ASSERT_EQ(JZaGetCnt(), 9999);

    Seen seen;
    answer_ok(seen);
    EXPECT_EQ(JZaAppendNoName(10000, u""), 9999);
    EXPECT_EQ(seen.boxes, 1);
    EXPECT_EQ(seen.text, u"座標データがオーバーします。");
    EXPECT_EQ(seen.caption, u"警告");

    answer_ok(seen);
    EXPECT_EQ(JZaAppendNoName(10001, u""), -1);
    EXPECT_EQ(seen.boxes, 2);
    EXPECT_EQ(seen.text, u"座標データがオーバーしました。");
    EXPECT_EQ(seen.caption, u"エラー");

    answer_ok(seen);
    EXPECT_EQ(JDbPart0add(0, 0, u"N", 31, u"T", 1), -1);
    EXPECT_EQ(seen.boxes, 3);
    EXPECT_EQ(seen.text, u"PART_NO 0 ADD");

    // Nothing more to say: a box shown now would be counted (and closed).
    answer_ok(seen);
    EXPECT_EQ(JDbPart0add(0, 1, u"N", 31, u"T", 1), 0);
    EXPECT_EQ(seen.boxes, 3);
}

} // namespace
