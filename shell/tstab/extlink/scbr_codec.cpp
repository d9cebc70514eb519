/*
 * Codes message texts into bytes, adds a counter tail and turns the result into printable
 * characters, with a reverse for each step. CodeMessageText shortens a leading command word to one
 * byte and packs runs of digits. BuildCounterTail takes the finished body, appends kind, counter
 * and CRC, and ends in Pack7Text. ReadCounterTail begins with Unpack7Text and peels those parts
 * off the end, which leaves the body; DecodeMessageText reverses the text coding. The functions
 * share only constant tables.
 */
#include "shell/tstab/extlink/scbr_codec.h"

#include "shell/tstab/extlink/scbr_errors.h"

#include <array>

namespace hm {
namespace {

// A word's position is its code in the message, so moving or inserting an entry breaks the
// exchange with a peer that uses another order. @_ACK, for example, is code 46.
constexpr std::array<std::string_view, kWordCount> kWords = {
    "@$MSR", "@$SRM", "@$FCS", "@$SCH", "@$ROT", "@$ROL", "@$REV", "@$CAM", "@$ZOM", "@$CAP",
    "@!T-P", "@!LPT", "@!LGT", "@!ALC", "@!TGT", "@!MSR", "@!AVE", "@!HAN", "@!BZR", "@!PSM",
    "@!S-O", "@!SCH", "@!INP", "@!MSG", "@!CLR", "@!RST", "@!RNG", "@?AVD", "@?BAT", "@?T-P",
    "@?TGT", "@?MSR", "@?AVE", "@?PSM", "@?LPT", "@?LGT", "@?ALC", "@?SCH", "@?CAM", "@?SER",
    "@?SYS", "@?VER", "@?TIM", "@?RNG", "@?SPD", "@?MOV", "@_ACK", "@_AVD", "@_REC", "@_SRM",
    "@_ERR", "@_NON", "@_STS", "@_INP", "@?ANG", "@_ANG", "@!AST", "@?AST", "@_AST", "@!LST",
    "@?LST", "@_LST", "@!PIF", "@?PIF", "@_PIF", "@?PRS", "@?PRS",
};
constexpr size_t kWordLength = 5;
constexpr uint8_t kNoWord = 255;
constexpr uint8_t kPackStart = 0x0F;
constexpr uint8_t kPackEnd = 0x01;
constexpr uint8_t kPackEndByte = 0x11;
constexpr size_t kMaxLeb = 5;
constexpr size_t kMinTail = 4;

bool in_run(char c) {
    return (c >= '0' && c <= '9') || c == '-';
}

// Nibbles of one run of digits and '-': single zeros, groups of 2 to 4 zeros, '-' and 1 to 9.
void pack_run(std::string_view run, Bytes* out) {
    // A packed run needs its start byte and at least one more, so two characters or fewer cannot
    // get shorter.
    if (run.size() <= 2) {
        out->insert(out->end(), run.begin(), run.end());
        return;
    }
    Bytes packed{kPackStart};
    int pending = -1;
    auto put = [&](int nibble) {
        if (pending < 0) {
            pending = nibble;
        } else {
            packed.push_back(static_cast<uint8_t>(pending << 4 | nibble));
            pending = -1;
        }
    };
    for (size_t i = 0; i < run.size();) {
        if (run[i] == '0') {
            size_t zeros = 0;
            while (i < run.size() && run[i] == '0' && zeros < 4) {
                ++zeros;
                ++i;
            }
            // One zero is nibble 3 and 2 to 4 zeros are 13 to 15; the digits 1 to 9 become 4 to 12
            // below. So 1000-25 gives 4, 14, 2, 5, 8 and, with the end nibble, the bytes 0F 4E 25
            // 81.
            put(zeros == 1 ? 3 : static_cast<int>(11 + zeros));
            continue;
        }
        put(run[i] == '-' ? 2 : run[i] - 45);
        ++i;
    }
    if (pending >= 0)
        packed.push_back(static_cast<uint8_t>(pending << 4 | kPackEnd));
    else
        packed.push_back(kPackEndByte);
    // Packing is used only where it saves space: 1234 would become 0F 45 67 11, also four bytes,
    // so it stays as text. No digit or '-' equals kPackStart, so the decoder can tell the two
    // forms apart.
    if (packed.size() < run.size())
        out->insert(out->end(), packed.begin(), packed.end());
    else
        out->insert(out->end(), run.begin(), run.end());
}

// The text of one packed nibble; false for the end nibble.
bool unpack_nibble(int nibble, std::string* out) {
    if (nibble == kPackEnd)
        return false;
    if (nibble == 0 || nibble == 2)
        out->push_back('-');
    else if (nibble <= 12)
        out->push_back(static_cast<char>('0' + nibble - 3));
    else
        out->append(static_cast<size_t>(nibble - 11), '0');
    return true;
}

// 0xE0 is the polynomial 0x07 with its bits reversed, because the register shifts right, lowest
// bit first.
constexpr std::array<uint8_t, 256> crc_table() {
    std::array<uint8_t, 256> table{};
    for (int i = 0; i < 256; ++i) {
        uint8_t crc = static_cast<uint8_t>(i);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) != 0 ? static_cast<uint8_t>((crc >> 1) ^ 0xE0) : static_cast<uint8_t>(crc >> 1);
        table[static_cast<size_t>(i)] = crc;
    }
    return table;
}
constexpr std::array<uint8_t, 256> kCrcTable = crc_table();

} // namespace

