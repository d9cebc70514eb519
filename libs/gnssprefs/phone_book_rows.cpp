// Between the phone book screen's rows and the settings store's phone book.

#include "libs/gnssprefs/phone_book_rows.h"

#include "libs/prefstore/jkn_text.h"
#include "libs/prefstore/phone_book_entry.h"
#include "libs/prefstore/prefstore.h"

#include <string>
#include <utility>
#include <vector>

namespace olza::gnssprefs {
namespace {

struct StoredEntry {
    std::u16string name;
    std::u16string number;
    int flag = 0;
    bool operator==(const StoredEntry&) const = default;
};

// The store's table as it stands, every entry with its flag.
std::vector<StoredEntry> stored_entries() {
    std::vector<StoredEntry> entries;
    for (int i = 0, count = JtelGetCnt(); i < count; ++i) {
        WCHAR name[jkn::kTextBuffer] = {};
        WCHAR number[jkn::kTextBuffer] = {};
        int flag = 0;
        if (JtelGet(i, name, number, &flag) != 0)
            break;
        entries.push_back({name, number, flag});
    }
    return entries;
}

} // namespace

bool storable(const TelEntry& entry) {
    return jkn::phone_entry_storable(entry.name, entry.number, 2);
}

std::vector<PhoneRow> load_phone_book() {
    JtelLoad();
    std::vector<PhoneRow> rows;
    // The one entry the store dials is ticked: a file may hold several entries marked 2 (the last
    // one counts) or lines without a readable mark (0), which must not become ticked either.
    const int normally_used = JtelGetDefIdx();
    for (StoredEntry& e : stored_entries())
        rows.push_back(
            {{std::move(e.name), std::move(e.number)}, static_cast<int>(rows.size()) == normally_used});
    return rows;
}

bool store_phone_book(const std::vector<PhoneRow>& rows) {
    // The store keeps no more than its table holds: a longer book would be cut, not stored.
    if (rows.size() > static_cast<size_t>(jkn::kMaxPhoneEntries))
        return false;
    std::vector<StoredEntry> book;
    for (const PhoneRow& row : rows)
        book.push_back({row.entry.name, row.entry.number, row.normally_used ? 2 : 1});
    JtelInit();
    for (const StoredEntry& e : book)
        JtelAdd(e.name.c_str(), e.number.c_str(), e.flag);
    if (stored_entries() != book) {
        // A row the table would not keep as it is: the book on the disk stays, and so does the
        // store's.
        JtelLoad();
        return false;
    }
    JtelSave();
    // Only loading sets the store's default index; without this it would still name the entry
    // of the last load, which may be another one, or lie past the end of the new book. The store
    // does not say whether its file was written: reading it back does.
    JtelLoad();
    return stored_entries() == book;
}

} // namespace olza::gnssprefs
