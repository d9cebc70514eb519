// The image memo drawing library alone, on small pictures: strokes at their pixels, undo and
// redo to the exact bytes, clear and eraser, the editing state, saving JPEG and PNG, failed
// saves, the choosers and the ordinal table.

#include "outside/photonote/photonote.h"
#include "outside/photonote/photonote_resource.h"
#include "outside/photonote/tests/png_files.h"
#include "outside/picturekit/picturekit.h"

#include "platform/core/constants.h"
#include "platform/files/device_root.h"
#include "platform/files/file_system.h"
#include "platform/gdi/objects.h"
#include "platform/kernel/module.h"
#include "platform/testkit/ui.h"
#include "platform/user/resource.h"
#include "platform/user/user.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

namespace {

constexpr int kW = 64;
constexpr int kH = 48;
constexpr uint32_t kGrey = 0x808080;
// Pixels read back are 0xRRGGBB, the reverse of a COLORREF's byte order. This is a colour, not the
// palette index of the same name in photonote.h.
constexpr uint32_t kRed = 0xFF0000;

using photonote_test::Pixels;
using photonote_test::read_png;
using photonote_test::write_png;

// A file that cannot be opened gives an empty string.
std::string bytes_of(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Gives each test a background file and a window but no session. Tests call start() themselves, so
// that those about the state outside a session can leave it out or look before it.
class PhotonoteLibTest : public olza::testkit::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // One even grey, so a pixel of another colour can come from a memo alone.
        write_png(root() / "back.png", kW, kH, [](int, int) { return kGrey; });
        // The window has exactly the picture's size, which gives the 1:1 mapping that stroke()
        // counts on.
        m_area = CreateWindowEx(0, u"STATIC", u"", WS_POPUP | WS_VISIBLE, 10, 10, kW, kH, nullptr, nullptr,
                                nullptr, nullptr);
        ASSERT_NE(m_area, nullptr);
        // Settings outlive sessions, as the caller's are: each test starts from the same ones.
        photonote_SetColor(3);
        photonote_SetWidth(3);
        photonote_SetEraseSize(2);
        photonote_SetStamp(1);
        photonote_SetStampSize(1);
    }
    void TearDown() override {
        // Closes the session while the window it draws in still exists. It does no harm in tests
        // that opened none or ended theirs already.
        photonote_End();
        DestroyWindow(m_area);
        ScreenTest::TearDown();
    }
    // Returns void because ASSERT_EQ leaves the function with a plain return.
    void start() { ASSERT_EQ(photonote_Stt(m_area, u"\\back.png"), 0); }
    // The session's canvas is looked up as the area's first child, and is null while there is
    // none.
    HWND canvas() const { return GetWindow(m_area, GW_CHILD); }
    // A stylus stroke through picture points (the picture is shown 1:1 at the canvas's origin).
    void stroke(std::initializer_list<POINT> points) {
        HWND c = canvas();
        const POINT* p = points.begin();
        // The first point presses, the others move, and the last is sent again as the release. A
        // single point is therefore a tap: press and release with no move. SendMessage returns
        // after the message is handled, so the stroke is complete when this function ends.
        SendMessage(c, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p->x, p->y));
        for (++p; p != points.end(); ++p)
            SendMessage(c, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(p->x, p->y));
        const POINT last = *(points.end() - 1);
        SendMessage(c, WM_LBUTTONUP, 0, MAKELPARAM(last.x, last.y));
    }
    // The picture with its memos as "保存" writes it, read back from a PNG.
    Pixels saved(const char* name = "out.png") {
        // Widening char by char is right for ASCII names alone, such as the tests use.
        const std::u16string device = u"\\" + std::u16string(name, name + std::strlen(name));
        // EXPECT and not ASSERT, since the function returns a value. A successful save also marks
        // the document as saved, which matters to tests that ask photonote_IsEdit afterwards.
        EXPECT_EQ(photonote_Save(device.c_str()), 0);
        return read_png(root() / name);
    }
    // Pixels lie row by row: (5, 20) is number 20 * 64 + 5 = 1285.
    static uint32_t at(const Pixels& p, int x, int y) { return p.at(static_cast<size_t>(y) * kW + x); }

    HWND m_area = nullptr;
};

