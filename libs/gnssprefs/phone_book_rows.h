#pragma once
// The phone book as the phone book screen shows it, loaded from and stored into the settings
// store's phone book.

#include "libs/gnssprefs/tel_book_file.h"

#include <vector>

namespace olza::gnssprefs {

struct PhoneRow {
    TelEntry entry;
    bool normally_used = false; // the ticked number (stored flag 2)
    bool operator==(const PhoneRow&) const = default;
};

// The longest name and number typed in the fields. A phone book file may bring longer ones.
inline constexpr size_t kMaxFieldUnits = 50;
// Whether the store gives the entry back as it was stored: it reads a line of its file back whole
// only up to 200 code units, and splits the name from the number at the first comma after the
// flag, so the line "2,name,number" stays within 200 units, the name holds no comma and neither
// text a line feed. Typed entries without a comma in the name always are.
bool storable(const TelEntry& entry);

// JtelLoad, then every entry in order; the store's default entry is the ticked one.
std::vector<PhoneRow> load_phone_book();

// Replaces the stored phone book with the rows and saves it. The store's default entry follows
// the new book, not the book as it was last loaded. False when the store does not give back the
// rows as they are: more rows than it holds (nothing is replaced), or a refused write (the store
// then holds the book as it was on the disk before).
bool store_phone_book(const std::vector<PhoneRow>& rows);

} // namespace olza::gnssprefs
