#pragma once
// The boxes of the install worker's error codes: text, caption and icon. Codes 9 and 10 are not
// used; 13 is the package installer that the device would not start.

#include "platform/core/types.h"

#include <optional>
#include <string>
#include <string_view>

namespace olza::pcsetup {

enum InstallError : int {
    kErrInit = 1,
    kErrConnect = 2,
    kErrNoAnswer = 3,
    kErrNotQrv = 4,
    kErrOs = 5,
    kErrNotInstalled = 6,
    kErrTooOld = 7,
    kErrNewer = 8,
    kErrCreate = 11,
    kErrWrite = 12,
    kErrInstallerStart = 13,
};

struct ErrorBox {
    std::u16string text;
    std::u16string caption;
    UINT type; // MB_ICONERROR, or Yes/No with the question icon for code 8
};

// The box for a code; installed is the device's version text (codes 7 and 8). nullopt for a code
// that has no box.
std::optional<ErrorBox> error_box(int code, std::string_view installed);

} // namespace olza::pcsetup
