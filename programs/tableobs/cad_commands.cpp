/*
 * Holds the fixed command table and looks rows up by id. CadHost::Launch uses a row to choose the
 * slot, the library file, and the name and sub-command handed to the plug-in.
 */
#include "programs/tableobs/cad_commands.h"

#include <array>

namespace olza::tableobs {
namespace {

// Columns are id, name, slot, file and sub-command. Commands may share a library: 101 and 102 both
// load PLOT.DLL and differ by sub-command 0 and 1. The slot indexes the host's slot array, so it
// must stay below CadHost::kSlots. Keep 41 equal to the number of rows: too many do not compile,
// too few leave zeroed entries with id 0 and null texts.
constexpr std::array<CadCmdEntry, 41> kCommands{{
    {1, u"TS器械設置", 0, u"stationplot.DLL", 0},
    {2, u"TS視準点観測", 0, u"stationplot.DLL", 1},
    {3, u"GPS任意座標系設定", 0, u"satplot.DLL", 0},
    {4, u"VRS観測", 0, u"satplot.DLL", 1},
    {5, u"RTK基準局設置", 0, u"satplot.DLL", 2},
    {6, u"RTK移動局観測", 0, u"satplot.DLL", 3},
    {7, u"DGPS観測", 0, u"satplot.DLL", 4},
    {50, u"座標のシステム登録", 1, u"pointpush.DLL", 0},
    {51, u"野帳のシステム登録", 1, u"bookpush.DLL", 0},
    {60, u"CORVEX入力", 0, u"CORVEX.DLL", 0},
    {61, u"CORVEX出力", 0, u"CORVEX.DLL", 1},
    {62, u"JSP･SIMA-DM入力", 0, u"dmtrade.DLL", 0},
    {63, u"JSP･SIMA-DM出力", 0, u"dmtrade.DLL", 1},
    {64, u"DXF入力", 0, u"drawport.DLL", 0},
    {65, u"ZVQ入力", 0, u"ZVQ.DLL", 0},
    {66, u"画像背景取り込み", 0, u"PICTURE.DLL", 0},
    {67, u"DXF出力", 0, u"drawport.DLL", 1},
    {68, u"ZVQ出力", 0, u"ZVQ.DLL", 1},
    {101, u"入力プロット", 1, u"PLOT.DLL", 0},
    {102, u"測量プロット", 1, u"PLOT.DLL", 1},
    {103, u"交点プロット", 1, u"PLOT.DLL", 2},
    {104, u"移動点プロット", 1, u"PLOT.DLL", 3},
    {105, u"マーク", 1, u"MARK.DLL", 0},
    {106, u"単線", 1, u"LINE.DLL", 0},
    {107, u"連続線", 1, u"LINE.DLL", 1},
    {108, u"文字作画", 1, u"STRING.DLL", 0},
    {109, u"削除", 1, u"DELETE.DLL", 0},
    {110, u"文字変更", 1, u"STRING.DLL", 1},
    {111, u"属性作画", 1, u"LINE.DLL", 2},
    {112, u"メモ記入", 1, u"MEMO.DLL", 0},
    {113, u"チェック", 1, u"pairaudit.DLL", 0},
    {114, u"４点交点プロット", 1, u"PLOT.DLL", 4},
    {115, u"２円交点プロット", 1, u"PLOT.DLL", 5},
    {116, u"２点間チェック", 1, u"pairaudit.DLL", 1},
    {117, u"３点間チェック", 1, u"pairaudit.DLL", 2},
    {118, u"垂線長チェック", 1, u"pairaudit.DLL", 3},
    {119, u"面積チェック", 1, u"pairaudit.DLL", 4},
    {120, u"図形情報チェック", 1, u"shapeinfo.DLL", 0},
    {121, u"座標情報チェック", 1, u"PLOT.DLL", 6},
    {122, u"平行線", 1, u"LINE.DLL", 3},
    {123, u"巻尺", 1, u"MEASURE.DLL", 0},
}};

} // namespace

// The table is static, so the span stays valid for the whole run.
std::span<const CadCmdEntry> cad_commands() {
    return kCommands;
}

const CadCmdEntry* find_cad_command(int id) {
    // Taken by reference, because the address returned must point into the table and not at a loop
    // copy. The first match wins, so ids must be unique.
    for (const CadCmdEntry& e : kCommands)
        if (e.id == id)
            return &e;
    return nullptr;
}

} // namespace olza::tableobs
