/*
 * Gives each calculation method its own packed layout and gives storage a single form, CalcRecord,
 * which is the same 128 bytes without a type. A filled layout becomes bytes through
 * CalcRecord::from and comes back through as<Layout>(). That conversion does not compare the
 * method number with the layout asked for, so method() has to be consulted first. The
 * static_asserts hold sizes and offsets still, so an edit that would move stored data stops the
 * build.
 */
#pragma once
// The 128-byte calculation record of the intersection program: one per confirmed calculation,
// stored in stored order under the list node of its work record. The layout is a stored format:
// packed, little-endian, bytes that no field covers zero.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace olza::crosscalc {

// Numbers are copied to and from the stored bytes without swapping, so a big-endian build would
// misread them.
static_assert(std::endian::native == std::endian::little, "records are stored little-endian");

inline constexpr int kRecordSize = 128;
// Sixteen characters and the zero need 17 units; with the eighteenth the field is a multiple of
// four bytes, which keeps the number behind it aligned (44 + 36 = 80 for resultNo2 of two
// circles).
inline constexpr int kNameUnits = 18; // 16 characters and a zero, 36 bytes
inline constexpr int kMaxEntries = 500;

// These values are stored in the first two bytes of a record, so existing ones must keep their
// numbers. 0 stays unused because a zero-filled record, as ReadEntry hands out on failure, reports
// it.
enum Method : int16_t {
    kFourPoint = 1,
    kTwoCircle = 2,
    kOffsetPoint = 3,
    kTwoDirection = 4,
    kDivideLine = 5,
    kCircleLine = 6,
};

#pragma pack(push, 1)

// Packing stops the compiler from adding gaps, so the pad arrays place the fields by hand and keep
// the gaps zero: 2 bytes of method and 6 of pad0 put noA at 8. The tail fills the rest, 60 + 36 +
// 32 = 128.
struct FourPointRecord {
    int16_t method = kFourPoint;
    uint8_t pad0[6]{};
    int32_t noA = 0;
    int32_t noB = 0;
    // CalcFourPoint takes 1 as left of A -> B and any other value as right, for a positive width.
    int16_t leftAB = 0;
    uint8_t pad1[6]{};
    double widthAB = 0;
    int32_t noC = 0;
    int32_t noD = 0;
    int16_t leftCD = 0;
    uint8_t pad2[6]{};
    double widthCD = 0;
    int32_t resultNo = 0;
    char16_t resultName[kNameUnits]{};
    uint8_t tail[32]{};
};

struct TwoCircleRecord {
    int16_t method = kTwoCircle;
    uint8_t pad0[6]{};
    int32_t noA = 0;
    uint8_t pad1[4]{};
    double radiusA = 0;
    int32_t noB = 0;
    uint8_t pad2[4]{};
    double radiusB = 0;
    int32_t resultNo1 = 0;
    char16_t resultName1[kNameUnits]{};
    int32_t resultNo2 = 0;
    char16_t resultName2[kNameUnits]{};
    uint8_t tail[8]{};
};

// The second name ends exactly at 92 + 36 = 128, so this layout has no tail and no room for a
// further field.
struct OffsetPointRecord {
    int16_t method = kOffsetPoint;
    uint8_t pad0[6]{};
    int32_t noA = 0;
    int32_t noB = 0;
    int16_t forward = 0; // 1: the distance runs from A towards B
    uint8_t pad1[6]{};
    double distance = 0;
    int16_t left = 0; // 1: the offset goes left of A -> B
    uint8_t pad2[6]{};
    double width = 0;
    int32_t resultNo1 = 0; // the point on the base line
    char16_t resultName1[kNameUnits]{};
    int32_t resultNo2 = 0; // the offset point
    char16_t resultName2[kNameUnits]{};
};

struct TwoDirectionRecord {
    int16_t method = kTwoDirection;
    uint8_t pad0[6]{};
    int32_t noA = 0;
    uint8_t pad1[4]{};
    // Digits behind the point are minutes and seconds, not a fraction: 45.3015 is 45 degrees 30
    // minutes 15 seconds, about 45.5042 degrees. Convert before doing arithmetic with it.
    double dirA = 0; // ddd.mmss
    int32_t noB = 0;
    uint8_t pad2[4]{};
    double dirB = 0; // ddd.mmss
    int32_t resultNo = 0;
    char16_t resultName[kNameUnits]{};
    uint8_t tail[48]{};
};

struct DivideLineRecord {
    int16_t method = kDivideLine;
    uint8_t pad0[6]{};
    int32_t noA = 0;
    int32_t noB = 0;
    // The number of equal parts, which yields one point fewer; 2 is the smallest value that gives
    // a point, the middle of the line.
    int32_t divisions = 2;
    int32_t firstNo = 0;
    char16_t firstName[kNameUnits]{};
    uint8_t tail[68]{};
};

struct CircleLineRecord {
    int16_t method = kCircleLine;
    uint8_t pad0[6]{};
    int32_t noCentre = 0;
    uint8_t pad1[4]{};
    double radius = 0;
    int32_t noA = 0;
    int32_t noB = 0;
    int32_t resultNo1 = 0;
    char16_t resultName1[kNameUnits]{};
    int32_t resultNo2 = 0;
    char16_t resultName2[kNameUnits]{};
    uint8_t tail[16]{};
};

