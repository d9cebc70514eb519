#pragma once
// The one loaded fixed-point program: the host window, the current modeless screen and the
// moves between screens, and the end request.

#include "programs/fixobs/program_state.h"

#include "platform/core/types.h"

#include <memory>

class CDialog;

namespace olza::fixobs {

struct FixProgram {
    HWND host = nullptr;
    std::unique_ptr<CDialog> screen;
    // The screen closed last: it lives on until the next move, which usually starts in one of
    // its own handlers.
    std::unique_ptr<CDialog> retired;
    // Instrument events reach the observing screens only while this is set: one flag for the
    // program, set again for every new screen.
    bool eventsOn = true;
};

FixProgram& Program();

// Closes the current screen and opens the one with that id; a screen this program does not have
// yet opens the work menu.
void FixSwitchScreen(int id);
void FixCloseScreen();
// Asks the host to end the program.
void FixPostEnd();
// The write-error box of the work records.
void FixShowWriteError();
// Whether an instrument is connected.
bool FixConnected();

// What the benchmark screen posts to the station screen: wParam 1 confirmed, 2 back.
inline constexpr UINT kFixBenchmarkDone = 6024;
// What an observing screen posts itself: the record step (wParam 0 measure if needed then
// record, 1 record, 2 read the angles only, 3 as 0) and the stop of an automatic face-right
// observation (lParam 1 prism not found, 2 no distance, other another error).
inline constexpr UINT kFixRecordStep = 6025;
inline constexpr UINT kFixStopAuto = 6026;

} // namespace olza::fixobs
