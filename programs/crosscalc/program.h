#pragma once
// The program-wide state of the loaded intersection program: the display settings read when
// the library is loaded, the work record with its entry list and current entry, and the screen
// loop of an interactive run.

#include "programs/crosscalc/computations.h"
#include "programs/crosscalc/entry_list.h"

#include "platform/core/types.h"

namespace olza::crosscalc {

struct DisplaySettings {
    Rounding rounding;
    int xyDecimals = 0; // decimals of the result screen's X and Y
    int inpHoho = 0;    // 1: point pairs in name input mode
};

class Program {
public:
    // The one instance, made as the library is loaded.
    static Program& Get();
    Program();

    // Runs the screens from the menu until one ends the program; holds the instrument keyboard
    // meanwhile.
    void RunCalcScreens(int programNo, const char16_t* title, int part);

    DisplaySettings settings;
    EntryList entries;

private:
    int RunScreen(int code);
};

} // namespace olza::crosscalc
