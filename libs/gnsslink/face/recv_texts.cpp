/*
 * Formats the receiver's version, battery and memory values, and decodes the two option answers
 * into label and value rows. The option bytes are read through one bounds-checked view, so a short
 * answer gives zeros instead of a read past its end. Small helpers join the texts of the options
 * that are set or choose between fitted and not fitted, and the row list is built from them in
 * display order.
 */
#include "libs/gnsslink/face/recv_texts.h"

#include "platform/core/format.h"
#include "platform/core/text.h"

#include <algorithm>

namespace olza::gnss {

std::u16string VersionText(std::u16string_view version) {
    // _wtof needs a terminating null, which a string_view does not promise, hence the copy.
    const std::u16string z(version);
    return olza::format(u"%.2f", _wtof(z.c_str()) * 0.01);
}

std::u16string PowerText(std::u16string_view battery) {
    const std::u16string z(battery);
    return olza::format(u"%d%%", _wtoi(z.c_str()));
}

std::u16string MemoryText(int32_t total_kb, int32_t percent_used) {
    if (total_kb <= 0)
        return u"なし";
    const int64_t used = std::clamp(percent_used, 0, 100);
    // With 2048 KB and 25 percent used, 75 * 2048 / 100 gives 1536 KB free. The product is formed
    // before the division so that the fraction is lost only once.
    const int64_t free_kb = (100 - used) * int64_t{total_kb} / 100;
    return olza::format(u"%lld / %d KB", static_cast<long long>(free_kb), total_kb);
}

namespace {

struct Bytes {
    std::span<const uint8_t> data;
    uint8_t at(size_t n) const { return n < data.size() ? data[n] : 0; }
    bool bit(size_t n, int b) const { return (at(n) >> b) & 1; }
    uint32_t word(size_t n) const {
        return uint32_t{at(n)} << 24 | uint32_t{at(n + 1)} << 16 | uint32_t{at(n + 2)} << 8 | at(n + 3);
    }
};

// Appends the texts whose condition holds, in list order, so the order of the caller's list is the
// order on screen.
std::u16string joined(std::initializer_list<std::pair<bool, const char16_t*>> parts) {
    std::u16string out;
    for (const auto& [on, text] : parts)
        if (on)
            out += text;
    return out.empty() ? u"[無し]" : out;
}

// The RTCM versions, newest first: the 2.1 bit of byte 47 and the bytes of 2.0 and 1.0 differ
// between input and output.
std::u16string rtcm_versions(const Bytes& b, int bit21, size_t byte20, size_t byte10) {
    return joined({{b.bit(25, 2), u"[3.0]"},
                   {b.bit(25, 1), u"[2.3]"},
                   {b.bit(50, 6), u"[2.2]"},
                   {b.bit(47, bit21), u"[2.1]"},
                   {b.at(byte20) == 1, u"[2.0]"},
                   {b.at(byte10) == 1, u"[1.0]"}});
}

const char16_t* fitted(bool on) {
    return on ? u"[搭載]" : u"[未搭載]";
}

} // namespace

std::vector<OptionRow> OptionRows(std::span<const uint8_t> options, std::span<const uint8_t> extended) {
    const Bytes b{options};
    const Bytes x{extended};
    const bool otf = b.bit(46, 3);
    // The CMR bit is read inverted: a clear bit 5 of byte 46 lists [CMR], while a set bit 2 of
    // byte 50 lists [CMR+].
    const bool cmr_plus = b.bit(50, 2), cmr = !b.bit(46, 5);
    // A row with an empty value is a section heading, and one with both texts empty is a spacer.
    return {
        {u"【移動局】", u""},
        {otf ? u"RTK初期化方法" : u"RTK観測", otf ? u"[RTK-OTF]" : u"[未搭載]"},
        {u"補正入力", joined({{cmr_plus, u"[CMR+]"}, {cmr, u"[CMR]"}, {b.bit(52, 4), u"[VRS]"}})},
        {u"NMEA出力", b.at(22) == 1 ? u"有り" : u"無し"},
        {u"RTCM入力Version", rtcm_versions(b, 1, 24, 23)},
        {u"", u""},
        {u"【基準局】", u""},
        {u"補正出力", joined({{cmr_plus, u"[CMR+]"}, {cmr, u"[CMR]"}})},
        {u"RTCM出力Version", rtcm_versions(b, 2, 26, 25)},
        {u"", u""},
        {u"【無線】", u""},
        {u"Bluetooth", fitted(b.bit(49, 4))},
        {u"", u""},
        {u"【受信信号】", u""},
        {u"L2受信機能", fitted(b.at(12) == 2)},
        {u"L2C受信機能", fitted((x.word(12) >> 21) & 1)},
        {u"GLONASS受信機能", fitted(b.bit(46, 7) && (x.word(16) & 1))},
    };
}

} // namespace olza::gnss
