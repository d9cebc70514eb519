// The saved map file against bytes written out by hand from its layout: the empty store, a
// line, one record of every block; loading (replacing tables, serials after it, cuts, unknown
// words, records that are not the table's), the background image's copy, and failed saves.

#include "map_store_fixture.h"

#include "libs/geopane/store/map_file.h"
#include "libs/geopane/store/map_file_window.h"

#include "platform/files/device_root.h"
#include "platform/files/file_api.h"
#include "platform/files/file_ops.h"

#include <cstring>
#include <fstream>
#include <limits>

namespace geopane::testing {
namespace {

// Bytes from hex text ("0A 00 ..."), spaces ignored.
std::string hex(std::string_view text) {
    // Collects two digits per byte, the high one first: "0A" gives 0 * 16 + 10. Any character
    // other than 0-9 and A-F is skipped, lower case letters included, and a single digit left at
    // the end is dropped.
    std::string out;
    int hi = -1;
    for (char c : text) {
        int v = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (v < 0)
            continue;
        if (hi < 0) {
            hi = v;
        } else {
            out.push_back(static_cast<char>(hi * 16 + v));
            hi = -1;
        }
    }
    return out;
}

// Little-endian pieces of a record, as the layout lists them.
std::string i32(int32_t v) {
    // Lowest byte first, so 10 becomes 0A 00 00 00. The value goes through uint32_t so that
    // shifting a negative number takes its plain bit pattern; -1 gives four FF bytes.
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i)
        s[static_cast<size_t>(i)] = static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
    return s;
}
std::string f64(double v) {
    // Copies the bits of the double into an integer, which gives a fixed byte order whatever the
    // host's own order is.
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    std::string s(8, '\0');
    for (int i = 0; i < 8; ++i)
        s[static_cast<size_t>(i)] = static_cast<char>((bits >> (8 * i)) & 0xFF);
    return s;
}
std::string utf16(std::u16string_view text, size_t units) {
    // A field of fixed length, two bytes per unit, with zeros after the text. The text must not be
    // longer than units, as nothing checks it. A text of exactly that length has no terminator,
    // which the test of the name without its end relies on.
    std::string s(units * 2, '\0');
    for (size_t i = 0; i < text.size(); ++i) {
        s[2 * i] = static_cast<char>(text[i] & 0xFF);
        s[2 * i + 1] = static_cast<char>(text[i] >> 8);
    }
    return s;
}
std::string zeros(size_t n) {
    return std::string(n, '\0');
}
std::string entry(const std::string& record) {
    // A word of 1 announces that a record follows.
    return i32(1) + record;
}
std::string block(int32_t tag, std::initializer_list<std::string> records) {
    // A block is its tag, the announced records and a closing word of 0, so an empty block takes 8
    // bytes.
    std::string s = i32(tag);
    for (const std::string& r : records)
        s += entry(r);
    return s + i32(0);
}

// The first 116 bytes are the display record, which every_block cuts out for its own use. Ten
// empty blocks of 8 bytes and the 8 bytes of the image part, which has no image, follow: 116 + 80
// + 8 = 204.
const std::string kEmptyStore =
    hex("0A 00 00 00 01 00 00 00"
        "02 00 00 00 0A 00 00 00 0A 00 00 00 00 00 00 00 00 00 00 00"
        "01 00 00 00 01 00 00 00 01 00 00 00 01 00 00 00 01 00 00 00 01 00 00 00 01 00 00 00"
        "01 00 00 00 01 00 00 00 01 00 00 00 01 00 00 00 01 00 00 00 01 00 00 00 01 00 00 00"
        "01 00 00 00 01 00 00 00 01 00 00 00 01 00 00 00 01 00 00 00 01 00 00 00 01 00 00 00"
        "00 00 00 00"
        "01 00 00 00 00 00 00 00  02 00 00 00 00 00 00 00  03 00 00 00 00 00 00 00"
        "04 00 00 00 00 00 00 00  06 00 00 00 00 00 00 00  07 00 00 00 00 00 00 00"
        "08 00 00 00 00 00 00 00  05 00 00 00 00 00 00 00  0C 00 00 00 00 00 00 00"
        "09 00 00 00 00 00 00 00"
        "0B 00 00 00 00 00 00 00");

const std::string kLine = hex("01 E1 F5 05 03 00 00 00 07 00 00 00 B5 69 0F 00 03 00 00 00");

// One record of every block, in the order a save writes them.
std::string every_block(bool with_display = true) {
    // Without the display record the result starts with the point block, and the offsets in the
    // test of cut files count on that.
    std::string display = kEmptyStore.substr(0, 116);
    std::string point =
        i32(1) + i32(12) + utf16(u"A1", 20) + f64(100.5) + f64(200.25) + f64(3.0) + i32(11208132) + i32(2);
    // Header and vertex go into the same block as separate records, and the vertex id follows the
    // header's directly.
    std::string ply_header = i32(200010001) + i32(10101) + i32(3);
    std::string ply_vertex = i32(200010002) + i32(1) + i32(0);
    std::string text =
        i32(300000001) + utf16(u"Hi", 42) + f64(5) + f64(6) + f64(2.5) + i32(1002003) + zeros(4);
    std::string cad_point = i32(500000001) + zeros(4) + f64(1.5) + f64(2.5) + i32(301207) + zeros(4);
    std::string cad_line =
        i32(600000001) + zeros(4) + f64(0) + f64(0) + f64(10) + f64(5) + i32(20101) + i32(5);
    std::string cad_header = i32(700010001) + zeros(4) + i32(1040302) + i32(1020309) + zeros(8);
    std::string cad_vertex = i32(700010002) + zeros(4) + f64(-1.25) + f64(4.75);
    std::string hvd = i32(1) + i32(1) + i32(1100025) + i32(7) + f64(1.25) + f64(1.5) + f64(123.456) +
                      f64(1.6) + f64(1.45) + i32(20240229) + i32(235958);
    std::string gps = i32(1) + i32(1100000) + i32(42) + zeros(4) + f64(36.1) + f64(140.2) + f64(55.5) +
                      f64(1.8) + i32(20240301) + i32(101010);
    std::string fig_header = i32(900010001) + i32(20400011) + utf16(u"Edge", 42) + i32(99);
    // A vertex record is as long as its header, 96 bytes. The date and the 80 zeros fill the 84
    // bytes that hold the header's text, and the time lies where the header has its attribute.
    std::string fig_vertex = i32(900010002) + i32(1) + i32(20240302) + zeros(80) + i32(120000);
    // The blocks do not follow their tag numbers: 5 comes after 8, and 12 before 9. The comparison
    // byte for byte after a load depends on this order.
    return (with_display ? display : "") + block(1, {point}) + block(2, {kLine}) +
           block(3, {ply_header, ply_vertex}) + block(4, {text}) + block(6, {cad_point}) +
           block(7, {cad_line}) + block(8, {cad_header, cad_vertex}) + block(5, {hvd}) + block(12, {gps}) +
           block(9, {fig_header, fig_vertex}) + hex("0B 00 00 00 00 00 00 00");
}

class MapFileTest : public MapStoreTest {
protected:
    // A failed save is reported but does not stop the caller, which then goes on with whatever was
    // written to the string.
    static std::string saved() {
        std::string out;
        EXPECT_EQ(save_map_bytes(out), 0);
        return out;
    }
    // Gives the host path of a file at the root of the device's file tree, so the tests can write
    // and read files without going through the library.
    std::string host_file(const char* device_name) { return (root() / device_name).string(); }
    static std::string read_host(const std::string& path) {
        // A file that cannot be opened reads as an empty string.
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void write_host(const std::string& path, std::string_view bytes) {
        // The stream is a temporary, so it is closed and its bytes are written out by the end of
        // the statement, before the library opens the file.
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
};

TEST_F(MapFileTest, TheEmptyStoreSavesTwoHundredAndFourBytes) {
    EXPECT_EQ(kEmptyStore.size(), 204u);
    EXPECT_EQ(saved(), kEmptyStore);
    ASSERT_EQ(MapWin_SavDat(u"\\map.dat"), 0);
    // The export must write the same bytes that save_map_bytes gives in memory.
    EXPECT_EQ(read_host(host_file("map.dat")), kEmptyStore);
}

TEST_F(MapFileTest, ALineOfSevenToThreeAsTheFileHoldsIt) {
    add_line(7, 3);
    std::string file = saved();
    // Tag and closing 0 are part of the pattern, so it matches only a line block with exactly this
    // one record.
    std::string expected = i32(2) + entry(kLine) + i32(0);
    EXPECT_NE(file.find(expected), std::string::npos);
}

TEST_F(MapFileTest, EveryBlockLoadsAndSavesByteForByte) {
    // Tables that hold other data are replaced.
    add_point(500);
    // Two points are in the table and the file brings one, so a point left over would show in the
    // save compared below.
    add_point(501);
    int32_t cad = 0;
    ASSERT_EQ(MapdbCdLin_Put(&cad, CadLinRec{1, 1, 2, 2, 1, 1, 1, 0, 0, 0, 1, 0}), 0);
    ASSERT_EQ(MapdbCdLin_Put(&cad, CadLinRec{1, 1, 2, 2, 1, 1, 1, 0, 0, 0, 1, 0}), 0);
    std::string file = every_block();
    // Each bracket is a tag, the records and a closing 0. The point block has 4 + 80 bytes for its
    // one record, and the figure block 2 * (4 + 96) = 200 for header and vertex.
    EXPECT_EQ(file.size(), 116u + (4 + 84 + 4) + (4 + 24 + 4) + (4 + 32 + 4) + (4 + 124 + 4) + (4 + 36 + 4) +
                               (4 + 52 + 4) + (4 + 56 + 4) + (4 + 68 + 4) + (4 + 60 + 4) + (4 + 200 + 4) + 8);
    ASSERT_EQ(load_map_bytes(file), 0);
    EXPECT_EQ(saved(), file);

    MapPntRec p{};
    ASSERT_EQ(MapdbPnt_Get(1, &p), 0);
    EXPECT_EQ(std::u16string(p.name), u"A1");
    EXPECT_EQ(p.number, 12);
    EXPECT_EQ(p.zKnown, 1);
    EXPECT_EQ(p.mark, 81);
    MapLinRec l{};
    ASSERT_EQ(MapdbLin_Get(100000001, &l), 0);
    EXPECT_EQ(l.start, 7);
    EXPECT_EQ(l.end, 3);
    int32_t count = 0;
    GenHeadRec head{};
    MapTimeRec time{};
    ASSERT_EQ(MapdbGen_Get(900010001, &count, &head, &time), 0);
    EXPECT_EQ(std::u16string(head.text), u"Edge");
    // The date belongs to the figure's first vertex, where 20240302 and 120000 were stored; the
    // header record has none.
    EXPECT_EQ(time.year, 2024);
    EXPECT_EQ(time.hour, 12);
    HvdRec h{};
    // Position 0 is the first observation, although its record has the id 1.
    ASSERT_EQ(MapdbHvd_Get(0, &h, &time), 0);
    EXPECT_EQ(h.kind, 1);
    EXPECT_EQ(h.attribute, 25);
    CadPlyAttr at{};
    ASSERT_EQ(MapdbCdPly_Get(700010001, &count, &at), 0);
    // The header record is not counted as a vertex.
    EXPECT_EQ(count, 1);
    EXPECT_EQ(at.closed, 1);

    // New elements follow the highest loaded id; an empty CAD line block would restart at 1.
    EXPECT_EQ(add_point(900), 2);
    // Id 0 asks for a new line; the loaded one has 600000001, so the next is 600000002.
    cad = 0;
    ASSERT_EQ(MapdbCdLin_Put(&cad, CadLinRec{}), 0);
    EXPECT_EQ(cad, 600000002);
    ASSERT_EQ(MapdbHvd_Put(-1, HvdRec{}), 0);
    EXPECT_EQ(rows(u"MJHvdDB").back().first, 2);
}

// Three elements are stored in each of the two tables before both are emptied by a load. CAD
// points go on with the fourth number, 500000004, while CAD lines start again at 600000001.
TEST_F(MapFileTest, EmptyBlocksKeepOrRestartSerialsAsEachTableDoes) {
    int32_t id = 0;
    for (int k = 0; k < 3; ++k) {
        // Put hands the new id back through the same variable, so it is set to 0 before each call
        // to ask for another element.
        id = 0;
        ASSERT_EQ(MapdbCdPnt_Put(&id, CadPntRec{}), 0);
        id = 0;
        ASSERT_EQ(MapdbCdLin_Put(&id, CadLinRec{}), 0);
    }
    ASSERT_EQ(load_map_bytes(block(6, {}) + block(7, {})), 0);
    int32_t n = -1;
    MapdbCdPnt_GetCnt(&n);
    EXPECT_EQ(n, 0);
    id = 0;
    ASSERT_EQ(MapdbCdPnt_Put(&id, CadPntRec{}), 0);
    EXPECT_EQ(id, 500000004);
    id = 0;
    ASSERT_EQ(MapdbCdLin_Put(&id, CadLinRec{}), 0);
    EXPECT_EQ(id, 600000001);
}

// The offsets rest on the point block lying first: tag at 0, announcing word at 4, record from 8
// to 87, closing 0 at 88. Hence substr(12, 76) is the record after its id, and substr(56, 32) is
// what follows the name, as 12 + 4 + 40 = 56. A cut at 88 merely lacks the closing 0 and still
// counts as a good load, while a cut 40 bytes into the record gives -2.
TEST_F(MapFileTest, CutsUnknownWordsAndRecordsThatAreNotTheTables) {
    std::string file = every_block(false);
    struct Case {
        const char* what;
        std::string bytes;
        int32_t result;
        int32_t points;
    } cases[] = {
        {"cut inside a record", file.substr(0, 8 + 40), -2, 0},
        {"cut between entries", file.substr(0, 88), 0, 1},
        {"an unknown first word", i32(99) + file, 0, 1},
        {"an id outside the table", i32(1) + entry(i32(100000001) + file.substr(12, 76)) + i32(0), -4, 0},
        {"ids out of order",
         i32(1) + entry(i32(5) + file.substr(12, 76)) + entry(i32(5) + file.substr(12, 76)), -4, 1},
        {"a name without its end",
         i32(1) + entry(i32(1) + i32(12) + utf16(u"ABCDEFGHIJKLMNOPQRST", 20) + file.substr(56, 32)), -4, 0},
        {"a short display record", i32(10) + i32(1) + zeros(50), -1, 0},
        {"an image flag cut short", i32(11) + zeros(2), -1, 0},
        {"an image descriptor cut short", i32(11) + i32(1) + zeros(100), -2, 0},
    };
    for (const Case& c : cases) {
        // Gives the table a point that is not in the file. The case cut inside its first record
        // expects 0 points, so the old contents are gone even when the load fails.
        add_point(77);
        EXPECT_EQ(load_map_bytes(c.bytes), c.result) << c.what;
        int32_t n = -1;
        MapdbPnt_GetCnt(&n);
        // Holds for the last three cases, which start with the display or image tag and fail
        // there, so point 77 is still in the table.
        if (c.result != 0 && c.bytes.substr(0, 4) != i32(1))
            continue; // the point table was not reached
        EXPECT_EQ(n, c.points) << c.what;
        // Empties the table, so that the next case starts with point 77 alone.
        load_map_bytes(block(1, {}));
    }
}

TEST_F(MapFileTest, LoadingFromAPath) {
    EXPECT_EQ(MapWin_LodDat(u"\\nothing.dat"), -1);
    write_host(host_file("day.map"), every_block());
    ASSERT_EQ(MapWin_LodDat(u"\\day.map"), 0);
    int32_t n = 0;
    MapdbGen_GetCnt(&n);
    EXPECT_EQ(n, 1);
    // Closing is repeated until it is refused, so that no earlier open keeps the store available.
    while (Mapdb_Cls() == 0) {
    }
    // With the store closed, load and save answer -1, the same as for a missing file.
    EXPECT_EQ(MapWin_LodDat(u"\\day.map"), -1);
    EXPECT_EQ(MapWin_SavDat(u"\\day.map"), -1);
    ASSERT_EQ(Mapdb_Opn(1), 0);
}

TEST_F(MapFileTest, OpeningAMapRemovesCopiesThatAKilledSaveLeft) {
    write_host(host_file("day.map"), every_block());
    // A dead writer's copy goes; this process's own, and other names, stay.
    pid_t dead = 4000000;
    // Signal 0 sends nothing and only asks whether the process exists. Any error other than ESRCH,
    // such as a missing permission, means that it does exist, so the search goes on to the next
    // number.
    while (::kill(dead, 0) == 0 || errno != ESRCH)
        ++dead;
    const std::string stale = ".olza-tmp-" + std::to_string(dead) + "-3";
    const std::string own = ".olza-tmp-" + std::to_string(::getpid()) + "-1";
    // Besides the dead writer's copy there is one with a living process number, one with no number
    // after the prefix and one ordinary map; the load may remove the first alone.
    for (const std::string& name : {stale, own, std::string(".olza-tmp-x"), std::string("keep.map")})
        write_host(host_file(name.c_str()), "copy");
    ASSERT_EQ(MapWin_LodDat(u"\\day.map"), 0);
    EXPECT_FALSE(std::filesystem::exists(host_file(stale.c_str())));
    for (const std::string& name : {own, std::string(".olza-tmp-x"), std::string("keep.map")})
        EXPECT_TRUE(std::filesystem::exists(host_file(name.c_str()))) << name;
}

// Plays the window's part in saving and loading: it hands out the settings and the image that a
// test has set, and records the settings and the placement that a load gives back.
class ImageWindow : public MapFileWindow {
public:
    MapFileSettings settings;
    bool has_image = false;
    MapImagePlacement image, placed;
    int places = 0;
    MapFileSettings display_settings() const override { return settings; }
    void set_display_settings(const MapFileSettings& s) override { settings = s; }
    bool background_image(MapImagePlacement& out) const override {
        out = image;
        return has_image;
    }
    int32_t answer = 0; // what place_background_image gives
    int32_t place_background_image(const MapImagePlacement& i) override {
        placed = i;
        ++places;
        return answer;
    }
};

TEST_F(MapFileTest, DisplaySettingsAndTheBackgroundImageTravelWithTheFile) {
    ImageWindow w;
    set_map_file_window(&w);
    w.settings.label_kind = 0;
    // The file holds the full 300, but a load keeps the low byte: 300 - 256 = 44.
    w.settings.text_size = 300; // two bytes in the window, one comes back
    w.settings.layers[17] = -1;
    std::string picture = "\xFF\xD8 not really a picture \xFF\xD9";
    write_host(host_file("site.jpg"), picture);
    w.has_image = true;
    w.image = {{1, 2, 100.5, 200.5, 640, 480, 150.5, 250.5}, u"\\site.jpg"};
    std::string file = saved();
    // The path takes 256 units or 512 bytes and the placement 48, which makes the 560 used in the
    // offset below. The picture's bytes follow directly and run to the end of the file, with no
    // length stored.
    std::string descriptor = utf16(u"\\site.jpg", 256) + i32(1) + i32(2) + f64(100.5) + f64(200.5) +
                             i32(640) + i32(480) + f64(150.5) + f64(250.5);
    EXPECT_EQ(file.substr(file.size() - picture.size() - 560 - 8), i32(11) + i32(1) + descriptor + picture);
    EXPECT_EQ(file.substr(8, 8), i32(0) + i32(300));
    // The layers begin after the 8 leading bytes and five words of other settings, so layer 17
    // lies at 8 + 20 + 68 = 96.
    EXPECT_EQ(file.substr(8 + 20 + 17 * 4, 4), i32(-1));

    // The stored path is only a name: the copy goes to the library's folder, never over it.
    write_host(host_file("site.jpg"), "precious");
    // Back to the defaults, so the values checked below can only come from the file.
    w.settings = {};
    ASSERT_EQ(load_map_bytes(file), 0);
    EXPECT_EQ(read_host(host_file("site.jpg")), "precious");
    EXPECT_EQ(w.settings.label_kind, 0);
    EXPECT_EQ(w.settings.text_size, 44); // 300 & 0xFF
    EXPECT_EQ(w.settings.layers[17], -1);
    ASSERT_EQ(w.places, 1);
    // rfind from position 0 compares the start of the path only, so this checks the folder and
    // leaves the file's own name open.
    EXPECT_EQ(w.placed.path.rfind(u"\\Disk\\olzadata\\mapimages\\", 0), 0u);
    EXPECT_EQ(w.placed.path.substr(w.placed.path.size() - 4), u".jpg");
    EXPECT_EQ(w.placed.column2, 640);
    EXPECT_EQ(w.placed.y2, 250.5);
    auto copy = olza::map_device_path(w.placed.path);
    ASSERT_TRUE(copy);
    EXPECT_EQ(read_host(copy->string()), picture);
    std::u16string first = w.placed.path;
    ASSERT_EQ(load_map_bytes(file), 0);
    // The same picture loaded again gets the same path, so repeated loads do not pile up copies.
    EXPECT_EQ(w.placed.path, first);

    // An image that cannot be read fails the save.
    w.image.path = u"\\gone.jpg";
    std::string out;
    EXPECT_EQ(save_map_bytes(out), -4);
    EXPECT_EQ(MapWin_SavDat(u"\\x.map"), -4);
    // The window is local to the test and must be taken out before it is destroyed, or the store
    // would keep a pointer to a dead object.
    set_map_file_window(nullptr);
}

// A placement that ties no picture to the map, or one the window refuses for the picture it has,
// leaves the picture out: the map's points load all the same and the load says what it left.
// Nothing is copied for a placement refused here, and the window is not asked to place it.
TEST_F(MapFileTest, APlacementThatTiesNoPictureLeavesThePictureOut) {
    ImageWindow w;
    set_map_file_window(&w);
    const double inf = std::numeric_limits<double>::infinity(),
                 nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        ImagePlacement place;
        int32_t result;
        // Nonzero makes the window refuse a placement that has passed the loader's own checks.
        int32_t window = 0; // the window's answer
    } cases[] = {
        {"sound", {1, 2, 100.5, 200.5, 40, 30, 150.5, 250.5}, 0},
        {"row INT_MIN", {1, INT32_MIN, 100.5, 200.5, 40, 30, 150.5, 250.5}, kMapWinPictureLeftOut},
        {"a column left of the picture", {1, 2, 100.5, 200.5, -1, 30, 150.5, 250.5}, kMapWinPictureLeftOut},
        {"a world X that is no number", {1, 2, nan, 200.5, 40, 30, 150.5, 250.5}, kMapWinPictureLeftOut},
        {"an infinite world Y", {1, 2, 100.5, 200.5, 40, 30, 150.5, -inf}, kMapWinPictureLeftOut},
        {"the same pixel twice", {7, 9, 100.5, 200.5, 7, 9, 150.5, 250.5}, kMapWinPictureLeftOut},
        {"the same world point twice", {1, 2, 100.5, 200.5, 40, 30, 100.5, 200.5}, kMapWinPictureLeftOut},
        {"world points within a tenth of a micrometre",
         {1, 2, 100.5, 200.5, 40, 30, 100.5 + 5e-8, 200.5},
         kMapWinPictureLeftOut},
        {"refused by the window", {1, 2, 100.5, 200.5, 40, 30, 150.5, 250.5}, kMapWinPictureLeftOut, -1},
    };
    // Point 7 (id 1) named "P7" at (1.5, 2.5), before the picture.
    const std::string points =
        block(1, {i32(1) + i32(7) + utf16(u"P7", 20) + f64(1.5) + f64(2.5) + f64(0) + i32(0) + i32(0)});
    for (const Case& c : cases) {
        const ImagePlacement& p = c.place;
        // The picture's bytes contain the case's name, so no two cases share the same picture and
        // the copies can be counted at the end.
        std::string file = points + i32(11) + i32(1) + utf16(u"\\site.jpg", 256) + i32(p.column1) +
                           i32(p.row1) + f64(p.x1) + f64(p.y1) + i32(p.column2) + i32(p.row2) + f64(p.x2) +
                           f64(p.y2) + "picture bytes of " + c.what;
        // Removes the point of the previous case, so the one found below must come from this load.
        // The result is ignored, as the first pass has nothing to delete.
        MapdbPnt_DelNo(7);
        w.places = 0;
        w.answer = c.window;
        EXPECT_EQ(load_map_bytes(file), c.result) << c.what;
        // The window is asked once for a sound placement, whether it accepts or refuses it, and
        // not at all for one that the loader turns down.
        EXPECT_EQ(w.places, c.result == 0 || c.window != 0 ? 1 : 0) << c.what;
        MapPntRec loaded{};
        ASSERT_EQ(MapdbPnt_Get(1, &loaded), 0) << c.what;
        EXPECT_EQ(loaded.number, 7) << c.what;
        EXPECT_EQ(loaded.y, 2.5) << c.what;
    }
    auto folder = olza::map_device_path(u"\\Disk\\olzadata\\mapimages");
    ASSERT_TRUE(folder);
    auto copies = std::filesystem::directory_iterator(*folder);
    // The two are the sound case and the one refused by the window, as the copy is made before the
    // window answers.
    EXPECT_EQ(std::distance(copies, {}), 2) << "only the pictures the window was asked to place are copied";
    set_map_file_window(nullptr);
}

// Opened by its path, a map whose picture was left out tells the window its points are loaded.
TEST_F(MapFileTest, AMapWithoutItsPictureIsLoadedWhole) {
    struct Loads : ImageWindow {
        int loaded = 0;
        void map_loaded() override { ++loaded; }
    } w;
    set_map_file_window(&w);
    add_point(7);
    std::string file = saved();
    ASSERT_EQ(file.substr(file.size() - 8), i32(11) + i32(0));
    // Cuts off the closing flag word of 0 and puts in its place a 1, a descriptor with a world X
    // that is no number, and a few picture bytes.
    file.resize(file.size() - 4);
    file += i32(1) + utf16(u"\\site.jpg", 256) + i32(1) + i32(2) +
            f64(std::numeric_limits<double>::quiet_NaN()) + f64(200.5) + i32(40) + i32(30) + f64(150.5) +
            f64(250.5) + "picture";
    write_host(host_file("day.map"), file);
    // Taken out of the store, so that finding its number after the load proves the points came
    // from the file.
    ASSERT_EQ(MapdbPnt_DelNo(7), 0);
    EXPECT_EQ(MapWin_LodDat(u"\\day.map"), kMapWinPictureLeftOut);
    EXPECT_EQ(w.loaded, 1);
    EXPECT_EQ(w.places, 0);
    int32_t id = 0;
    EXPECT_EQ(MapdbPnt_GetId(7, &id), 0);
    set_map_file_window(nullptr);
}

TEST_F(MapFileTest, AFailedSaveKeepsTheOldFileAndTheDatabases) {
    write_host(host_file("day.map"), "the old map");
    add_point(1);
    // Makes a write fail as on a full disk, part way through the save. The reset directly after
    // the save keeps the failure away from the later file calls.
    olza::file_ops::inject({olza::FileOp::write, 1, ENOSPC, 10});
    int32_t rc = MapWin_SavDat(u"\\day.map");
    olza::file_ops::reset();
    // A failed write gives a positive result, unlike the negative codes for a missing image or an
    // incomplete row.
    EXPECT_GT(rc, 0);
    EXPECT_EQ(read_host(host_file("day.map")), "the old map");
    ASSERT_EQ(Mapdb_Cls(), 0);
    // The check is made with the store closed. It answers -1 while the added point is in no saved
    // file, and 0 once a save has succeeded and the store is closed again.
    EXPECT_EQ(MapWin_ChkDat(), -1);
    ASSERT_EQ(Mapdb_Opn(0), 0);
    ASSERT_EQ(MapWin_SavDat(u"\\day.map"), 0);
    ASSERT_EQ(Mapdb_Cls(), 0);
    EXPECT_EQ(MapWin_ChkDat(), 0);
    ASSERT_EQ(Mapdb_Opn(1), 0);
}

TEST_F(MapFileTest, NamesAndTextsTheFileCannotHoldAreRefusedAndARowMissingAPropertyFailsTheSave) {
    MapPntRec p = point(1, u"ABCDEFGHIJKLMNOPQRS"); // 19 characters fit
    int32_t id = -1;
    ASSERT_EQ(MapdbPnt_Put(&id, p), 0);
    // Overwrites the terminator: 20 characters fill all 20 units of the field, so the name has no
    // end and is refused.
    p.name[19] = u'T';
    id = -1;
    EXPECT_EQ(MapdbPnt_Put(&id, p), -20);
    MapStrRec t{};
    std::fill(std::begin(t.text), std::end(t.text), u'x');
    id = 0;
    EXPECT_EQ(MapdbStr_Put(&id, t), -20);
    GenHeadRec g{};
    g.kind = 2;
    std::fill(std::begin(g.text), std::end(g.text), u'y');
    id = 0;
    EXPECT_EQ(MapdbGen_Put(&id, g), -20);
    // The header is refused even with no vertices and a null list, so its text is checked for this
    // call too.
    EXPECT_EQ(MapdbGen_PutAll(&id, 0, nullptr, g), -20);
    // A save and a load in one step show that the longest permitted name passes the loader's check
    // for a terminator.
    ASSERT_EQ(load_map_bytes(saved()), 0);
    MapPntRec back{};
    ASSERT_EQ(MapdbPnt_Get(1, &back), 0);
    EXPECT_EQ(std::u16string(back.name), u"ABCDEFGHIJKLMNOPQRS");

    // A row written past the exports without its source.
    HANDLE h = CeOpenDatabase(nullptr, u"MJPntDB", 0, 0, nullptr);
    CEPROPVAL v[1] = {};
    v[0].propid = PROPID_MAKE(101, CEVT_I4);
    v[0].val.lVal = 2;
    ASSERT_NE(CeWriteRecordProps(h, 0, 1, v), 0u);
    CloseHandle(h);
    std::string out;
    // A row without all its properties fails the whole save instead of being skipped or filled
    // with zeros.
    EXPECT_EQ(save_map_bytes(out), -3);
}

} // namespace
} // namespace geopane::testing
