// The survey programs the suite knows without any add-on file, and the program groups.

#include "shell/program_table.h"

namespace olza::shell {

// Rows are told apart by the program number in the first field, which is unique in this table. The
// library name is not: RESTORER.DLL serves 37, 304, 328, 354 and 362, so a caller that starts a
// library has to pass the number along with it. Work records carry this number too and DatDialog
// looks their rows up by it, so renumbering a program would cut its stored records off from their
// row.
const std::vector<ProgramRow>& builtin_programs() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The fourth field of each row must be a code listed in program_groups(); 64 in the row
    // of 330, for instance, is the group titled GNSS.
    static const std::vector<ProgramRow> rows = {
        {31, u"平面観測", u"PLANEOBS.DLL", 2, 1},
        {30, u"平面観測(公共)", u"PLANEOBS.DLL", 2, 2},
        {32, u"境界点間観測", u"BOUNDOBS.DLL", 2, 3},
        {112, u"測設", u"STAKERUN.DLL", 2, 4},
        {33, u"平面データ送信", u"PLANESEND.DLL", 2, 5},
        {111, u"器械座標算出", u"STATIONCALC.DLL", 2, 6},
        {113, u"座標コレクタ", u"COORDGRAB.DLL", 2, 7},
        {34, u"面計測", u"SWEEPOBS.DLL", 2, 8},
        {35, u"座標点検計測", u"COORDCHECK.DLL", 2, 9},
        {36, u"定点計測", u"COORDCHECK.DLL", 2, 10},
        {37, u"平面データ復旧", u"RESTORER.DLL", 2, 11},
        {132, u"チェック計算", u"CHECK.DLL", 2, 12},
        {41, u"トラバース計算", u"TRAVSUM.DLL", 4, 31},
        {42, u"トラバース作成", u"TRAVBUILD.DLL", 4, 32},
        {104, u"交点計算", u"CROSSCALC.DLL", 4, 33},
        {121, u"座標面積計算", u"COORDAREA.DLL", 4, 34},
        {122, u"ヘロン面積計算", u"HERONAREA.DLL", 4, 35},
        {123, u"３次元面積計算", u"SOLIDAREA.DLL", 4, 36},
        {105, u"座標変換", u"GRIDSHIFT.DLL", 4, 37},
        {101, u"路線設置計算", u"ROUTECALC.DLL", 8, 41},
        {102, u"中間･幅杭設置計算", u"STAKEWIDTH.DLL", 8, 42},
        {103, u"逆幅杭設置計算", u"REVWIDTH.DLL", 8, 43},
        {106, u"路線データ交換", u"ROUTESWAP.DLL", 8, 44},
        {107, u"線形専用測設", u"ALIGNSTAKE.DLL", 8, 45},
        {301, u"横断観測", u"XSECOBS.DLL", 16, 21},
        {302, u"縦断観測", u"PROFOBS.DLL", 16, 22},
        {303, u"縦横断データ送信", u"SLICEPOST.DLL", 16, 23},
        {304, u"縦横断データ復旧", u"RESTORER.DLL", 16, 24},
        {310, u"平板観測", u"TABLEOBS.DLL", 32, 51},
        {350, u"図根点観測", u"CTRLOBS.DLL", 256, 91},
        {351, u"突出点観測", u"SPUROBS.DLL", 256, 92},
        {352, u"筆界点観測", u"SPUROBS.DLL", 256, 93},
        {353, u"地籍データ送信", u"PLANESEND.DLL", 256, 94},
        {354, u"地籍データ復旧", u"RESTORER.DLL", 256, 95},
        {360, u"定点観測", u"FIXOBS.DLL", 1024, 101},
        {361, u"定点データ送信", u"PLANESEND.DLL", 1024, 102},
        {362, u"定点データ復旧", u"RESTORER.DLL", 1024, 103},
        {370, u"ハンドオーバーツール", u"HANDOVER2.DLL", 2048, 111},
        {340, u"VRS基準局設置", u"REFSTATION.DLL", 64, 61},
        {330, u"VRS観測", u"KINOBS.DLL", 64, 62},
        {331, u"VRS測設", u"KINSTAKE.DLL", 64, 63},
        {332, u"VRS座標コレクタ", u"KINGRAB.DLL", 64, 64},
        {323, u"VRS/RTKデータ送信", u"KINPOST.DLL", 64, 65},
        {341, u"RTK基準局設置", u"REFSTATION.DLL", 64, 71},
        {320, u"RTK観測", u"KINOBS.DLL", 64, 72},
        {321, u"RTK測設", u"KINSTAKE.DLL", 64, 73},
        {322, u"RTK座標コレクタ", u"KINGRAB.DLL", 64, 74},
        {327, u"環閉合チェック", u"LOOPSHUT.DLL", 64, 81},
        {325, u"DGPS点探索", u"DIFFSEEK.DLL", 64, 82},
        {326, u"DGPS座標コレクタ", u"DIFFGRAB.DLL", 64, 83},
        {328, u"VRS/RTKデータ復旧", u"RESTORER.DLL", 64, 84},
    };
    return rows;
}

// Colours are filled from "olza.ini" at every rebuild.
const std::vector<ProgramGroup>& program_groups() {
    // Each code is a single bit, so codes stay distinct even if they are combined; 128 and 512 are
    // not used here. The list is const, so colours can only be filled in a copy of it.
    static const std::vector<ProgramGroup> groups = {
        {2, u"TS観測"}, {4, u"座標計算"}, {8, u"路線計算"}, {16, u"縦横断"},   {32, u"平板"},
        {64, u"GNSS"},  {256, u"地籍"},   {1024, u"定点"},  {2048, u"ツール"},
    };
    return groups;
}

} // namespace olza::shell
