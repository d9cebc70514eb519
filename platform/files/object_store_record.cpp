/*
 * Translates between CEPROPVAL arrays and the packed bytes of a record. Parsing yields spans,
 * which are offsets into the bytes rather than copies, so the functions that take spans need the
 * same bytes they were parsed from. Writing goes through encode_prop(), which merge_props() uses
 * to build a whole new record from an old one and the given values. Reading out takes two steps:
 * read_buffer_size() gives the room needed, then read_into() fills it, and both must lay out the
 * data alike.
 */
#include "platform/files/object_store_record.h"

#include <bit>
#include <cstring>

namespace olza::objstore {
namespace {

// Every read of the store decodes through these: the host is little-endian, as the file is,
// so a value is a plain copy.
static_assert(std::endian::native == std::endian::little);

// Copies because a value may start at any offset, aligned or not. The caller has checked that 4
// bytes remain.
uint32_t get32(std::string_view b, size_t at) {
    uint32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

// The bytes above width stay zero, so nothing is sign-extended here; callers cast to the signed
// type of the right size. Width must not exceed 8.
uint64_t get_le(std::string_view b, size_t at, size_t width) {
    uint64_t v = 0;
    std::memcpy(&v, b.data() + at, width);
    return v;
}

// Lowest byte first: 0x0102 with width 2 appends 02, then 01.
void put_le(std::string& out, uint64_t v, size_t width) {
    for (size_t i = 0; i < width; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Width of a fixed-size value, 0 for the counted types, nullopt for a type the store refuses.
inline std::optional<size_t> fixed_width(WORD type) {
    switch (type) {
    case CEVT_I2:
    case CEVT_UI2:
    case CEVT_BOOL:
        return 2;
    case CEVT_I4:
    case CEVT_UI4:
        return 4;
    case CEVT_R8:
    case CEVT_FILETIME:
        return 8;
    case CEVT_LPWSTR:
    case CEVT_BLOB:
        return 0;
    default:
        return std::nullopt;
    }
}

// A property id holds the number in its high word and the type in its low word, so two ids with
// the same number can still differ.
WORD number_of(CEPROPID id) {
    return HIWORD(id);
}

// Rounds up to a multiple of 8: 10 gives 16, 16 stays 16 and 0 stays 0.
size_t align8(size_t n) {
    return (n + 7) & ~size_t{7};
}

} // namespace

std::optional<std::vector<PropSpan>> parse_record(std::string_view bytes, bool check_numbers) {
    std::vector<PropSpan> props;
    if (!parse_checked_record(bytes, props))
        return std::nullopt;
    // Compares each property with those before it, by number alone, so the same number under two
    // types is refused as well.
    if (check_numbers)
        for (size_t i = 0; i < props.size(); ++i)
            for (size_t k = 0; k < i; ++k)
                if (number_of(props[k].propid) == number_of(props[i].propid))
                    return std::nullopt;
    return props;
}

// Walks the bytes once, and succeeds only when the last property ends exactly at the end; empty
// bytes are a valid record with no properties. On failure props keeps what was parsed up to that
// point, so it must not be used.
bool parse_checked_record(std::string_view bytes, std::vector<PropSpan>& props) {
    props.clear();
    size_t at = 0;
    while (at < bytes.size()) {
        // Since at never passes the size, the subtraction cannot wrap; adding to at and comparing
        // could.
        if (bytes.size() - at < 4)
            return false;
        PropSpan p;
        p.begin = at;
        p.propid = get32(bytes, at);
        at += 4;
        auto width = fixed_width(TypeFromPropID(p.propid));
        if (!width)
            return false;
        size_t size = *width;
        if (size == 0) {
            if (bytes.size() - at < 4)
                return false;
            p.length = get32(bytes, at);
            at += 4;
            // Computed in 64 bits: a count of 0x80000001 units doubled in 32 bits would wrap to 2
            // and pass the limit below.
            uint64_t wanted = TypeFromPropID(p.propid) == CEVT_LPWSTR ? uint64_t{p.length} * 2 : p.length;
            if (wanted > CEDB_MAXPROPDATASIZE)
                return false;
            size = static_cast<size_t>(wanted);
        }
        if (bytes.size() - at < size)
            return false;
        p.payload = at;
        at += size;
        p.end = at;
        props.push_back(p);
    }
    return true;
}

// Every check comes before the first put_le(), so a refused value leaves out as it was.
bool encode_prop(const CEPROPVAL& value, std::string& out) {
    WORD type = TypeFromPropID(value.propid);
    auto width = fixed_width(type);
    if (!width) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    if (type == CEVT_LPWSTR) {
        if (!value.val.lpwstr) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return false;
        }
        size_t n = std::char_traits<char16_t>::length(value.val.lpwstr);
        if (n * 2 > CEDB_MAXPROPDATASIZE) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return false;
        }
        put_le(out, value.propid, 4);
        put_le(out, n, 4);
        for (size_t i = 0; i < n; ++i)
            put_le(out, value.val.lpwstr[i], 2);
        return true;
    }
    if (type == CEVT_BLOB) {
        if (value.val.blob.dwCount > CEDB_MAXPROPDATASIZE ||
            (value.val.blob.dwCount && !value.val.blob.lpb)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return false;
        }
        put_le(out, value.propid, 4);
        put_le(out, value.val.blob.dwCount, 4);
        // An empty blob may come with a null pointer, so nothing is appended from it.
        if (value.val.blob.dwCount)
            out.append(reinterpret_cast<const char*>(value.val.blob.lpb), value.val.blob.dwCount);
        return true;
    }
    put_le(out, value.propid, 4);
    uint64_t bits = 0;
    switch (type) {
    case CEVT_I2:
        // Going through the unsigned type of the same size keeps the bit pattern: -1 becomes
        // 0xFFFF, which integer_prop() turns back into -1.
        bits = static_cast<uint16_t>(value.val.iVal);
        break;
    case CEVT_UI2:
        bits = value.val.uiVal;
        break;
    case CEVT_BOOL:
        bits = static_cast<uint16_t>(value.val.boolVal);
        break;
    case CEVT_I4:
        bits = static_cast<uint32_t>(value.val.lVal);
        break;
    case CEVT_UI4:
        bits = value.val.ulVal;
        break;
    case CEVT_R8:
        std::memcpy(&bits, &value.val.dblVal, 8);
        break;
    case CEVT_FILETIME:
        bits = (uint64_t{value.val.filetime.dwHighDateTime} << 32) | value.val.filetime.dwLowDateTime;
        break;
    }
    put_le(out, bits, *width);
    return true;
}

// Properties already in the record keep their place and new ones follow at the end. Merging values
// for numbers 2, 3 and 3 into a record with 1 and 2 gives the old 1, the new 2 and the last given
// 3.
std::optional<std::string> merge_props(std::string_view record, const CEPROPVAL* values, size_t count) {
    auto props = parse_record(record);
    if (!props)
        return std::nullopt;
    // The new value of each property number, the last one given winning.
    std::vector<std::string> fresh(count);
    // All values are encoded first, even those a later one overrides, so a single invalid value
    // fails the whole merge.
    for (size_t i = 0; i < count; ++i)
        if (!encode_prop(values[i], fresh[i]))
            return std::nullopt;
    auto last_for = [&](WORD number) -> std::optional<size_t> {
        std::optional<size_t> found;
        for (size_t i = 0; i < count; ++i)
            if (number_of(values[i].propid) == number)
                found = i;
        return found;
    };
    std::string out;
    out.reserve(record.size() + count * 12);
    std::vector<bool> used(count, false);
    for (const PropSpan& p : *props) {
        if (auto i = last_for(number_of(p.propid))) {
            out += fresh[*i];
            // Marks every value with this number, not just the winner, or the loop below would
            // append the number a second time.
            for (size_t k = 0; k < count; ++k)
                if (number_of(values[k].propid) == number_of(p.propid))
                    used[k] = true;
        } else {
            out.append(record.substr(p.begin, p.end - p.begin));
        }
    }
    for (size_t i = 0; i < count; ++i) {
        if (used[i])
            continue;
        // A new number takes the place of its first mention but the value of its last.
        auto last = last_for(number_of(values[i].propid));
        for (size_t k = 0; k < count; ++k)
            if (number_of(values[k].propid) == number_of(values[i].propid))
                used[k] = true;
        out += fresh[*last];
    }
    return out;
}

// The first property with the number decides: if its type is not an integer one, CEVT_BOOL
// included, the search ends with nullopt. The casts set the sign, so the bytes FF FF give -1 as
// CEVT_I2 and 65535 as CEVT_UI2.
std::optional<int64_t> integer_prop(std::string_view record, const std::vector<PropSpan>& props,
                                    WORD number) {
    for (const PropSpan& p : props) {
        if (number_of(p.propid) != number)
            continue;
        switch (TypeFromPropID(p.propid)) {
        case CEVT_I2:
            return static_cast<int16_t>(get_le(record, p.payload, 2));
        case CEVT_UI2:
            return static_cast<uint16_t>(get_le(record, p.payload, 2));
        case CEVT_I4:
            return static_cast<int32_t>(get_le(record, p.payload, 4));
        case CEVT_UI4:
            return static_cast<uint32_t>(get_le(record, p.payload, 4));
        default:
            return std::nullopt;
        }
    }
    return std::nullopt;
}

std::optional<int64_t> integer_value(const CEPROPVAL& value) {
    switch (TypeFromPropID(value.propid)) {
    case CEVT_I2:
        return value.val.iVal;
    case CEVT_UI2:
        return value.val.uiVal;
    case CEVT_I4:
        return value.val.lVal;
    case CEVT_UI4:
        return value.val.ulVal;
    default:
        return std::nullopt;
    }
}

// Each text counts its terminator and each item is rounded up to 8. A text of 3 units takes (3 +
// 1) * 2 = 8 bytes, a blob of 5 takes 8, an empty text still takes 8 and an empty blob none.
size_t read_buffer_size(std::string_view, const std::vector<PropSpan>& props) {
    size_t size = props.size() * sizeof(CEPROPVAL);
    for (const PropSpan& p : props) {
        if (TypeFromPropID(p.propid) == CEVT_LPWSTR)
            size += align8((size_t{p.length} + 1) * 2);
        else if (TypeFromPropID(p.propid) == CEVT_BLOB)
            size += align8(p.length);
    }
    return size;
}

// The texts and blobs are reached by pointers into buffer itself, so the values are valid only
// while the buffer stays where it is.
void read_into(std::string_view record, const std::vector<PropSpan>& props, BYTE* buffer) {
    auto* values = reinterpret_cast<CEPROPVAL*>(buffer);
    BYTE* extra = buffer + props.size() * sizeof(CEPROPVAL);
    for (size_t i = 0; i < props.size(); ++i) {
        const PropSpan& p = props[i];
        CEPROPVAL v{};
        v.propid = p.propid;
        switch (TypeFromPropID(p.propid)) {
        case CEVT_I2:
            v.val.iVal = static_cast<SHORT>(get_le(record, p.payload, 2));
            break;
        case CEVT_UI2:
            v.val.uiVal = static_cast<USHORT>(get_le(record, p.payload, 2));
            break;
        case CEVT_BOOL:
            v.val.boolVal = static_cast<SHORT>(get_le(record, p.payload, 2));
            break;
        case CEVT_I4:
            v.val.lVal = static_cast<LONG>(get_le(record, p.payload, 4));
            break;
        case CEVT_UI4:
            v.val.ulVal = static_cast<ULONG>(get_le(record, p.payload, 4));
            break;
        case CEVT_R8: {
            uint64_t bits = get_le(record, p.payload, 8);
            std::memcpy(&v.val.dblVal, &bits, 8);
            break;
        }
        case CEVT_FILETIME: {
            uint64_t bits = get_le(record, p.payload, 8);
            v.val.filetime.dwLowDateTime = static_cast<DWORD>(bits);
            v.val.filetime.dwHighDateTime = static_cast<DWORD>(bits >> 32);
            break;
        }
        case CEVT_LPWSTR: {
            auto* text = reinterpret_cast<char16_t*>(extra);
            if (p.length)
                std::memcpy(text, record.data() + p.payload, size_t{p.length} * 2);
            // The stored text has no terminator; it is added here, in the extra unit that
            // read_buffer_size() counted.
            text[p.length] = 0;
            v.val.lpwstr = text;
            v.wLenData = static_cast<WORD>((p.length + 1) * 2);
            // Must advance by the same amount as read_buffer_size() adds, or later items would run
            // past the buffer.
            extra += align8((size_t{p.length} + 1) * 2);
            break;
        }
        case CEVT_BLOB:
            if (p.length)
                std::memcpy(extra, record.data() + p.payload, p.length);
            v.val.blob.dwCount = p.length;
            v.val.blob.lpb = extra;
            v.wLenData = static_cast<WORD>(p.length);
            extra += align8(p.length);
            break;
        }
        std::memcpy(&values[i], &v, sizeof v);
    }
}

} // namespace olza::objstore
