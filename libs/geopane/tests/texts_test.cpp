// Map texts.

#include "map_store_fixture.h"

namespace geopane::testing {
namespace {

using TextsTest = MapStoreTest;

// Builds a record with a different value in nearly every field, so that two fields swapped on the
// way to the table or back would show. The record starts zeroed and the copy adds no terminator,
// so the text must be shorter than the array for a zero to follow it.
MapStrRec text(const char16_t* t, double x, double y) {
    MapStrRec r{};
    std::u16string s(t);
    std::copy(s.begin(), s.end(), r.text);
    r.x = x;
    r.y = y;
    r.size = 2.5;
    r.layer = 998;
    r.flag = 1;
    r.aux = 42;
    r.colour = 17;
    return r;
}

TEST_F(TextsTest, PutAddsUnlessGivenAnIdAndKeepsEveryField) {
    // 26 letters, 10 digits and 5 kana, so characters outside ASCII have to survive too.
    const char16_t* longest = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789あいうえお"; // 41
    int32_t id = 0;
    ASSERT_EQ(MapdbStr_Put(&id, text(longest, 1.5, -2.5)), 0);
    EXPECT_EQ(id, 300000001);
    // The same content again gives a second text: texts are not matched by what they hold.
    int32_t again = 0;
    ASSERT_EQ(MapdbStr_Put(&again, text(longest, 1.5, -2.5)), 0);
    EXPECT_EQ(again, 300000002);
    MapStrRec r{};
    ASSERT_EQ(MapdbStr_Get(id, &r), 0);
    EXPECT_EQ(std::u16string(r.text), longest);
    EXPECT_EQ((std::vector<double>{r.x, r.y, r.size}), (std::vector<double>{1.5, -2.5, 2.5}));
    EXPECT_EQ((std::vector<int32_t>{r.layer, r.flag, r.aux, r.colour}),
              (std::vector<int32_t>{998, 1, 42, 17}));
    // Update keeps the id; a missing id changes nothing.
    ASSERT_EQ(MapdbStr_Put(&id, text(u"new", 3, 4)), 0);
    EXPECT_EQ(id, 300000001);
    int32_t missing = 300000009;
    EXPECT_EQ(MapdbStr_Put(&missing, text(u"x", 0, 0)), -1);
    int32_t count = 0;
    ASSERT_EQ(MapdbStr_GetCnt(&count), 0);
    EXPECT_EQ(count, 2);
    ASSERT_EQ(MapdbStr_Top(), 0);
    std::vector<std::u16string> texts;
    int32_t read = 0;
    while (MapdbStr_Red(&read, &r) == 0)
        texts.push_back(r.text);
    // The updated text keeps its place in the walk, ahead of the one added after it.
    EXPECT_EQ(texts, (std::vector<std::u16string>{u"new", longest}));
    EXPECT_EQ(MapdbStr_Del(id), 0);
    EXPECT_EQ(MapdbStr_Get(id, &r), -1);
}

} // namespace
} // namespace geopane::testing
