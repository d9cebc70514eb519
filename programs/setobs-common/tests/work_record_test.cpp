// The work record against the real store: creation and renaming, the node tree of both programs,
// the root records of 350 in place, the safety copies, the data version, and refused writes that
// are told while the route goes on with the new records.

#include "programs/setobs-common/tests/store_fixture.h"

#include "programs/setobs-common/settings.h"
#include "programs/setobs-common/work_record.h"

namespace olza::setobs {
namespace {

using SetObsWorkRecord = StoreTest;

// The expected box text, compared whole, so the line break inside it counts as much as the words.
const char16_t* const kWriteError =
    u"データを書き込む事ができませんでした。\n本機のメモリ残量を確認してください。";

// The record of a 136-byte safety block of 350, after the work-record number and name.
std::array<uint8_t, 104> Tail(const std::vector<uint8_t>& block) {
    // A safety block of 350 is 4 bytes of work-record number, 28 bytes of name and the 104-byte
    // record, so the record starts at 32. A block of another size gives all zeros instead of a
    // read past its end.
    std::array<uint8_t, 104> r{};
    if (block.size() == 136)
        std::copy(block.begin() + 32, block.end(), r.begin());
    return r;
}

TEST_F(SetObsWorkRecord, CreatedWithVersionTwoAndRenamedKeepingTheRest) {
    ASSERT_NO_FATAL_FAILURE(Load(350));
    // Number 1 goes to another program's record first, so the lowest free number that
    // EnsureWorkRecord can take is 2.
    ASSERT_EQ(JDbPart0add(0, 1, u"other", 31, u"平面観測", 1), 0);
    // Nothing stored before the first save.
    EXPECT_EQ(Ctx().workRecord, 0);
    ASSERT_EQ(EnsureWorkRecord(u"A01B023004"), 0);
    EXPECT_EQ(Ctx().workRecord, 2);
    WCHAR name[260] = {}, title[260] = {};
    int program = 0, value = 0;
    ASSERT_EQ(JDbPart0inf(2, name, &program, title, &value), 0);
    EXPECT_EQ(std::u16string(name), u"A01B023004");
    EXPECT_EQ(program, 350);
    EXPECT_EQ(std::u16string(title), u"図根点観測");
    // The value stored with the part is the data version, which EnsureWorkRecord passes when it
    // creates the record.
    EXPECT_EQ(value, 2);

    // A later run renames it: number, program, title and version stay.
    ASSERT_NO_FATAL_FAILURE(Load(351, 2));
    // The context now has program 351 and another title, while the stored record has 350 and its
    // first title. A rename that wrote the context's values instead of those read back with
    // JDbPart0inf would fail the checks below.
    Ctx().title = u"別の題";
    ASSERT_EQ(EnsureWorkRecord(u"R2"), 0);
    EXPECT_EQ(Ctx().workRecord, 2);
    ASSERT_EQ(JDbPart0inf(2, name, &program, title, &value), 0);
    EXPECT_EQ(std::u16string(name), u"R2");
    EXPECT_EQ(program, 350);
    EXPECT_EQ(std::u16string(title), u"図根点観測");
    EXPECT_EQ(value, 2);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(SetObsWorkRecord, AllNumbersInUseRefusesWithoutTouchingAnother) {
    // Fills the whole range 1 to 999 that EnsureWorkRecord accepts, so it has to refuse before it
    // reaches JDbPart0add.
    for (int n = 1; n <= 999; ++n)
        ASSERT_EQ(JDbPart0add(0, n, u"other", 40, u"x", 0), 0);
    ASSERT_NO_FATAL_FAILURE(Load(351));
    EXPECT_EQ(EnsureWorkRecord(u"P1"), 1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, kWriteError);
    EXPECT_EQ(boxes[0].caption, u"書き込みエラー");
    // The context takes a number only after the store has accepted the new part, so a refusal
    // leaves it at 0.
    EXPECT_EQ(Ctx().workRecord, 0);
    WCHAR name[260] = {}, title[260] = {};
    int program = 0, value = 0;
    for (int n : {1, 999}) {
        ASSERT_EQ(JDbPart0inf(n, name, &program, title, &value), 0);
        EXPECT_EQ(std::u16string(name), u"other");
        EXPECT_EQ(program, 40);
    }
}

TEST_F(SetObsWorkRecord, RootRecordsInPlaceWithSafetyCopies) {
    ASSERT_NO_FATAL_FAILURE(Load(350));
    RouteConditionsRecord cond;
    // Without a work record there is no root node: both reads return false and still fill the
    // output with defaults.
    EXPECT_FALSE(ReadRouteConditions(&cond));
    RouteDefinitionRecord def;
    EXPECT_FALSE(ReadRouteDefinition(&def));
    // The unary plus hands EXPECT_EQ a plain value instead of a reference into the record, and a
    // byte-sized field prints as a number.
    EXPECT_EQ(+def.order, 1);
    EXPECT_EQ(+def.attachUsed, 1);

    ASSERT_EQ(EnsureWorkRecord(u"R1"), 0);
    cond.accuracyClass = 2;
    cond.sets = 1;
    ASSERT_TRUE(WriteRouteConditions(cond));
    def.startPoint = 1;
    def.backsightPoint = 2;
    def.arrivalPoint = 5;
    def.attachPoint = 6;
    ASSERT_TRUE(WriteRouteDefinition(def));
    def.attachPoint = 7;
    ASSERT_TRUE(WriteRouteDefinition(def)); // in place
    cond.accuracyClass = 3;
    ASSERT_TRUE(WriteRouteConditions(cond)); // in place

    auto root = Records(Root(1));
    // Four writes leave two records: the second write of each kind found its own kind at its place
    // and replaced it.
    ASSERT_EQ(root.size(), 2u);
    EXPECT_EQ(+As<RouteConditionsRecord>(root[0]).accuracyClass, 3);
    EXPECT_EQ(+As<RouteDefinitionRecord>(root[1]).attachPoint, 7);
    EXPECT_TRUE(Children(Root(1)).empty());

    // The safety log: four 136-byte blocks naming the work record, the record after them.
    auto log = SafetyLog(350);
    // Each write adds one block whether it appends or replaces, here in the order conditions,
    // definition, definition, conditions. Creating the work record adds none.
    ASSERT_EQ(log.size(), 4u);
    // Work-record number 1 as a little-endian int32, then "R1" in UTF-16; the remaining 24 bytes
    // of the name field must be zero.
    std::vector<uint8_t> head = {0x01, 0, 0, 0, u'R', 0, u'1', 0};
    for (const auto& block : log) {
        ASSERT_EQ(block.size(), 136u);
        EXPECT_TRUE(std::equal(head.begin(), head.end(), block.begin()));
        EXPECT_TRUE(std::all_of(block.begin() + 8, block.begin() + 32, [](uint8_t b) { return b == 0; }));
    }
    // Block 3 is the last conditions write and block 2 the last definition write, so these two
    // match what the store holds now.
    EXPECT_TRUE(std::equal(log[3].begin() + 32, log[3].end(), root[0].begin()));
    EXPECT_TRUE(std::equal(log[2].begin() + 32, log[2].end(), root[1].begin()));

    // Reopened, the memory copies come back.
    ASSERT_NO_FATAL_FAILURE(Load(350, 1));
    EXPECT_EQ(Ctx().name, u"R1");
    EXPECT_EQ(+Ctx().conditions.accuracyClass, 3);
    EXPECT_TRUE(Ctx().hasDefinition);
    EXPECT_EQ(+Ctx().definition.attachPoint, 7);
}

TEST_F(SetObsWorkRecord, DefinitionWithoutAWorkRecordCreatesItAndTheConditionsFirst) {
    ASSERT_NO_FATAL_FAILURE(Load(350));
    // WriteRouteDefinition creates the missing work record under the context's name, so the name
    // has to be set before the call.
    Ctx().name = u"R9";
    RouteDefinitionRecord def;
    def.startPoint = 11;
    ASSERT_TRUE(WriteRouteDefinition(def));
    EXPECT_EQ(Ctx().workRecord, 1);
    auto root = Records(Root(1));
    ASSERT_EQ(root.size(), 2u);
    RouteConditionsRecord defaults;
    // No conditions were chosen, so the record put in front of the definition is the context's
    // default one, byte for byte.
    EXPECT_EQ(std::memcmp(root[0].data(), &defaults, 104), 0);
    EXPECT_EQ(+As<RouteDefinitionRecord>(root[1]).startPoint, 11);
}

// A refused write of a root record is told, and the route goes on with what was chosen: the
// memory copies take the new records and the safety log holds them; the store keeps the old.
TEST_F(SetObsWorkRecord, FailedWritesReportAndTheRouteGoesOnWithTheNewRecords) {
    ASSERT_NO_FATAL_FAILURE(Load(350));
    ASSERT_EQ(EnsureWorkRecord(u"R1"), 0);
    RouteConditionsRecord cond;
    ASSERT_TRUE(WriteRouteConditions(cond));
    RouteDefinitionRecord def;
    def.startPoint = 1;
    ASSERT_TRUE(WriteRouteDefinition(def));
    // Counted before the refused writes, so their blocks are found at logged and logged + 1.
    const size_t logged = SafetyLog(350).size();

    RouteConditionsRecord changed = cond;
    changed.accuracyClass = 5;
    file_ops::inject({FileOp::any, 1, ENOSPC, 0});
    EXPECT_FALSE(WriteRouteConditions(changed));
    RouteDefinitionRecord changedDef = def;
    changedDef.startPoint = 9;
    // Armed anew, so that the definition write meets a failure of its own.
    file_ops::inject({FileOp::any, 1, ENOSPC, 0});
    EXPECT_FALSE(WriteRouteDefinition(changedDef));
    // Faults are cleared before the log and the store are read back, so the checks see the real
    // contents.
    file_ops::reset();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, kWriteError);
    EXPECT_EQ(boxes[1].text, kWriteError);
    EXPECT_EQ(+Ctx().conditions.accuracyClass, 5);
    EXPECT_EQ(+Ctx().definition.startPoint, 9);
    const auto log = SafetyLog(350);
    ASSERT_EQ(log.size(), logged + 2);
    EXPECT_EQ(+As<RouteConditionsRecord>(Tail(log[logged])).accuracyClass, 5);
    EXPECT_EQ(+As<RouteDefinitionRecord>(Tail(log[logged + 1])).startPoint, 9);
    auto root = Records(Root(1));
    ASSERT_EQ(root.size(), 2u);
    EXPECT_EQ(+As<RouteConditionsRecord>(root[0]).accuracyClass, 0);
    EXPECT_EQ(+As<RouteDefinitionRecord>(root[1]).startPoint, 1);
}

TEST_F(SetObsWorkRecord, OlderDataVersionIsNotOpened) {
    // Program and title are those of a 350 route; only the data version, 1 instead of 2, is out of
    // line.
    ASSERT_EQ(JDbPart0add(0, 4, u"old", 350, u"図根点観測", 1), 0);
    // The last argument is the result Load expects from LoadWorkRecord, here a refusal.
    ASSERT_NO_FATAL_FAILURE(Load(350, 4, 1));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"指示されたデータは旧データのため\n開くことができません。");
    EXPECT_EQ(boxes[0].caption, u"データエラー");
}

TEST_F(SetObsWorkRecord, SettingsMemos) {
    ASSERT_NO_FATAL_FAILURE(Load(351));
    EXPECT_TRUE(Ctx().settings.autoName); // no key: on
    SetAppJkn(99999, u"AutoName", u"0");
    SetAppJkn(351, u"NextKikai", u"12");
    SetAppJkn(351, u"Scl", u"0.999900");
    SetAppJkn(99999, u"Fs", u"1.600");
    // The context takes the keys up when it is loaded, so the values set above need a second load
    // to show.
    ASSERT_NO_FATAL_FAILURE(Load(351));
    const Context& c = Ctx();
    EXPECT_FALSE(c.settings.autoName);
    EXPECT_EQ(c.settings.nextKikai, 12);
    EXPECT_DOUBLE_EQ(c.memos.scale, 0.9999);
    EXPECT_DOUBLE_EQ(c.settings.targetHeight, 1.6);

    Ctx().settings.nextKousi = 7;
    Ctx().settings.lockOff = true;
    Ctx().memos.scale = 1.00005;
    SaveSettings(Ctx());
    WCHAR text[261] = {};
    ASSERT_EQ(GetAppJkn(351, u"NextKousi", text), 0);
    EXPECT_EQ(std::u16string(text), u"7");
    ASSERT_EQ(GetAppJkn(351, u"Scl", text), 0);
    // The scale is written with six decimals: 1.00005 becomes 1.000050.
    EXPECT_EQ(std::u16string(text), u"1.000050");
    ASSERT_EQ(GetAppJkn(351, u"LockOff", text), 0);
    EXPECT_EQ(std::u16string(text), u"1");
    ASSERT_EQ(GetAppJkn(99999, u"Fs", text), 0);
    EXPECT_EQ(std::u16string(text), u"1.600");
    EXPECT_EQ(GetAppJkn(351, u"NextSijun", text), 1); // 350's key only
}

} // namespace
} // namespace olza::setobs
