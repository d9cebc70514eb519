/*
 * Keeps the block numbers of the stored calculations in memory, in stored order, and goes to the
 * store for the contents. LoadEntries or SaveWorkRecord has to set the root node first; later
 * operations look up the list node below it each time. Appending and deleting change the store
 * before the vector, so a refusal leaves both in step. The two free functions at the end connect
 * calculations with the coordinate list.
 */
#include "programs/crosscalc/entry_list.h"

#include "libs/pointstore/point_put.h"
#include "libs/tslink/processing_held.h"
#include "libs/tslink/tslink.h"

#include <algorithm>
#include <array>

namespace olza::crosscalc {

namespace {

// Copies at most `limit` units and zero-fills the rest of the field.
template <size_t N>
void CopyText(char16_t (&field)[N], const char16_t* text, size_t limit = N - 1) {
    std::fill(std::begin(field), std::end(field), u'\0');
    // The i + 1 < N test keeps the last unit zero whatever the limit, and a null text leaves the
    // field empty.
    for (size_t i = 0; text && i < limit && i + 1 < N && text[i]; ++i)
        field[i] = text[i];
}

} // namespace

void SetName(char16_t (&field)[kNameUnits], const char16_t* name) {
    CopyText(field, name, 16);
}

void EntryList::LoadEntries(int programNo, const char16_t* title, int part) {
    tslink::ProcessingHeld held;
    // Everything is reset before the test for part 0, so a run without a work record starts with
    // an empty list and nothing of the previous one.
    header_ = CalcWorkHeader{};
    header_.part = part;
    header_.programNo = programNo;
    CopyText(header_.title, title);
    header_.value = 1;
    blocks_.clear();
    current_ = 0;
    root_ = JDbNodeLoc{};
    if (part == 0)
        return;
    JDbPart0inf(part, header_.name, &header_.programNo, header_.title, &header_.value);
    JDbNode0serch(0, &root_, 2, part, u"");
    JDbNodeLoc list{};
    if (!FindListNode(&list))
        return;
    int data = -1;
    if (JDbData0top(list.part, list.node, list.slot, &data) != 0)
        return;
    CalcRecord buffer;
    while (data != -1) {
        // The read moves data on to the next block, so the number of the current one is saved
        // first. Only the numbers are kept; the contents read here are dropped.
        const int at = data;
        if (JDbData0get(list.part, list.node, list.slot, &data, kRecordSize, buffer.bytes) != 0)
            break; // a block of another length ends the list
        blocks_.push_back(at);
    }
}

int EntryList::SaveWorkRecord(const CalcWorkHeader& header) {
    CalcWorkHeader next = header;
    // With every number in use there is none to take: another work record must stay untouched.
    if (next.part == 0 && JDbNext0partno(&next.part, 1) != 0)
        return 1;
    if (JDbPart0add(0, next.part, next.name, next.programNo, next.title, next.value) != 0)
        return 1;
    // Taken over only after the write succeeded, which leaves the old header in place on failure.
    // The root is then looked up for the new part, since AppendEntry hangs the list node below it.
    header_ = next;
    JDbNode0serch(0, &root_, 2, header_.part, u"");
    return 0;
}

bool EntryList::FindListNode(JDbNodeLoc* list) const {
    return JDbNode0top(root_.part, root_.node, root_.slot, list) == 0;
}

int EntryList::ReadEntry(int index, CalcRecord* record) const {
    JDbNodeLoc list{};
    // A local copy, because the read changes the number passed to it. An index outside the list
    // makes at() throw.
    int data = blocks_.at(static_cast<size_t>(index));
    if (FindListNode(&list) &&
        JDbData0get(list.part, list.node, list.slot, &data, kRecordSize, record->bytes) == 0)
        return 0;
    *record = CalcRecord{}; // no caller is handed an unset buffer
    return -1;
}

int EntryList::WriteEntry(int index, const CalcRecord& record) {
    JDbNodeLoc list{};
    int data = blocks_.at(static_cast<size_t>(index));
    if (!FindListNode(&list))
        return -1;
    return JDbData0put(list.part, list.node, list.slot, &data, kRecordSize, record.bytes) == 0 ? 0 : -1;
}

int EntryList::AppendEntry(const CalcRecord& record) {
    JDbNodeLoc list{};
    // The list node is created with the first calculation; later ones find it.
    if (!FindListNode(&list) && JDbNode0add(root_.part, root_.node, root_.slot, &list) != 0)
        return 1;
    CalcRecord copy = record;
    int data = -1;
    if (JDbData0add(list.part, list.node, list.slot, &data, kRecordSize, copy.bytes) != 0)
        return 1;
    blocks_.push_back(data);
    return 0;
}

int EntryList::DeleteEntry(int index) {
    JDbNodeLoc list{};
    // The index must be an existing entry, as it is not checked here.
    const auto at = blocks_.begin() + index;
    if (!FindListNode(&list) || JDbData0del(list.part, list.node, list.slot, *at) != 0)
        return -1;
    blocks_.erase(at);
    return 0;
}

int LookupPoint(int number, std::u16string* name, double* x, double* y) {
    name->clear();
    *x = *y = 0;
    const int record = JZaSearchNo(number);
    if (record < 0)
        return -1;
    WCHAR buffer[260] = {};
    if (JZaGetName(record, buffer) == 0)
        *name = buffer;
    // 0 means that coordinates exist. The name was filled before this, so it survives the -1.
    if (JZaHasXY(record) != 0)
        return -1;
    return JZaGetXY(record, x, y) == 0 ? 0 : -1;
}

int RegisterPoint(int number, const char16_t* name, double x, double y) {
    const int record = pointstore::put_point(number, name, {std::array{x, y}, std::nullopt});
    if (record >= 0)
        return 0;
    // Only the write failure is translated to this program's code; other negative results pass
    // through unchanged.
    return record == pointstore::kPutWriteFailed ? kRegisterWriteFailed : record;
}

} // namespace olza::crosscalc
