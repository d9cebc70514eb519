// The condition settings: the defaults of a fresh device, the written formats and their reading
// back ("2000f" reads 2000).

#include "programs/boundobs/bound_settings.h"

#include "libs/prefstore/prefstore.h"
#include "platform/testkit/device_test.h"

#include <gtest/gtest.h>

namespace olza::boundobs {
namespace {

// Checks that a set of observation conditions survives the trip through the text settings. A
// freshly set up device is read first for the defaults, then a changed set is written, its strings
// are looked up one by one through Text, and the same strings are read back as numbers. The order
// matters, because the defaults can be seen only before the first write.
class ConditionSettings : public testkit::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        JKJknInit();
    }
    // A failed lookup marks the test as failed but does not stop it, and a buffer left untouched
    // gives an empty string.
    static std::u16string Text(const char16_t* key) {
        WCHAR text[64] = {};
        EXPECT_EQ(GetAppJkn(records::kBoundProgram, key, text), 0) << "missing";
        return text;
    }
};

TEST_F(ConditionSettings, FreshDefaultsWrittenFormatsAndReadBack) {
    const records::BoundConditions fresh = ReadConditionSettings(records::kBoundProgram);
    EXPECT_EQ(fresh.reserved0, 0);
    EXPECT_EQ(fresh.meanElevation, 0.0);
    EXPECT_EQ(fresh.scaleFactor, 1.0);
    EXPECT_EQ(fresh.toleranceDivisor, 2000);
    EXPECT_EQ(fresh.minimumLength, 20);
    EXPECT_EQ(fresh.standardTemperature, 20);
    EXPECT_EQ(fresh.expansionCoefficient, 1.16e-05);
    EXPECT_EQ(fresh.constantCorrection, 0.0);

    records::BoundConditions c;
    c.meanElevation = 12.3456;
    c.scaleFactor = 0.99995;
    c.toleranceDivisor = 1000;
    c.minimumLength = 5;
    c.standardTemperature = 15;
    c.expansionCoefficient = 1.2e-05;
    c.constantCorrection = 0.36;
    WriteConditionSettings(records::kBoundProgram, c);
    EXPECT_EQ(Text(u"Hyoko"), u"12.346");
    EXPECT_EQ(Text(u"Scl"), u"0.999950");
    EXPECT_EQ(Text(u"Seido"), u"1000f");
    EXPECT_EQ(Text(u"Kotei"), u"5f");
    EXPECT_EQ(Text(u"Ondo"), u"15f");
    EXPECT_EQ(Text(u"Bocho"), u"0.0000120");
    EXPECT_EQ(Text(u"Josu"), u"0.4") << "one decimal";

    const records::BoundConditions back = ReadConditionSettings(records::kBoundProgram);
    // The written text is what counts: 12.3456 went out as 12.346 and comes back as that, just as
    // 0.36 comes back as 0.4.
    EXPECT_EQ(back.meanElevation, 12.346);
    EXPECT_EQ(back.toleranceDivisor, 1000);
    EXPECT_EQ(back.minimumLength, 5);
    EXPECT_EQ(back.standardTemperature, 15);
    EXPECT_EQ(back.constantCorrection, 0.4);
    SetAppJkn(records::kBoundProgram, u"Seido", u"2000f");
    EXPECT_EQ(ReadConditionSettings(records::kBoundProgram).toleranceDivisor, 2000);
}

} // namespace
} // namespace olza::boundobs
