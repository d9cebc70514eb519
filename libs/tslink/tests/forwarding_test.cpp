// Every export in three states: before binding (the no-value answers, nothing called), bound
// to a library with all 71 names (arguments and result passed through unchanged) and bound to
// a library that lacks most names (the missing ones answer as before binding, the others
// forward).

#include "libs/tslink/tests/proxy_fixture.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace tslink_test {
namespace {

// Runs the exports from a table whose rows hold a call with fixed arguments, the arguments the
// library should record and the answer due when no library function is there. Kind says which
// field of an Answer counts and how a library result should look after the proxy. Forwarding::bind
// loads a fake library and sets its results; the table tests then make a row's call and compare
// the fake's record and the returned value with the row. Separate tests cover what one fixed set
// of values cannot: the cut to 16 bits, unusual double patterns and the buffers written without a
// library.
enum class Kind { Int, Narrow, Double, Pointer, Void };

// One field holds the result, chosen by the Kind of the case; the others keep their defaults and
// are not compared.
struct Answer {
    int i = 0;
    double d = 0.0;
    const void* p = nullptr;
};

// Arguments grouped by type, as FakeCall records them, with the order kept inside each group.
// TSLINKGenDistString(k_d1, k_i2, g_text) becomes ints {k_i2}, doubles {k_d1}, pointers {g_text},
// so a row's lists need not follow the order of the parameters.
struct Args {
    Args(std::vector<int> i = {}, std::vector<double> d = {}, std::vector<const void*> p = {})
        : ints(std::move(i)), doubles(std::move(d)), pointers(std::move(p)) {}
    std::vector<int> ints;
    std::vector<double> doubles;
    std::vector<const void*> pointers;
};

struct Case {
    const char* name;
    Kind kind;
    // A plain function pointer, so the lambdas in the table can capture nothing: they use
    // constants and buffers of this namespace, and args has to repeat the same values by hand.
    Answer (*call)();
    Args args;
    // Also the answer expected from a bound library that lacks the name.
    Answer none; // before binding
};

// Arguments, distinct per position, so that a swapped or dropped argument shows.
constexpr int k_i1 = 11;
// Negative, so that a lost sign shows as well as a swap with k_i1.
constexpr int k_i2 = -22;
// The lowest mantissa bit is set: a trip through float would round the value to exactly 1.0 and
// the bit comparison would fail.
const double k_d1 = std::bit_cast<double>(uint64_t{0x3FF0000000000001}); // 1 and one ulp
const double k_d2 = -2.25;
// Far below the range of float, so narrowing would turn it into zero, as would a mode that flushes
// subnormals.
const double k_d3 = std::bit_cast<double>(uint64_t{0x000FFFFFFFFFFFFF}); // subnormal

// Zero from the start, so a function that reads it finds an empty text. The calls without a
// library also write here, with k_i2 = -22 as the width.
WCHAR g_text[64];
char g_bytes[8];
// Must have the full size of TsInstInfo: without a library TSLINKGetInstInfo fills the whole
// record with zeros.
unsigned char g_record[sizeof(TsInstInfo)];
// Raw storage handed over as a TsPntObject; the tests compare its address and do not look at its
// contents.
alignas(8) unsigned char g_point[64];
// The pointer the fakes return. It differs from the argument buffers, so TSLINKGetInstInfo handing
// back its argument g_record while bound, instead of the library's result, would fail.
alignas(8) unsigned char g_library_object[16];

// Has to give the same handle each time: the table stores one when it is built, and the lambda
// asks again when the case runs.
HWND window() {
    return some_window();
}
TsPntObject* point() {
    return reinterpret_cast<TsPntObject*>(g_point);
}

// The overloads pick the field from the type of the result: of(0) sets i, of(0.0) sets d and
// of(nullptr) sets p. A row's expected answer must therefore be written in the type its Kind
// compares.
Answer of(int v) {
    return Answer{.i = v};
}
Answer of(double v) {
    return Answer{.d = v};
}
Answer of(const void* v) {
    return Answer{.p = v};
}

// The no-value answer of the distance and percent functions; TSLINKGetCnfFactor and TSLINKCalcPPM
// answer 0.0 instead. It is compared bit for bit, so the float 1e-37f widened to double would not
// match.
const double k_no_distance = 1e-37;

// clang-format off
const Case k_cases[] = {
    {"TSLINKFini", Kind::Int, [] { return of(TSLINKFini()); }, {}, of(0)},
    {"TSLINKHwnd", Kind::Pointer, [] { return of(static_cast<const void*>(TSLINKHwnd())); }, {}, of(nullptr)},
    {"TSLINKStartDist", Kind::Int, [] { return of(TSLINKStartDist()); }, {}, of(-1)},
    {"TSLINKStartDistWithAve", Kind::Int, [] { return of(TSLINKStartDistWithAve(k_i1)); }, {{k_i1}}, of(-1)},
    {"TSLINKStopDist", Kind::Int, [] { return of(TSLINKStopDist()); }, {}, of(-1)},
    {"TSLINKGetMsrMode", Kind::Narrow, [] { return of(TSLINKGetMsrMode(k_i1)); }, {{k_i1}}, of(0)},
    {"TSLINKGetDistStatus", Kind::Narrow, [] { return of(TSLINKGetDistStatus(k_i1)); }, {{k_i1}}, of(0)},
    {"TSLINKGetCnfMode", Kind::Int, [] { return of(TSLINKGetCnfMode(k_i1)); }, {{k_i1}}, of(0)},
    {"TSLINKGetCnfFactor", Kind::Double, [] { return of(TSLINKGetCnfFactor(k_i1)); }, {{k_i1}}, of(0.0)},
    {"TSLINKGetAngleData", Kind::Int, [] { return of(TSLINKGetAngleData(k_i1)); }, {{k_i1}}, of(-1)},
    {"TSLINKGetDistData", Kind::Double, [] { return of(TSLINKGetDistData(k_i1)); }, {{k_i1}}, of(k_no_distance)},
    {"TSLINKGetPercentData", Kind::Double, [] { return of(TSLINKGetPercentData(k_i1)); }, {{k_i1}},
     of(k_no_distance)},
    {"TSLINKRoundAngle", Kind::Int, [] { return of(TSLINKRoundAngle(k_i1, k_i2)); }, {{k_i1, k_i2}}, of(-1)},
    {"TSLINKRoundDist", Kind::Double, [] { return of(TSLINKRoundDist(k_d1)); }, {{}, {k_d1}}, of(k_no_distance)},
    {"TSLINKRoundPercent", Kind::Double, [] { return of(TSLINKRoundPercent(k_d1)); }, {{}, {k_d1}},
     of(k_no_distance)},
    {"TSLINKGenAngleString", Kind::Void, [] { TSLINKGenAngleString(k_i1, k_i2, g_text); return Answer{}; },
     {{k_i1, k_i2}, {}, {g_text}}, {}},
    {"TSLINKGenDistString", Kind::Void, [] { TSLINKGenDistString(k_d1, k_i2, g_text); return Answer{}; },
     {{k_i2}, {k_d1}, {g_text}}, {}},
    {"TSLINKGenPercentString", Kind::Void, [] { TSLINKGenPercentString(k_d1, k_i2, g_text); return Answer{}; },
     {{k_i2}, {k_d1}, {g_text}}, {}},
    {"TSLINKXchgV0Dir", Kind::Int, [] { return of(TSLINKXchgV0Dir(k_i1)); }, {{k_i1}}, of(-1)},
    {"TSLINKSetRotateAngle", Kind::Int, [] { return of(TSLINKSetRotateAngle(k_i1, k_i2)); }, {{k_i1, k_i2}},
     of(-1)},
    {"TSLINKSttRotateAngle", Kind::Int, [] { return of(TSLINKSttRotateAngle()); }, {}, of(-1)},
    {"TSLINKDlgExecute", Kind::Int, [] { return of(TSLINKDlgExecute(k_i1)); }, {{k_i1}}, of(-1)},
    {"TSLINKKeybdEnable", Kind::Int, [] { return of(TSLINKKeybdEnable(k_i1)); }, {{k_i1}}, of(0)},
    {"TSLINKInputHAngle", Kind::Int, [] { return of(TSLINKInputHAngle(k_i1)); }, {{k_i1}}, of(-1)},
    {"TSLINKCalcPPM", Kind::Double, [] { return of(TSLINKCalcPPM(k_d1, k_d2)); }, {{}, {k_d1, k_d2}}, of(0.0)},
    {"TSLINKRevAngle", Kind::Int, [] { return of(TSLINKRevAngle(g_text)); }, {{}, {}, {g_text}}, of(-1)},
    {"TSLINKSetMsrMode", Kind::Int, [] { return of(TSLINKSetMsrMode(k_i1, k_i2)); }, {{k_i1, k_i2}}, of(0)},
    {"TSLINKSetCnfMode", Kind::Int, [] { return of(TSLINKSetCnfMode(k_i1, k_i2)); }, {{k_i1, k_i2}}, of(0)},
    {"TSLINKSetCnfFactor", Kind::Int, [] { return of(TSLINKSetCnfFactor(k_i1, k_d1)); }, {{k_i1}, {k_d1}},
     of(-1)},
    {"TSLINKReverseAngle", Kind::Int, [] { return of(TSLINKReverseAngle()); }, {}, of(-1)},
    {"TSLINKGetStatus", Kind::Narrow, [] { return of(TSLINKGetStatus(k_i1)); }, {{k_i1}}, of(0)},
    {"TSLINKGetAngleFace", Kind::Narrow, [] { return of(TSLINKGetAngleFace()); }, {}, of(0)},
    {"TSLINKPlaySound", Kind::Int, [] { return of(TSLINKPlaySound(k_i1)); }, {{k_i1}}, of(-1)},
    {"TSLINKGetInstInfo", Kind::Pointer, [] { return of(static_cast<const void*>(TSLINKGetInstInfo(g_record))); },
     {{}, {}, {g_record}}, of(g_record)},
    {"TSLINKRotateAngle", Kind::Int, [] { return of(TSLINKRotateAngle(k_i1, k_i2)); }, {{k_i1, k_i2}}, of(-1)},
    {"TSLINKPrismHold", Kind::Int, [] { return of(TSLINKPrismHold(k_i1)); }, {{k_i1}}, of(-1)},
    {"TSLINKSetBackSight", Kind::Int, [] { return of(TSLINKSetBackSight(k_i1)); }, {{k_i1}}, of(-1)},
    {"TSLINKAdjustFace2", Kind::Int, [] { return of(TSLINKAdjustFace2()); }, {}, of(-1)},
    {"TSLINKCalcHD", Kind::Double, [] { return of(TSLINKCalcHD(k_d1, k_d2, k_d3)); }, {{}, {k_d1, k_d2, k_d3}},
     of(k_no_distance)},
    {"TSLINKCalcVD", Kind::Double, [] { return of(TSLINKCalcVD(k_d1, k_d2, k_d3)); }, {{}, {k_d1, k_d2, k_d3}},
     of(k_no_distance)},
    {"TSLINKReverseHAngle", Kind::Int, [] { return of(TSLINKReverseHAngle()); }, {}, of(-1)},
    {"TSLINKReverseVAngle", Kind::Int, [] { return of(TSLINKReverseVAngle()); }, {}, of(-1)},
    {"TSLINKProcessEnable", Kind::Int, [] { return of(TSLINKProcessEnable(k_i1)); }, {{k_i1}}, of(-1)},
    {"TSLINKSetInpDialog", Kind::Int, [] { return of(TSLINKSetInpDialog(window(), k_i1)); },
     {{k_i1}, {}, {window()}}, of(0)},
    {"TSLINKComInit", Kind::Int, [] { return of(TSLINKComInit(k_i1)); }, {{k_i1}}, of(-1)},
    {"TSLINKComSend", Kind::Int, [] { return of(TSLINKComSend(g_bytes, k_i1)); }, {{k_i1}, {}, {g_bytes}}, of(0)},
    {"TSLINKComRecv", Kind::Int, [] { return of(TSLINKComRecv(g_bytes)); }, {{}, {}, {g_bytes}}, of(-1)},
    {"TSLINKSetFace2String", Kind::Int, [] { return of(TSLINKSetFace2String(g_text)); }, {{}, {}, {g_text}},
     of(-1)},
    {"TSLINKClrFace2String", Kind::Int, [] { return of(TSLINKClrFace2String()); }, {}, of(-1)},
    {"TSLINKGuideBeacon", Kind::Int, [] { return of(TSLINKGuideBeacon(k_i1)); }, {{k_i1}}, of(-1)},
    {"TSLINKLaserPointer", Kind::Int, [] { return of(TSLINKLaserPointer(k_i1)); }, {{k_i1}}, of(-1)},
    {"TSLINKSearch", Kind::Int, [] { return of(TSLINKSearch(k_i1)); }, {{k_i1}}, of(-1)},
    {"TSLINKCommandEnable", Kind::Int, [] { return of(TSLINKCommandEnable(k_i1)); }, {{k_i1}}, of(0)},
    {"TSLINKSetIntData", Kind::Int, [] { return of(TSLINKSetIntData(k_i1, k_i2, k_d1)); },
     {{k_i1, k_i2}, {k_d1}}, of(-1)},
    {"TSLINKAutoFocus", Kind::Int, [] { return of(TSLINKAutoFocus(k_d1)); }, {{}, {k_d1}}, of(-1)},
    {"TSLINKAutoFocus2", Kind::Int, [] { return of(TSLINKAutoFocus2(k_d1)); }, {{}, {k_d1}}, of(-1)},
    {"TSLINKGetCompensatorSw", Kind::Int, [] { return of(TSLINKGetCompensatorSw()); }, {}, of(0)},
    {"TSLINKGetCompensatorCheck", Kind::Int, [] { return of(TSLINKGetCompensatorCheck()); }, {}, of(0)},
    {"TSLINKGetBattery", Kind::Int, [] { return of(TSLINKGetBattery()); }, {}, of(-1)},
    {"TSLINKSetAppNoNm", Kind::Int, [] { return of(TSLINKSetAppNoNm(k_i1, g_text)); }, {{k_i1}, {}, {g_text}},
     of(-1)},
    {"TSLINKClrAppNoNm", Kind::Int, [] { return of(TSLINKClrAppNoNm()); }, {}, of(-1)},
    {"TSLINKAddPntObject", Kind::Int, [] { return of(TSLINKAddPntObject(point())); }, {{}, {}, {g_point}},
     of(-1)},
    {"TSLINKClrPntObject", Kind::Int, [] { return of(TSLINKClrPntObject()); }, {}, of(-1)},
    {"TSLINKCntSelObject", Kind::Int, [] { return of(TSLINKCntSelObject()); }, {}, of(0)},
    {"TSLINKGetSelObject", Kind::Pointer,
     [] { return of(static_cast<const void*>(TSLINKGetSelObject(k_i1, point()))); }, {{k_i1}, {}, {g_point}},
     of(nullptr)},
    {"TSLINKJoystickStt", Kind::Int, [] { return of(TSLINKJoystickStt(k_i1, k_i2)); }, {{k_i1, k_i2}}, of(-1)},
    {"TSLINKJoystickEnd", Kind::Int, [] { return of(TSLINKJoystickEnd()); }, {}, of(-1)},
    {"TSLINKGetJoystickSpeed", Kind::Int, [] { return of(TSLINKGetJoystickSpeed()); }, {}, of(-1)},
    {"TSLINKVideoOperation", Kind::Int, [] { return of(TSLINKVideoOperation(k_i1)); }, {{k_i1}}, of(-1)},
    {"TSLINKSetFrontPointAngle", Kind::Int, [] { return of(TSLINKSetFrontPointAngle(k_i1, k_i2)); },
     {{k_i1, k_i2}}, of(0)},
};
// clang-format on
static_assert(std::size(k_cases) == 70, "every export but TSLINKInit, which the binding tests cover");

// The names the partial fake exports.
const std::set<std::string> k_partial_names = {"TSLINKInit", "TSLINKGetStatus", "TSLINKGetDistData",
                                               "TSLINKSetCnfMode"};

// What the fakes return in these tests: more than 16 bits, so that narrowing shows.
const FakeResults k_results{0x7ABC1234, std::bit_cast<double>(uint64_t{0xC00921FB54442D18}),
                            g_library_object};

// Comparing patterns tells -0.0 from 0.0 and lets a NaN equal itself, neither of which == on
// doubles does.
uint64_t bits(double d) {
    return std::bit_cast<uint64_t>(d);
}

// Compares just the field that belongs to the kind. Narrow needs no masking here, because the
// expected value already is the 16-bit one; masking the received value would hide a missing cut.
void expect_answer(Kind kind, const Answer& got, const Answer& want) {
    switch (kind) {
    case Kind::Int:
    case Kind::Narrow:
        EXPECT_EQ(got.i, want.i);
        break;
    case Kind::Double:
        EXPECT_EQ(bits(got.d), bits(want.d)) << got.d << " vs " << want.d;
        break;
    case Kind::Pointer:
        EXPECT_EQ(got.p, want.p);
        break;
    // Nothing is returned; for these functions the table checks the recorded call, and their text
    // without a library has its own test below.
    case Kind::Void:
        break;
    }
}

// Works out what the caller should see when the fake returns k_results.
Answer forwarded(Kind kind) {
    switch (kind) {
    case Kind::Int:
        return of(k_results.i);
    case Kind::Narrow:
        // 0x7ABC1234 becomes 0x1234, which is 4660; a result passed on whole would keep the upper
        // half and fail.
        return of(k_results.i & 0xFFFF);
    case Kind::Double:
        return of(k_results.d);
    case Kind::Pointer:
        return of(static_cast<const void*>(k_results.p));
    case Kind::Void:
        break;
    }
    // Reached for Void; expect_answer ignores the value.
    return {};
}

// Checks that the call reached the function of the same name with the same arguments. A wrong name
// is reported and the comparison goes on, but a wrong count leaves this function at once, since
// the loops index the recorded arrays by the expected count.
void expect_call(const FakeCall& call, const Case& c) {
    EXPECT_STREQ(call.name, c.name);
    ASSERT_EQ(call.int_count, static_cast<int>(c.args.ints.size()));
    for (size_t k = 0; k < c.args.ints.size(); ++k)
        EXPECT_EQ(call.ints[k], c.args.ints[k]) << "int argument " << k;
    ASSERT_EQ(call.double_count, static_cast<int>(c.args.doubles.size()));
    // Doubles go through bits() so that a rounding in the last place, as k_d1 would suffer in
    // float, is not missed.
    for (size_t k = 0; k < c.args.doubles.size(); ++k)
        EXPECT_EQ(bits(call.doubles[k]), bits(c.args.doubles[k])) << "double argument " << k;
    ASSERT_EQ(call.pointer_count, static_cast<int>(c.args.pointers.size()));
    for (size_t k = 0; k < c.args.pointers.size(); ++k)
        EXPECT_EQ(call.pointers[k], c.args.pointers[k]) << "pointer argument " << k;
}

// Adds the step from an unbound proxy to one bound to a chosen fake whose call record starts
// empty.
class Forwarding : public ProxyTest {
protected:
    // Binds the library that stands in for tslinkT (no serial port is configured).
    void bind(const WCHAR* library) {
        use_libraries(library, k_fake_a);
        // Checked against the result a freshly loaded fake gives, so this has to come before the
        // reset below changes it.
        ASSERT_EQ(TSLINKInit(some_window()), k_fake_int_result);
        // Made after TSLINKInit, which is what loads the library; before it there is nothing to
        // attach to.
        Fake fake(library);
        ASSERT_TRUE(fake.loaded());
        // Also sets the call count back to zero, so the TSLINKInit above does not count among a
        // test's calls.
        fake.reset(k_results);
    }
};

// Depends on starting unbound: the proxy's state is shared by the whole process, and a library
// left bound would answer in place of the proxy.
TEST_F(Forwarding, BeforeBindingEveryExportAnswersItsNoValue) {
    for (const Case& c : k_cases) {
        SCOPED_TRACE(c.name);
        expect_answer(c.kind, c.call(), c.none);
    }
}

TEST_F(Forwarding, BoundEveryExportPassesItsArgumentsAndResultUnchanged) {
    bind(k_fake_t);
    Fake fake(k_fake_t);
    std::set<std::string> reached;
    for (const Case& c : k_cases) {
        SCOPED_TRACE(c.name);
        // The count is compared before and after each call, so the fake keeps k_results for the
        // whole loop and needs no reset per case.
        int before = fake.call_count();
        Answer got = c.call();
        // Stops the test on a mismatch, because last_call() would then describe another call than
        // the one being checked.
        ASSERT_EQ(fake.call_count(), before + 1) << "the call did not reach the library exactly once";
        expect_call(fake.last_call(), c);
        expect_answer(c.kind, got, forwarded(c.kind));
        reached.insert(fake.last_call().name);
    }
    // A set counts a name once, so two rows for the same export would give 69 here instead of 70.
    // Together with the size check on the table this shows that the rows cover 70 different
    // exports.
    EXPECT_EQ(reached.size(), std::size(k_cases));
}

// A partly matching library stays bound, since at least one name was found, and the slots of the
// missing names stay null. TSLINKInit has no row, so three of the four exported names appear in
// the table and 67 rows take the second branch.
TEST_F(Forwarding, NamesTheLibraryLacksAnswerAsBeforeBindingAndCallNothing) {
    bind(k_fake_partial);
    Fake fake(k_fake_partial);
    for (const Case& c : k_cases) {
        SCOPED_TRACE(c.name);
        int before = fake.call_count();
        Answer got = c.call();
        // Depends on k_partial_names agreeing with what the fake really exports; a name added to
        // one must be added to the other.
        if (k_partial_names.contains(c.name)) {
            ASSERT_EQ(fake.call_count(), before + 1);
            expect_call(fake.last_call(), c);
            expect_answer(c.kind, got, forwarded(c.kind));
        } else {
            // An unchanged count shows that the missing name did not end up in some other function
            // of the library.
            EXPECT_EQ(fake.call_count(), before);
            expect_answer(c.kind, got, c.none);
        }
    }
}

TEST_F(Forwarding, StatusGettersCutTheResultTo16BitsOthersDoNot) {
    bind(k_fake_t);
    Fake fake(k_fake_t);
    struct Row {
        int library;
        int narrowed;
    };
    // The cut keeps the low 16 bits without a sign: 65536 is 0x10000 and reads as 0, and -1 reads
    // as 65535. A caller of the four narrowed getters therefore cannot find a library's -1 by
    // testing for a negative value.
    const Row rows[] = {{0, 0}, {7, 7}, {65535, 65535}, {65536, 0}, {0x12345, 0x2345}, {-1, 65535}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.library);
        fake.reset({row.library, 0.0, nullptr});
        EXPECT_EQ(TSLINKGetStatus(0), row.narrowed);
        EXPECT_EQ(TSLINKGetMsrMode(1), row.narrowed);
        EXPECT_EQ(TSLINKGetDistStatus(3), row.narrowed);
        EXPECT_EQ(TSLINKGetAngleFace(), row.narrowed);
        // The same library value through two functions that return a full int, so a cut applied to
        // them too would show from 65536 on.
        EXPECT_EQ(TSLINKGetAngleData(1), row.library);
        EXPECT_EQ(TSLINKGetCnfMode(0), row.library);
    }
}

