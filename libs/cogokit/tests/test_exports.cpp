// The library as its callers load it: exported names, fresh state blocks, record layouts.

#include "platform/testkit/build_paths.h"
#include <dlfcn.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "libs/cogokit/tests/cogo_test_support.h"

using namespace cogotest;
namespace fs = std::filesystem;

namespace {

// Checks the shared library through the dynamic loader and through its record layouts. The fixture
// tests load a private copy, look functions up by name and call them before any set function has
// run, so they see the state as loading leaves it. The record tests write raw bytes into
// structures and read them back as fields, which pins the offsets that separately built callers
// depend on. The name list below drives the export test.
const char* const kExports[] = {
    "NBRCalc",
    "NBRSetSlope",
    "NCalc2PtTarget",
    "NCalcOfsCircle",
    "NCalcOfsCorner3Pt",
    "NCalcOfsCorner4Pt",
    "NCalcOfsLineHA",
    "NCogoAngDistToCoord",
    "NCogoCalcArea",
    "NCogoCalcCrossCircle",
    "NCogoCalcCrossLine",
    "NCogoCalcCrossLineCircle",
    "NCogoCalcPtLine",
    "NCogoCalcSlopeByDist",
    "NCogoCalcTransLine",
    "NCogoCoordToAngDist",
    "NCogoOffsetToCoord",
    "NRDMCalcByCoord",
    "NREFCalc",
    "NREFCalc2PtPlane",
    "NREFCalc3PtPlane",
    "NREFCalcArc",
    "NREFGetArcParams",
    "NREFSet2PtBasePlane",
    "NREFSet3PtBasePlane",
    "NREFSetArcByCoord",
    "NREFSetArcByRadiusArcLen",
    "NREFSetArcByRadiusHAngle",
    "NREFSetBaseLine",
    "NREMCalc",
    "NREMSetBase",
    "NSTN2PtResect",
    "NSTN3PtResect",
    "NSTNKnownLine",
    "NSTNMultiResect",
    "NSTNSeaLevelCalcByBM",
};

// A private copy of the library, so its state blocks start as a fresh load leaves them.
class CogoFreshLibrary : public testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep parallel runs, and tests within one process, from
        // sharing a directory.
        m_dir = fs::temp_directory_path() / ("cogokit-fresh-" + std::to_string(getpid()) + "-" +
                                             testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(m_dir);
        fs::path copy = m_dir / "libcogokit.so";
        // The loader treats the copy as a different file. Opening a path that is already loaded
        // would hand back the existing instance, with whatever state other tests had set in it.
        fs::copy_file(fs::path(olza::testkit::bin_dir()) / "libcogokit.so", copy, fs::copy_options::overwrite_existing);
        // RTLD_NOW makes an unresolved symbol fail here and not at some later call; RTLD_LOCAL
        // keeps the copy's names out of symbol lookup for other libraries.
        m_handle = dlopen(copy.c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(m_handle, nullptr) << dlerror();
    }
    void TearDown() override {
        // TearDown runs even when the assertion in SetUp failed, so the handle may still be null.
        if (m_handle != nullptr)
            dlclose(m_handle);
        // The error_code overload keeps a failed clean-up from throwing out of the fixture.
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    // F is a function type taken with decltype from the header's declaration, so the compiler
    // checks the arguments although the address comes from dlsym. EXPECT is used because ASSERT
    // cannot stand in a function that returns a value.
    template <typename F>
    F* fn(const char* name) {
        void* p = dlsym(m_handle, name);
        EXPECT_NE(p, nullptr) << name;
        return reinterpret_cast<F*>(p);
    }

    fs::path m_dir;
    void* m_handle = nullptr;
};

} // namespace

TEST_F(CogoFreshLibrary, EveryExportResolvesByItsPlainName) {
    // The loop tests just what is listed, so the count catches a name dropped from the list.
    EXPECT_EQ(std::size(kExports), 36u);
    for (const char* name : kExports) {
        SCOPED_TRACE(name);
        EXPECT_NE(dlsym(m_handle, name), nullptr);
    }
    // Helpers stay inside the library.
    EXPECT_EQ(dlsym(m_handle, "_ZN4cogo9line_formERK9NCogoLineRNS_8LineFormE"), nullptr);
}

TEST_F(CogoFreshLibrary, CalcBeforeAnySetIsRefused) {
    NCogoPoint p = pt3(1, 2, 3);
    NREFPosition pos{};
    EXPECT_EQ(fn<decltype(NREFCalcArc)>("NREFCalcArc")(&p, &pos), NCOGO_E_NOT_SET);
    EXPECT_EQ(fn<decltype(NREFCalc)>("NREFCalc")(&p, &pos), NCOGO_E_NOT_SET);

    NCogoPoint out = pt(1, 1, 1);
    EXPECT_EQ(fn<decltype(NREMCalc)>("NREMCalc")(0, 5184000, &out), NCOGO_E_NOT_SET);
    // The refused call still writes its output: the seeded 1s become no value in X and Z and 0 in
    // Y, under flags that announce three coordinates.
    EXPECT_EQ(out.X, NCOGO_NO_VALUE);
    EXPECT_EQ(out.Y, 0.0);
    EXPECT_EQ(out.Z, NCOGO_NO_VALUE);
    EXPECT_EQ(out.flags, NCOGO_XYZ);

    double slope[3] = {1, 2, 3};
    NCogoPoint base = pt(0, 0);
    EXPECT_EQ(fn<decltype(NBRCalc)>("NBRCalc")(&base, &p, slope), NCOGO_E_NOT_SET);

    double a = 0;
    double b = 0;
    EXPECT_EQ(fn<decltype(NREFCalc2PtPlane)>("NREFCalc2PtPlane")(0, 5184000, &p, 0.0, &out, &a, &b),
              NCOGO_E_NOT_SET);
    EXPECT_EQ(a, NCOGO_NO_VALUE);
    EXPECT_EQ(fn<decltype(NREFCalc3PtPlane)>("NREFCalc3PtPlane")(0, 5184000, &p, 0.0, &out, &a, &b),
              NCOGO_E_NOT_SET);
    EXPECT_EQ(out.Z, NCOGO_NO_VALUE);

    // Reading the arc parameters before a set succeeds, unlike the calculations above, and gives
    // zeros. The nonzero seeds show that the call writes each field.
    NREFArcParams params{1, 2, 3.0, 4.0, 5};
    EXPECT_EQ(fn<decltype(NREFGetArcParams)>("NREFGetArcParams")(&params), NCOGO_OK);
    EXPECT_EQ(params.start_dir, 0);
    EXPECT_EQ(params.end_dir, 0);
    EXPECT_EQ(params.radius, 0.0);
    EXPECT_EQ(params.arc_length, 0.0);
    EXPECT_EQ(params.central_angle, 0);
}

// Callers in other libraries declare these records themselves; the bytes they write must read back
// field by field.
TEST(CogoRecords, ResectionItemBuiltByHand) {
    // The 72-byte item of the resection page: known point X 100.5, Y -20.25, Z 0, flags 1;
    // HA 16, zenith 5184000; SD 1e-37 (distance without slope); HD 50.0; two zeros.
    const unsigned char bytes[72] = {
        0x00, 0x00, 0x00, 0x00, 0x00, 0x20, 0x59, 0x40, // X
        0x00, 0x00, 0x00, 0x00, 0x00, 0x40, 0x34, 0xc0, // Y
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // Z
        0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // flags, padding
        0x10, 0x00, 0x00, 0x00, 0x00, 0x1a, 0x4f, 0x00, // HA, zenith
        0x8f, 0x8b, 0x8a, 0x42, 0x9d, 0x03, 0x41, 0x38, // SD
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x49, 0x40, // HD
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // height difference
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // height offset
    };
    NSTNObs o{};
    // The point takes bytes 0 to 31, the two angles start at 32 and 36, and the four doubles at
    // 40, 48, 56 and 64. The bytes are little-endian: 00 1a 4f 00 is 0x4f1a00, or 5184000.
    std::memcpy(&o, bytes, sizeof bytes);
    EXPECT_EQ(o.point.X, 100.5);
    EXPECT_EQ(o.point.Y, -20.25);
    EXPECT_EQ(o.point.flags, NCOGO_XY);
    EXPECT_EQ(o.horiz_angle, 16);
    EXPECT_EQ(o.zenith, 5184000);
    EXPECT_EQ(o.slope_dist, 1.0e-37);
    EXPECT_EQ(o.horiz_dist, 50.0);
    EXPECT_EQ(o.height_diff, 0.0);
    EXPECT_EQ(o.height_offset, 0.0);
}

TEST(CogoRecords, LineKindWrittenAsThirtyTwoBits) {
    // The stakeout programs declare the kind as int32 and write 2 with direction 0.
    NCogoLine line{};
    line.first = pt(0, 0);
    line.second = pt(0, 10);
    unsigned char* raw = reinterpret_cast<unsigned char*>(&line);
    const unsigned char kind[4] = {0x02, 0x00, 0x00, 0x00};
    // Two 32-byte points put the direction at byte 64 and the kind at byte 68.
    std::memcpy(raw + 68, kind, 4);
    EXPECT_EQ(line.kind, NCOGO_LINE_TWO_POINTS);
    NCogoPoint foot{};
    NCogoPoint p = pt(3, 4);
    ASSERT_EQ(NCogoCalcPtLine(&line, &p, &foot), NCOGO_OK);
    // The foot shows that the kind was honoured. Read as a direction line with direction 0, the
    // same record would run along X and give (3, 0) in place of (0, 4).
    EXPECT_DOUBLE_EQ(foot.X, 0.0);
    EXPECT_DOUBLE_EQ(foot.Y, 4.0);
}
