#pragma once
// The map plug-in host: three slots for plug-in libraries from the "CadCmd" folder, launched by
// command id, closed on request or by the launch rules, and the messages both ways.

#include "common/cad_contract.h"

#include "platform/core/types.h"

#include <array>
#include <functional>
#include <string>

namespace olza::tableobs {

// What the host does outside itself; the defaults are the suite's message box, the instrument
// library's command hold and the settings backup.
struct CadHostCalls {
    std::function<int(HWND owner, const std::u16string& text, const std::u16string& title, UINT flags)> box;
    std::function<void(int on)> commandEnable;
    std::function<void()> saveSettings;
};
CadHostCalls default_cad_host_calls();

class CadHost {
public:
    static constexpr int kSlots = 3;

    explicit CadHost(CadHostCalls calls = default_cad_host_calls());

    // 0 or JCadMain's result when the plug-in was started, 1 when it was not.
    int Launch(HWND host, int command);
    void Close(int slot);
    void CloseAll();
    void CloseDrawing(); // slots 1 and 2
    void Enable(BOOL on);
    void SendEvent(int slot, int code);
    void Relay(int code, int data);
    void Reset();

    // WM_COMMAND kCadClose or kCadEvent from a plug-in: true when handled. A button state k goes
    // to onButtonState.
    bool OnCommand(int id, LPARAM lParam);
    std::function<void(int k)> onButtonState;

    bool Loaded(int slot) const;
    int Command(int slot) const; // 0 when free

private:
    struct Slot {
        HMODULE module = nullptr;
        int command = 0;
        JCadMessageFn message = nullptr;
    };
    static bool HoldsInstrument(int command) { return command >= 11 && command <= 99; }
    int Box(HWND owner, const std::u16string& text, const std::u16string& title);

    CadHostCalls m_calls;
    std::array<Slot, kSlots> m_slots{};
    HWND m_host = nullptr;
};

} // namespace olza::tableobs
