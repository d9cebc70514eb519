// libFuzzer harness for the phone book files' reader: the input is a "*.TEL" file. A file is taken
// only when it can be read to its end (the header first, whole characters; a last line without its
// line feed counts, and the result says so when it is an entry), each entry comes from one line,
// and a book whose lines are all shorter than the reader's cut exports and imports back the same.

#include "libs/gnssprefs/tel_book_file.h"
#include "libs/prefstore/fuzz/fuzz_device.h"
#include "platform/testkit/fuzz_check.h"

#include <cstddef>
#include <cstdint>

using namespace olza::gnssprefs;
using olza::testkit::fuzz_check;

namespace {

constexpr size_t kLineCut = 201; // code units after which the reader ends a line

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    prefstore_fuzz::put_input("tel/IN.TEL", data, size);
    const TelReadResult read = read_tel_book(u"\\tel\\IN.TEL");
    if (read.status != TelReadStatus::ok) {
        fuzz_check(read.entries.empty());
        return 0;
    }
    // Read to its end: an even number of bytes, not ending in the first half of a surrogate pair.
    // The last entry is said to be without its line feed exactly when the file does not end with one.
    fuzz_check(size >= 2 && size % 2 == 0);
    const auto last_unit = static_cast<char16_t>(data[size - 2] | data[size - 1] << 8);
    fuzz_check(last_unit < 0xD800 || last_unit > 0xDBFF);
    fuzz_check(read.last_entry_unended == (last_unit != u'\n' && !read.entries.empty()));
    bool all_short = true;
    for (const TelEntry& entry : read.entries) {
        fuzz_check(entry.name.find(u',') == std::u16string::npos);
        fuzz_check(entry.name.find(u'\n') == std::u16string::npos);
        fuzz_check(entry.number.find(u'\n') == std::u16string::npos);
        all_short = all_short && entry.name.size() + 1 + entry.number.size() < kLineCut;
    }
    if (!all_short)
        return 0;
    fuzz_check(write_tel_book(u"\\tel\\OUT.TEL", read.entries) == TelWriteStatus::ok);
    const TelReadResult back = read_tel_book(u"\\tel\\OUT.TEL");
    fuzz_check(back.status == TelReadStatus::ok && back.entries == read.entries);
    return 0;
}