std::string_view DictionaryWord(int code) {
    return code >= 0 && code < kWordCount ? kWords[static_cast<size_t>(code)] : std::string_view{};
}

WordMap BuildWordMap() {
    WordMap words;
    for (int code = 0; code < kWordCount; ++code)
        words[std::string(kWords[static_cast<size_t>(code)])] = code;
    return words;
}

// The first byte is the word's code or kNoWord, so even an empty text gives one byte. The text
// must hold no 0x0F, which would read back as the start of a packed run.
Bytes CodeMessageText(const WordMap& words, std::string_view text) {
    Bytes out;
    size_t at = 0;
    const auto found = text.size() >= kWordLength ? words.find(text.substr(0, kWordLength)) : words.end();
    if (found != words.end()) {
        out.push_back(static_cast<uint8_t>(found->second));
        at = kWordLength;
    } else {
        out.push_back(kNoWord);
    }
    while (at < text.size()) {
        if (!in_run(text[at])) {
            out.push_back(static_cast<uint8_t>(text[at++]));
            continue;
        }
        const size_t start = at;
        while (at < text.size() && in_run(text[at]))
            ++at;
        pack_run(text.substr(start, at - start), &out);
    }
    return out;
}

std::string DecodeMessageText(std::span<const uint8_t> bytes) {
    std::string text;
    if (bytes.empty())
        return text;
    text = DictionaryWord(bytes[0]);
    bool packed = false;
    for (const uint8_t b : bytes.subspan(1)) {
        if (!packed) {
            if (b == kPackStart)
                packed = true;
            else
                text.push_back(static_cast<char>(b));
            continue;
        }
        // An end in the high nibble stops the run before the low one is read, so the second nibble
        // of kPackEndByte adds nothing.
        packed = unpack_nibble(b >> 4, &text) && unpack_nibble(b & 0x0F, &text);
    }
    return text;
}

