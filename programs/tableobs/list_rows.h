#pragma once
// The row texts of the field-book and coordinate lists: what a surveyor reads for one stored
// observation or map point.

#include "libs/geopane/geopane.h"

#include <array>
#include <string>

namespace olza::tableobs {

using BookRow = std::array<std::u16string, 9>;   // No, station, point, H, V, distance, IH, TH, attribute
using PointRow = std::array<std::u16string, 7>;  // No, name, X, Y, Z, kind, transform
using FigureRow = std::array<std::u16string, 6>; // No, attribute, remarks, members, date, time

// Row `row` (0-based) of the field book: "No" counts from 1; no distance without its flag; an
// attribute below 1 empty.
BookRow BookRowTexts(int row, const HvdRec& rec);

// A map point: Z empty without the Z flag; the origin's two texts (empty for unknown codes).
PointRow PointRowTexts(const MapPntRec& rec);

// Row `row` of the current-state list.
FigureRow FigureRowTexts(int row, const GenHeadRec& head, int members, const MapTimeRec& time);
// "備考" of an attribute: class name and attribute name, or the class-0 name when the attribute
// file does not hold it.
std::u16string FigureRemarks(int attribute);
// The date as the lists show it ("%02d/%02d/%02d") and with the time.
std::u16string ShortDate(const MapTimeRec& time);
std::u16string ShortDateTime(const MapTimeRec& time);

// "種別" and "座標変換" of a source code.
std::u16string SourceKindText(int source);
std::u16string SourceTransformText(int source);

} // namespace olza::tableobs
