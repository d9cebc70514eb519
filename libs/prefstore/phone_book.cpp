// The phone book of the GNSS phone-modem link, kept in memory and in "TELPHONE.DAT".

#include "libs/prefstore/device_file.h"
#include "libs/prefstore/jkn_text.h"
#include "libs/prefstore/phone_book_entry.h"
#include "libs/prefstore/phone_book_state.h"
#include "libs/prefstore/prefstore.h"

#include <array>
#include <new>
#include <optional>

namespace {

using namespace olza::jkn;

constexpr std::u16string_view kPhoneBookFile = u"\\Disk\\olzadata\\TELPHONE.DAT";
constexpr int kMaxEntries = kMaxPhoneEntries;
// The reader ends a line after this many code units even without a line feed.
constexpr size_t kMaxLineUnits = 201;
// Entries are handed out into buffers of 260 characters.
constexpr size_t kMaxFieldUnits = kTextBuffer - 1;
static_assert(kMaxLineUnits - 1 <= kMaxFieldUnits, "an entry the table takes fits the callers' buffers");

struct JtelEntry {
    int flag = 0; // 1 ordinary, 2 the number normally used, 0 unreadable
    std::u16string name;
    std::u16string number;
};

struct PhoneBook {
    std::array<JtelEntry, kMaxEntries> table;
    int count = 0;
    int default_index = -1;
};

PhoneBook& book() {
    static PhoneBook b;
    return b;
}

std::u16string bounded(std::u16string_view text) {
    return std::u16string(text.substr(0, kMaxFieldUnits));
}

JtelEntry parse_entry(std::u16string_view line) {
    JtelEntry entry;
    size_t first = line.find(u',');
    if (first == std::u16string_view::npos) {
        entry.number = bounded(line);
        return entry;
    }
    entry.flag = parse_int(line.substr(0, first));
    std::u16string_view rest = line.substr(first + 1);
    size_t second = rest.find(u',');
    entry.name = bounded(rest.substr(0, second));
    if (second != std::u16string_view::npos)
        entry.number = bounded(rest.substr(second + 1));
    return entry;
}

void load() {
    PhoneBook& b = book();
    b.count = 0;
    b.default_index = -1;
    std::optional<std::string> bytes = read_device_file(kPhoneBookFile);
    if (!bytes)
        return;
    std::u16string text = utf16le_text(*bytes);
    auto add_line = [&b](std::u16string_view line) {
        // The table holds 200 entries; the lines after them are not read.
        if (b.count >= kMaxEntries)
            return false;
        JtelEntry entry = parse_entry(line);
        if (entry.flag == 2)
            b.default_index = b.count;
        b.table[static_cast<size_t>(b.count++)] = std::move(entry);
        return true;
    };
    std::u16string line;
    for (char16_t unit : text) {
        if (unit == u'\n') {
            if (!add_line(line))
                return;
            line.clear();
            continue;
        }
        line += unit;
        if (line.size() == kMaxLineUnits) {
            if (!add_line(line))
                return;
            line.clear();
        }
    }
    if (!line.empty())
        add_line(line);
}

void save() {
    const PhoneBook& b = book();
    std::u16string text;
    for (int i = 0; i < b.count; ++i) {
        const JtelEntry& e = b.table[static_cast<size_t>(i)];
        text += decimal(e.flag) + u"," + e.name + u"," + e.number + u"\n";
    }
    write_device_file(kPhoneBookFile, utf16le_bytes(text));
}

} // namespace

namespace olza::jkn {

bool phone_entry_storable(std::u16string_view name, std::u16string_view number, int flag) {
    size_t line = decimal(flag).size() + 1 + name.size() + 1 + number.size();
    return line < kMaxLineUnits && name.find_first_of(u",\n") == std::u16string_view::npos &&
           number.find(u'\n') == std::u16string_view::npos;
}

void reset_phone_book() {
    book() = PhoneBook{};
}

} // namespace olza::jkn

extern "C" {

void JtelLoad(void) {
    try {
        load();
    } catch (const std::bad_alloc&) {
        book().count = 0;
    }
}

// A failed write leaves the file as it was; the caller is not told, as it never was.
void JtelSave(void) {
    try {
        save();
    } catch (const std::bad_alloc&) {
    }
}

int JtelGetCnt(void) {
    return book().count;
}

int JtelGet(int index, WCHAR* name, WCHAR* number, int* flag) {
    const PhoneBook& b = book();
    if (index < 0 || index >= b.count)
        return 1;
    const JtelEntry& e = b.table[static_cast<size_t>(index)];
    copy_out(name, e.name);
    copy_out(number, e.number);
    if (flag)
        *flag = e.flag;
    return 0;
}

// An entry the file would not give back whole is refused: the screen that edits the book says
// why before it gets here, and a silent cut would lose a digit of a number.
void JtelPut(int index, const WCHAR* name, const WCHAR* number, int flag) {
    PhoneBook& b = book();
    if (index < 0 || index >= b.count || !phone_entry_storable(view(name), view(number), flag))
        return;
    b.table[static_cast<size_t>(index)] = JtelEntry{flag, std::u16string(view(name)), std::u16string(view(number))};
}

void JtelAdd(const WCHAR* name, const WCHAR* number, int flag) {
    PhoneBook& b = book();
    if (b.count >= kMaxEntries || !phone_entry_storable(view(name), view(number), flag))
        return;
    b.table[static_cast<size_t>(b.count++)] = JtelEntry{flag, std::u16string(view(name)), std::u16string(view(number))};
}

int JtelGetDefIdx(void) {
    return book().default_index;
}

int JtelGetDefDat(WCHAR* name, WCHAR* number, int* flag) {
    const PhoneBook& b = book();
    if (b.default_index < 0) {
        copy_out(name, u"");
        copy_out(number, u"");
        if (flag)
            *flag = 0;
        return -1;
    }
    const JtelEntry& e = b.table[static_cast<size_t>(b.default_index)];
    copy_out(name, e.name);
    copy_out(number, e.number);
    if (flag)
        *flag = e.flag;
    return b.default_index;
}

void JtelInit(void) {
    book().count = 0;
}

} // extern "C"
