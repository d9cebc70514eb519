// The persistent plane-table settings: texts of program 310 read as numbers with defaults.

#include "libs/prefstore/jkn_text.h"
#include "libs/prefstore/prefstore.h"
#include "libs/tableprefs/shared_widths.h"
#include "libs/tableprefs/tableprefs.h"

#include <cstdint>
#include <optional>
#include <string>

namespace {

using namespace olza::jkn;

constexpr int kPlaneTable = 310;
// Names pass through a buffer of 20 characters.
constexpr size_t kNameBuffer = 20;

// No value and an empty text are different results: only the first makes the callers use their
// default.
std::optional<std::u16string> read_value(int program, const char16_t* name) {
    WCHAR text[kTextBuffer] = {};
    if (GetAppJkn(program, name, text) != 0)
        return std::nullopt;
    return std::u16string(text);
}

int get_int(const char16_t* name, int default_value) {
    auto text = read_value(kPlaneTable, name);
    // The default stands in only for a value that cannot be read; a stored text that is no number
    // still goes through parse_int.
    return text ? parse_int(*text) : default_value;
}

// Layer, colour, mark and snap are 8-bit values: the stored text stays "%d" of what was put, and
// reads back as its low eight bits, signed (300 gives 44, 200 gives -56).
int get_small_int(const char16_t* name, int default_value) {
    // The mask works on the unsigned value and the cast restores the sign: -1 becomes 0xFF and
    // then -1 again. The default takes the same path, so it must lie between -128 and 127.
    const auto low = static_cast<uint8_t>(static_cast<unsigned>(get_int(name, default_value)) & 0xFFu);
    return static_cast<int8_t>(low);
}

// The program is a parameter because the observation area belongs to 310, while the widths are
// read from 99999.
double get_double(int program, const char16_t* name, double default_value) {
    auto text = read_value(program, name);
    return text ? parse_double(*text) : default_value;
}

void put_int(const char16_t* name, int value) {
    SetAppJkn(kPlaneTable, name, decimal(value).c_str());
}

// The text gets three decimals, so finer digits of a width or coordinate are lost once it is
// stored.
void put_double(int program, const char16_t* name, double value) {
    SetAppJkn(program, name, fixed(value, 3).c_str());
}

// Number and name are read independently, so a stored number may come back with an empty name. The
// number may be null; the name buffer needs room for 20 characters.
void get_number_name(const char16_t* number_name, int default_number, const char16_t* text_name, int* number,
                     WCHAR* name) {
    int value = get_int(number_name, default_number);
    if (number)
        *number = value;
    auto text = read_value(kPlaneTable, text_name);
    copy_out(name, text ? *text : std::u16string(), kNameBuffer);
}

void put_number_name(const char16_t* number_name, int number, const char16_t* text_name, const WCHAR* name) {
    put_int(number_name, number);
    // A null name is stored as an empty text, so it replaces the old name and does not keep it.
    SetAppJkn(kPlaneTable, text_name, name ? name : u"");
}

} // namespace

namespace olza::tableprefs {

// Number 99999 stands for the shared Common key, not for a program. The offset line reads SokusenL
// and SokusenR here and passes its own width as the default.
double read_width(const char16_t* name, double default_value) {
    return get_double(99999, name, default_value);
}

void write_width(const char16_t* name, double value) {
    put_double(99999, name, value);
}

} // namespace olza::tableprefs

