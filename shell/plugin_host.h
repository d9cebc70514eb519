#pragma once
// The plug-in host: loads one program library at a time by name and drives it through its entry
// points (common/program_contract.h), opens the instrument's pass-through serial port for the
// programs that need it, hands instrument events to the loaded program, and runs work-record
// recalculations and utilities, each loaded and freed within the call.

#include "common/program_contract.h"

#include "platform/core/types.h"

#include <cstdint>
#include <string_view>

namespace olza::shell {

class PluginHost {
public:
    PluginHost() = default;
    ~PluginHost();
    PluginHost(const PluginHost&) = delete;
    PluginHost& operator=(const PluginHost&) = delete;

    // 0 running; -1, or JAppInit's nonzero result, on failure (nothing stays loaded then). The
    // program that runs already is not started again over its own work: -1, and its screen is
    // brought to the front.
    int StartProgram(HWND owner, std::u16string_view library, int programNo, std::u16string_view title,
                     int workRecord);
    // 0 when a library was loaded and is now freed; -1 when none was.
    int EndProgram();
    // 0 when a program got the event; -1 when none is loaded.
    int PassProgramEvent(int code, int datum);
    // JAppCalc's result, or -1 when the library or its entry point is missing.
    int RecalcWorkRecord(HWND owner, std::u16string_view library, int programNo, std::u16string_view title,
                         int workRecord);
    // UtlMain's result, or -1 when the library or its entry point is missing.
    int RunUtility(HWND owner, std::u16string_view library, int item);
    // Opens the pass-through port by the link kind when the flag is set.
    void SetUpPassThroughPort(uint8_t flag);

    bool loaded() const { return m_module != nullptr; }
    bool pass_through() const { return m_passThrough != 0; }

    // Whether the host opens the pass-through port for this program.
    static bool UsesPassThroughPort(int programNo);

private:
    HMODULE m_module = nullptr;
    JAppInitFn m_init = nullptr;
    JAppExitFn m_exit = nullptr;
    JAppEventFn m_event = nullptr;
    uint8_t m_passThrough = 0;
    int m_programNo = 0;
};

// Reads and drops whatever the pass-through port holds.
void DrainPassThroughPort();

} // namespace olza::shell
