#pragma once
// The names of saved snapshots: the naming state a program sets for its current point, the
// automatic and the user's file names, the path in the image folder, the memo tool's path and
// the step of a name's numeric tail. Every part that comes from a site, a point or the user
// is made safe as one file-name component first, so no name leaves the image folder.

#include "platform/core/types.h"

#include <string>
#include <string_view>

struct AppNaming {
    bool on = false;
    int number = 0;
    std::u16string name;
};

// The state TSLINKSetAppNoNm and TSLINKClrAppNoNm change.
AppNaming CurrentAppNaming();
void SetAppNaming(int number, std::u16string_view name);
void ClearAppNaming();

// text as one file-name component: characters a name cannot hold (control characters and
// \ / : * ? " < > |) become "_", and a text of dots only (".", "..") becomes underscores.
std::u16string SafeNamePart(std::u16string_view text);

// "<site>_<number>.jpg" (number above 0) or "<site>_<name>.jpg" while a program names the
// point, else "<site>_YYYYMMDDhhmmss.jpg" of the given local time.
std::u16string AutomaticFileName(std::u16string_view site, const AppNaming& naming, const SYSTEMTIME& now);
// "<site>_<part>.jpg".
std::u16string UserFileName(std::u16string_view site, std::u16string_view part);
// folder "\" file, with every doubled backslash made single.
std::u16string ImageFilePath(std::u16string_view folder, std::u16string_view file);
// The annotated picture's path: each "_" of the file name (not of its folders) becomes
// "(memo)_".
std::u16string MemoFilePath(std::u16string_view saved);
// Steps the numeric tail (digits and blanks at the end) by step, zero-padded to its old width;
// a result below 0 removes the tail, a text without a tail is returned as it is. At most 16
// characters.
std::u16string StepNameTail(std::u16string_view text, int step);