extern "C" {

// Raw access to the same values the functions below use: a "Snap" written with SetCmdJkn is what
// JknGetSnap reads next. No default is applied here, so the caller must check the result.
int GetCmdJkn(const WCHAR* name, WCHAR* text) {
    return GetAppJkn(kPlaneTable, name, text);
}

void SetCmdJkn(const WCHAR* name, const WCHAR* text) {
    SetAppJkn(kPlaneTable, name, text);
}

int JknGetSnap(void) {
    return get_small_int(u"Snap", 1);
}

void JknPutSnap(int snap) {
    put_int(u"Snap", snap);
}

void JknGetSttNoNm(int* number, WCHAR* name) {
    get_number_name(u"SttNo", 1, u"SttNm", number, name);
}

void JknPutSttNoNm(int number, const WCHAR* name) {
    put_number_name(u"SttNo", number, u"SttNm", name);
}

// Until something is stored, this gives 5001 and an empty name.
void JknGetGpsNoNm(int* number, WCHAR* name) {
    get_number_name(u"GpsNo", 5001, u"GpsNm", number, name);
}

void JknPutGpsNoNm(int number, const WCHAR* name) {
    put_number_name(u"GpsNo", number, u"GpsNm", name);
}

int JknGetLayNo(void) {
    return get_small_int(u"LayNo", 1);
}

void JknPutLayNo(int layer) {
    put_int(u"LayNo", layer);
}

int JknGetColorNo(void) {
    return get_small_int(u"ColorNo", 0);
}

void JknPutColorNo(int colour) {
    put_int(u"ColorNo", colour);
}

int JknGetMarkNo(void) {
    return get_small_int(u"MarkNo", 1);
}

void JknPutMarkNo(int mark) {
    put_int(u"MarkNo", mark);
}

int JknGetKessen(void) {
    return get_int(u"Kessen", 0);
}

void JknPutKessen(int on) {
    put_int(u"Kessen", on);
}

int JknGetHosya(void) {
    return get_int(u"Hosya", 0);
}

void JknPutHosya(int on) {
    put_int(u"Hosya", on);
}

void JknGetMapNoNm(int* number, WCHAR* name) {
    get_number_name(u"MapNo", 10001, u"MapNm", number, name);
}

void JknPutMapNoNm(int number, const WCHAR* name) {
    put_number_name(u"MapNo", number, u"MapNm", name);
}

// The switch is the result and the interval goes out through the pointer, which may be null. The
// interval is reported even when the switch is off, and is 30 if none is stored.
int JknGetAutoSave(int* minutes) {
    int on = get_int(u"AutoSaveSw", 0);
    int value = get_int(u"AutoSaveTim", 30);
    if (minutes)
        *minutes = value;
    return on;
}

void JknPutAutoSave(int on, int minutes) {
    put_int(u"AutoSaveSw", on);
    put_int(u"AutoSaveTim", minutes);
}

// While this is 0, inside_observation_area accepts every point without reading the rectangle.
int JknGetKansokuAreaChk(void) {
    return get_int(u"KansokuAreaChk", 0);
}

int JknGetKansokuAreaDsp(void) {
    return get_int(u"KansokuAreaDsp", 0);
}

// The meaning of x and y depends on kind: 0 makes them the lowest corner, anything else the
// centre. With x 100 and height 300, X runs from 100 to 400 for kind 0 and from -50 to 250
// otherwise. Height goes along X and width along Y. Each output may be null.
void JknGetKansokuArea(int* kind, double* x, double* y, int* width, int* height) {
    int k = get_int(u"KansokuAreaGen", 0);
    double vx = get_double(kPlaneTable, u"KansokuAreaX", 0.0);
    double vy = get_double(kPlaneTable, u"KansokuAreaY", 0.0);
    int w = get_int(u"KansokuAreaW", 300);
    int h = get_int(u"KansokuAreaH", 300);
    if (kind)
        *kind = k;
    if (x)
        *x = vx;
    if (y)
        *y = vy;
    if (width)
        *width = w;
    if (height)
        *height = h;
}

// Makes seven separate writes, so a reader in between can see a mix of old and new values. Sizes
// are stored unchecked; with a negative width or height, inside_observation_area finds no point
// inside.
void JknPutKansokuArea(int check, int display, int kind, double x, double y, int width, int height) {
    put_int(u"KansokuAreaChk", check);
    put_int(u"KansokuAreaDsp", display);
    put_int(u"KansokuAreaGen", kind);
    put_double(kPlaneTable, u"KansokuAreaX", x);
    put_double(kPlaneTable, u"KansokuAreaY", y);
    put_int(u"KansokuAreaW", width);
    put_int(u"KansokuAreaH", height);
}

} // extern "C"