TEST_F(PhotonoteLibTest, RedPencilAtWidthThreeColoursItsPathAndNothingBesideIt) {
    start();
    EXPECT_EQ(photonote_GetCommand(), 0); // the pencil
    stroke({{10, 20}, {25, 20}, {40, 20}});
    const Pixels p = saved();
    ASSERT_EQ(p.size(), size_t{kW * kH});
    // The stroke runs from 10 to 40; two columns at either end are left out, so the shape of the
    // line's ends does not matter. Width 3 around row 20 means rows 19 to 21.
    for (int x = 12; x <= 38; ++x) {
        SCOPED_TRACE(x);
        EXPECT_EQ(at(p, x, 19), kRed);
        EXPECT_EQ(at(p, x, 20), kRed);
        EXPECT_EQ(at(p, x, 21), kRed);
        EXPECT_EQ(at(p, x, 18), kGrey); // the rows just beside the three-pixel line
        EXPECT_EQ(at(p, x, 22), kGrey);
    }
    EXPECT_EQ(at(p, 5, 20), kGrey);  // before its start
    EXPECT_EQ(at(p, 46, 20), kGrey); // after its end
    EXPECT_EQ(at(p, 10, 5), kGrey);
}

TEST_F(PhotonoteLibTest, UndoAndRedoGiveBackTheExactPictures) {
    start();
    // The picture saved before any stroke is what the last undo must give back, pixel for pixel.
    const Pixels blank = saved("0.png");
    EXPECT_EQ(photonote_GetUndoCnt(), 0);
    stroke({{5, 5}, {50, 30}});
    EXPECT_EQ(photonote_GetUndoCnt(), 1);
    const Pixels one = saved("1.png");
    // Changing colour and tool between the strokes shows that going back and forth redraws each
    // stroke with its own, not with those now set.
    photonote_SetColor(2);
    photonote_SetCommand(1); // a straight line
    // Three points, yet one step: a step is a whole stroke from press to release.
    stroke({{5, 40}, {30, 10}, {60, 40}});
    EXPECT_EQ(photonote_GetUndoCnt(), 2);
    const Pixels two = saved("2.png");
    EXPECT_NE(one, two);
    EXPECT_EQ(photonote_GetRedoCnt(), 0);

    // One step a call, given the count just asked; a stale count does nothing.
    EXPECT_EQ(photonote_Undo(1), -1);
    EXPECT_EQ(photonote_Undo(photonote_GetUndoCnt()), 0);
    EXPECT_EQ(saved("u1.png"), one);
    EXPECT_EQ(photonote_GetRedoCnt(), 1);
    photonote_Undo(photonote_GetUndoCnt());
    EXPECT_EQ(saved("u2.png"), blank);
    EXPECT_EQ(photonote_GetUndoCnt(), 0);
    // Refused though 0 is the true count, as nothing is left to undo.
    EXPECT_EQ(photonote_Undo(0), -1);
    // Two steps wait to be redone, so a count of 1 is stale.
    EXPECT_EQ(photonote_Redo(1), -1);
    photonote_Redo(photonote_GetRedoCnt());
    EXPECT_EQ(saved("r1.png"), one);
    photonote_Redo(photonote_GetRedoCnt());
    EXPECT_EQ(saved("r2.png"), two);
    EXPECT_EQ(photonote_GetRedoCnt(), 0);
    // A new stroke after an undo drops the redo steps.
    photonote_Undo(photonote_GetUndoCnt());
    stroke({{1, 1}, {2, 2}});
    EXPECT_EQ(photonote_GetRedoCnt(), 0);
    // Of the two strokes one was undone, and the new one makes two again.
    EXPECT_EQ(photonote_GetUndoCnt(), 2);
}

TEST_F(PhotonoteLibTest, UndoReachesBackFiftySteps) {
    start();
    // A stroke cleared away, both below the floor once 55 more steps follow.
    stroke({{40, 40}, {63, 40}});
    photonote_Clear();
    // Upright lines at x = 0 to 54. With the stroke and the clear before them that makes 57 steps,
    // of which 50 can be undone; the oldest seven are the stroke, the clear and the lines at 0 to
    // 4.
    for (int i = 0; i < 55; ++i)
        stroke({{i, 0}, {i, 47}});
    EXPECT_EQ(photonote_GetUndoCnt(), 50);
    while (photonote_GetUndoCnt() > 0)
        ASSERT_EQ(photonote_Undo(photonote_GetUndoCnt()), 0);
    EXPECT_EQ(photonote_GetRedoCnt(), 50);
    // The five strokes beyond the limit stay.
    const Pixels p = saved();
    // x = 2 lies among the five lines that stay, x = 30 among those undone. (60, 40) was on the
    // first stroke: grey there shows that the clear still holds below the floor.
    EXPECT_EQ(at(p, 2, 24), kRed);
    EXPECT_EQ(at(p, 30, 24), kGrey);
    EXPECT_EQ(at(p, 60, 40), kGrey);
    // And forward again to the last stroke.
    while (photonote_GetRedoCnt() > 0)
        ASSERT_EQ(photonote_Redo(photonote_GetRedoCnt()), 0);
    // The line at 54 was the last one drawn.
    EXPECT_EQ(at(saved("all.png"), 54, 24), kRed);
}

