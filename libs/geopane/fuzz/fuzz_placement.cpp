// libFuzzer harness for the background picture's placement, in the real map window. The input
// is the 48 bytes of a saved map's placement (pixel column and row, world X and Y, twice), then
// a byte that picks the picture and one for the view's turn. The placement goes in as a saved
// map and through the export: both take it or both refuse it; a picture taken lies on the map
// within finite corners, is drawn whole at any turn, and saves and loads back to itself.

#include "libs/geopane/fuzz/fuzz_device.h"
#include "libs/geopane/geopane_window.h"
#include "libs/geopane/store/map_file.h"
#include "libs/geopane/window/window_state.h"

#include "platform/files/device_root.h"
#include "platform/gdi/bmp.h"
#include "platform/mfc/wnd.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

using namespace geopane;

// Pictures of a few shapes: a plan, a line of one pixel either way, two pixels.
struct Picture {
    int width, height;
    const char16_t* path;
    std::string bytes;
};
Picture g_pictures[] = {{64, 48, u"\\plan.bmp", {}},
                        {300, 1, u"\\row.bmp", {}},
                        {1, 300, u"\\column.bmp", {}},
                        {2, 1, u"\\two.bmp", {}}};
constexpr size_t kPictures = sizeof g_pictures / sizeof g_pictures[0];

std::string bmp_of(int width, int height) {
    olza::Surface s(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            s.set_pixel(x, y, (x + y) % 2 ? 0x00C8E0F0u : 0x00503C28u);
    std::vector<uint8_t> b = olza::write_bmp(s);
    return std::string(b.begin(), b.end());
}

void fail(const char* what) {
    std::fprintf(stderr, "placement fuzz: %s\n", what);
    std::abort();
}

CWnd& host() {
    static CWnd h;
    return h;
}

} // namespace

// The fuzzer's program carries the sanitizers' runtime itself, which does not see the hook the
// drawing library gives (platform/gdi/lsan_suppressions.cpp): fontconfig's caches are no leak.
// Nor is the state of the map window's buttons and lists, which lives from the window's creation
// to its end behind its handle, where the leak checker does not look.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:olza::StateSlot\n";
}

// The map window in a host window of the device's screen size, with the pictures on the device,
// made before the first input and taken down at exit, so that the leak checks see neither.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const std::filesystem::path& root = geopane_fuzz::device_root();
    for (Picture& p : g_pictures) {
        p.bytes = bmp_of(p.width, p.height);
        std::string name(p.path + 1, p.path + std::char_traits<char16_t>::length(p.path));
        std::ofstream(root / name, std::ios::binary) << p.bytes;
    }
    olza::mfc_detail::register_wnd_class();
    if (!host().CreateEx(0, nullptr, u"host", WS_POPUP | WS_VISIBLE, 0, 0, 160, 200, nullptr, nullptr))
        fail("no host window");
    if (MapWin_Crt(&host(), 0, 0, 160, 200, 1) != 0)
        fail("no map window");
    std::atexit([] {
        MapWin_Del();
        host().DestroyWindow();
    });
    if (MapdbHai_Bmp(u"\\plan.bmp", 0, 47, 0, 0, 63, 47, 0, 63) != 0)
        fail("the picture library does not load a plan (OLZA_BIN_DIR names the folder that holds it)");
    MapWin_DrwAll();
    return 0;
}

namespace {

const BackImage& image() {
    return window_state().wnd->back_image();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 50)
        return 0;
    ImagePlacement p;
    std::memcpy(&p.column1, data, 4);
    std::memcpy(&p.row1, data + 4, 4);
    std::memcpy(&p.x1, data + 8, 8);
    std::memcpy(&p.y1, data + 16, 8);
    std::memcpy(&p.column2, data + 24, 4);
    std::memcpy(&p.row2, data + 28, 4);
    std::memcpy(&p.x2, data + 32, 8);
    std::memcpy(&p.y2, data + 40, 8);
    const Picture& picture = g_pictures[data[48] % kPictures];
    const int32_t turn = data[49] * 360 / 256;

    // As a saved map: tag 11, present, the descriptor and the picture.
    std::string file = std::string("\x0B\0\0\0\x01\0\0\0", 8);
    std::u16string path(512 / 2, u'\0');
    std::char_traits<char16_t>::copy(path.data(), picture.path,
                                     std::char_traits<char16_t>::length(picture.path));
    file.append(reinterpret_cast<const char*>(path.data()), 512);
    file.append(reinterpret_cast<const char*>(data), 48);
    file += picture.bytes;
    // A refused block leaves the picture shown before; the export drops it first.
    MapdbHai_Ini();
    const int32_t from_file = load_map_bytes(file);
    const bool file_took = image().loaded();
    if ((from_file == 0) != file_took)
        fail("the load's result and the picture shown disagree");
    const int32_t from_call =
        MapdbHai_Bmp(picture.path, p.column1, p.row1, p.x1, p.y1, p.column2, p.row2, p.x2, p.y2);
    if ((from_call == 0) != image().loaded() || (from_call == 0) != file_took)
        fail("the saved map and the export judge the placement differently");
    if (!file_took)
        return 0;

    const BackImage& b = image();
    for (double v : {b.top_left_x, b.top_left_y, b.top_right_x, b.top_right_y, b.bottom_left_x,
                     b.bottom_left_y, b.bottom_right_x, b.bottom_right_y, b.min_x, b.max_x, b.min_y, b.max_y})
        if (!std::isfinite(v))
            fail("a corner that is no number");
    if (!(b.min_x <= b.max_x && b.min_y <= b.max_y))
        fail("an extent turned inside out");
    int32_t angle = -1;
    MapWin_GetAng(&angle);
    if (angle < 0 || angle >= 360)
        fail("a view turn outside 0 to 359");
    if (MapWin_DrwAll() != 0)
        fail("a picture alone is data to fit");
    MapWin_SetAng(turn);
    MapWin_Drw();

    // A saved map with the picture loads back to the same placement.
    std::string saved;
    if (save_map_bytes(saved) != 0 || load_map_bytes(saved) != 0 || !image().loaded())
        fail("a saved picture does not load back");
    const ImagePlacement& q = image().placement();
    if (std::memcmp(&q.column1, &p.column1, 4) || q.row1 != p.row1 || q.column2 != p.column2 ||
        q.row2 != p.row2 || std::memcmp(&q.x1, &p.x1, 8) || std::memcmp(&q.y1, &p.y1, 8) ||
        std::memcmp(&q.x2, &p.x2, 8) || std::memcmp(&q.y2, &p.y2, 8))
        fail("the placement changed on its way through a saved map");
    return 0;
}