std::string Pack7Text(std::span<const uint8_t> bytes) {
    std::string text;
    uint32_t bits = 0;
    int count = 0;
    // Values 0 to 93 become 33 to 126 and 94 to 127 become 177 to 210, which skips control
    // characters, the space and DEL. The single byte 0x80 gives the values 64 and 0, so the text
    // "a!".
    auto put = [&text](uint32_t v) { text.push_back(static_cast<char>(v < 94 ? v + 33 : v + 83)); };
    for (const uint8_t b : bytes) {
        bits = bits << 8 | b;
        count += 8;
        while (count >= 7) {
            count -= 7;
            put(bits >> count & 0x7F);
        }
        bits &= (1u << count) - 1;
    }
    if (count > 0)
        put(bits << (7 - count) & 0x7F);
    return text;
}

Bytes Unpack7Text(std::string_view text) {
    Bytes out;
    uint32_t bits = 0;
    int count = 0;
    for (const char c : text) {
        const unsigned u = static_cast<unsigned char>(c);
        uint32_t v = 0;
        if (u >= 33 && u <= 126)
            v = u - 33;
        else if (u >= 177 && u <= 210)
            v = u - 83;
        else
            throw scbr_badformat_exception();
        bits = bits << 7 | v;
        count += 7;
        if (count >= 8) {
            count -= 8;
            out.push_back(static_cast<uint8_t>(bits >> count));
        }
        // Fewer than eight bits left at the end are dropped: Pack7Text pads with at most six zero
        // bits, too few to make an extra byte.
        bits &= (1u << count) - 1;
    }
    return out;
}

Bytes WriteLeb128(uint32_t counter) {
    Bytes out;
    do {
        uint8_t b = counter & 0x7F;
        counter >>= 7;
        if (counter != 0)
            b |= 0x80;
        out.push_back(b);
    } while (counter != 0);
    return out;
}

uint32_t ReadLeb128(std::span<const uint8_t> bytes) {
    uint32_t value = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Four bytes carry 28 bits, so the fifth may add only 4; above 15 it would overflow 32
        // bits or announce a sixth byte.
        if (i >= kMaxLeb || (i == kMaxLeb - 1 && bytes[i] > 15))
            throw scbr_badformat_exception();
        value |= static_cast<uint32_t>(bytes[i] & 0x7F) << (7 * i);
        if ((bytes[i] & 0x80) == 0)
            return value;
    }
    throw scbr_badformat_exception();
}

uint8_t Crc8Rohc(std::span<const uint8_t> bytes) {
    uint8_t crc = 0xFF;
    for (const uint8_t b : bytes)
        crc = kCrcTable[crc ^ b];
    return crc;
}

std::string BuildCounterTail(Bytes body, uint32_t counter, uint8_t kind) {
    body.push_back(static_cast<uint8_t>((counter ^ kind) & 0xFF));
    const Bytes leb = WriteLeb128(counter);
    // The bytes are reversed so that a reader coming from the end meets the low group first.
    // Counter 300 with kind 1 appends 2D 02 AC and then the CRC.
    body.insert(body.end(), leb.rbegin(), leb.rend());
    body.push_back(Crc8Rohc(body));
    return Pack7Text(body);
}

CounterTail ReadCounterTail(std::string_view text) {
    Bytes bytes = Unpack7Text(text);
    // The CRC has no final inversion, so running it over the data and its own CRC byte gives 0 for
    // an intact frame.
    if (bytes.size() < kMinTail || Crc8Rohc(bytes) != 0)
        throw scbr_badformat_exception();
    bytes.pop_back();
    // The counter's bytes from the end, while the one before had its high bit; at least the
    // kind byte must stay in front of them.
    Bytes leb;
    do {
        if (bytes.size() < 2 || leb.size() > kMaxLeb)
            throw scbr_badformat_exception();
        leb.push_back(bytes.back());
        bytes.pop_back();
    } while ((leb.back() & 0x80) != 0);
    CounterTail tail;
    tail.counter = ReadLeb128(leb);
    tail.kind = static_cast<uint8_t>(bytes.back() ^ (tail.counter & 0xFF));
    bytes.pop_back();
    tail.cipher = std::move(bytes);
    return tail;
}

} // namespace hm