TEST_F(PhotonoteLibTest, ClearAndEraserGiveTheBackgroundBack) {
    start();
    stroke({{5, 10}, {60, 10}});
    stroke({{5, 30}, {60, 30}});
    photonote_Clear();
    // Two strokes and the clear, which is a step of its own.
    EXPECT_EQ(photonote_GetUndoCnt(), 3);
    Pixels p = saved();
    EXPECT_EQ(at(p, 30, 10), kGrey);
    EXPECT_EQ(at(p, 30, 30), kGrey);
    // Takes back the clear alone: 3 is the count just given, not a number of steps to go.
    photonote_Undo(3);
    p = saved();
    EXPECT_EQ(at(p, 30, 10), kRed);
    // A second clear with nothing shown is no step.
    photonote_Clear();
    photonote_Clear();
    // Two strokes remained after the undo; the first clear made the third step and the second
    // added none.
    EXPECT_EQ(photonote_GetUndoCnt(), 3);
    // Brings both lines back, so that the eraser has something to remove.
    photonote_Undo(3);

    // The eraser (size 2: a square of 8) across the upper line only.
    photonote_SetCommand(4);
    // Moves down column 20 from row 2 to 18, across the line at row 10 and well short of the one
    // at 30. The square reaches about 4 to either side, so column 17 is erased and column 12 is
    // not.
    stroke({{20, 2}, {20, 18}});
    p = saved();
    EXPECT_EQ(at(p, 20, 10), kGrey);
    EXPECT_EQ(at(p, 17, 10), kGrey);
    EXPECT_EQ(at(p, 12, 10), kRed);
    EXPECT_EQ(at(p, 20, 30), kRed);
}

TEST_F(PhotonoteLibTest, StampsLandCentredOnTheTap) {
    start();
    photonote_SetCommand(3);
    photonote_SetStamp(8); // a filled circle
    photonote_SetStampSize(0);
    // Size 0 is 24 pixels, so the circle reaches not quite 12 from the tap. (26, 24) is 6 away and
    // inside; the two grey points are 19 and 27 away.
    stroke({{32, 24}});
    EXPECT_EQ(photonote_GetUndoCnt(), 1);
    const Pixels p = saved();
    EXPECT_EQ(at(p, 32, 24), kRed);
    EXPECT_EQ(at(p, 26, 24), kRed);
    EXPECT_EQ(at(p, 32, 5), kGrey);
    EXPECT_EQ(at(p, 5, 24), kGrey);
}

TEST_F(PhotonoteLibTest, EditingStateFollowsStrokesAndSaves) {
    EXPECT_EQ(photonote_IsEdit(), -1);
    EXPECT_EQ(photonote_GetCommand(), -1);
    start();
    // Unchanged may be any value but 1, changed, and -1, no session.
    EXPECT_NE(photonote_IsEdit(), 1);
    EXPECT_NE(photonote_IsEdit(), -1);
    stroke({{5, 5}, {9, 9}});
    EXPECT_EQ(photonote_IsEdit(), 1);
    saved();
    EXPECT_NE(photonote_IsEdit(), 1);
    EXPECT_NE(photonote_IsEdit(), -1);
    photonote_Undo(photonote_GetUndoCnt());
    // An undo after a save counts as an edit, since the picture no longer matches the saved file.
    EXPECT_EQ(photonote_IsEdit(), 1);
    photonote_End();
    EXPECT_EQ(photonote_IsEdit(), -1);
}

