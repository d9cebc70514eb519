// Stored values of the registration condition screens and the coordinate system list.

#include "libs/gnssprefs/conditions.h"
#include "libs/gnssprefs/tests/gnssprefs_test_env.h"

namespace olza::gnssprefs::test {
namespace {

using Fields = ParameterFields;

// Checks the conversions between stored integers and what the condition screens show, then the
// trip of whole condition sets through the settings store. A single stored parameter serves three
// modes: seconds of delay in mode 0, seconds of interval in mode 1 and centimetres in mode 2.
// parameter_fields spreads it over three fields, the unused ones getting 0, 5 and 5.0, and
// stored_parameter picks the mode's field back out. The last test covers the texts of the
// coordinate system list.
TEST(ConditionParameter, FieldsShownForTheStoredParameter) {
    struct Case {
        int mode;
        int parameter;
        Fields fields;
    } cases[] = {
        {0, 7, {7, 5, 5.0}},   {1, 30, {0, 30, 5.0}}, {2, 250, {0, 5, 2.5}},
        {2, 29, {0, 5, 0.29}}, {3, 9, {0, 5, 5.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode * 1000 + c.parameter);
        EXPECT_EQ(parameter_fields(c.mode, c.parameter), c.fields);
    }
}

TEST(ConditionParameter, StoredFromTheModesField) {
    // The three fields hold different numbers, so reading the wrong one shows up. An empty field
    // falls back to 0, 5 or 500 by mode, and an unknown mode stores 0 whatever the fields hold.
    struct Case {
        const char* what;
        int mode;
        Fields fields;
        int stored;
    } cases[] = {
        {"delay", 0, {12, 99, 9.0}, 12},
        {"empty delay", 0, {std::nullopt, 99, 9.0}, 0},
        {"interval", 1, {12, 99, 9.0}, 99},
        {"empty interval", 1, {12, std::nullopt, 9.0}, 5},
        {"distance", 2, {12, 99, 2.5}, 250},
        {"0.29 m is 29 cm, not 28", 2, {0, 5, 0.29}, 29},
        {"0.57 m", 2, {0, 5, 0.57}, 57},
        {"largest distance", 2, {0, 5, 9999.99}, 999999},
        {"empty distance", 2, {0, 5, std::nullopt}, 500},
        {"unknown mode", 5, {12, 99, 9.0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(stored_parameter(c.mode, c.fields), c.stored);
    }
}

TEST(ConditionParameter, EveryCentimetreSurvivesShowingAndStoring) {
    for (int cm = 1; cm <= 999999; ++cm) {
        Fields shown = parameter_fields(kEveryDistance, cm);
        // An assertion that ends the test, so that a systematic error is reported once and not for
        // up to 999999 values.
        ASSERT_EQ(stored_parameter(kEveryDistance, shown), cm);
        // What the field holds after a user typed the same two decimals.
        double typed =
            std::stod(std::to_string(cm / 100) + "." + (cm % 100 < 10 ? "0" : "") + std::to_string(cm % 100));
        // The typed text needs its zero: 1205 becomes "12", ".", "0" and "5", so 12.05, while
        // without the zero it would read 12.5 and come back as 1250.
        ASSERT_EQ(stored_parameter(kEveryDistance, {0, 5, typed}), cm);
    }
}

TEST(RtkConditions, EmptyFieldsGetTheirFallbacksAndUncheckedFieldsAreKept) {
    RtkScreenValues screen;
    screen.mode = kEveryInterval;
    screen.parameter = {std::nullopt, std::nullopt, std::nullopt};
    screen.epoch_check = true;
    screen.deviation_check = false;
    screen.deviation_h = 20; // kept although its box is off
    screen.timer_on = true;
    screen.timer_m = 30;
    screen.save_float = true;
    // The empty interval gives 5 and the epoch count 1. The deviation flag is 0, yet its 20 is
    // kept, and the timer reads 0 hours, 30 minutes, 0 seconds.
    RtkConditions expected{1, 5, 1, 1, 0, 20, 15, 1, 0, 30, 0, 1};
    EXPECT_EQ(rtk_conditions(screen), expected);
}

TEST_F(GnssPrefsTest, ConditionsGoToTheSharedSettings) {
    EXPECT_EQ(load_rtk_conditions(), RtkConditions{}); // the store's defaults
    EXPECT_EQ(load_dgps_conditions(), DgpsConditions{});
    EXPECT_EQ(load_coordinate_system(), 0);

    // Neighbouring numbers differ, so that two swapped setting names would be noticed in the table
    // below.
    RtkConditions rtk{2, 29, 0, 3, 1, 4, 5, 1, 6, 7, 8, 1};
    store_rtk_conditions(rtk);
    store_dgps_conditions({1, 12, 0, 1});
    store_coordinate_system(9);
    struct Stored {
        const char16_t* name;
        int value;
    } stored[] = {
        {u"SaveMode", 2},     {u"SaveIntpal", 29},     {u"SaveEpocFlg", 0}, {u"SaveEpoc", 3},
        {u"SaveHensaFlg", 1}, {u"SaveHensaH", 4},      {u"SaveHensaV", 5},  {u"SaveTimerFlg", 1},
        {u"SaveTimerH", 6},   {u"SaveTimerM", 7},      {u"SaveTimerS", 8},  {u"SaveFloat", 1},
        {u"DgpsSaveMode", 1}, {u"DgpsIntpalDgps", 12}, {u"DgpsFixMode", 0}, {u"DgpsTandoku", 1},
        {u"ZahyoKei", 9},
    };
    // The names are plain ASCII, so narrowing their characters one by one gives a readable
    // message.
    for (const Stored& s : stored)
        EXPECT_EQ(GetIntJkn(s.name), s.value)
            << std::string(s.name, s.name + std::char_traits<char16_t>::length(s.name));
    EXPECT_EQ(load_rtk_conditions(), rtk);
    EXPECT_EQ(load_dgps_conditions(), (DgpsConditions{1, 12, 0, 1}));
}

TEST(CoordinateSystems, ListTexts) {
    struct Case {
        int system;
        std::u16string text;
    } cases[] = {{1, u"　１系"}, {9, u"　９系"}, {10, u"１０系"}, {19, u"１９系"}};
    for (const Case& c : cases)
        EXPECT_EQ(coordinate_system_text(c.system), c.text) << c.system;
}

} // namespace
} // namespace olza::gnssprefs::test
