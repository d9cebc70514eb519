#pragma once
// The work record of the intersection program and its entry list: the part-table fields the
// program keeps, the stored calculation records in stored order, and the two point operations
// that read input points from the coordinate list and store result points in it.

#include "programs/crosscalc/calc_record.h"

#include "libs/pointstore/pointstore.h"

#include <cstdint>
#include <string>
#include <vector>

namespace olza::crosscalc {

inline constexpr int kProgramNo = 104;

// The program's copy of its work record's part-table entry.
struct CalcWorkHeader {
    int32_t part = 0; // 0 while the program runs without a work record
    char16_t name[14]{};
    int32_t programNo = kProgramNo;
    char16_t title[20]{};
    int32_t value = 1;
};

class EntryList {
public:
    // Fills the header and loads the entries of work record `part` (0: none yet).
    void LoadEntries(int programNo, const char16_t* title, int part);
    CalcWorkHeader GetWorkHeader() const { return header_; }
    // Creates the work record when its part number is 0, then writes its part-table entry.
    // 0, or 1 when no part number is free or the entry could not be written (nothing changes).
    int SaveWorkRecord(const CalcWorkHeader& header);

    int GetEntryCount() const { return static_cast<int>(blocks_.size()); }
    int GetCurEntry() const { return current_; }
    void SetCurEntry(int index) { current_ = index; }

    // 0, or -1 with the record zero-filled (method 0) when the store cannot read it.
    int ReadEntry(int index, CalcRecord* record) const;
    int WriteEntry(int index, const CalcRecord& record);
    // 0, or 1 when the store refused the block (the list is then unchanged).
    int AppendEntry(const CalcRecord& record);
    // 0, or -1 when the store refused to unlink the block: the entry then stays listed.
    int DeleteEntry(int index);

private:
    bool FindListNode(JDbNodeLoc* list) const;

    CalcWorkHeader header_;
    JDbNodeLoc root_{};
    std::vector<int32_t> blocks_;
    int current_ = 0;
};

// The name and coordinates of a point of the coordinate list. 0, or -1 for a point that is not
// listed or has no coordinates (a listed point's name is still filled).
int LookupPoint(int number, std::u16string* name, double* x, double* y);
// Gives point `number` the name and coordinates, creating it when it is not listed; no height.
// 0; JZA_REFUSED_OVERWRITE when the surveyor declined to overwrite its coordinates (the point
// keeps its name and coordinates); -1 when the coordinate list gives no record (it said why);
// kRegisterWriteFailed when a write failed.
inline constexpr int kRegisterWriteFailed = -3;
int RegisterPoint(int number, const char16_t* name, double x, double y);

} // namespace olza::crosscalc
