#pragma once
// The tool's state for the life of the library: the host window, the program number and title,
// the output settings, the output file name and the one open screen.

#include "programs/handover/settings.h"
#include "programs/handover/station_math.h"

#include "platform/core/types.h"

#include <memory>
#include <string>

class CDialog;

namespace olza::handover {

class Program {
public:
    static Program& Get();

    HWND host = nullptr;
    int programNo = 0;
    std::u16string title;
    OutputSettings settings;
    // Chosen on the first screen; kept in memory only.
    std::u16string fileName;
    Station station;
    long stationNo = 0, backsightNo = 0;

    // The start-up of the library: settings read, station cleared, no file name.
    void Start(HWND hostWindow, int number, const char16_t* programTitle);
    // Closes the open screen and opens the screen of the id; an id without a screen only closes.
    void ShowScreen(int id);
    void CloseScreen();
    CDialog* screen() const { return m_screen.get(); }
    // Asks the host to end the tool.
    void RequestEnd();

private:
    std::unique_ptr<CDialog> m_screen;
    // The screen closed last lives on until the next move: moves are made from its own handlers.
    std::unique_ptr<CDialog> m_retired;
};

// Opens the pass-through port by the link kind.
void SetUpPassThroughPort();
// Sets the pass-through port's speed to 9600 for the link library, keeping the surveyor's own
// speed in the tool's settings; Restore gives it back as the tool ends. A run killed on the way
// keeps the kept speed for the next run, which gives it back as it ends.
void WritePassThroughSpeed(int programNo);
void RestorePassThroughSpeed(int programNo);

} // namespace olza::handover
