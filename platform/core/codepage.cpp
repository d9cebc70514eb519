// Code page 932 through glibc iconv ("CP932" <-> "UTF-16LE"), and the Win32 conversion calls.
// An iconv descriptor keeps conversion state and must not be shared between threads, so each
// thread opens its own pair on first use.

#include "platform/core/codepage.h"

#include "platform/core/errors.h"
#include "platform/core/utf.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <iconv.h>

// The converters hand char16_t arrays to iconv as raw bytes and read them back the same way. On a
// big-endian machine every unit would come out with its bytes swapped.
static_assert(std::endian::native == std::endian::little, "UTF-16LE is the in-memory form of char16_t here");

BOOL IsDBCSLeadByte(BYTE b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

namespace olza {

namespace {

constexpr char16_t replacement = 0xFFFD;

// The range leaves out 0x7F but includes 0x40 to 0x7E, which are also ASCII characters. A trail
// byte can therefore be recognised only by knowing that a lead byte came before it.
bool is_trail_byte(uint8_t b) {
    return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

// Owns one iconv descriptor and closes it on destruction. Copying is deleted because two owners
// would close the same descriptor twice.
class Iconv {
public:
    Iconv(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Iconv() {
        if (valid())
            iconv_close(m_cd);
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;

    // iconv_open reports failure as (iconv_t)-1, not as null. reset and convert must be called
    // only when this returns true.
    bool valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
    // With null buffers iconv converts nothing and puts the descriptor back in its initial state.
    void reset() { iconv(m_cd, nullptr, nullptr, nullptr, nullptr); }
    // iconv moves both pointers and reduces both counts even when it fails, so the caller knows
    // exactly where conversion stopped.
    size_t convert(char** in, size_t* in_left, char** out, size_t* out_left) {
        return iconv(m_cd, in, in_left, out, out_left);
    }

private:
    iconv_t m_cd;
};

// Opened on a thread's first call and closed when that thread ends. A failed open is not retried:
// the thread keeps the invalid object, and cp932_to_utf16 then decodes ASCII only. encoder() works
// the same way.
Iconv& decoder() {
    thread_local Iconv cd("UTF-16LE", "CP932");
    return cd;
}

Iconv& encoder() {
    thread_local Iconv cd("CP932", "UTF-16LE");
    return cd;
}

bool all_ascii(const unsigned char* p, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (p[i] >= 0x80)
            return false;
    return true;
}

// Bytes to skip after an undecodable character: a lead byte takes its trail byte with it when
// that byte could be one, so an unassigned pair gives one U+FFFD while an ASCII byte after a
// broken lead byte survives.
size_t undecodable_length(const char* p, size_t left) {
    // For example, 0x81 0x20 skips 1 because 0x20 cannot be a trail byte, so the blank is decoded
    // next; 0x81 0x41 skips both bytes. A lead byte at the very end also skips 1.
    auto b = static_cast<uint8_t>(p[0]);
    return IsDBCSLeadByte(b) && left >= 2 && is_trail_byte(static_cast<uint8_t>(p[1])) ? 2 : 1;
}

// Units to skip after an unmappable character: a whole surrogate pair or one unit.
size_t unmappable_length(const char16_t* p, size_t left) {
    return left >= 2 && p[0] >= 0xD800 && p[0] <= 0xDBFF && p[1] >= 0xDC00 && p[1] <= 0xDFFF ? 2 : 1;
}

} // namespace

// Pure ASCII is widened byte by byte without touching iconv. Other text runs through iconv in
// stretches: each stop is either a full buffer, which grows, or a bad character, which becomes one
// U+FFFD before conversion resumes behind it.
std::u16string cp932_to_utf16(std::string_view bytes) {
    std::u16string out;
    if (all_ascii(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size())) {
        out.resize(bytes.size());
        for (size_t i = 0; i < bytes.size(); ++i)
            out[i] = static_cast<char16_t>(bytes[i]);
        return out;
    }
    Iconv& cd = decoder();
    out.resize(bytes.size() + 8);
    char* in = const_cast<char*>(bytes.data());
    size_t in_left = bytes.size();
    size_t produced = 0;
    // The descriptor is shared by all calls on this thread, so state from an earlier call must not
    // leak into this text.
    if (cd.valid())
        cd.reset();
    while (in_left > 0) {
        // At least two units stay free, enough for a surrogate pair, so a retry after E2BIG can
        // make progress.
        if (produced + 2 > out.size())
            out.resize(out.size() * 2);
        if (cd.valid()) {
            // Computed afresh on each pass, since a resize may have moved the buffer.
            char* op = reinterpret_cast<char*>(out.data() + produced);
            size_t out_left = (out.size() - produced) * 2;
            size_t r = cd.convert(&in, &in_left, &op, &out_left);
            // out_left is in bytes and a unit has two. Whatever was converted before a failure is
            // kept.
            produced = out.size() - out_left / 2;
            // Any result but -1 means the whole input was consumed.
            if (r != static_cast<size_t>(-1))
                break;
            if (errno == E2BIG)
                continue;
        } else if (static_cast<uint8_t>(*in) < 0x80) {
            out[produced++] = static_cast<char16_t>(*in);
            ++in;
            --in_left;
            continue;
        }
        // An undecodable byte (EILSEQ) or a lead byte cut off at the end (EINVAL).
        if (produced == out.size())
            out.resize(out.size() * 2);
        out[produced++] = replacement;
        size_t skip = undecodable_length(in, in_left);
        in += skip;
        in_left -= skip;
        if (cd.valid())
            cd.reset();
    }
    out.resize(produced);
    return out;
}

// The reverse of cp932_to_utf16, with the same ASCII shortcut and the same stop, replace and
// resume loop. Lengths given to iconv are in bytes, two per input unit, and default_char is
// inserted as it stands, without conversion.
std::string utf16_to_cp932(std::u16string_view text, std::string_view default_char, bool* used_default) {
    // Cleared before the ASCII shortcut, so the caller gets a definite answer on that path too.
    if (used_default)
        *used_default = false;
    std::string out;
    bool ascii = true;
    for (char16_t c : text)
        if (c >= 0x80) {
            ascii = false;
            break;
        }
    if (ascii) {
        out.resize(text.size());
        for (size_t i = 0; i < text.size(); ++i)
            out[i] = static_cast<char>(text[i]);
        return out;
    }
    Iconv& cd = encoder();
    out.resize(text.size() * 2 + 8);
    const char16_t* units = text.data();
    char* in = reinterpret_cast<char*>(const_cast<char16_t*>(units));
    size_t in_left = text.size() * 2;
    size_t produced = 0;
    if (cd.valid())
        cd.reset();
    while (in_left > 0) {
        if (produced + default_char.size() + 2 > out.size())
            out.resize(out.size() * 2);
        const char16_t* at = reinterpret_cast<const char16_t*>(in);
        if (cd.valid()) {
            char* op = out.data() + produced;
            size_t out_left = out.size() - produced;
            size_t r = cd.convert(&in, &in_left, &op, &out_left);
            produced = out.size() - out_left;
            if (r != static_cast<size_t>(-1))
                break;
            if (errno == E2BIG)
                continue;
            // convert has moved in up to the character that failed, so the pointer taken before
            // the call is out of date.
            at = reinterpret_cast<const char16_t*>(in);
        } else if (*at < 0x80) {
            out[produced++] = static_cast<char>(*at);
            in += 2;
            in_left -= 2;
            continue;
        }
        // A character the page lacks (EILSEQ), a lone surrogate, or a high surrogate at the end.
        std::memcpy(out.data() + produced, default_char.data(), default_char.size());
        produced += default_char.size();
        if (used_default)
            *used_default = true;
        // unmappable_length counts units and in_left counts bytes, hence the division and the
        // doubling. A lost surrogate pair skips 4 bytes and yields one default character, not two.
        size_t skip = unmappable_length(at, in_left / 2) * 2;
        in += skip;
        in_left -= skip;
        if (cd.valid())
            cd.reset();
    }
    out.resize(produced);
    return out;
}

size_t cp932_to_utf16_truncate(std::string_view bytes, char16_t* out, size_t capacity) {
    if (capacity == 0)
        return 0;
    std::u16string text = cp932_to_utf16(bytes);
    size_t cut = std::min(text.size(), capacity - 1);
    // Only a real cut can split a pair. With capacity 4 and 5 units, cut is 3; if unit 2 is a high
    // surrogate, cut drops to 2 and the pair is left out whole.
    if (cut > 0 && cut < text.size() && text[cut - 1] >= 0xD800 && text[cut - 1] <= 0xDBFF)
        --cut;
    std::memcpy(out, text.data(), cut * sizeof(char16_t));
    out[cut] = 0;
    return cut;
}

// Converts the whole text first and cuts afterwards, so used_default can be true for a character
// that was then cut off.
size_t utf16_to_cp932_truncate(std::u16string_view text, char* out, size_t capacity, bool* used_default) {
    if (capacity == 0)
        return 0;
    std::string bytes = utf16_to_cp932(text, "?", used_default);
    size_t cut = 0;
    while (cut < bytes.size()) {
        // Characters are walked from the start because a byte seen alone may be a lead or a trail.
        // With capacity 4 and lengths 1, 2, 2, cut goes to 1, then 3, and the last character would
        // need 5, so 3 bytes are written.
        size_t len = IsDBCSLeadByte(static_cast<BYTE>(bytes[cut])) && cut + 1 < bytes.size() ? 2 : 1;
        if (cut + len > capacity - 1)
            break;
        cut += len;
    }
    std::memcpy(out, bytes.data(), cut);
    out[cut] = 0;
    return cut;
}

} // namespace olza

namespace {

enum class Page { cp932, utf8, unknown };

Page page_of(UINT code_page) {
    switch (code_page) {
    case CP_ACP:
    case CP_OEMCP:
    case 932:
        return Page::cp932;
    case CP_UTF8:
        return Page::utf8;
    default:
        return Page::unknown;
    }
}

// Copies a conversion result with the Win32 rules: a size query, or the whole result or nothing.
template <typename Unit>
int deliver(const std::basic_string<Unit>& result, Unit* dst, int capacity) {
    // The Win32 calls return int, so a longer result cannot be reported and counts as a failure.
    if (result.size() > static_cast<size_t>(INT_MAX)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    int n = static_cast<int>(result.size());
    // A size query returns before dst is used, which is why the callers accept a null dst with
    // capacity 0.
    if (capacity == 0)
        return n;
    if (n > capacity) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // No terminator is added. The result ends in one only if the source length included it.
    std::memcpy(dst, result.data(), result.size() * sizeof(Unit));
    return n;
}

} // namespace

int MultiByteToWideChar(UINT codePage, DWORD, const char* src, int srcLen, char16_t* dst, int dstUnits) {
    Page page = page_of(codePage);
    // A null destination is accepted only together with size 0, the size query.
    if (!src || srcLen == 0 || srcLen < -1 || dstUnits < 0 || (!dst && dstUnits > 0) ||
        page == Page::unknown) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // With -1 the terminator is converted as an ordinary byte: "ab" gives 3 units, while an
    // explicit length of 2 gives 2 and no terminator.
    std::string_view bytes(src, srcLen < 0 ? std::strlen(src) + 1 : static_cast<size_t>(srcLen));
    return deliver(page == Page::utf8 ? olza::from_utf8(bytes) : olza::cp932_to_utf16(bytes), dst, dstUnits);
}

int WideCharToMultiByte(UINT codePage, DWORD, const char16_t* src, int srcLen, char* dst, int dstBytes,
                        const char* defChar, BOOL* usedDef) {
    Page page = page_of(codePage);
    if (!src || srcLen == 0 || srcLen < -1 || dstBytes < 0 || (!dst && dstBytes > 0) ||
        page == Page::unknown || (page == Page::utf8 && (defChar || usedDef))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    size_t n = 0;
    if (srcLen < 0) {
        while (src[n])
            ++n;
        ++n;
    } else {
        n = static_cast<size_t>(srcLen);
    }
    std::u16string_view text(src, n);
    if (page == Page::utf8)
        return deliver(olza::to_utf8(text), dst, dstBytes);
    std::string_view def = "?";
    // The default is a single byte, or two when the first is a lead byte with something after it;
    // the rest of defChar is ignored.
    if (defChar)
        def = std::string_view(defChar, IsDBCSLeadByte(static_cast<BYTE>(defChar[0])) && defChar[1] ? 2 : 1);
    bool used = false;
    int r = deliver(olza::utf16_to_cp932(text, def, &used), dst, dstBytes);
    // Set even for a size query or a buffer that is too small, because the conversion has already
    // run in full by then.
    if (usedDef)
        *usedDef = used ? TRUE : FALSE;
    return r;
}
