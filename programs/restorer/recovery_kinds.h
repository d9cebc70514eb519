#pragma once
// The data kinds of the recovery program, the program groups that offer them, and the selection
// of one run of the program (kind, source, date-time range, file), shared by its screens.

#include <string>

namespace olza::restorer {

struct RecoveryDateTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
};

struct KindRow {
    const char16_t* text;
    int safetyId;
    const char16_t* pattern; // nullptr: no file source
    const char16_t* filter;
};

// Kinds 0 to 11.
const KindRow& Kind(int kind);
// 37 -> 0, 304 -> 1, 328 -> 2, 354 -> 3, 362 -> 4; any other number acts as 37.
int GroupOf(int programNo);
int GroupBaseKind(int group);
int GroupKindCount(int group);

struct RecoverySelection {
    int programNo = 37;
    std::u16string title;
    int group = 0;
    int kind = 0;
    int source = 0; // 0 safety log, 1 observation file
    RecoveryDateTime start, end;
    std::u16string filePath;
};

// The state of the run: set up by StartSelection, read and changed by every screen.
RecoverySelection& Selection();
// Program number, title, group, kind and the default range: today 06:00 to the local time now.
void StartSelection(int programNo, const std::u16string& title);

} // namespace olza::restorer
