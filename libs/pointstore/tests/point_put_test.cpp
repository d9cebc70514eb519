// A point stored under its number as the programs store results: a new one whole in one call,
// a listed one with its values before its name, so that a declined overwrite or a failed write
// is told apart from a stored point and leaves the point as it was.

#include "libs/pointstore/point_put.h"
#include "libs/pointstore/tests/store_test.h"
#include "platform/core/constants.h"
#include "platform/files/file_ops.h"

#include <array>
#include <cerrno>

namespace pointstore_test {
namespace {

using olza::pointstore::kPutWriteFailed;
using olza::pointstore::put_point;

using PointPutTest = StoreTest;

struct Stored {
    std::u16string name;
    double x = 0, y = 0, z = 0;
    bool hasZ = false;
};

Stored stored(int number) {
    Stored s;
    const int record = JZaSearchNo(number);
    WCHAR name[17] = {};
    JZaGetName(record, name);
    s.name = name;
    s.name.erase(s.name.find_last_not_of(u' ') + 1);
    JZaGetXY(record, &s.x, &s.y);
    s.hasZ = JZaGetZ(record, &s.z) == 0;
    return s;
}

int answer = 1;
olza::pointstore::OverwriteAnswer answered(int, const char16_t*) {
    return {answer, false};
}

TEST_F(PointPutTest, NewAndListedPointsAndADeclinedOverwrite) {
    const int fresh = put_point(20, u"NEW", {std::array{1234.5, -678.25}, 12.5});
    ASSERT_GE(fresh, 0);
    Stored s = stored(20);
    EXPECT_EQ(s.name, u"NEW");
    EXPECT_EQ(s.x, 1234.5);
    EXPECT_EQ(s.y, -678.25);
    EXPECT_TRUE(s.hasZ);
    EXPECT_EQ(s.z, 12.5);

    const auto old = olza::pointstore::set_overwrite_prompt(&answered);
    SetIntJkn(u"ZhyChk", 1);
    answer = IDCANCEL;
    EXPECT_EQ(put_point(20, u"RENAMED", {std::array{1.0, 2.0}, 3.0}), JZA_REFUSED_OVERWRITE);
    s = stored(20);
    EXPECT_EQ(s.name, u"NEW") << "the name stays with the coordinates";
    EXPECT_EQ(s.x, 1234.5);
    EXPECT_EQ(s.z, 12.5);
    answer = IDOK;
    EXPECT_EQ(put_point(20, u"RENAMED", {std::array{1.0, 2.0}, std::nullopt}), fresh);
    s = stored(20);
    EXPECT_EQ(s.name, u"RENAMED");
    EXPECT_EQ(s.x, 1.0);
    EXPECT_EQ(s.z, 12.5) << "no height given, none written";
    olza::pointstore::set_overwrite_prompt(old);
    SetIntJkn(u"ZhyChk", 0);

    // No name given: a listed point keeps its own, a new one has none.
    EXPECT_EQ(put_point(20, nullptr, {std::nullopt, 7.0}), fresh);
    EXPECT_EQ(stored(20).name, u"RENAMED");
    EXPECT_EQ(stored(20).z, 7.0);
    ASSERT_GE(put_point(21, nullptr, {std::nullopt, 8.0}), 0);
    EXPECT_EQ(stored(21).name, u"");
    EXPECT_EQ(JZaHasXY(JZaSearchNo(21)), -1);

    // A number the list cannot take: its own box, and -1.
    shown_boxes().clear();
    EXPECT_EQ(put_point(0, u"BAD", {std::array{1.0, 2.0}, std::nullopt}), -1);
    EXPECT_EQ(shown_boxes().size(), 1u);
}

// Whichever write fails, the call either stored the point whole or says it failed, and then
// leaves no new point behind: a new point with coordinates, a listed one, a new one by name only.
TEST_F(PointPutTest, AFailedWriteIsReported) {
    struct Case {
        bool listed;
        bool with_values;
    };
    for (const Case c : {Case{false, true}, Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(testing::Message() << c.listed << c.with_values);
        bool reached_end = false;
        for (unsigned n = 1; n < 100 && !reached_end; ++n) {
            SCOPED_TRACE(n);
            ASSERT_EQ(JZaReset(), 0);
            if (c.listed) {
                ASSERT_GE(put_point(30, u"OLD", {std::array{5.0, 6.0}, 7.0}), 0);
            }
            olza::pointstore::PointValues values;
            if (c.with_values)
                values = {std::array{1.0, 2.0}, 3.0};
            olza::file_ops::inject({olza::FileOp::any, n, EIO, 0});
            const int result = put_point(30, u"P30", values);
            const bool hit = olza::file_ops::count(olza::FileOp::any) >= n;
            olza::file_ops::reset();
            if (!hit) {
                EXPECT_GE(result, 0);
                reached_end = true;
                continue;
            }
            if (result >= 0) {
                // The failed step was not one the point needs: it is there whole.
                const Stored s = stored(30);
                EXPECT_EQ(s.name, u"P30");
                EXPECT_EQ(s.x, c.with_values ? 1.0 : 0.0);
                EXPECT_EQ(s.z, c.with_values ? 3.0 : 0.0);
                continue;
            }
            EXPECT_EQ(result, kPutWriteFailed) << "a failed write is not the list's refusal";
            if (!c.listed) {
                EXPECT_LT(JZaSearchNo(30), 0) << "no point left behind";
            }
        }
        EXPECT_TRUE(reached_end);
    }
}

} // namespace
} // namespace pointstore_test
