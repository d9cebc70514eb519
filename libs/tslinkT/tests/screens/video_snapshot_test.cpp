// The snapshot screen headless: a user-named save from the file page (no confirmation, "Inp"
// stepped for the next picture), a save from the photo page confirmed once, the page buttons,
// the folder chooser, and where the memo tool is looked for.

#include "libs/filepick/filepick_resource.h"
#include "libs/formkit/tests/screen_test_helpers.h"
#include "libs/tslinkT/screens/snapshot_files.h"
#include "libs/tslinkT/screens/video_resource.h"
#include "libs/tslinkT/screens/video_snapshot_dialog.h"
#include "libs/tslinkT/tests/core/core_fixture.h"
#include "libs/tslinkT/tests/jpeg_encode.h"

#include "platform/core/constants.h"
#include "platform/core/handles.h"
#include "platform/files/file_api.h"
#include "platform/files/file_system.h"
#include "platform/user/commctrl/listview.h"
#include "platform/user/controls/button.h"

namespace tscore_test {
namespace {

using olza::testkit::find_control;
using olza::testkit::on_next_modal;
using olza::testkit::tap;

constexpr char16_t k_temp[] = u"\\Disk\\olzadata\\snapshot.tmp";
constexpr char16_t k_folder[] = u"\\Disk\\olzadata\\images\\North_1";

bool exists(const std::u16string& path) {
    return GetFileAttributes(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

class SnapshotScreen : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        open_library(bar().hwnd());
        CreateDirectory(u"\\Disk", nullptr);
        CreateDirectory(u"\\Disk\\olzadata", nullptr);
        const std::vector<uint8_t> jpeg = tslink_test::encode_jpeg(256, 192, [](int x, int) {
            return tslink_test::Rgb{static_cast<uint8_t>(x < 128 ? 255 : 0), 80, 80};
        });
        HANDLE f = CreateFile(k_temp, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD put = 0;
        WriteFile(f, jpeg.data(), static_cast<DWORD>(jpeg.size()), &put, nullptr);
        CloseHandle(f);
        DeleteFile(kSnapshotCfg.data());
    }
    void TearDown() override {
        DeleteFile(k_temp);
        DeleteFile(kSnapshotCfg.data());
        CoreTest::TearDown();
    }
    static void write_cfg(const std::string& bytes) {
        HANDLE f = CreateFile(kSnapshotCfg.data(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD put = 0;
        WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr);
        CloseHandle(f);
    }
    static std::string read_cfg() {
        HANDLE f = CreateFile(kSnapshotCfg.data(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        std::string out(4096, '\0');
        DWORD got = 0;
        ReadFile(f, out.data(), static_cast<DWORD>(out.size()), &got, nullptr);
        CloseHandle(f);
        out.resize(got);
        return out;
    }
    // A double tap on the row with that name: the chooser goes into the folder.
    static void double_tap_row(HWND list, const std::u16string& name) {
        LVFINDINFOW find{};
        find.flags = LVFI_STRING;
        find.psz = name.c_str();
        const auto row = static_cast<int>(
            SendMessage(list, LVM_FINDITEM, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find)));
        ASSERT_GE(row, 0);
        RECT r{};
        r.left = LVIR_LABEL;
        SendMessage(list, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r));
        POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        ClientToScreen(list, &p);
        olza::testkit::tap_at(p.x, p.y);
        olza::testkit::tap_at(p.x, p.y);
    }
    void prepare(SnapDialog& s) {
        s.temp_path = k_temp;
        s.site = u"North_1";
        s.confirm = &confirm;
    }
    int confirm = 1;
};

TEST_F(SnapshotScreen, UserNamedSaveFromTheFilePage) {
    WriteSnapshotSel(1);
    WriteSnapshotInp(u"A009");
    const std::u16string saved = std::u16string(k_folder) + u"\\North_1_A009.jpg";
    DeleteFile(saved.c_str());
    SnapDialog snap;
    prepare(snap);
    on_next_modal([&](HWND dialog) {
        tap(find_control(dialog, IDC_SNAP_FILE_PAGE));
        EXPECT_TRUE(IsWindowVisible(find_control(dialog, IDC_SNAP_USER_NAME)));
        EXPECT_EQ(olza::testkit::text_of(find_control(dialog, IDC_SNAP_USER_NAME)), u"North_1_A009.jpg");
        olza::testkit::save_screenshot("tslinkT_snapshot_file_page");
        tap(find_control(dialog, IDOK)); // no confirmation once the file page was seen
    });
    EXPECT_EQ(snap.DoModal(), IDOK);
    EXPECT_EQ(snap.SavedPath(), saved);
    EXPECT_TRUE(exists(saved));
    EXPECT_EQ(ReadSnapshotChoice().inp, u"A010");
    EXPECT_EQ(ReadSnapshotChoice().sel, 1);
    EXPECT_EQ(confirm, 1);
    DeleteFile(saved.c_str());
}

TEST_F(SnapshotScreen, PhotoPageSaveIsConfirmedUntilToldNotTo) {
    SetAppNaming(0, u"P-7");
    const std::u16string saved = std::u16string(k_folder) + u"\\North_1_P-7.jpg";
    DeleteFile(saved.c_str());
    for (int run = 0; run < 2; ++run) {
        std::u16string asked;
        SnapDialog snap;
        prepare(snap);
        snap.naming = CurrentAppNaming();
        on_next_modal([&](HWND dialog) {
            on_next_modal([&](HWND confirmation) {
                asked = olza::testkit::text_of(find_control(confirmation, IDC_SNAP_CONFIRM_NAME));
                if (run == 0) // cancelled: nothing saved, the screen stays
                    SendMessage(confirmation, WM_COMMAND, IDCANCEL, 0);
                else {
                    tap(find_control(confirmation, IDC_SNAP_CONFIRM_HIDE));
                    SendMessage(confirmation, WM_COMMAND, IDOK, 0);
                }
            });
            tap(find_control(dialog, IDOK));
            if (run == 0) {
                EXPECT_FALSE(exists(saved));
                SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
            }
        });
        snap.DoModal();
        EXPECT_EQ(asked, u"North_1_P-7.jpg");
    }
    EXPECT_TRUE(exists(saved));
    EXPECT_EQ(confirm, 0);
    EXPECT_EQ(ReadSnapshotChoice().sel, 0);
    ClearAppNaming();
    DeleteFile(saved.c_str());
}

// The page buttons draw themselves: the shown page's button blue inside its black frame, the
// other white.
TEST_F(SnapshotScreen, PageButtonsMarkThePageShown) {
    SnapDialog snap;
    prepare(snap);
    const auto face = [](HWND button) {
        HDC dc = GetDC(button);
        const COLORREF frame = GetPixel(dc, 0, 0), inside = GetPixel(dc, 2, 2);
        ReleaseDC(button, dc);
        EXPECT_EQ(frame, RGB(0, 0, 0));
        return inside;
    };
    on_next_modal([&](HWND dialog) {
        const HWND photo = find_control(dialog, IDC_SNAP_PHOTO_PAGE),
                   file = find_control(dialog, IDC_SNAP_FILE_PAGE);
        EXPECT_EQ(GetWindowLong(photo, GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW);
        olza::testkit::pump();
        EXPECT_EQ(face(photo), RGB(0, 0, 255));
        EXPECT_EQ(face(file), RGB(255, 255, 255));
        olza::testkit::save_screenshot("tslinkT_snapshot_photo_page");
        tap(file);
        olza::testkit::pump();
        EXPECT_EQ(face(photo), RGB(255, 255, 255));
        EXPECT_EQ(face(file), RGB(0, 0, 255));
        tap(photo);
        olza::testkit::pump();
        EXPECT_EQ(face(photo), RGB(0, 0, 255));
        SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    snap.DoModal();
}

// Like the library's other screens it is shown maximised: nothing of the screen below shows
// under it, and it ends above the instrument's strip.
TEST_F(SnapshotScreen, ShownMaximisedOverTheWorkArea) {
    SnapDialog snap;
    prepare(snap);
    RECT shown{}, work{};
    LONG style = 0;
    on_next_modal([&](HWND dialog) {
        GetWindowRect(dialog, &shown);
        style = GetWindowLong(dialog, GWL_STYLE);
        SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    snap.DoModal();
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_TRUE(style & WS_MAXIMIZE);
    EXPECT_EQ(shown.left, work.left);
    EXPECT_EQ(shown.top, work.top);
    EXPECT_EQ(shown.right, work.right);
    EXPECT_EQ(shown.bottom, work.bottom);
}

// The file page shows the picture's name and folder whole: a time-stamped name, a user name of
// 16 characters and the site's image folder each on one line of the screen, beside the two
// choices of name.
TEST_F(SnapshotScreen, FilePageShowsTheNameAndTheFolderWhole) {
    WriteSnapshotInp(u"ABCDEFGHIJKLMNOP");
    SnapDialog snap;
    prepare(snap);
    on_next_modal([&](HWND dialog) {
        tap(find_control(dialog, IDC_SNAP_FILE_PAGE));
        olza::testkit::pump();
        const struct {
            int id;
            std::u16string text;
        } lines[] = {{IDC_SNAP_AUTO_NAME, u"North_1_"},
                     {IDC_SNAP_USER_NAME, u"North_1_ABCDEFGHIJKLMNOP.jpg"},
                     {IDC_SNAP_FOLDER, k_folder}};
        for (const auto& line : lines) {
            SCOPED_TRACE(line.id);
            const HWND control = find_control(dialog, line.id);
            EXPECT_EQ(olza::testkit::text_of(control).substr(0, line.text.size()), line.text);
            EXPECT_TRUE(olza::formkit::screen_test::lines_whole(control));
        }
        for (int choice : {IDC_SNAP_AUTO, IDC_SNAP_USER})
            EXPECT_TRUE(olza::formkit::screen_test::lines_whole(find_control(dialog, choice), 17));
        tap(find_control(dialog, IDC_SNAP_USER));
        olza::testkit::pump();
        olza::testkit::save_screenshot("tslinkT_snapshot_file_page_whole");
        SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    snap.DoModal();
}

// "保存先：" runs the folder chooser: a cancel changes nothing, the site's own folder is kept as
// an empty "Dir", any other folder as itself and the picture is saved there.
TEST_F(SnapshotScreen, ChosenFolderIsKeptAndUsed) {
    CreateDirectory(u"\\Disk\\olzadata\\images", nullptr);
    CreateDirectory(k_folder, nullptr);
    WriteSnapshotDir(k_folder); // the site's folder, chosen once by hand
    SetAppNaming(25, u"");
    const std::u16string saved = u"\\Disk\\olzadata\\images\\North_1_25.jpg";
    DeleteFile(saved.c_str());
    SnapDialog snap;
    prepare(snap);
    snap.naming = CurrentAppNaming();
    const auto choose = [](HWND dialog, std::function<void(HWND chooser)> answer) {
        on_next_modal(std::move(answer));
        tap(find_control(dialog, IDC_SNAP_FOLDER_LABEL));
    };
    on_next_modal([&](HWND dialog) {
        tap(find_control(dialog, IDC_SNAP_FILE_PAGE));
        const HWND shown = find_control(dialog, IDC_SNAP_FOLDER);
        EXPECT_EQ(olza::testkit::text_of(shown), k_folder);
        choose(dialog, [](HWND chooser) {
            EXPECT_EQ(olza::testkit::text_of(find_control(chooser, IDC_CURRENT_FOLDER)), k_folder);
            tap(find_control(chooser, IDCANCEL));
        });
        EXPECT_EQ(ReadSnapshotChoice().dir, k_folder);
        choose(dialog, [](HWND chooser) { tap(find_control(chooser, IDOK)); });
        EXPECT_EQ(ReadSnapshotChoice().dir, u"");
        choose(dialog, [](HWND chooser) {
            tap(find_control(chooser, IDC_PARENT_FOLDER));
            tap(find_control(chooser, IDOK));
        });
        EXPECT_EQ(ReadSnapshotChoice().dir, u"\\Disk\\olzadata\\images");
        EXPECT_EQ(olza::testkit::text_of(shown), u"\\Disk\\olzadata\\images");
        olza::testkit::save_screenshot("tslinkT_snapshot_folder_chosen");
        tap(find_control(dialog, IDOK));
    });
    EXPECT_EQ(snap.DoModal(), IDOK);
    EXPECT_EQ(snap.SavedPath(), saved);
    EXPECT_TRUE(exists(saved));
    ClearAppNaming();
    DeleteFile(saved.c_str());
}

// A folder chosen deep on the card, "\Disk" and components of kanji (two bytes each in the file)
// with an "x" to make an odd length, `bytes` long in Shift-JIS: the first component and the
// others, in order.
std::vector<std::u16string> deep_folder(int bytes, char16_t kanji) {
    const int components = bytes > 300 ? 3 : 2;
    const int letters = bytes - 5 - components; // "\Disk" and a backslash before each component
    std::vector<std::u16string> parts;
    for (int i = 0; i < components; ++i) {
        const int share = letters / 2 / components + (i < letters / 2 % components ? 1 : 0);
        parts.emplace_back(static_cast<size_t>(share), kanji);
    }
    if (letters % 2 == 1)
        parts.back() += u'x';
    return parts;
}

std::string sjis_of(const std::u16string& path, char16_t kanji, const char* kanji_bytes) {
    std::string out;
    for (char16_t c : path)
        out += c == kanji ? std::string(kanji_bytes) : std::string(1, static_cast<char>(c));
    return out;
}

// "Snapshot.cfg" holds lines of up to 512 bytes: a folder chosen in the chooser is kept while its
// "Dir" line fits, CR LF included (a path of 506 bytes), and the next snapshot is saved there; a
// longer one is not written, and "Dir" keeps the folder it named before.
TEST_F(SnapshotScreen, ChosenDeepFolderIsKeptWhileItsLineFits) {
    struct Case {
        int bytes;
        char16_t kanji;
        const char* kanji_bytes;
        bool kept;
    } cases[] = {{253, u'あ', "\x82\xa0", true},
                 {254, u'い', "\x82\xa2", true},
                 {506, u'う', "\x82\xa4", true},
                 {507, u'え', "\x82\xa6", false}};
    SetAppNaming(25, u"");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        const std::vector<std::u16string> parts = deep_folder(c.bytes, c.kanji);
        std::u16string first = u"\\Disk\\" + parts[0], deep = first;
        CreateDirectory(first.c_str(), nullptr);
        for (size_t i = 1; i < parts.size(); ++i) {
            deep += u"\\" + parts[i];
            ASSERT_TRUE(CreateDirectory(deep.c_str(), nullptr));
        }
        ASSERT_EQ(sjis_of(deep, c.kanji, c.kanji_bytes).size(), static_cast<size_t>(c.bytes));
        ASSERT_LT(deep.size(), static_cast<size_t>(MAX_PATH));
        // The folder chosen last time: the first component.
        const std::string before = "[File]\r\nDir=" + sjis_of(first, c.kanji, c.kanji_bytes) + "\r\n";
        write_cfg(before);
        SnapDialog snap;
        prepare(snap);
        snap.naming = CurrentAppNaming();
        on_next_modal([&](HWND dialog) {
            tap(find_control(dialog, IDC_SNAP_FILE_PAGE));
            on_next_modal([&](HWND chooser) {
                for (size_t i = 1; i < parts.size(); ++i)
                    double_tap_row(GetDlgItem(chooser, IDC_ENTRY_LIST), parts[i]);
                tap(find_control(chooser, IDOK));
            });
            tap(find_control(dialog, IDC_SNAP_FOLDER_LABEL));
            SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
        });
        snap.DoModal();
        EXPECT_EQ(read_cfg(),
                  c.kept ? "[File]\r\nDir=" + sjis_of(deep, c.kanji, c.kanji_bytes) + "\r\n" : before);
        // The next snapshot goes where the file says.
        SnapDialog next;
        prepare(next);
        next.naming = CurrentAppNaming();
        on_next_modal([&](HWND dialog) {
            tap(find_control(dialog, IDC_SNAP_FILE_PAGE));
            tap(find_control(dialog, IDOK));
        });
        EXPECT_EQ(next.DoModal(), IDOK);
        EXPECT_EQ(next.SavedPath(), (c.kept ? deep : first) + u"\\North_1_25.jpg");
        DeleteFile(next.SavedPath().c_str());
    }
    ClearAppNaming();
}

TEST(SnapshotMemoTool, StandsBesideTheMainProgram) {
    EXPECT_EQ(MemoToolPath(u"\\Disk\\Program Files\\Olza\\OLZA.EXE"),
              u"\\disk\\program files\\olza\\photonote.exe");
    EXPECT_EQ(MemoToolPath(u"\\Windows\\other.exe"), u"\\windows\\photonote.exe");
}

} // namespace
} // namespace tscore_test
