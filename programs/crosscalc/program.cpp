#include "programs/crosscalc/program.h"

#include "programs/crosscalc/menu_dialog.h"
#include "programs/crosscalc/method_screens.h"
#include "programs/crosscalc/screen_codes.h"

#include "libs/prefstore/prefstore.h"
#include "libs/tslink/tslink.h"

namespace olza::crosscalc {

namespace {

DisplaySettings ReadDisplaySettings() {
    DisplaySettings s;
    s.rounding = ReadRounding();
    s.xyDecimals = GetIntJkn(u"ZhyKeta");
    s.inpHoho = GetIntJkn(u"InpHoho");
    return s;
}

// Made as the library is loaded, so the settings are those of that moment.
Program g_program;

} // namespace

Program::Program() : settings(ReadDisplaySettings()) {}

Program& Program::Get() {
    return g_program;
}

void Program::RunCalcScreens(int programNo, const char16_t* title, int part) {
    TSLINKKeybdEnable(0);
    entries.LoadEntries(programNo, title, part);
    int code = kCodeMenu;
    while (code != kCodeEnd) {
        if (code == kCodeStoredEntry)
            code = StoredEntryScreen(entries);
        else
            code = RunScreen(code);
    }
    TSLINKKeybdEnable(1);
}

int Program::RunScreen(int code) {
    if (code == kCodeMenu) {
        CalcMenuDialog menu;
        const int next = static_cast<int>(menu.DoModal());
        // A menu that cannot open would otherwise be asked for again and again.
        return next < 0 ? kCodeEnd : next;
    }
    if (code >= kCodeFirstMethod && code <= kCodeLastMethod) {
        auto screen = MakeMethodDialog(code - kCodeFirstMethod + 1, entries, settings);
        return static_cast<int>(screen->DoModal());
    }
    // An unknown code leads back to the menu.
    return kCodeMenu;
}

} // namespace olza::crosscalc
