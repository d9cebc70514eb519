// What the disk holds when a run of the coordinate utility shows its end box: the list's files
// read byte by byte as they stand (what a kill there leaves, whatever the store still holds in
// memory), and every change of them synced. The copy, move and delete screens, and an import that
// ends early on a line it cannot read.

#include "utilities/filexfer/filexfer_resource.h"
#include "utilities/filexfer/tests/drive.h"
#include "utilities/filexfer/tests/list_on_disk.h"
#include "utilities/filexfer/tests/utility_fixture.h"
#include "utilities/filexfer/xfer_settings.h"

#include "libs/formkit/formkit_resource.h"
#include "libs/formkit/tests/screen_test_helpers.h"
#include "libs/pointstore/pointstore.h"
#include "platform/testkit/sync_recorder.h"
#include "platform/testkit/ui.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace olza::filexfer {
namespace {

using namespace formkit::screen_test;
using drive::RunUntilIdle;
using testkit::tap;
using testkit::text_of;

constexpr int kReceiveItem = 2;
constexpr int kDeleteItem = 3;
constexpr int kMoveItem = 4;
constexpr int kCopyItem = 5;

// What an end box and the files show at the moment it opens: the files read byte by byte as they
// stand (what a kill there leaves, whatever the store still holds in memory), and those changed
// since the run began whose changes no sync has put on the disk.
struct AtTheBox {
    std::u16string text;
    HeldList files;
    std::vector<std::string> unsynced;
};

// From now on: the next box is the end box, noted in `seen` and answered with OK.
void SeeTheBox(const std::filesystem::path& root, AtTheBox* seen) {
    auto& recorder = testkit::SyncRecorder::get();
    recorder.start(root);
    testkit::on_next_modal([&recorder, root, seen](HWND box) {
        seen->text = without_line_feeds(text_of(GetDlgItem(box, IDC_TMB_TEXT)));
        seen->files = ListInFiles(root);
        seen->unsynced = recorder.not_durable(root / "Disk");
        recorder.stop();
        tap(GetDlgItem(box, IDC_TMB_OK));
        end_if_open(box);
    });
}

// Starts an edit screen's run with its start button, confirmed, and notes what the end box shows.
void StartAndSeeTheBox(HWND s, int start, const std::filesystem::path& root, AtTheBox* seen) {
    answer_box(IDC_TMB_OC_OK);
    SeeTheBox(root, seen);
    tap(item(s, start));
    RunUntilIdle(s);
}

TEST_F(Utility, EachEditRunsEndBoxComesOnceWhatItReportsIsOnTheDisk) {
    struct Case {
        const char* what;
        int item, mode;
        const char16_t *first, *last, *destination;
        const char16_t* box;
        HeldList files;
    };
    const Case cases[] = {
        {"copy, next free", kCopyItem, 0, u"1", u"3", u"5", u"座標複写を終了しました。",
         ShiftedOntoFive(true, false)},
        {"copy, replacing", kCopyItem, 1, u"1", u"3", u"5", u"座標複写を終了しました。",
         ShiftedOntoFive(true, true)},
        {"move, next free", kMoveItem, 0, u"1", u"3", u"5", u"座標移動を終了しました。",
         ShiftedOntoFive(false, false)},
        {"move, replacing", kMoveItem, 1, u"1", u"3", u"5", u"座標移動を終了しました。",
         ShiftedOntoFive(false, true)},
        {"delete",
         kDeleteItem,
         0,
         u"2",
         u"5",
         nullptr,
         u"座標削除を終了しました。",
         {{1, {kHeldP1}}, {6, {kHeldT6}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        JZaReset();
        PutList(StartingList());
        AtTheBox seen;
        RunWith(c.item, [&](HWND s) {
            if (c.item == kDeleteItem) {
                enter_text(item(s, IDC_DEL_FROM), c.first);
                enter_text(item(s, IDC_DEL_TO), c.last);
                tap(item(s, IDC_DEL_ADD));
                StartAndSeeTheBox(s, IDC_DEL_START, root(), &seen);
                return;
            }
            const bool copy = c.item == kCopyItem;
            enter_text(item(s, copy ? IDC_COPY_FIRST : IDC_MOVE_FIRST), c.first);
            enter_text(item(s, copy ? IDC_COPY_LAST : IDC_MOVE_LAST), c.last);
            enter_text(item(s, copy ? IDC_COPY_DEST : IDC_MOVE_DEST), c.destination);
            drive::Choose(s, copy ? IDC_COPY_MODE : IDC_MOVE_MODE, c.mode);
            StartAndSeeTheBox(s, copy ? IDC_COPY_START : IDC_MOVE_START, root(), &seen);
        });
        EXPECT_EQ(seen.text, c.box);
        EXPECT_EQ(seen.files, c.files) << "the files hold\n" << Describe(seen.files);
        EXPECT_EQ(seen.unsynced, std::vector<std::string>{});
    }
}

// An import that meets a line it cannot read keeps the points before it: they are on the disk when
// its box says it stopped.
TEST_F(Utility, AnImportsBoxComesOnceThePointsItKeptAreOnTheDisk) {
    write_host(Host(u"in.ZHY"),
               "\"Z\",7,\"SEVEN\",7.5,8.5\r\n\"Z\",8,\"EIGHT\",8.5,9.5\r\n\"Z\",9,\"NINE\",x,9\r\n");
    AtTheBox seen;
    RunWith(kReceiveItem, [&](HWND s) {
        drive::Choose(s, IDC_RECV_DEVICE, kFile);
        enter_text(item(s, IDC_RECV_PATH), u"\\in.ZHY");
        answer_box(IDC_TMB_OC_OK);
        testkit::on_next_modal([&](HWND run) {
            SeeTheBox(root(), &seen);
            drive::RunToEnd(run);
        });
        tap(item(s, IDC_RECV_START));
    });
    EXPECT_EQ(seen.text, u"3行目の座標を読めません。座標受信を中断しました。");
    const HeldList kept{{7, {{u"SEVEN", std::pair(7.5, 8.5), std::nullopt}}},
                        {8, {{u"EIGHT", std::pair(8.5, 9.5), std::nullopt}}}};
    EXPECT_EQ(seen.files, kept) << "the files hold\n" << Describe(seen.files);
    EXPECT_EQ(seen.unsynced, std::vector<std::string>{});
}

} // namespace
} // namespace olza::filexfer
