/*
 * Describes a 24-button menu as plain data, with no window involved. One function gives each
 * button's pictures, another turns a snapshot of the inputs into each button's state, and a third
 * places a button in the grid. All three share the button index 0-23, and a state's variant is an
 * index into that button's pictures, so the two tables must keep the same order. Nothing is stored
 * between calls except the constant picture table.
 */
#include "libs/tslinkT/screens/func_menu_cells.h"

#include <cstddef>

namespace {

using Pictures = std::array<FuncMenuPicture, kFuncMenuPictures>;

constexpr int kW1 = 63, kH1 = 69, kWRobot = 67, kW2 = 74, kH2 = 66;

// Fills only the first slot; the other five keep id 0, which the menu skips when it makes bitmaps.
Pictures one(int id, const char16_t* caption, int w = kW2, int h = kH2) {
    return Pictures{FuncMenuPicture{id, caption, w, h}};
}

const std::array<Pictures, kFuncMenuButtons>& table() {
    static const std::array<Pictures, kFuncMenuButtons> t = {
        Pictures{{{785, u"プリズム", kW1, kH1}, {786, u"ノンプリ", kW1, kH1}}},
        one(787, u"距離 レンジ", kW1, kH1),
        Pictures{{{788, u"レーザー OFF", kW1, kH1}, {789, u"レーザー ON", kW1, kH1}}},
        one(790, u"コント ロール", kW1, kH1),
        one(791, u"旋回", kW1, kH1),
        one(792, u"反転", kW1, kH1),
        Pictures{{{793, u"プリズム ホールド OFF", kW1, kH1},
                  {794, u"プリズム ホールド ON", kW1, kH1},
                  {867, u"ナロー グリップ OFF", kW1, kH1},
                  {868, u"ナロー グリップ ON", kW1, kH1},
                  {869, u"Lナロー グリップ OFF", kW1, kH1},
                  {870, u"Lナロー グリップ ON", kW1, kH1}}},
        Pictures{{{795, u"ガイド ビーコン OFF", kW1, kH1},
                  {796, u"ガイド ビーコン 低速", kW1, kH1},
                  {797, u"ガイド ビーコン 高速", kW1, kH1},
                  {805, u"ガイド ビーコン 自動", kW1, kH1},
                  {872, u"ビデオ", kW1, kH1}}},
        one(798, u"気泡管", kW1, kH1),
        Pictures{{{799, u"ロボット", kWRobot, kH1}, {800, u"サーチ 範囲", kWRobot, kH1}}},
        one(801, u"サーチ", kW1, kH1),
        one(802, u"センタ リング", kW1, kH1),
        one(819, u"角度 設定"),
        one(820, u"TRK 測距"),
        one(821, u"標準 測距"),
        one(822, u"角出"),
        one(823, u"芯出"),
        one(824, u"測標"),
        one(825, u"バージョン"),
        one(826, u"座標 変換"),
        one(827, u"測高"),
        one(828, u"フォーカス"),
        one(829, u"前点へ 旋回"),
        one(830, u"対辺"),
    };
    return t;
}

} // namespace

// at() throws for an index outside 0-23; a negative k becomes a huge unsigned value and throws
// too.
const std::array<FuncMenuPicture, kFuncMenuPictures>& FuncMenuPictures(int k) {
    return table().at(static_cast<std::size_t>(k));
}

std::array<FuncMenuCell, kFuncMenuButtons> FuncMenuCells(const FuncMenuInputs& in) {
    const bool camera = in.cap2 & 0x08;
    const bool autofocus = in.cap2 & 0x04;
    const bool search = in.cap1 & 0x100;
    const bool kind2 = in.link_kind == 2;
    const bool released = in.commands_released != 0;
    // The hold pictures lie in off/on pairs, one pair per aiming method. With aim_method 2 and
    // tracking on, the variant is 1 + 4 = 5, picture 870.
    const int aim_plus = in.aim_method == 1 ? 2 : in.aim_method == 2 ? 4 : 0;
    // Each row is variant, enabled, tap action, long-press action. An out-of-range guide falls
    // back to variant 0 so that it can't index past the pictures.
    return {{
        {in.reflector ? 1 : 0, (in.cap1 & 0x10) != 0, 1, 18},
        {0, true, 2, 0},
        {in.laser ? 1 : 0, (in.cap1 & 0x200) && in.reflector == 1 && !kind2, 3, 0},
        {0, true, 4, 0},
        {0, true, 5, 0},
        {0, true, 6, 0},
        {(in.tracking ? 1 : 0) + aim_plus, (in.cap1 & 0x04) != 0, 7, 22},
        {camera ? 4 : (in.guide >= 0 && in.guide <= 3 ? in.guide : 0), true, camera ? 16 : 8,
         camera ? 0 : 19},
        {0, true, 9, 0},
        {kind2 ? 1 : 0, kind2 ? search : (in.cap1 & 0x01) != 0, kind2 ? 20 : 10, kind2 ? 0 : 21},
        {0, search, 11, 20},
        {0, search, 12, 20},
        {0, true, 17, 0},
        {0, true, 13, 0},
        {0, true, 14, 0},
        {0, released, 32, 0},
        {0, released, 33, 0},
        {0, released, 24, 0},
        {0, true, 34, 0},
        {0, released, 31, 0},
        {0, released, 28, 0},
        {0, true, autofocus ? 15 : 0, autofocus ? 23 : 0},
        {0, in.foresight_set != 0, 35, 0},
        {0, released, 25, 0},
    }};
}

// Integer division leaves spare pixels at the right and bottom. For a 321 x 240 client, cw and rh
// are 80; button 13 is cell 1, column 0, row 1, giving {2, 81, 81, 160}.
FuncMenuRect FuncMenuCellRect(int k, int l, int t, int r, int b) {
    const int cw = (r - l - 1) / 4, rh = (b - t) / 3;
    const int cell = k % 12, c = cell / 3, row = 2 - cell % 3;
    return {l + 1 + c * cw + 1, t + row * rh + 1, l + 1 + (c + 1) * cw, t + (row + 1) * rh};
}
