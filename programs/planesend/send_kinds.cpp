/*
 * Holds the table of data kinds and maps a program number to its slice of that table. A kind is
 * the program's offset plus an index within the program, so index 1 of program 361 is kind 12.
 */
#include "programs/planesend/send_kinds.h"

#include <array>
#include <cstddef>

namespace olza::planesend {

namespace {

// Rows must stay grouped by program: 0 to 7 for 33, 8 to 10 for 353, 11 and 12 for 361. Moving or
// adding a row means changing the offset and count functions too.
constexpr std::array<SendDataKind, kSendKindCount> kKinds{{
    {u"平面観測", u"平面観測データ", u"平面観測データ送信中...", 33, 31, 1},
    {u"境界点間観測", u"境界点間観測データ", u"境界点間観測データ送信中...", 33, 32, 1},
    {u"座標コレクタ", u"座標コレクタデータ", u"座標コレクタデータ送信中...", 33, 113, 1},
    {u"面計測", u"面計測データ", u"面計測データ送信中...", 33, 34, 1},
    {u"座標点検計測", u"座標点検計測データ", u"座標点検計測データ送信中...", 33, 35, 1},
    {u"定点計測", u"定点計測データ", u"定点計測データ送信中...", 33, 36, 1},
    {u"測設(結果)", u"測設(結果)データ", u"測設(結果)データ送信中...", 33, 112, 2},
    {u"測設(座標観測)", u"測設(座標観測)データ", u"測設(座標観測)データ送信中...", 33, 112, 2},
    {u"図根点観測", u"図根点観測データ", u"図根点観測データ送信中...", 353, 350, 2},
    {u"突出点観測", u"突出点観測データ", u"突出点観測データ送信中...", 353, 351, 2},
    {u"筆界点観測", u"筆界点観測データ", u"筆界点観測データ送信中...", 353, 352, 2},
    {u"基準座標観測", u"基準座標観測データ", u"基準座標観測データ送信中...", 361, 360, 1},
    {u"定点観測", u"定点観測データ", u"定点観測データ送信中...", 361, 360, 1},
}};

} // namespace

const SendDataKind& SendKind(int kind) {
    return kKinds[kind >= 0 && kind < kSendKindCount ? static_cast<size_t>(kind) : 0];
}

int SendKindOffset(int programNo) {
    return programNo == 353 ? 8 : programNo == 361 ? 11 : 0;
}

int SendKindCountOf(int programNo) {
    return programNo == 353 ? 3 : programNo == 361 ? 2 : 8;
}

} // namespace olza::planesend
