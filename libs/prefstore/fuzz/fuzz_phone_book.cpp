// libFuzzer harness for the phone book's reader: the input is "TELPHONE.DAT". The table holds at
// most 200 entries, each fits the callers' 260-character buffers, and the default is an entry
// marked 2. The phone book screen's confirmation (the table rebuilt entry by entry, then saved)
// keeps every entry the file can give back whole, and the file then reads back as that table.

#include "libs/prefstore/fuzz/fuzz_device.h"
#include "libs/prefstore/phone_book_entry.h"
#include "libs/prefstore/phone_book_state.h"
#include "libs/prefstore/prefstore.h"
#include "platform/testkit/fuzz_check.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using olza::testkit::fuzz_check;

struct Entry {
    std::u16string name;
    std::u16string number;
    int flag = 0;
    bool operator==(const Entry&) const = default;
};

// The table as the callers read it.
std::vector<Entry> table() {
    const int count = JtelGetCnt();
    fuzz_check(count >= 0 && count <= 200);
    std::vector<Entry> entries;
    for (int i = 0; i < count; ++i) {
        WCHAR name[260], number[260];
        int flag = -1;
        fuzz_check(JtelGet(i, name, number, &flag) == 0);
        entries.push_back({name, number, flag});
    }
    WCHAR untouched[260] = u"x";
    fuzz_check(JtelGet(count, untouched, untouched, nullptr) == 1 && untouched[0] == u'x');
    return entries;
}

void check_default(const std::vector<Entry>& entries) {
    const int index = JtelGetDefIdx();
    int last_marked = -1;
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].flag == 2)
            last_marked = static_cast<int>(i);
    fuzz_check(index == last_marked);
    WCHAR name[260], number[260];
    int flag = -1;
    fuzz_check(JtelGetDefDat(name, number, &flag) == index);
    if (index >= 0)
        fuzz_check(Entry{name, number, flag} == entries[static_cast<size_t>(index)]);
    else
        fuzz_check(name[0] == 0 && number[0] == 0 && flag == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    prefstore_fuzz::put_input("Disk/olzadata/TELPHONE.DAT", data, size);
    olza::jkn::reset_phone_book();
    JtelLoad();
    const std::vector<Entry> loaded = table();
    check_default(loaded);

    std::vector<Entry> kept;
    JtelInit();
    for (const Entry& e : loaded) {
        JtelAdd(e.name.c_str(), e.number.c_str(), e.flag);
        if (olza::jkn::phone_entry_storable(e.name, e.number, e.flag))
            kept.push_back(e);
    }
    fuzz_check(table() == kept);
    JtelSave();
    JtelLoad();
    const std::vector<Entry> reloaded = table();
    fuzz_check(reloaded == kept);
    check_default(reloaded);
    return 0;
}
