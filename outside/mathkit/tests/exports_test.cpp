// The programs load the library from the program folder and look every function up by name.

#include "platform/testkit/build_paths.h"
#include "outside/mathkit/mathkit.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <memory>
#include <string>

namespace {

// Opens the built shared library, checks that each listed name resolves, and calls one function
// through the pointer it found. Closer lets a unique_ptr own the handle, so the library is also
// closed when an assertion leaves the test early; the looked-up pointers are valid only until
// then.
struct Closer {
    void operator()(void* h) const { dlclose(h); }
};

TEST(MathkitExports, EveryCalcNameResolvesFromTheProgramFolder) {
    const std::string path = std::string(olza::testkit::bin_dir()) + "/libmathkit.so";
    // RTLD_NOW makes an unresolved function fail here, not at its first call.
    std::unique_ptr<void, Closer> lib(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL));
    ASSERT_TRUE(lib) << dlerror();
    const char* names[] = {
        "Calc_marrtn",   "Calc_marrtnS", "Calc_marrtnA", "Calc_angmar",  "Calc_dmsrad",  "Calc_raddms",
        "Calc_dmssec",   "Calc_secdms",  "Calc_raddeg",  "Calc_degrad",  "Calc_radnorm", "Calc_atan2",
        "Calc_larecsub", "Calc_fmpr",    "Calc_angpr",   "Calc_chgmtrx", "Calc_chginv",  "Calc_chgcod",
        "Calc_linmov",   "Calc_linmid",  "Calc_crs4ten", "Calc_cm2en",   "Calc_crs4cir",
    };
    for (const char* name : names)
        EXPECT_NE(dlsym(lib.get(), name), nullptr) << name;

    // The type comes from the header's declaration, so the cast follows any change of signature
    // there.
    auto dmssec = reinterpret_cast<decltype(&Calc_dmssec)>(dlsym(lib.get(), "Calc_dmssec"));
    ASSERT_NE(dmssec, nullptr);
    double v = 270.0;
    dmssec(&v);
    EXPECT_EQ(v, 972000.0);

    // Internal helpers stay private.
    EXPECT_EQ(dlsym(lib.get(), "_ZN7mathkit11round_unitsEdii"), nullptr);
}

} // namespace
