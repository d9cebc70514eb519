// The window's blocks of the saved map file against bytes laid out by hand, and the image paths
// a map file may make its picture at.
#include "libs/geopane/geopane_window.h"
#include "libs/geopane/tests/window/fixture_map.h"
#include "libs/geopane/window/map_blocks.h"
#include "libs/geopane/window/map_file_blocks.h"
#include "libs/geopane/window/window_state.h"

#include "platform/core/handles.h"
#include "platform/files/file_api.h"
#include "platform/mfc/hooks.h"
#include "platform/testkit/ui.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace geopane {
namespace {

// Reads a file through the host's own streams, past the platform's file calls. A file that can't
// be opened gives an empty vector, so the comparison fails instead of throwing.
std::vector<uint8_t> host_bytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Appends v low byte first, so 10 becomes 0A 00 00 00. The cast to unsigned comes before the shift
// so that negative values spread their bits plainly: -1 gives four FF bytes.
void word(std::vector<uint8_t>& out, int32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(uint32_t(v) >> (8 * i)));
}

// Takes the eight bytes as they lie in memory, so they agree with the low-byte-first order of word
// on a little-endian host.
void real(std::vector<uint8_t>& out, double v) {
    uint8_t b[8];
    std::memcpy(b, &v, 8);
    out.insert(out.end(), b, b + 8);
}

TEST(ImagePathTest, OnlyWholePicturePaths) {
    struct Case {
        const char16_t* path;
        bool taken;
    };
    // Besides the good paths, the list has one reason for refusal per entry or so: no leading
    // backslash, a "." or ".." part, an ending that is no picture, an empty part, a name that is
    // nothing but an ending, a colon, the bare root. "back.PNG" shows that the ending is matched
    // in either case.
    const Case cases[] = {
        {u"\\My Documents\\site.bmp", true}, {u"\\back.PNG", true},         {u"\\a\\b.jpeg", true},
        {u"\\a\\b.jpg", true},               {u"back.bmp", false},          {u"\\..\\back.bmp", false},
        {u"\\a\\.\\b.bmp", false},           {u"\\Windows\\x.dll", false},  {u"\\a\\\\b.bmp", false},
        {u"\\.bmp", false},                 {u"\\..bmp", false},                  {u"\\a:b.bmp", false},         {u"\\", false},
    };
    for (const Case& c : cases) {
        // The zeroed descriptor supplies the closing NUL, since the copy below brings over the
        // characters alone.
        ImageDescriptor d{};
        std::u16string p(c.path);
        std::copy(p.begin(), p.end(), d.path);
        EXPECT_EQ(image_path_of(d).has_value(), c.taken) << std::string(p.begin(), p.end());
    }
    ImageDescriptor full{};
    std::fill(std::begin(full.path), std::end(full.path), u'a');
    full.path[0] = u'\\';
    EXPECT_FALSE(image_path_of(full)) << "no NUL within the field";
}

