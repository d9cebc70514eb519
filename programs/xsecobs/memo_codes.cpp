/*
 * Holds the table that ties each item of the memo menu to its code, name, picture and inputs. The
 * entries are written with command 0, and Numbered fills in the commands at compile time from
 * their positions. A lookup is then a plain index, which works only while the menu commands are
 * consecutive and in the order of the table.
 */
#include "programs/xsecobs/memo_codes.h"

#include "programs/xsecobs/xsecobs_resource.h"

#include <array>

namespace olza::xsecobs {

namespace {

// Short names for the input bits, to keep each table entry on one line; H | W | LR enables height,
// width and side.
constexpr uint8_t H = kMemoHeight, W = kMemoWidth, L = kMemoLength, SE = kMemoStartEnd, LR = kMemoSide;

// In menu order; the commands follow from IDM_XSEC_MEMO_FIRST.
constexpr std::array<MemoCode, 29> kCodes{{
    {0, u"PF", u"フェンス", IDB_XSEC_POST, H},
    {0, u"PT", u"鉄柵", IDB_XSEC_POST, H},
    {0, u"PG", u"ガードレール", IDB_XSEC_GUARDRAIL, H | LR},
    {0, u"PP", u"ガードパイプ", IDB_XSEC_GUARD_PIPE, H | LR},
    {0, u"PK", u"方向杭", IDB_XSEC_POST, H},
    {0, u"KB", u"境界石", IDB_XSEC_POST, H},
    {0, u"HB", u"ブロック塀", IDB_XSEC_WALL, H | W},
    {0, u"HK", u"板塀", IDB_XSEC_WALL, H | W},
    {0, u"HT", u"土塀", IDB_XSEC_WALL, H | W},
    {0, u"HR", u"レンガ塀", IDB_XSEC_WALL, H | W},
    {0, u"HI", u"生垣", IDB_XSEC_WALL, H | W},
    {0, u"UU", u"Ｕ字溝", IDB_XSEC_U_DITCH, H | W},
    {0, u"L1", u"Ｌ字溝", IDB_XSEC_L_DITCH, H | W | LR},
    {0, u"RA", u"アスファルト", 0, SE},
    {0, u"RB", u"ブロック", 0, SE},
    {0, u"RC", u"コンクリート", 0, SE},
    {0, u"RR", u"丸石", 0, SE},
    {0, u"RI", u"石積", 0, SE},
    {0, u"RW", u"岩", 0, SE},
    {0, u"MD", u"水田", 0, SE},
    {0, u"MT", u"宅地", 0, SE},
    {0, u"MH", u"畑", 0, SE},
    {0, u"MR", u"道路", 0, SE},
    {0, u"TM", u"木造建物", IDB_XSEC_WOODEN_HOUSE, H | W | LR},
    {0, u"TC", u"コンクリート住宅", IDB_XSEC_CONCRETE_HOUSE, H | W | LR},
    {0, u"TK", u"小屋", IDB_XSEC_HUT, H | W},
    {0, u"LD", u"以降水田", 0, L},
    {0, u"LT", u"以降宅地", 0, L},
    {0, u"LK", u"以降勾配", 0, L},
}};
// Catches an entry or a menu command added on one side only. It compares counts, so two entries in
// the wrong order would still pass.
static_assert(IDM_XSEC_MEMO_LAST - IDM_XSEC_MEMO_FIRST + 1 == kCodes.size());

constexpr std::array<MemoCode, 29> Numbered() {
    std::array<MemoCode, 29> out = kCodes;
    // The entry at index 3, PP, gets the first command plus 3, so inserting an entry shifts the
    // commands of all later ones.
    for (size_t i = 0; i < out.size(); ++i)
        out[i].command = IDM_XSEC_MEMO_FIRST + static_cast<unsigned>(i);
    return out;
}

constexpr std::array<MemoCode, 29> kTable = Numbered();

} // namespace

// The pointer leads into a constant table and stays valid for the whole run. The range test must
// come before the subtraction, which would wrap for a smaller command.
const MemoCode* MemoCodeOfCommand(unsigned command) {
    if (command < IDM_XSEC_MEMO_FIRST || command > IDM_XSEC_MEMO_LAST)
        return nullptr;
    return &kTable[command - IDM_XSEC_MEMO_FIRST];
}

} // namespace olza::xsecobs