TEST_F(Forwarding, DoublesPassBitForBit) {
    bind(k_fake_t);
    Fake fake(k_fake_t);
    // Values that a conversion, an arithmetic step or a comparison with == could change or confuse
    // without notice.
    const uint64_t patterns[] = {
        0x3810000000000000, // the smallest normal float, widened
        std::bit_cast<uint64_t>(1e-37),
        0x8000000000000000, // -0.0
        0x0000000000000001, // the smallest subnormal
        0x7FF8000000000123, // a quiet NaN with a payload
        0x7FEFFFFFFFFFFFFF, // the largest finite
        std::bit_cast<uint64_t>(12345.678),
    };
    for (uint64_t p : patterns) {
        SCOPED_TRACE(p);
        double value = std::bit_cast<double>(p);
        fake.reset({0, value, nullptr});
        // The two getters test the way back from the library; the two calls after them test the
        // way in, with the double behind an int and in three places in a row.
        EXPECT_EQ(bits(TSLINKGetDistData(4)), p);
        EXPECT_EQ(bits(TSLINKGetCnfFactor(20)), p);
        TSLINKSetCnfFactor(20, value);
        EXPECT_EQ(bits(fake.last_call().doubles[0]), p);
        // The same value three times, so this checks the bits and not the order; the table's row
        // with three different doubles checks the order.
        TSLINKCalcHD(value, value, value);
        FakeCall call = fake.last_call();
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(bits(call.doubles[k]), p);
    }
}

