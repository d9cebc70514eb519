/*
 * Reads and writes the coordinate utility's stored settings through prefstore. Values under the
 * utility's own keys travel as text: the readers go through Read, and the integer ones parse that
 * text with ScanInts, so a missing value falls back to a default. The rounding method takes
 * another way: LoadCoordRounding copies it from the shared conditions into s_rounding, and
 * CoordRounding returns that copy, so the load has to come first.
 */
#include "utilities/filexfer/xfer_settings.h"

#include "libs/prefstore/prefstore.h"
#include "platform/core/format.h"

#include <cstdio>

namespace olza::filexfer {
namespace {

// The utility's own keys live under the system settings ("Util").
constexpr int kUtilKeys = 99998;

int s_rounding = 0;

std::u16string Read(const char16_t* name) {
    WCHAR text[261] = {};
    if (GetAppJkn(kUtilKeys, name, text) != 0)
        return {};
    return text;
}

// The leading integers of a text; missing ones stay as given.
void ScanInts(const std::u16string& text, int* values, int count) {
    std::string narrow;
    for (char16_t c : text)
        narrow.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    const char* p = narrow.c_str();
    for (int i = 0; i < count; ++i) {
        int v = 0;
        int used = 0;
        // %n counts the characters taken, so p can step to the next number; "1 0 1" fills three
        // values, "1 x 1" only the first.
        if (std::sscanf(p, "%d%n", &v, &used) != 1)
            return;
        values[i] = v;
        p += used;
    }
}

int ReadInt(const char16_t* name) {
    int v = 0;
    ScanInts(Read(name), &v, 1);
    return v;
}

void WriteInt(const char16_t* name, int v) {
    SetAppJkn(kUtilKeys, name, format(u"%d", v).c_str());
}

} // namespace

std::u16string ReadComName() {
    std::u16string port = Read(u"ComNam");
    return port.empty() ? u"COM2:" : port;
}

void WriteComName(const std::u16string& port) {
    SetAppJkn(kUtilKeys, u"ComNam", port.c_str());
}

TransferChoice ReadTransferChoice() {
    int v[3] = {0, 0, 0};
    ScanInts(Read(u"RcvJkn"), v, 3);
    return {v[0], v[1], v[2]};
}

void WriteTransferChoice(const TransferChoice& c) {
    SetAppJkn(kUtilKeys, u"RcvJkn", format(u"%d %d %d", c.device, c.format, c.mode).c_str());
}

int ReadCopyMode() {
    return ReadInt(u"CpyJkn");
}

void WriteCopyMode(int mode) {
    WriteInt(u"CpyJkn", mode);
}

int ReadMoveMode() {
    return ReadInt(u"MovJkn");
}

void WriteMoveMode(int mode) {
    WriteInt(u"MovJkn", mode);
}

const char16_t* ExtensionOf(int format) {
    switch (format) {
    case kStandard:
        return u"ZHY";
    case kApa:
        return u"txt";
    case kSima:
        return u"sim";
    case 3:
        return u"IDX";
    default:
        return u"";
    }
}

int PercentOf(double done, double total) {
    // Keeps a zero or negative total out of the division. The result has no upper cap: 5 of 4
    // gives 125.
    if (total < 0.1)
        return 100;
    return static_cast<int>(done / total * 100.0);
}

int CoordRounding() {
    return s_rounding;
}

void LoadCoordRounding() {
    s_rounding = GetIntJkn(u"ZhyHoho");
}

} // namespace olza::filexfer
