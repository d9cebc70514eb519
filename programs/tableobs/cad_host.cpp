/*
 * Loads plug-in libraries into slots and calls them through entry points looked up by name. A
 * command for slot 0 is refused while that slot is taken, and otherwise closes the drawing slots
 * first; a command for a drawing slot replaces the plug-in in it. A slot counts as loaded while
 * its module is not null. Plug-ins answer through command messages, which OnCommand turns into a
 * close, an event or a button state.
 */
#include "programs/tableobs/cad_host.h"

#include "programs/tableobs/cad_commands.h"

#include "libs/formkit/message_box.h"
#include "libs/prefstore/prefstore.h"
#include "libs/tslink/tslink.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/kernel/module.h"

namespace olza::tableobs {
namespace {

constexpr UINT kStop = 16;
constexpr char16_t kLaunchError[] = u"コマンド起動エラー";

template <typename Fn>
Fn entry(HMODULE module, const char* name) {
    // Null when the library does not export the name, so callers test the result. The cast is
    // unchecked: Fn must match the exported function's signature.
    return reinterpret_cast<Fn>(GetProcAddress(module, name));
}

// "<folder of the main program>\CadCmd\<file>".
std::u16string plugin_path(const char16_t* file) {
    WCHAR exe[MAX_PATH]{};
    GetModuleFileName(nullptr, exe, MAX_PATH);
    std::u16string path(exe);
    // Cuts the backslash too, which the text appended below puts back: "\Prog\main.exe" leads to
    // "\Prog\CadCmd\PLOT.DLL".
    if (const size_t cut = path.rfind(u'\\'); cut != std::u16string::npos)
        path.resize(cut);
    return path + u"\\CadCmd\\" + file;
}

} // namespace

CadHostCalls default_cad_host_calls() {
    return {[](HWND owner, const std::u16string& text, const std::u16string& title, UINT flags) {
                return TMessageBox(owner, text.c_str(), title.c_str(), flags);
            },
            [](int on) { TSLINKCommandEnable(on); }, [] { BackupJkn(-1); }};
}

CadHost::CadHost(CadHostCalls calls) : m_calls(std::move(calls)) {}

int CadHost::Box(HWND owner, const std::u16string& text, const std::u16string& title) {
    // With no box function set, nothing is shown and the answer is 0.
    return m_calls.box ? m_calls.box(owner, text, title, kStop) : 0;
}

// Checks the id first, so an unknown command leaves running plug-ins alone. Once JCadMain has been
// called, the library stays in its slot whatever that call returns, until Close.
int CadHost::Launch(HWND host, int command) {
    m_host = host;
    const CadCmdEntry* row = find_cad_command(command);
    if (row == nullptr) {
        Box(host, u"コマンドを起動できません。", kLaunchError);
        return 1;
    }
    const int s = row->slot;
    if (Loaded(s)) {
        if (s == 0) {
            const CadCmdEntry* running = find_cad_command(m_slots[0].command);
            Box(host, format(u"%sを終了してください。", running != nullptr ? running->name : u""),
                kLaunchError);
            return 1;
        }
        // Starting 106 while 101 runs closes PLOT.DLL before LINE.DLL is loaded; the same command
        // given twice is restarted.
        Close(s);
    }
    if (s == 0)
        for (int other = 1; other < kSlots; ++other)
            if (Loaded(other))
                Close(other);

    Slot& slot = m_slots[static_cast<size_t>(s)];
    slot = Slot{};
    slot.module = LoadLibrary(plugin_path(row->file).c_str());
    if (slot.module == nullptr) {
        Box(host, row->file, format(u"コマンド起動 (%d)", static_cast<int>(GetLastError())));
        slot = Slot{};
        return 1;
    }
    // Set before JCadMain runs, so Command() already answers for this slot if the plug-in calls
    // back while starting.
    slot.command = command;
    const auto main = entry<JCadMainFn>(slot.module, "JCadMain");
    if (main == nullptr) {
        FreeLibrary(slot.module);
        slot = Slot{};
        Box(host, row->file, u"JCadMain");
        return 1;
    }
    // Optional, and kept in the slot for Relay; null means the plug-in does not listen.
    slot.message = entry<JCadMessageFn>(slot.module, "JCadMessage");
    // Among the table's ids, 50 to 68 fall in the 11 to 99 range and switch the instrument
    // commands off; 1 to 7 and 101 upward do not. Close makes the same test to switch them on
    // again.
    if (HoldsInstrument(command) && m_calls.commandEnable)
        m_calls.commandEnable(0);
    return main(host, command, row->name, row->subCommand, s);
}

// Ignores a slot number out of range. For a valid slot that is already free, the reshow event and
// the settings backup still take place.
void CadHost::Close(int slot) {
    if (slot < 0 || slot >= kSlots)
        return;
    Slot& s = m_slots[static_cast<size_t>(slot)];
    if (s.module != nullptr) {
        // Emptied first: a plug-in that posts or calls back while closing finds its slot free.
        const Slot closing = s;
        s = Slot{};
        if (const auto close = entry<JCadCloseFn>(closing.module, "JCadClose"))
            close();
        if (HoldsInstrument(closing.command) && m_calls.commandEnable)
            m_calls.commandEnable(1);
        // Comes after JCadClose, whose code lives in this library.
        FreeLibrary(closing.module);
    }
    for (int i = 0; i < kSlots; ++i)
        if (Loaded(i)) {
            // Just the lowest slot still loaded is told to show itself again.
            SendEvent(i, kCadEventReshow);
            break;
        }
    if (m_calls.saveSettings)
        m_calls.saveSettings();
}

// Each Close may send a reshow to a plug-in that is about to be closed itself: with slots 0 and 1
// loaded, closing 0 sends it to 1. Loaded is asked anew on every turn, as a plug-in may have
// changed the slots meanwhile.
void CadHost::CloseAll() {
    for (int i = 0; i < kSlots; ++i)
        if (Loaded(i))
            Close(i);
}

void CadHost::CloseDrawing() {
    for (int i = 1; i < kSlots; ++i)
        if (Loaded(i))
            Close(i);
}

void CadHost::Enable(BOOL on) {
    for (const Slot& s : m_slots)
        if (s.module != nullptr)
            if (const auto enable = entry<JCadEnableFn>(s.module, "JCadEnable"))
                enable(on);
}

void CadHost::SendEvent(int slot, int code) {
    if (!Loaded(slot))
        return;
    if (const auto event = entry<JCadEventFn>(m_slots[static_cast<size_t>(slot)].module, "JCadEvent"))
        event(code);
}

void CadHost::Relay(int code, int data) {
    for (const Slot& s : m_slots)
        if (s.module != nullptr) {
            // Only the lowest loaded slot hears the instrument, whether it listens or not.
            if (s.message != nullptr)
                s.message(code, data);
            return;
        }
}

// Just forgets the slots. Unlike CloseAll it calls no JCadClose, frees no library and gives no
// instrument commands back.
void CadHost::Reset() {
    m_slots = {};
}

// The high word of lParam is the slot and the low word the code: 0x10002 with kCadEvent sends code
// 2 to slot 1.
bool CadHost::OnCommand(int id, LPARAM lParam) {
    if (id == kCadClose) {
        Close(static_cast<int>((lParam >> 16) & 0xFFFF));
        return true;
    }
    if (id != kCadEvent)
        return false;
    // Above 0x2FFFF the high word is past slot 2, which marks a button state: 0x30001 reports
    // state 1. States over 3 are dropped but still count as handled.
    if (lParam > 0x2FFFF) {
        const int k = static_cast<int>(lParam & 0xFFFF);
        if (k >= 0 && k <= 3 && onButtonState)
            onButtonState(k);
        return true;
    }
    SendEvent(static_cast<int>((lParam >> 16) & 0xFFFF), static_cast<int>(lParam & 0xFFFF));
    return true;
}

bool CadHost::Loaded(int slot) const {
    return slot >= 0 && slot < kSlots && m_slots[static_cast<size_t>(slot)].module != nullptr;
}

int CadHost::Command(int slot) const {
    return Loaded(slot) ? m_slots[static_cast<size_t>(slot)].command : 0;
}

} // namespace olza::tableobs