TEST_F(Forwarding, TextsAndRecordsWithoutALibraryReadAsNoValue) {
    struct Row {
        int width;
        std::u16string text;
    };
    // The width is the number of blanks written: 6 gives six blanks and then the terminator at
    // index 6, while 0 and -1 give just the terminator.
    const Row rows[] = {{6, u"      "}, {0, u""}, {-1, u""}, {1, u" "}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.width);
        WCHAR out[16];
        // Filled with a visible character before each call, so an untouched buffer or a missing
        // terminator cannot pass for the expected text.
        std::fill(std::begin(out), std::end(out), u'x');
        TSLINKGenAngleString(1234567, row.width, out);
        EXPECT_EQ(std::u16string(out), row.text);
        std::fill(std::begin(out), std::end(out), u'x');
        TSLINKGenDistString(12.345, row.width, out);
        EXPECT_EQ(std::u16string(out), row.text);
        std::fill(std::begin(out), std::end(out), u'x');
        TSLINKGenPercentString(1.5, row.width, out);
        EXPECT_EQ(std::u16string(out), row.text);
    }
    TSLINKGenAngleString(0, 4, nullptr); // no buffer: nothing written, no crash

    // The record of an instrument never connected is all zero.
    unsigned char record[sizeof(TsInstInfo) + 1];
    // Nonzero, so that the zeros found afterwards must come from the call. The array is one byte
    // longer than the record, and that last byte, index 108, has to keep its 0xAB.
    std::fill(std::begin(record), std::end(record), 0xAB);
    EXPECT_EQ(TSLINKGetInstInfo(record), record);
    EXPECT_TRUE(std::all_of(record, record + sizeof(TsInstInfo), [](unsigned char b) { return b == 0; }));
    EXPECT_EQ(record[sizeof(TsInstInfo)], 0xAB) << "wrote past the 108 bytes";
    // A null record comes back as null, with no attempt to clear it.
    EXPECT_EQ(TSLINKGetInstInfo(nullptr), nullptr);

    // Nothing received, and the caller's byte is left alone.
    char byte = 'q';
    // Unlike the text functions, this one does not write a no-value into the buffer, so the caller
    // has to go by the -1.
    EXPECT_EQ(TSLINKComRecv(&byte), -1);
    EXPECT_EQ(byte, 'q');
}

} // namespace
} // namespace tslink_test
