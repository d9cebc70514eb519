// The end box of each 座標管理 run that stores says its work is done: a power cut while it shows,
// or at any moment after it, leaves the list as the box reports it (the power-cut model of
// platform/testkit/power_cut.h). 座標削除 of a range, 座標受信 of a file, 座標領域初期化.

#include "utilities/filexfer/filexfer_resource.h"
#include "utilities/filexfer/tests/drive.h"
#include "utilities/filexfer/tests/points.h"
#include "utilities/filexfer/tests/utility_fixture.h"
#include "utilities/filexfer/xfer_settings.h"

#include "libs/formkit/formkit_resource.h"
#include "libs/formkit/tests/screen_test_helpers.h"
#include "platform/testkit/power_cut.h"
#include "platform/testkit/ui.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

namespace olza::filexfer {
namespace {

using namespace formkit::screen_test;
using testkit::tap;
using testkit::text_of;

constexpr int kReceiveRun = 2;
constexpr int kDeleteRun = 3;
constexpr int kResetRun = 7;

// Every point of the list as the store gives it: number, name, X, Y and Z where it has them.
std::string ListAsShown() {
    std::string out;
    for (int r = JZaFindFirst(1); r >= 0; r = JZaFindNext(r, 1)) {
        int no = 0;
        JZaGetNo(r, &no);
        out += std::to_string(no);
        for (char16_t c : NameAt(no))
            out += " " + std::to_string(static_cast<int>(c));
        char values[96];
        double x = 0, y = 0, z = 0;
        const bool xy = JZaGetXY(r, &x, &y) == 0, hasZ = JZaGetZ(r, &z) == 0;
        std::snprintf(values, sizeof values, " | %s %.4f %.4f | %s %.4f\n", xy ? "xy" : "-", x, y,
                      hasZ ? "z" : "-", z);
        out += values;
    }
    return out;
}

class EndBoxPowerCut : public Utility {
protected:
    // Runs the item as one recorded call: `drive` fills its screen, calls `atEnd` just before it
    // taps start and lets the run go on; while the end box shows, the changes so far and the
    // list as shown are noted. Then every state a cut at or after the box can leave is read
    // afresh and must hold that list. Without `drive` the item asks its question and ends.
    using Drive = std::function<void(HWND, const std::function<void()>& atEnd)>;
    void ExpectWholeAtTheBox(int item, const std::u16string& endText, Drive drive) {
        testkit::PowerCut cut(root());
        const std::string before = ListAsShown();
        size_t atBox = 0;
        std::string shown;
        Box end;
        const auto atEnd = [&] {
            testkit::on_next_modal([&](HWND box) {
                atBox = cut.changes();
                shown = ListAsShown();
                end = {without_line_feeds(text_of(GetDlgItem(box, IDC_TMB_TEXT))), text_of(box)};
                tap(GetDlgItem(box, IDC_TMB_OK));
                end_if_open(box);
            });
        };
        cut.call([&] {
            if (drive) {
                RunWith(item, [&](HWND s) { drive(s, atEnd); });
            } else {
                answer_box(IDC_TMB_OC_OK);
                atEnd();
                EXPECT_EQ(Run(item), 0);
            }
            testkit::forget_pending_answers();
        });
        ASSERT_EQ(end.text, endText);
        ASSERT_NE(shown, before) << "the run changed nothing";
        size_t states = 0, lost = 0;
        cut.each_state(
            [&](const testkit::PowerCut::Cut& at) {
                if (at.changes < atBox)
                    return;
                ++states;
                ASSERT_EQ(JZaInit(), 0);
                if (ListAsShown() != shown && ++lost <= 3)
                    ADD_FAILURE() << "a cut after " << at.changes << " changes (kept "
                                  << at.kept.substr(0, 40) << ") loses what the box reported";
            },
            8);
        ASSERT_EQ(JZaInit(), 0);
        EXPECT_GT(states, 0u);
        EXPECT_EQ(lost, 0u) << "of " << states << " states at or after the box";
    }
};

TEST_F(EndBoxPowerCut, DeletedPointsAreGoneOnTheDiskAtTheBox) {
    for (int no = 1; no <= 40; ++no)
        Point(no, u"P", 1000.0 + no, 2000.5 - no, no % 3 ? 10.0 + no : NAN);
    ExpectWholeAtTheBox(kDeleteRun, u"座標削除を終了しました。",
                        [](HWND s, const std::function<void()>& atEnd) {
                            enter_text(item(s, IDC_DEL_FROM), u"11");
                            enter_text(item(s, IDC_DEL_TO), u"30");
                            tap(item(s, IDC_DEL_ADD));
                            answer_box(IDC_TMB_OC_OK);
                            atEnd();
                            tap(item(s, IDC_DEL_START));
                            for (int i = 0; i < 100000 && !IsWindowEnabled(s); ++i)
                                testkit::advance(1);
                        });
}

TEST_F(EndBoxPowerCut, ReceivedPointsAreOnTheDiskAtTheBox) {
    std::string file;
    for (int no = 1; no <= 30; ++no)
        file += "\"Z\"," + std::to_string(no) + ",\"R" + std::to_string(no) + "\"," +
                std::to_string(100 + no) + ".125," + std::to_string(200 - no) + ".5\r\n";
    write_host(Host(u"in.ZHY"), file);
    Point(400, u"HELD", 1, 2, 3);
    ExpectWholeAtTheBox(kReceiveRun, u"座標受信を終了しました。",
                        [](HWND s, const std::function<void()>& atEnd) {
                            drive::Choose(s, IDC_RECV_DEVICE, kFile);
                            drive::Choose(s, IDC_RECV_FORMAT, kStandard);
                            enter_text(item(s, IDC_RECV_PATH), u"\\in.ZHY");
                            answer_box(IDC_TMB_OC_OK);
                            testkit::on_next_modal([](HWND run) { drive::RunToEnd(run); });
                            atEnd();
                            tap(item(s, IDC_RECV_START));
                        });
}

TEST_F(EndBoxPowerCut, AnInitialisedListIsEmptyOnTheDiskAtTheBox) {
    for (int no = 1; no <= 20; ++no)
        Point(no, u"P", no, no, no);
    ExpectWholeAtTheBox(kResetRun, u"初期化を終了しました。", nullptr);
}

} // namespace
} // namespace olza::filexfer
