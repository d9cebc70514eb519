#pragma once
// The registered base stations in the survey data store: one work record (part) of the
// program's number per base station, holding one 160-byte base record at its root. The list of
// their part numbers lives in Program().bases.

#include "common/records/rtk_records.h"

#include <cstdint>
#include <string>

namespace olza::refstation {

inline constexpr const char16_t* kWriteTitle = u"書き込みエラー";
inline constexpr const char16_t* kNoRoomText = u"作業記録領域が不足しているため\nデータを登録できません。";
inline constexpr const char16_t* kWriteFailedText =
    u"データを書き込む事ができませんでした。\n本機のメモリ残量を確認してください";

// Every part of this program's number, in store order.
void RebuildBaseList();
int BaseCount();
// The part at the index with its record read into out (left as it was when unreadable); 0 for
// an index outside the list.
int32_t ReadBase(int index, records::BaseStationRec* out);
// 1 with the root block of the part when it is exactly 160 bytes long, else 0.
int ReadBaseRecord(int32_t part, records::BaseStationRec* out);
// 1 when the base is stored and listed and has become the current base; 0 after a message, with
// nothing left in the store.
int WriteNewBase(const records::BaseStationRec& base, const std::u16string& pointName);
// 1 when the part is gone and the list rebuilt; 0 when the store refused (nothing changed).
int DeleteBase(int32_t part);
// The part name of a base: the number, a colon and the point name padded to 16, cut to 12.
std::u16string BasePartLabel(int32_t number, const std::u16string& pointName);
// 1 with the point's name (16 characters, blank-padded); 0 and an empty name when not listed.
int BasePointName(int32_t number, std::u16string* name);
// 1 with the creation date ("yy/mm/dd") and time ("hh:mm:ss") of the part's index file; 0 with
// the texts untouched when the file cannot be found.
int RegistrationTime(int32_t part, std::u16string* date, std::u16string* time);
// 1 when a listed base station stands on that point number.
bool BaseNumberUsed(int32_t number);

} // namespace olza::refstation
