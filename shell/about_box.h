#pragma once
// The two small boxes of the system menu: the version box (the first line of the version file
// beside the program) and the free-space box of "\Disk".

#include "platform/mfc/dialog.h"

#include <string>

namespace olza::shell {

class AboutBox : public CDialog {
public:
    AboutBox();
    BOOL OnInitDialog() override;
    // The first line of the version file: up to the first CR or LF, at most 261 bytes, each byte
    // one character; empty when the file is missing.
    static std::u16string VersionLine();
};

class FreeSpaceBox : public CDialog {
public:
    FreeSpaceBox();
    BOOL OnInitDialog() override;
};

} // namespace olza::shell