TEST_F(PhotonoteLibTest, JpegSavesDecodeWithinJpegTolerance) {
    start();
    stroke({{5, 24}, {58, 24}});
    // The capitals also check that the extension is matched without regard to case.
    ASSERT_EQ(photonote_Save(u"\\out.JPG"), 0);
    HBITMAP back = PictureLoad(u"\\out.JPG");
    ASSERT_NE(back, nullptr);
    BITMAP bm{};
    GetObject(back, sizeof bm, &bm);
    ASSERT_EQ(bm.bmWidth, kW);
    ASSERT_EQ(bm.bmHeight, kH);
    // Reads three bytes a pixel, stored blue, green, red, and gives them back as red, green, blue.
    // Rows are stepped by bmWidthBytes because they may be padded.
    auto px = [&](int x, int y) {
        const auto* p = static_cast<const uint8_t*>(bm.bmBits) + bm.bmWidthBytes * y + 3 * x;
        return std::array<int, 3>{p[2], p[1], p[0]};
    };
    auto near = [](std::array<int, 3> got, std::array<int, 3> want) {
        // JPEG is lossy, so each channel may be off by up to 40. The grey points lie 18 or more
        // rows from the line, clear of the blur around it.
        for (int i = 0; i < 3; ++i)
            if (std::abs(got[i] - want[i]) > 40)
                return false;
        return true;
    };
    EXPECT_TRUE(near(px(30, 24), {255, 0, 0}));
    EXPECT_TRUE(near(px(30, 5), {128, 128, 128}));
    EXPECT_TRUE(near(px(30, 42), {128, 128, 128}));
    // Comes after the last px call, as the pixels px reads belong to this bitmap.
    DeleteObject(back);
    // Another extension is no picture format: nothing written.
    EXPECT_NE(photonote_Save(u"\\out.bmp"), 0);
    EXPECT_FALSE(std::filesystem::exists(root() / "out.bmp"));
}

TEST_F(PhotonoteLibTest, FailedSavesReturnNonzeroAndChangeNothing) {
    start();
    stroke({{5, 5}, {40, 40}});
    // A folder mounted read-only.
    std::filesystem::create_directories(outside() / "ro");
    olza::mount(u"\\Locked", outside() / "ro", true);
    EXPECT_NE(photonote_Save(u"\\Locked\\memo.png"), 0);
    // Empty means that not even a partly written file is left behind.
    EXPECT_TRUE(std::filesystem::is_empty(outside() / "ro"));
    // A missing folder.
    EXPECT_NE(photonote_Save(u"\\Missing\\memo.png"), 0);
    // A read-only file keeps its content.
    std::ofstream(root() / "old.png") << "old";
    ASSERT_TRUE(SetFileAttributes(u"\\old.png", FILE_ATTRIBUTE_READONLY));
    EXPECT_NE(photonote_Save(u"\\old.png"), 0);
    EXPECT_EQ(bytes_of(root() / "old.png"), "old");
    // None of the three failed saves may mark the stroke as saved.
    EXPECT_EQ(photonote_IsEdit(), 1);
    // Takes back the mount this test made, so that it does not reach later ones.
    olza::unmount(u"\\Locked");
}

TEST_F(PhotonoteLibTest, StartFailsWithoutAPicture) {
    EXPECT_NE(photonote_Stt(m_area, u"\\missing.jpg"), 0);
    std::ofstream(root() / "junk.jpg") << "not a picture";
    EXPECT_NE(photonote_Stt(m_area, u"\\junk.jpg"), 0);
    EXPECT_EQ(photonote_IsEdit(), -1);
    // A failed start leaves no canvas in the window.
    EXPECT_EQ(GetWindow(m_area, GW_CHILD), nullptr);
}

TEST_F(PhotonoteLibTest, SettersKeepTheirRanges) {
    EXPECT_EQ(photonote_SetColor(8), -1);
    // Still the 3 from SetUp: a refused value does not replace the old one.
    EXPECT_EQ(photonote_GetColor(), 3);
    EXPECT_EQ(photonote_GetRGB(3), static_cast<int>(RGB(255, 0, 0)));
    EXPECT_EQ(photonote_SetWidth(9), -1);
    // The upper bound itself is allowed; 9, just above it, was not.
    EXPECT_EQ(photonote_SetWidth(8), 0);
    EXPECT_EQ(photonote_GetWidth(), 8);
    EXPECT_EQ(photonote_SetStamp(10), -1);
    EXPECT_EQ(photonote_SetStampSize(3), -1);
    EXPECT_EQ(photonote_SetEraseSize(0), -1);
    EXPECT_EQ(photonote_SetCommand(0), -1); // no session
    start();
    // The tools end at 5, so 6 is the first number refused.
    EXPECT_EQ(photonote_SetCommand(6), -1);
    EXPECT_EQ(photonote_SetCommand(5), 0);
    EXPECT_EQ(photonote_GetCommand(), 5);
}

