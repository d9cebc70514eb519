#pragma once
// The files of saved snapshots: the naming choices kept in "Snapshot.cfg" (INI lines, section
// "File": "Sel" 0 automatic or 1 user name, "Inp" the user's name part, "Dir" a chosen folder),
// the image folder, the direct save's file name and a free path for a copy.

#include "libs/tslinkT/screens/snapshot_names.h"

#include <string>
#include <string_view>

inline constexpr std::u16string_view kSnapshotCfg = u"\\Disk\\olzadata\\Snapshot.cfg";

struct SnapshotChoice {
    int sel = 0;
    std::u16string inp;
    std::u16string dir;
};

SnapshotChoice ReadSnapshotChoice(std::u16string_view path = kSnapshotCfg);
void WriteSnapshotSel(int sel, std::u16string_view path = kSnapshotCfg);
void WriteSnapshotInp(std::u16string_view inp, std::u16string_view path = kSnapshotCfg);
void WriteSnapshotDir(std::u16string_view dir, std::u16string_view path = kSnapshotCfg);

// "Dir" when it names an existing folder (a stale one is cleared in the file); else the site's
// folder under "\Hard Disk\olzadata\images" when "\Hard Disk" exists, else under
// "\Disk\olzadata\images", made as needed; "\" with *failed set when none could be made.
std::u16string ImageFolder(std::u16string_view site, bool* failed, std::u16string_view cfg = kSnapshotCfg);
// The direct save's name: with "Sel" 1 the site and "Inp" (then "Inp" steps up by one and is
// written), else the automatic name.
std::u16string DirectSaveFileName(std::u16string_view site, const AppNaming& naming, const SYSTEMTIME& now,
                                  std::u16string_view cfg = kSnapshotCfg);
// path when nothing is there, else "<stem> (2).jpg", "(3)" ...: nothing is overwritten.
std::u16string FreeImagePath(std::u16string_view path);
