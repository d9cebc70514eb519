// The utility's entry and the conventions of all its screens (values shown as stored, written on
// OK only, nothing on Cancel, a refused OK keeps the screen), the operation mode, observation
// status and registered characters screens, and the factory reset.

#include "utilities/setupedit/setupedit_resource.h"
#include "utilities/setupedit/tests/utility_fixture.h"

#include "libs/formkit/formkit_resource.h"
#include "libs/formkit/tedit.h"
#include "libs/tslink/tests/proxy_fixture.h"
#include "platform/core/format.h"
#include "platform/mfc/dialog.h"
#include "platform/screen/screen.h"
#include "platform/user/commctrl/tab.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace olza::setupedit {
namespace {

using namespace formkit::screen_test;
using testkit::save_screenshot;
using testkit::tap;
using testkit::text_of;

const char16_t* const kIntKeys[] = {
    u"DisplayMode", u"Tenko",   u"Kaze",    u"ZhyCmp",  u"ZhyKeta",    u"ZhyHoho",  u"HigKeta",
    u"HigHoho",     u"DisKeta", u"DisHoho", u"AngKeta", u"AngHoho",    u"SinKeta",  u"SinHoho",
    u"BaiKeta",     u"BaiHoho", u"MenKeta", u"MenHoho", u"HabaKeta",   u"HabaHoho", u"AddDisHoho",
    u"InpHoho",     u"NoMov",   u"NoCount", u"ZhyChk",  u"SokuchiKei", u"ZahyoKei", u"GeoHosei"};
const char16_t* const kTextKeys[] = {u"KanName",   u"UsrKisyu", u"UsrKisyuNo",
                                     u"GeoFolder", u"GeoFile",  u"GeoVerName"};

// Every shared condition the utility edits, and the GNSS settings files, as stored now.
std::map<std::u16string, std::u16string> Snapshot(const std::filesystem::path& root) {
    std::map<std::u16string, std::u16string> values;
    for (const char* file : {"gpjoken.cfg", "Castlink.cfg"}) {
        std::ifstream in(root / "Disk" / "olzadata" / file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        values[std::u16string(file, file + std::strlen(file))] = std::u16string(bytes.begin(), bytes.end());
    }
    WCHAR text[261] = {};
    for (const char16_t* key : kIntKeys)
        values[key] = format(u"%d", GetIntJkn(key));
    for (const char16_t* key : kTextKeys) {
        GetStrJkn(key, text);
        values[key] = text;
    }
    for (int i = 1; i <= 24; ++i) {
        const std::u16string key = format(u"Toroku%d", i);
        GetStrJkn(key.c_str(), text);
        values[key] = text;
    }
    return values;
}

int ShownIcon(HWND box) {
    for (int id = IDC_TMB_ICON_STOP; id <= IDC_TMB_ICON_INFORMATION; ++id)
        if (Visible(box, id))
            return id;
    return 0;
}

TEST_F(Utility, ItemsOutsideTheTableReturnZeroAndOpenNothing) {
    bool opened = false;
    testkit::on_next_modal([&](HWND w) {
        opened = true;
        end_if_open(w);
    });
    for (int item : {-1, 7, 99, 106, 1000})
        EXPECT_EQ(Run(item), 0) << item;
    EXPECT_FALSE(opened);
    testkit::forget_pending_answers();
}

TEST_F(Utility, PhoneBookAndReceiverPortAreTheGnssSettingsLibrarys) {
    for (auto [number, title] : {std::pair{100, u"電話帳登録"}, std::pair{102, u"接続ポート設定"}}) {
        std::u16string seen;
        RunWith(number, [&seen](HWND s) {
            seen = text_of(s);
            tap(item(s, IDCANCEL));
        });
        EXPECT_EQ(seen, title) << number;
    }
}

// One row per screen: a stored value it must show, an edit, what OK then stores, and for the
// screens that check their input, an edit that OK refuses with its box.
struct ScreenCase {
    int item;
    const char16_t* title;
    std::function<void()> prepare;
    std::function<void(HWND)> shows;
    std::function<void(HWND)> edit;
    std::function<void()> stored;
    std::function<void(HWND)> breaks = nullptr;
    const char16_t* refusal = nullptr;
};

TEST_F(Utility, EveryScreenShowsWhatIsStoredWritesOnOkOnlyAndKeepsARefusedOk) {
    const ScreenCase cases[] = {
        {0, u"測地系設定", [] { SetIntJkn(u"ZahyoKei", 9); },
         [](HWND s) { EXPECT_EQ(text_of(item(s, IDC_GEO_ZONE)), u"　９系"); },
         [](HWND s) { Choose(s, IDC_GEO_ZONE, 11); }, [] { EXPECT_EQ(GetIntJkn(u"ZahyoKei"), 12); },
         [](HWND s) { Choose(s, IDC_GEO_ZONE, -1); }, u"座標系が選択されていません。"},
        {1, u"操作モード設定", [] { SetIntJkn(u"DisplayMode", 0); },
         [](HWND s) { EXPECT_TRUE(checked(s, IDC_MODE_SIMPLE)); },
         [](HWND s) { tap(item(s, IDC_MODE_STANDARD)); }, [] { EXPECT_EQ(GetIntJkn(u"DisplayMode"), 1); }},
        {2, u"計算条件", [] { SetIntJkn(u"ZhyKeta", 4); },
         [](HWND s) { EXPECT_EQ(text_of(item(s, IDC_CALC_FIRST + 1)), u"４桁"); },
         [](HWND s) { Choose(s, IDC_CALC_FIRST + 1, 0); }, [] { EXPECT_EQ(GetIntJkn(u"ZhyKeta"), 0); }},
        {3, u"入力条件", [] { SetIntJkn(u"ZhyChk", 1); },
         [](HWND s) { EXPECT_TRUE(checked(s, IDC_INPUT_CHECK)); },
         [](HWND s) { tap(item(s, IDC_INPUT_CHECK)); }, [] { EXPECT_EQ(GetIntJkn(u"ZhyChk"), 0); }},
        {4, u"観測状況条件", [] { SetStrJkn(u"KanName", u"山田"); },
         [](HWND s) { EXPECT_EQ(text_of(item(s, IDC_STATUS_OBSERVER)), u"山田"); },
         [](HWND s) { enter_text(item(s, IDC_STATUS_OBSERVER), u"SATO"); },
         [] { EXPECT_EQ(Text(u"KanName"), u"SATO"); }},
        {5, u"登録文字設定", [] { SetStrJkn(u"Toroku1", u"A-"); },
         [](HWND s) { EXPECT_EQ(text_of(item(s, IDC_TOROKU_FIRST)), u"A-"); },
         [](HWND s) { enter_text(item(s, IDC_TOROKU_FIRST), u"B."); },
         [] { EXPECT_EQ(Text(u"Toroku1"), u"B."); }},
        {101, u"受信機信号設定", [] { SetGpsFormat(0, 3); },
         [](HWND s) { EXPECT_EQ(text_of(item(s, IDC_SIG_BASE_FORMAT)), u"RTCM 3.0"); },
         [](HWND s) { Choose(s, IDC_SIG_BASE_FORMAT, 0); }, [] { EXPECT_EQ(GetGpsFormat(0), 0); }},
        {103, u"VRS通信設定", [] { SetGpsRadio(1, 2); },
         [](HWND s) { EXPECT_EQ(text_of(item(s, IDC_GNSS_LINK)), u"その他無線機"); },
         [](HWND s) { Choose(s, IDC_GNSS_LINK, 0); }, [] { EXPECT_EQ(GetGpsRadio(1), 1); },
         [](HWND s) { Choose(s, IDC_GNSS_LINK, 1); }, u"接続先を選択してください。"},
        {104, u"RTK通信設定", [] { SetGpsRadio(0, 2); },
         [](HWND s) { EXPECT_EQ(text_of(item(s, IDC_GNSS_LINK)), u"その他無線機"); },
         [](HWND s) { Choose(s, IDC_GNSS_LINK, 0); }, [] { EXPECT_EQ(GetGpsRadio(0), 0); }},
        {105, u"DGPS通信設定", [] { SetDgpsProtcal(2); },
         [](HWND s) { EXPECT_EQ(text_of(item(s, IDC_DGPS_PROTOCOL)), u"NMEA-GGA受信"); },
         [](HWND s) { Choose(s, IDC_DGPS_PROTOCOL, 0); }, [] { EXPECT_EQ(GetDgpsProtcal(), 0); }},
    };
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(c.item);
        c.prepare();
        const auto before = Snapshot(root());
        RunWith(c.item, [&](HWND s) {
            EXPECT_EQ(text_of(s), c.title);
            c.shows(s);
            c.edit(s);
            EXPECT_EQ(Snapshot(root()), before) << "written while open";
            tap(item(s, IDCANCEL));
        });
        EXPECT_EQ(Snapshot(root()), before) << "written on Cancel";
        if (c.breaks) {
            RunWith(c.item, [&](HWND s) {
                c.breaks(s);
                Box box;
                answer_box(IDC_TMB_OK, &box);
                tap(item(s, IDOK));
                EXPECT_EQ(box.text, c.refusal);
                EXPECT_EQ(box.caption, u"エラー");
                EXPECT_TRUE(StillOpen(s));
                EXPECT_EQ(Snapshot(root()), before);
            });
            EXPECT_EQ(Snapshot(root()), before) << "written on a refused OK";
        }
        RunWith(c.item, [&](HWND s) {
            c.edit(s);
            tap(item(s, IDOK));
            EXPECT_FALSE(StillOpen(s));
        });
        c.stored();
    }
}

TEST_F(Utility, OperationModeTakesAnyNonZeroValueAsStandard) {
    for (int stored : {0, 1, 2}) {
        SetIntJkn(u"DisplayMode", stored);
        RunWith(1, [&](HWND s) {
            EXPECT_EQ(checked(s, IDC_MODE_STANDARD), stored != 0) << stored;
            EXPECT_EQ(checked(s, IDC_MODE_SIMPLE), stored == 0) << stored;
            if (stored == 2)
                save_screenshot("setupedit_mode");
            tap(item(s, IDOK));
        });
        EXPECT_EQ(GetIntJkn(u"DisplayMode"), stored == 0 ? 0 : 1);
    }
}

TsInstInfo g_instrument{};

// The fake copies nothing: the record is filled as the call is made.
void FillInstrument(const FakeCall* call) {
    if (std::string_view(call->name) == "TSLINKGetInstInfo" && call->pointers[0] != nullptr)
        std::memcpy(const_cast<void*>(call->pointers[0]), &g_instrument, sizeof g_instrument);
}

template <size_t N>
void Put(WCHAR (&field)[N], std::u16string_view text) {
    std::fill(std::begin(field), std::end(field), u'\0');
    std::copy(text.begin(), text.end(), field);
}

TEST_F(Utility, ObservationStatusListsFieldsAndTheModelFromTheInstrument) {
    SetIntJkn(u"Tenko", 3);
    SetIntJkn(u"Kaze", 4);
    SetStrJkn(u"UsrKisyu", u"OLD");
    SetStrJkn(u"UsrKisyuNo", u"123");
    // No instrument: the button waits for one.
    RunWith(4, [](HWND s) {
        EXPECT_EQ(text_of(item(s, IDC_STATUS_WEATHER)), u"雪");
        EXPECT_EQ(text_of(item(s, IDC_STATUS_WIND)), u"強風");
        EXPECT_EQ(text_of(item(s, IDC_STATUS_MODEL)), u"OLD");
        EXPECT_FALSE(IsWindowEnabled(item(s, IDC_STATUS_TAKE)));
        // Names, not points: no point list in the hold menu of the 16-character fields.
        for (int id : {IDC_STATUS_OBSERVER, IDC_STATUS_MODEL}) {
            auto* field = dynamic_cast<TEdit*>(CWnd::FromHandlePermanent(item(s, id)));
            ASSERT_NE(field, nullptr);
            EXPECT_EQ(field->GetPopupStyle(), 0u) << id;
        }
        // The serial number takes 10 characters.
        enter_text(item(s, IDC_STATUS_SERIAL), u"12345678901");
        EXPECT_EQ(text_of(item(s, IDC_STATUS_SERIAL)), u"1234567890");
        tap(item(s, IDCANCEL));
    });

    tslink_test::FakesInUse fakes;
    ASSERT_EQ(TSLINKInit(m_host), k_fake_int_result);
    tslink_test::Fake fake(tslink_test::k_fake_t);
    ASSERT_TRUE(fake.loaded());
    fake.reset({1, 0.0, nullptr}); // an instrument is connected
    Put(g_instrument.model, u"GX,200,A");
    Put(g_instrument.serial, u"9876543");
    fake.observe(FillInstrument);
    RunWith(4, [](HWND s) {
        ASSERT_TRUE(IsWindowEnabled(item(s, IDC_STATUS_TAKE)));
        tap(item(s, IDC_STATUS_TAKE));
        EXPECT_EQ(text_of(item(s, IDC_STATUS_MODEL)), u"GX.200.A");
        EXPECT_EQ(text_of(item(s, IDC_STATUS_SERIAL)), u"9876543");
        EXPECT_EQ(Text(u"UsrKisyu"), u"OLD"); // stored on OK only
        Choose(s, IDC_STATUS_WEATHER, 1);
        save_screenshot("setupedit_status");
        tap(item(s, IDOK));
    });
    fake.observe(nullptr);
    EXPECT_EQ(Text(u"UsrKisyu"), u"GX.200.A");
    EXPECT_EQ(Text(u"UsrKisyuNo"), u"9876543");
    EXPECT_EQ(GetIntJkn(u"Tenko"), 1);
    EXPECT_EQ(GetIntJkn(u"Kaze"), 4);
}

TEST_F(Utility, RegisteredCharactersOnTwoPagesAllStoredOnOk) {
    for (int i = 13; i <= 24; ++i)
        SetStrJkn(format(u"Toroku%d", i).c_str(), format(u"Q%d", i).c_str());
    const auto stored = Snapshot(root());
    auto shown = [](HWND s, int page) {
        for (int i = 0; i < 24; ++i)
            EXPECT_EQ(Visible(s, IDC_TOROKU_FIRST + i), i / 12 == page) << i;
    };
    // Cancel after editing both pages keeps all 24.
    RunWith(5, [&](HWND s) {
        shown(s, 0);
        EXPECT_EQ(text_of(item(s, IDC_TOROKU_FIRST + 11)), u"+");
        enter_text(item(s, IDC_TOROKU_FIRST + 2), u"X");
        TapTab(s, IDC_TOROKU_TAB, 1);
        shown(s, 1);
        EXPECT_EQ(GetFocus(), item(s, IDC_TOROKU_FIRST + 12));
        EXPECT_EQ(text_of(item(s, IDC_TOROKU_FIRST + 23)), u"Q24");
        enter_text(item(s, IDC_TOROKU_FIRST + 23), u"Y");
        tap(item(s, IDCANCEL));
    });
    EXPECT_EQ(Snapshot(root()), stored);

    RunWith(5, [&](HWND s) {
        // The tab control paints its background in the screen's green, around the tabs too.
        RECT r{};
        GetWindowRect(item(s, IDC_TOROKU_TAB), &r);
        EXPECT_EQ(screen_pixel(r.right - 4, r.top + 3), 0xE6FFE6u);
        // Seven characters: the field keeps six.
        type_into(item(s, IDC_TOROKU_FIRST), u"ABCDEFG");
        EXPECT_EQ(text_of(item(s, IDC_TOROKU_FIRST)), u"ABCDEF");
        TapTab(s, IDC_TOROKU_TAB, 1);
        enter_text(item(s, IDC_TOROKU_FIRST + 23), u"Z-");
        save_screenshot("setupedit_toroku_p2");
        TapTab(s, IDC_TOROKU_TAB, 0);
        shown(s, 0);
        EXPECT_EQ(GetFocus(), item(s, IDC_TOROKU_FIRST));
        save_screenshot("setupedit_toroku_p1");
        tap(item(s, IDOK));
    });
    EXPECT_EQ(Text(u"Toroku1"), u"ABCDEF");
    EXPECT_EQ(Text(u"Toroku2"), u"K-");
    EXPECT_EQ(Text(u"Toroku13"), u"Q13");
    EXPECT_EQ(Text(u"Toroku24"), u"Z-");
}

TEST_F(Utility, FactoryResetAsksFirstThenRestoresTheDefaults) {
    SetStrJkn(u"Toroku1", u"X");
    SetStrJkn(u"Toroku13", u"Y");
    SetIntJkn(u"ZhyKeta", 0);
    SetAppJkn(31, u"Kept", u"1");
    const auto before = Snapshot(root());
    struct Asked {
        Box box;
        int icon = 0;
    } asked, done;
    auto answer = [](int button, Asked* seen) {
        testkit::on_next_modal([button, seen](HWND box) {
            seen->box = {without_line_feeds(text_of(GetDlgItem(box, IDC_TMB_TEXT))), text_of(box),
                         GetDlgCtrlID(GetFocus())};
            seen->icon = ShownIcon(box);
            tap(GetDlgItem(box, button));
            end_if_open(box);
        });
    };
    answer(IDC_TMB_OC_CANCEL, &asked);
    EXPECT_EQ(Run(6), 0);
    EXPECT_EQ(asked.box.text, u"条件を購入状態に戻します。よろしいですか？");
    EXPECT_EQ(asked.box.caption, u"条件を購入状態に戻す");
    EXPECT_EQ(asked.box.focused, IDC_TMB_OC_CANCEL); // Cancel is the default
    EXPECT_EQ(asked.icon, IDC_TMB_ICON_EXCLAMATION);
    EXPECT_EQ(Snapshot(root()), before);

    answer(IDC_TMB_OC_OK, &asked);
    answer(IDC_TMB_OK, &done);
    EXPECT_EQ(Run(6), 0);
    EXPECT_EQ(done.box.text, u"条件を購入状態に戻しました");
    EXPECT_EQ(done.box.caption, u"条件を購入状態に戻す");
    EXPECT_EQ(done.icon, IDC_TMB_ICON_INFORMATION);
    const char16_t* defaults[] = {u"T-", u"K-",  u"TK-", u"G-", u"P-", u"T.",
                                  u"K.", u"TK.", u"G.",  u"P.", u"-",  u"+"};
    for (int i = 1; i <= 24; ++i)
        EXPECT_EQ(Text(format(u"Toroku%d", i).c_str()), i <= 12 ? defaults[i - 1] : u"") << i;
    EXPECT_EQ(GetIntJkn(u"ZhyKeta"), 3);
    EXPECT_EQ(Text(u"GeoFolder"), u"\\Disk\\olzadata");
    WCHAR text[261] = {};
    EXPECT_EQ(GetAppJkn(31, u"Kept", text), 1) << "the programs' own settings go with the tree";
}

} // namespace
} // namespace olza::setupedit