// Each chooser answers the value of the tapped cell, and -1 when dismissed by its "×" or Esc.
TEST_F(PhotonoteLibTest, ChoosersAnswerTheTappedValueOrNegative) {
    using Chooser = int (*)(int, int, int, int);
    // cell is the position tapped, counted from 0, value the answer expected and cells how many
    // the chooser shows. Widths and eraser sizes start at 1, so their cell 4 means 5 and cell 7
    // means 8; for the others cell and value are equal.
    struct Case {
        Chooser fn;
        int cell;
        int value;
        int cells;
    };
    const Case cases[] = {
        {photonote_DspColorWnd, 3, 3, 8},     {photonote_DspWidthWnd, 4, 5, 8},
        {photonote_DspStampWnd, 0, 0, 10},    {photonote_DspStampSizeWnd, 2, 2, 3},
        {photonote_DspEraseSizeWnd, 7, 8, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // Set up before the chooser opens, because the call that opens it does not return until it
        // has closed.
        olza::testkit::on_next_modal([&](HWND popup) {
            HWND cell = olza::testkit::find_control(popup, IDC_PHOTONOTE_CELL0 + c.cell);
            ASSERT_NE(cell, nullptr);
            // The id just after the last cell must not exist, which pins the number of cells.
            EXPECT_EQ(olza::testkit::find_control(popup, IDC_PHOTONOTE_CELL0 + c.cells), nullptr);
            olza::testkit::tap(cell);
        });
        EXPECT_EQ(c.fn(3, 100, 200, 4), c.value);
        olza::testkit::on_next_modal(
            [](HWND popup) { olza::testkit::tap(olza::testkit::find_control(popup, IDCANCEL)); });
        EXPECT_LT(c.fn(3, 100, 200, 4), 0);
        olza::testkit::on_next_modal([](HWND) { olza::testkit::press(VK_ESCAPE); });
        EXPECT_LT(c.fn(3, 100, 200, 4), 0);
    }
}

TEST_F(PhotonoteLibTest, OrdinalsReachTheirExports) {
    HMODULE lib = LoadLibrary(u"photonote.dll");
    ASSERT_NE(lib, nullptr);
    // Written out by hand and not taken from the library's own table, so that a number changed
    // there fails here. The casts bring functions of different signatures to one type.
    const std::pair<int, FARPROC> table[] = {
        {1, reinterpret_cast<FARPROC>(photonote_Stt)},
        {2, reinterpret_cast<FARPROC>(photonote_End)},
        {10, reinterpret_cast<FARPROC>(photonote_Clear)},
        {20, reinterpret_cast<FARPROC>(photonote_GetUndoCnt)},
        {21, reinterpret_cast<FARPROC>(photonote_Undo)},
        {22, reinterpret_cast<FARPROC>(photonote_GetRedoCnt)},
        {23, reinterpret_cast<FARPROC>(photonote_Redo)},
        {30, reinterpret_cast<FARPROC>(photonote_IsEdit)},
        {31, reinterpret_cast<FARPROC>(photonote_Save)},
        {32, reinterpret_cast<FARPROC>(photonote_SetColor)},
        {33, reinterpret_cast<FARPROC>(photonote_GetColor)},
        {34, reinterpret_cast<FARPROC>(photonote_GetRGB)},
        {35, reinterpret_cast<FARPROC>(photonote_DspColorWnd)},
        {40, reinterpret_cast<FARPROC>(photonote_SetWidth)},
        {41, reinterpret_cast<FARPROC>(photonote_GetWidth)},
        {42, reinterpret_cast<FARPROC>(photonote_DspWidthWnd)},
        {51, reinterpret_cast<FARPROC>(photonote_SetStamp)},
        {52, reinterpret_cast<FARPROC>(photonote_GetStamp)},
        {53, reinterpret_cast<FARPROC>(photonote_DspStampWnd)},
        {54, reinterpret_cast<FARPROC>(photonote_SetStampSize)},
        {55, reinterpret_cast<FARPROC>(photonote_GetStampSize)},
        {56, reinterpret_cast<FARPROC>(photonote_DspStampSizeWnd)},
        {57, reinterpret_cast<FARPROC>(photonote_DrawStamp)},
        {60, reinterpret_cast<FARPROC>(photonote_SetEraseSize)},
        {61, reinterpret_cast<FARPROC>(photonote_GetEraseSize)},
        {63, reinterpret_cast<FARPROC>(photonote_DspEraseSizeWnd)},
        {70, reinterpret_cast<FARPROC>(photonote_SetCommand)},
        {71, reinterpret_cast<FARPROC>(photonote_GetCommand)},
    };
    for (const auto& [ordinal, fn] : table) {
        SCOPED_TRACE(ordinal);
        // MAKEINTRESOURCE makes GetProcAddress search by ordinal instead of by name. Equal
        // addresses also show that the loaded module is the very library the test is linked with,
        // not a second copy.
        EXPECT_EQ(GetProcAddress(lib, MAKEINTRESOURCE(ordinal)), fn);
    }
    FreeLibrary(lib);
}

} // namespace