class MapBlocksTest : public olza::testkit::ScreenTest {
protected:
    // The class must be registered before CreateEx, and the host must exist before MapWin_Crt
    // takes it as parent. The tests reach the map window through window_state().wnd, which is why
    // a failed creation stops here.
    void SetUp() override {
        ScreenTest::SetUp();
        olza::mfc_detail::register_wnd_class();
        ASSERT_TRUE(m_host.CreateEx(0, nullptr, u"host", WS_POPUP | WS_VISIBLE, 0, 0, 480, 640, nullptr, nullptr));
        ASSERT_EQ(MapWin_Crt(&m_host, 0, 0, 480, 600, 1), 0);
    }
    // Takes things down in reverse: the map window while its host still lives, then the host, then
    // the temporary window maps.
    void TearDown() override {
        MapWin_Del();
        m_host.DestroyWindow();
        olza::mfc_delete_temp_maps();
        ScreenTest::TearDown();
    }
    // Paths are the device's, so "\\block10" here is root() / "block10" on the host. CREATE_ALWAYS
    // empties an older file, so no stale tail can spoil a byte comparison.
    HANDLE open(const char16_t* path, bool write) {
        return CreateFile(path, write ? GENERIC_WRITE : GENERIC_READ, 0, nullptr, write ? CREATE_ALWAYS : OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    CWnd m_host;
};

TEST_F(MapBlocksTest, WindowBlockBytes) {
    MapWnd& w = *window_state().wnd;
    MapDisplaySettings s;
    s.label_kind = 1;
    s.text_size = 12;
    s.mark_size = 7;
    s.fixed = 1;
    w.set_settings(s);
    // Two layers get values that differ from the default 1 and from each other, so a shifted or
    // reversed layer table would show.
    w.painter().layers[4] = 0;
    w.painter().layers[17] = 2;
    HANDLE f = open(u"\\block10", true);
    ASSERT_EQ(write_window_block(f), 0);
    CloseHandle(f);
    std::vector<uint8_t> want;
    // The tag 10 and a 1 come first, then label kind 1, text size 12, mark size 7 and fixed 1.
    // With the 21 layers and the closing zero the block is 29 words, 116 bytes.
    for (int32_t v : {10, 1, 1, 12, 7, 1, 0})
        word(want, v);
    for (int i = 0; i < 21; ++i)
        word(want, i == 4 ? 0 : (i == 17 ? 2 : 1));
    word(want, 0);
    EXPECT_EQ(host_bytes(root() / "block10"), want);

    // Read back after the tag: every record applies, low bytes only.
    std::vector<uint8_t> in;
    word(in, 1);
    // 0x200 has low byte 0 and 0x10C has low byte 12, so label kind 0 and text size 12 come out
    // below; a reader that kept whole words would give 512 and 268.
    for (int32_t v : {0x200, 0x10C, 9, 0, 0})
        word(in, v);
    // Layer 3 gets low byte 0 from 0x7F00. The others get FF, which reads back as -1 because the
    // byte is taken as signed.
    for (int i = 0; i < 21; ++i)
        word(in, i == 3 ? 0x7F00 : -1);
    word(in, 0);
    std::ofstream(root() / "in10", std::ios::binary).write(reinterpret_cast<const char*>(in.data()), std::streamsize(in.size()));
    f = open(u"\\in10", false);
    EXPECT_EQ(read_window_block(f), 0);
    CloseHandle(f);
    EXPECT_EQ(w.settings().label_kind, 0);
    EXPECT_EQ(w.settings().text_size, 12);
    EXPECT_EQ(w.settings().mark_size, 9);
    EXPECT_EQ(w.painter().layers[3], 0);
    EXPECT_EQ(w.painter().layers[0], -1);

    // The 112 bytes shrink to 104, so the last layer word and the closing zero are gone and the
    // read must report -1.
    in.resize(4 + 100);
    std::ofstream(root() / "short10", std::ios::binary).write(reinterpret_cast<const char*>(in.data()), std::streamsize(in.size()));
    f = open(u"\\short10", false);
    EXPECT_EQ(read_window_block(f), -1);
    CloseHandle(f);
}

TEST_F(MapBlocksTest, ImageBlockCarriesThePicture) {
    HANDLE f = open(u"\\none11", true);
    ASSERT_EQ(write_image_block(f), 0);
    CloseHandle(f);
    std::vector<uint8_t> none;
    // Without an image the block is just its tag and a zero, 8 bytes in all.
    word(none, 11);
    word(none, 0);
    EXPECT_EQ(host_bytes(root() / "none11"), none);

    std::filesystem::create_directories(root() / "pics");
    // 16 pixels of 3 bytes make a 48-byte row, already a multiple of four, so the file has 54 + 8
    // * 48 = 438 bytes.
    testing::write_fixture_image((root() / "pics" / "back.bmp").string(), 16, 8);
    const std::vector<uint8_t> picture = host_bytes(root() / "pics" / "back.bmp");
    ASSERT_EQ(MapdbHai_Bmp(u"\\pics\\back.bmp", 0, 7, 1.5, 2.5, 15, 7, 1.5, 17.5), 0);
    f = open(u"\\block11", true);
    ASSERT_EQ(write_image_block(f), 0);
    CloseHandle(f);
    std::vector<uint8_t> want;
    word(want, 11);
    word(want, 1);
    std::u16string path = u"\\pics\\back.bmp";
    // The path field has a fixed width of 256 UTF-16 units, 512 bytes, padded with zeros whatever
    // the length of the path.
    for (int i = 0; i < 256; ++i) {
        char16_t c = i < int(path.size()) ? path[size_t(i)] : 0;
        want.push_back(uint8_t(c));
        want.push_back(uint8_t(c >> 8));
    }
    word(want, 0);
    word(want, 7);
    real(want, 1.5);
    real(want, 2.5);
    word(want, 15);
    word(want, 7);
    real(want, 1.5);
    real(want, 17.5);
    // The picture file follows at once, with no length before it: 8 + 512 + 48 bytes of header and
    // then 438 of picture, 1006 in all.
    want.insert(want.end(), picture.begin(), picture.end());
    const std::vector<uint8_t> written = host_bytes(root() / "block11");
    EXPECT_EQ(written, want);

    // Loaded again: the picture is made anew at its path and the image placed.
    MapdbHai_Ini();
    // With the file gone from disk, the bytes compared after loading can have come from nowhere
    // but the block.
    std::filesystem::remove(root() / "pics" / "back.bmp");
    f = open(u"\\block11", false);
    int32_t tag = 0;
    DWORD got = 0;
    // read_image_block expects the tag to be consumed already, so it is read off here; the
    // hand-made files below leave it out instead.
    ReadFile(f, &tag, 4, &got, nullptr);
    EXPECT_EQ(read_image_block(f), 0);
    CloseHandle(f);
    EXPECT_EQ(host_bytes(root() / "pics" / "back.bmp"), picture);
    EXPECT_TRUE(window_state().wnd->back_image().loaded());

    // A map file naming a path it may not write makes nothing there.
    std::vector<uint8_t> bad(written.begin() + 4, written.end());
    const std::u16string evil = u"\\pics\\..\\olza.ini";
    // With the tag dropped, the path field starts at offset 4, after the word 1. All 256 units are
    // rewritten, so nothing of the old path remains behind the new one.
    for (size_t i = 0; i < 256; ++i) {
        char16_t c = i < evil.size() ? evil[i] : 0;
        bad[4 + 2 * i] = uint8_t(c);
        bad[5 + 2 * i] = uint8_t(c >> 8);
    }
    std::ofstream(root() / "bad11", std::ios::binary).write(reinterpret_cast<const char*>(bad.data()), std::streamsize(bad.size()));
    f = open(u"\\bad11", false);
    EXPECT_EQ(read_image_block(f), -3);
    CloseHandle(f);
    // The ".." would cancel "pics", so a file made from that path would appear directly under the
    // root.
    EXPECT_FALSE(std::filesystem::exists(root() / "olza.ini"));

    // 104 bytes end inside the path field. The 17 characters of the refused path are still there,
    // yet the answer is -2 and not -3: the short read is reported before the path is judged.
    bad.resize(4 + 100);
    std::ofstream(root() / "short11", std::ios::binary).write(reinterpret_cast<const char*>(bad.data()), std::streamsize(bad.size()));
    f = open(u"\\short11", false);
    EXPECT_EQ(read_image_block(f), -2);
    CloseHandle(f);
}

} // namespace
} // namespace geopane