#pragma pack(pop)

// The checks below compare against fixed numbers, because a shifted field would still compile and
// would silently misread records already stored.
static_assert(sizeof(FourPointRecord) == kRecordSize);
static_assert(offsetof(FourPointRecord, noA) == 8 && offsetof(FourPointRecord, noB) == 12);
static_assert(offsetof(FourPointRecord, leftAB) == 16 && offsetof(FourPointRecord, widthAB) == 24);
static_assert(offsetof(FourPointRecord, noC) == 32 && offsetof(FourPointRecord, noD) == 36);
static_assert(offsetof(FourPointRecord, leftCD) == 40 && offsetof(FourPointRecord, widthCD) == 48);
static_assert(offsetof(FourPointRecord, resultNo) == 56 && offsetof(FourPointRecord, resultName) == 60);

static_assert(sizeof(TwoCircleRecord) == kRecordSize);
static_assert(offsetof(TwoCircleRecord, noA) == 8 && offsetof(TwoCircleRecord, radiusA) == 16);
static_assert(offsetof(TwoCircleRecord, noB) == 24 && offsetof(TwoCircleRecord, radiusB) == 32);
static_assert(offsetof(TwoCircleRecord, resultNo1) == 40 && offsetof(TwoCircleRecord, resultName1) == 44);
static_assert(offsetof(TwoCircleRecord, resultNo2) == 80 && offsetof(TwoCircleRecord, resultName2) == 84);

static_assert(sizeof(OffsetPointRecord) == kRecordSize);
static_assert(offsetof(OffsetPointRecord, noA) == 8 && offsetof(OffsetPointRecord, noB) == 12);
static_assert(offsetof(OffsetPointRecord, forward) == 16 && offsetof(OffsetPointRecord, distance) == 24);
static_assert(offsetof(OffsetPointRecord, left) == 32 && offsetof(OffsetPointRecord, width) == 40);
static_assert(offsetof(OffsetPointRecord, resultNo1) == 48 && offsetof(OffsetPointRecord, resultName1) == 52);
static_assert(offsetof(OffsetPointRecord, resultNo2) == 88 && offsetof(OffsetPointRecord, resultName2) == 92);

static_assert(sizeof(TwoDirectionRecord) == kRecordSize);
static_assert(offsetof(TwoDirectionRecord, noA) == 8 && offsetof(TwoDirectionRecord, dirA) == 16);
static_assert(offsetof(TwoDirectionRecord, noB) == 24 && offsetof(TwoDirectionRecord, dirB) == 32);
static_assert(offsetof(TwoDirectionRecord, resultNo) == 40 && offsetof(TwoDirectionRecord, resultName) == 44);

static_assert(sizeof(DivideLineRecord) == kRecordSize);
static_assert(offsetof(DivideLineRecord, noA) == 8 && offsetof(DivideLineRecord, noB) == 12);
static_assert(offsetof(DivideLineRecord, divisions) == 16 && offsetof(DivideLineRecord, firstNo) == 20);
static_assert(offsetof(DivideLineRecord, firstName) == 24);

static_assert(sizeof(CircleLineRecord) == kRecordSize);
static_assert(offsetof(CircleLineRecord, noCentre) == 8 && offsetof(CircleLineRecord, radius) == 16);
static_assert(offsetof(CircleLineRecord, noA) == 24 && offsetof(CircleLineRecord, noB) == 28);
static_assert(offsetof(CircleLineRecord, resultNo1) == 32 && offsetof(CircleLineRecord, resultName1) == 36);
static_assert(offsetof(CircleLineRecord, resultNo2) == 72 && offsetof(CircleLineRecord, resultName2) == 76);

// One stored record as its bytes; the method decides which layout above reads it.
struct CalcRecord {
    uint8_t bytes[kRecordSize]{};

    // Works for each layout because they all begin with the method. The copy avoids reading a byte
    // array through a pointer of another type.
    int16_t method() const {
        int16_t m = 0;
        std::memcpy(&m, bytes, sizeof m);
        return m;
    }
    // Returns a separate copy: changes to it reach the record only when it is turned back with
    // from().
    template <typename Layout>
    Layout as() const {
        static_assert(sizeof(Layout) == kRecordSize);
        Layout out;
        std::memcpy(&out, bytes, kRecordSize);
        return out;
    }
    // Pads and tail are copied as well, so they must still hold the zeros the layout was
    // initialised with.
    template <typename Layout>
    static CalcRecord from(const Layout& layout) {
        static_assert(sizeof(Layout) == kRecordSize);
        CalcRecord r;
        std::memcpy(r.bytes, &layout, kRecordSize);
        return r;
    }
};
static_assert(sizeof(CalcRecord) == kRecordSize);

// Copies a point name of up to 16 characters into a name field, zero-filled behind it.
void SetName(char16_t (&field)[kNameUnits], const char16_t* name);

// The text of a fixed-size name field, up to its first NUL.
template <size_t N>
std::u16string NameOf(const char16_t (&field)[N]) {
    size_t n = 0;
    // The length is tested before the unit is read, so a field without any NUL yields all N units
    // and nothing behind it is touched.
    while (n < N && field[n] != u'\0')
        ++n;
    return std::u16string(field, n);
}

} // namespace olza::crosscalc
