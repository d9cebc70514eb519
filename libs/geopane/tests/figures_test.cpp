// Current-state figures: vertex entry with the dated first vertex, reading, replacing,
// searching and deleting, and the header kinds.

#include "map_store_fixture.h"

namespace geopane::testing {
namespace {

using FiguresTest = MapStoreTest;

// Builds a header of kind 2 around the text. The copy leaves out the terminator, so the zeroed
// record supplies it; a text must therefore stay shorter than the array, as the 41 characters used
// below do.
GenHeadRec text_figure(const char16_t* text) {
    GenHeadRec h{};
    h.kind = 2;
    h.layer = 4;
    h.colour = 11;
    std::u16string t(text);
    std::copy(t.begin(), t.end(), h.text);
    h.attribute = 99;
    return h;
}

// Enters a figure vertex by vertex: Put opens it with a header, and Add appends to the figure that
// was last put or selected. The ids show the numbering. The header takes 900010001, its vertices
// take id + 1, id + 2 and so on, and the next figure starts 10000 higher at 900020001.
TEST_F(FiguresTest, VertexEntryDatesTheFirstVertex) {
    int32_t id = 0;
    ASSERT_EQ(MapdbGen_Put(&id, line_figure()), 0);
    EXPECT_EQ(id, 900010001);
    // Read before the clock moves on a day, so a date taken from the second or third vertex would
    // not match.
    MapTimeRec when = local_now();
    ASSERT_EQ(MapdbGen_Add(5), 0);
    clock_advance_days(1);
    ASSERT_EQ(MapdbGen_Add(6), 0);
    ASSERT_EQ(MapdbGen_Add(7), 0);
    auto first = record(u"MjGenDB", id + 1);
    ASSERT_EQ(first.size(), 4u);
    // Date and time are packed as decimal digits: 29 February 2024 would be 20240229 and 23:59:58
    // would be 235958. Later vertices hold 0 in both properties.
    EXPECT_EQ(first[2].val.lVal, when.year * 10000 + when.month * 100 + when.day);
    EXPECT_EQ(first[3].val.lVal, when.hour * 10000 + when.minute * 100 + when.second);
    auto second = record(u"MjGenDB", id + 2);
    EXPECT_EQ(second[2].val.lVal, 0);
    EXPECT_EQ(second[3].val.lVal, 0);
    int32_t count = 0;
    GenHeadRec head{};
    MapTimeRec time{};
    ASSERT_EQ(MapdbGen_Get(id, &count, &head, &time), 0);
    EXPECT_EQ(count, 3);
    EXPECT_TRUE(same(time, when));
    EXPECT_EQ(head.kind, 1);
    EXPECT_EQ(head.layer, 2);
    EXPECT_EQ(head.colour, 5);
    EXPECT_EQ(head.line.markOrType, 1);
    EXPECT_EQ(head.line.width, 2);
    EXPECT_EQ(head.attribute, 7);
    int32_t second_id = 0;
    ASSERT_EQ(MapdbGen_Put(&second_id, line_figure()), 0);
    EXPECT_EQ(second_id, 900020001);
    // Rewriting a header ends the entry until the next select, which draws on from the last vertex.
    ASSERT_EQ(MapdbGen_Put(&id, line_figure()), 0);
    // No figure is open for entry, so the vertex is refused and point 8 must not appear twice in
    // the list checked below.
    EXPECT_EQ(MapdbGen_Add(8), -1);
    RecordingWindow window;
    set_map_redraw(&window);
    ASSERT_EQ(MapdbGen_Sel(id), 0);
    ASSERT_EQ(MapdbGen_Add(8), 0);
    // Adding to a line figure draws just the new piece, from the last stored vertex 7 to the new
    // vertex 8.
    EXPECT_EQ(window.calls, (std::vector<std::string>{"piece 1 7 8"}));
    EXPECT_EQ(figure_points(id), (std::vector<int32_t>{5, 6, 7, 8}));
    // Emptied so that the next comparison holds nothing but the calls for the marks figure.
    window.calls.clear();
    GenHeadRec marks{};
    marks.line.markOrType = 81;
    int32_t marks_id = 0;
    ASSERT_EQ(MapdbGen_PutAll(&marks_id, 1, std::vector<int32_t>{3}.data(), marks), 0);
    ASSERT_EQ(MapdbGen_Sel(marks_id), 0);
    ASSERT_EQ(MapdbGen_Add(4), 0);
    // PutAll draws the whole figure once. The vertex added afterwards comes with 0 as its
    // predecessor, although point 3 is already stored, because marks are not joined to each other.
    EXPECT_EQ(window.calls, (std::vector<std::string>{"draw " + std::to_string(marks_id), "piece 0 0 4"}));
}

// The refusal differs by case: -2 when a new figure is asked for with id 0, and -5 when an
// existing one would be rewritten. In both cases the rows must be the same before and after, so
// the kind has to be checked before anything is written or removed.
TEST_F(FiguresTest, KindsThatCannotBeStoredChangeNothing) {
    int32_t fig = 0;
    for (const int8_t kind : {int8_t{3}, int8_t{-1}}) { // -1: a kind byte of 0xFF
        // Cast to int because an int8_t would be printed as a character.
        SCOPED_TRACE(static_cast<int>(kind));
        GenHeadRec bad = line_figure();
        bad.kind = kind;
        auto before = rows(u"MjGenDB");
        int32_t id = 0;
        EXPECT_EQ(MapdbGen_Put(&id, bad), -2);
        id = 0;
        EXPECT_EQ(MapdbGen_PutAll(&id, 1, std::vector<int32_t>{3}.data(), bad), -2);
        EXPECT_EQ(rows(u"MjGenDB"), before);
        // The valid figure is made in the first pass and used again in the second, which also
        // shows that it survived the refusals.
        if (fig == 0) {
            ASSERT_EQ(MapdbGen_PutAll(&fig, 2, std::vector<int32_t>{1, 2}.data(), line_figure()), 0);
        }
        // Taken again, since storing the valid figure has changed the table.
        before = rows(u"MjGenDB");
        id = fig;
        EXPECT_EQ(MapdbGen_PutAll(&id, 1, std::vector<int32_t>{3}.data(), bad), -5);
        EXPECT_EQ(MapdbGen_Put(&id, bad), -5);
        EXPECT_EQ(rows(u"MjGenDB"), before);
    }
}

TEST_F(FiguresTest, ATextFigureOfFortyOneCharactersRoundTrips) {
    const char16_t* longest = u"現況図形のテキスト：ABCDEFGHIJKLMNOPQRSTUVWXYZ01234"; // 41
    ASSERT_EQ(std::u16string(longest).size(), 41u);
    int32_t id = 0;
    ASSERT_EQ(MapdbGen_PutAll(&id, 1, std::vector<int32_t>{1}.data(), text_figure(longest)), 0);
    std::u16string stored;
    // Reads the text straight from the database row, so a cut in storing is told apart from a cut
    // in reading back.
    record(u"MjGenDB", id, &stored);
    EXPECT_EQ(stored, longest);
    int32_t count = 0;
    GenHeadRec head{};
    MapTimeRec time{};
    ASSERT_EQ(MapdbGen_Get(id, &count, &head, &time), 0);
    EXPECT_EQ(head.kind, 2);
    EXPECT_EQ(std::u16string(head.text), longest);
    EXPECT_EQ(head.layer, 4);
    EXPECT_EQ(head.colour, 11);
    EXPECT_EQ(head.attribute, 99);
    // The header becomes a line: its text property turns into a number.
    ASSERT_EQ(MapdbGen_Put(&id, line_figure()), 0);
    ASSERT_EQ(MapdbGen_Get(id, &count, &head, &time), 0);
    EXPECT_EQ(head.kind, 1);
    EXPECT_EQ(head.line.width, 2);
}

TEST_F(FiguresTest, ReplacingSearchingAndDeleting) {
    int32_t a = 0, b = 0;
    MapTimeRec observed{2024, 2, 29, 23, 59, 58};
    // Point 1 is in this figure twice, yet the search for it below must count the figure once. The
    // observation time is given by the caller instead of being taken from the clock.
    ASSERT_EQ(MapdbGen_PutAllTim(&a, 3, std::vector<int32_t>{1, 2, 1}.data(), line_figure(), observed), 0);
    ASSERT_EQ(MapdbGen_PutAll(&b, 2, std::vector<int32_t>{2, 3}.data(), line_figure()), 0);
    MapTimeRec time{};
    figure_points(a, &time);
    EXPECT_TRUE(same(time, observed));
    int32_t count = 0;
    ASSERT_EQ(MapdbGen_Sek(1, &count), 0);
    ASSERT_EQ(count, 1);
    // SekLst takes no length, so the array must have room for the count that the last successful
    // Sek gave.
    int32_t ids[2] = {0, 0};
    MapdbGen_SekLst(ids);
    EXPECT_EQ(ids[0], a);
    ASSERT_EQ(MapdbGen_Sek(2, &count), 0);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(MapdbGen_Sek(42, &count), -1);
    MapdbGen_SekLst(ids);
    EXPECT_EQ(std::vector<int32_t>(ids, ids + 2), (std::vector<int32_t>{a, b})); // the list is kept

    // Replacing keeps the id and dates the new first vertex now.
    clock_advance_days(3);
    MapTimeRec now = local_now();
    int32_t id = a;
    // A nonzero id replaces the whole vertex list: 1, 2, 1 becomes 4, 5, with nothing left of the
    // longer old list.
    ASSERT_EQ(MapdbGen_PutAll(&id, 2, std::vector<int32_t>{4, 5}.data(), line_figure()), 0);
    EXPECT_EQ(id, a);
    EXPECT_EQ(figure_points(a, &time), (std::vector<int32_t>{4, 5}));
    EXPECT_TRUE(same(time, now));

    ASSERT_EQ(MapdbGen_GetCnt(&count), 0);
    EXPECT_EQ(count, 2);
    ASSERT_EQ(MapdbGen_Del(a), 0);
    EXPECT_EQ(rows(u"MjGenDB").size(), 3u); // b's header and two vertices
    EXPECT_EQ(figure_points(b), (std::vector<int32_t>{2, 3}));
    ASSERT_EQ(MapdbGen_Top(), 0);
    int32_t read = 0;
    GenHeadRec head{};
    ASSERT_EQ(MapdbGen_Red(&read, &count, &head, &time), 0);
    EXPECT_EQ(read, b);
    // The second read runs past the last figure and answers -1, which shows that the deleted
    // figure left no row to be read as a header.
    EXPECT_EQ(MapdbGen_Red(&read, &count, &head, &time), -1);
    ASSERT_EQ(MapdbGen_Del(b), 0);
    ASSERT_EQ(MapdbGen_GetCnt(&count), 0);
    EXPECT_EQ(count, 0);
}

// The last of the 450 vertices gets id + 450, which is 900010451 and still well below the next
// figure's 900020001.
TEST_F(FiguresTest, TheIdListGrowsWithLongFigures) {
    std::vector<int32_t> points;
    for (int i = 1; i <= 450; ++i)
        points.push_back(i);
    int32_t id = 0;
    ASSERT_EQ(MapdbGen_PutAll(&id, 450, points.data(), line_figure()), 0);
    EXPECT_EQ(figure_points(id), points);
}

} // namespace
} // namespace geopane::testing
