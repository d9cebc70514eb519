/*
 * Keeps the program's base stations as parts of the survey data store, one fixed-size record at
 * the root of each part, and mirrors their part numbers in Program().bases. Functions that take an
 * index go through that mirror, while those that take a part number go straight to the store.
 * Adding and deleting change the store first and rebuild the mirror afterwards, so an index
 * obtained earlier may then name another base.
 */
#include "programs/refstation/base_store.h"

#include "programs/refstation/program.h"

#include "programs/gnss-common/formats.h"

#include "libs/pointstore/pointstore.h"
#include "platform/files/find.h"
#include "platform/kernel/time.h"

#include <cstdio>
#include <cstring>

namespace olza::refstation {

using records::BaseStationRec;

namespace {

// Turns each byte into one UTF-16 unit, which is right for ASCII such as the digits and separators
// formatted below.
std::u16string Widen(const char* text) {
    return std::u16string(text, text + std::strlen(text));
}

void WriteError(const char16_t* text) {
    ShowBox(nullptr, text, kWriteTitle, MB_ICONHAND);
}

} // namespace

void RebuildBaseList() {
    ProgramState& p = Program();
    p.bases.clear();
    int part = 0;
    for (int found = JDbPart0first(&part, p.number); found == 0; found = JDbPart0next(&part, p.number))
        p.bases.push_back(part);
}

int BaseCount() {
    return static_cast<int>(Program().bases.size());
}

int32_t ReadBase(int index, BaseStationRec* out) {
    if (index < 0 || index >= BaseCount())
        return 0;
    const int32_t part = Program().bases[static_cast<size_t>(index)];
    ReadBaseRecord(part, out);
    return part;
}

int ReadBaseRecord(int32_t part, BaseStationRec* out) {
    JDbNodeLoc root{};
    int p = -1;
    // Read into a local first, so that a failure in any of the three store calls leaves the
    // caller's record untouched.
    BaseStationRec r;
    if (JDbNode0serch(0, &root, 2, part, u"") != 0 || JDbData0top(root.part, root.node, root.slot, &p) != 0 ||
        JDbData0get(root.part, root.node, root.slot, &p, sizeof r, &r) != 0)
        return 0;
    *out = r;
    return 1;
}

std::u16string BasePartLabel(int32_t number, const std::u16string& pointName) {
    std::u16string padded = pointName;
    if (padded.size() < 16)
        padded.resize(16, u' ');
    return gnsscommon::BasePartName(number, padded);
}

// The steps build on each other: a part number, the part's entry, its root node, then the record.
// The current base changes only after all of them succeeded, so a failed write keeps the previous
// one.
int WriteNewBase(const BaseStationRec& base, const std::u16string& pointName) {
    ProgramState& p = Program();
    int part = 0;
    if (JDbNext0partno(&part, 1) != 0 || part < 1) {
        WriteError(kNoRoomText);
        return 0;
    }
    const std::u16string name = BasePartLabel(base.number, pointName);
    // The part is entered under p.number, the same number by which RebuildBaseList finds it again.
    if (JDbPart0add(0, part, name.c_str(), p.number, p.title.c_str(), 1) != 0) {
        WriteError(kWriteFailedText);
        return 0;
    }
    JDbNodeLoc root{};
    int ref = -1;
    if (JDbNode0serch(0, &root, 2, part, u"") != 0 ||
        JDbData0add(root.part, root.node, root.slot, &ref, sizeof base, &base) != 0) {
        // An entry without its record would be listed as point 0: take it out again.
        JDbPart0del(part);
        WriteError(kWriteFailedText);
        return 0;
    }
    RebuildBaseList();
    p.currentBase = part;
    return 1;
}

// Program().currentBase is not touched here, even when it names the deleted part.
int DeleteBase(int32_t part) {
    if (JDbPart0del(part) != 0)
        return 0;
    RebuildBaseList();
    return 1;
}

int BasePointName(int32_t number, std::u16string* name) {
    name->clear();
    const int record = JZaSearchNo(number);
    if (record < 0)
        return 0;
    WCHAR text[17] = {};
    JZaGetName(record, text);
    *name = text;
    return 1;
}

int RegistrationTime(int32_t part, std::u16string* date, std::u16string* time) {
    WCHAR indexFile[MAX_PATH] = {}, dataFile[MAX_PATH] = {};
    if (JDbPart0fil(part, indexFile, dataFile) != 0)
        return 0;
    WIN32_FIND_DATA found{};
    HANDLE h = FindFirstFile(indexFile, &found);
    if (h == INVALID_HANDLE_VALUE)
        return 0;
    // The find data already holds the creation time, so the handle can go before the conversions,
    // whose failure returns early.
    FindClose(h);
    FILETIME local{};
    SYSTEMTIME t{};
    if (!FileTimeToLocalFileTime(&found.ftCreationTime, &local) || !FileTimeToSystemTime(&local, &t))
        return 0;
    char text[32];
    // The year keeps its last two digits, so 2009 becomes "09". The texts are assigned only from
    // here on, after both time conversions succeeded.
    std::snprintf(text, sizeof text, "%02u/%02u/%02u", t.wYear % 100u, unsigned(t.wMonth), unsigned(t.wDay));
    *date = Widen(text);
    std::snprintf(text, sizeof text, "%02u:%02u:%02u", unsigned(t.wHour), unsigned(t.wMinute),
                  unsigned(t.wSecond));
    *time = Widen(text);
    return 1;
}

bool BaseNumberUsed(int32_t number) {
    for (int i = 0; i < BaseCount(); ++i) {
        BaseStationRec r;
        if (ReadBase(i, &r) != 0 && r.number == number)
            return true;
    }
    return false;
}

} // namespace olza::refstation
