#pragma once
// TsController: the link thread's state. The window thread queues command numbers; the link
// thread asks the window for the next one (report 10), runs it against the link layer with a
// bounded wait for the instrument's answer, and reports its end (report 11). The link layer's
// thread matches each instrument report against the awaited answer.

#include "libs/tslinkT/driver/ts_report.h"

#include "platform/core/types.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string_view>

// Results of commands beyond the link layer's own.
inline constexpr int32_t kResInterrupted = 0x10000004;
inline constexpr int32_t kResRetry = 0x1000001D;
inline constexpr int32_t kResTargetIdMismatch = 0x1000001F;
inline constexpr int32_t kResFocusFailed = 0x1000000B;
inline constexpr int32_t kResRunning = 0x10000018;
inline constexpr int32_t kResInvalid = 0x20000002;
inline constexpr int32_t kResTimeout = 0x20000005;

inline constexpr double kNoTurn = 1e-37;

// Reports of the link thread to the status bar beyond the link layer's.
inline constexpr WPARAM kReportClear = 0;
inline constexpr WPARAM kReportNoInstrument = 1;
inline constexpr WPARAM kReportConnecting = 2;
inline constexpr WPARAM kReportCapabilities = 3;
inline constexpr WPARAM kReportConnected = 4;
inline constexpr WPARAM kReportLost = 9;
inline constexpr WPARAM kReportNextCommand = 10;
inline constexpr WPARAM kReportCommandEnded = 11;
inline constexpr WPARAM kReportKey = 21;
inline constexpr WPARAM kReportPadMode = 40;
inline constexpr WPARAM kReportWaiting = 99;

// Awaited answers.
enum class Await : int {
    None = 0,
    AnyReport = 1,
    Stopped = 2,
    TurnEnded = 3,
    Never = 4,
    SearchEnded = 5,
    Locked = 6,
    Parameters = 7,
    Radio = 8,
    Laser = 9,
    Distance = 10,
    TrackingTime = 11,
};

// Which feature words the connect found (the window's capability words 1 and 2).
struct TsFeatures {
    uint16_t word1 = 0;
    uint16_t word2 = 0;
    bool Has1(int bit) const { return (word1 >> bit) & 1u; }
    bool Has2(int bit) const { return (word2 >> bit) & 1u; }
};

struct TsController {
    HANDLE stop = nullptr;
    HANDLE suspend = nullptr;
    HANDLE port_close = nullptr;
    HANDLE reply = nullptr;
    HANDLE abort = nullptr;
    HANDLE ended = nullptr; // set by the link thread as its last step

    std::mutex lock; // the fields the link layer's thread shares with the link thread
    Await awaited = Await::None;
    // Set when the awaited answer must come after the reply to the link thread's request: the
    // thread and the count of its replies that the report has to see.
    DWORD await_thread = 0;
    uint64_t await_replies = 0;
    int32_t reply_result = 0;
    int laser_wanted = 0;
    int32_t tracking_status = 0;
    int32_t target_id_state = 0;
    double focus_distance = 0.0;

    // Written by the window thread before it queues the command that sends them.
    std::atomic<int> tracking_param{1};  // 1 off, 2 standard, 4 narrow, 5 long-range narrow
    std::atomic<int> distance_param{3};  // 3 mode 0, 2 mode 2
    std::atomic<int> reflector_param{2}; // 2 prism, 1 non-prism
    std::atomic<int> guide_param{1};
    std::atomic<int> laser_param{0};
    std::atomic<int> compensator{1};
    std::atomic<double> turn_h{kNoTurn};
    std::atomic<double> turn_v{kNoTurn};
    std::atomic<int> joy[3] = {0, 0, 0};
    std::atomic<double> search[4] = {0, 0, 0, 0};
    std::atomic<int> radio_channel{1};
    std::atomic<int> radio_network{1};

    std::atomic<uint16_t> current{0};
    std::atomic<bool> suspend_flag{false};
    std::atomic<bool> handshake_ok{false};
    std::atomic<bool> connected{false};     // report 4 handled, until loss, reset or suspend
    std::atomic<bool> refused{false};       // the instrument said it is locked
    std::atomic<bool> retry_connect{false}; // a connect failed after the interface check
    std::atomic<bool> server_missing{true};
    std::atomic<bool> id_code_78{false}; // command 6 sent target code 7 or 8
    // The command of the setting a connect failed to send (0: none), for its failure box.
    std::atomic<uint16_t> failed_setting{0};
    TsFeatures features;
    int compatibility = 0;
    int link_kind = 1;
};

TsController& Controller();

// Resets the five events (making them at the first call) and starts the link thread through
// the library's thread registry; the window receives its reports, and app (the application's
// main window) the exit command when the thread ends.
void StartLinkThread(HWND window, HWND app);
// Signals the stop event and waits, serving messages sent to this thread, until the link
// thread has left its loop and ended. Returns at once when it is not running.
void StopLinkThread();
bool LinkThreadRunning();

// The link layer's report notification (on the link layer's thread).
void MatchInstrumentReport(const TsReport& report);

// Runs one command on the link thread (the command table); exposed for the table tests.
int32_t RunCommand(uint16_t command);
// The connect sequence (command 1).
int32_t RunConnect();
// The two capability words of report 3, from the link layer's capability record.
TsFeatures DeriveFeatures(int link_kind);
// The setting the connect sends with this command (10 for both radio steps), as its failure box
// names it; empty for another command.
std::u16string_view ConnectSettingName(uint16_t command);
// The wait for the awaited answer; 0 means no limit.
int32_t WaitForAnswer(DWORD timeout_ms);
// Arms the awaited answer before its message goes out.
void Expect(Await kind);
// As Expect, for an answer to the request this thread sends next: reports the instrument sent
// before it answered that request (still on their way when the wait starts) end nothing.
void ExpectAfterReply(Await kind);
// The target code of command 6 from the settings and the capability words.
int TargetCode(int tracking, int reflector, const TsFeatures& features);
