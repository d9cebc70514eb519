#pragma once
// What the frame protocol needs of the receiver port and of the window that runs its steps.

#include <cstdint>
#include <span>
#include <string_view>

namespace olza::gnss {

class LinkPort {
public:
    virtual ~LinkPort() = default;
    // True when every byte was written.
    virtual bool write(std::span<const uint8_t> bytes) = 0;
    // One byte when one has arrived; never waits.
    virtual bool read_byte(uint8_t& byte) = 0;
};

// Step message kinds (wParam = kind × 256 + step).
enum StepKind : int {
    kAppendMain = 1,
    kFrontPriority = 2,
    kClearQueues = 3,
    kShowStatus = 4,
    kAppendPriority = 5,
    kLinkLost = 6,
    kRecordingIcon = 7,
};

class StepHost {
public:
    virtual ~StepHost() = default;
    virtual void step_message(int kind, int step) = 0;
    // A step to run again after a delay (a window timer whose id is the step message).
    virtual void delayed_step(int kind, int step, uint32_t milliseconds) = 0;
    // "タイムアウト\n処理を継続しますか？": true for Yes.
    virtual bool ask_continue_after_timeout() = 0;
    // A stop box with an OK button.
    virtual void show_error(std::u16string_view text) = 0;
    // A warning box titled "警告" (exclamation icon); hosts without one show the stop box.
    virtual void show_warning(std::u16string_view text) { show_error(text); }
    // An information box; hosts without one show the warning box.
    virtual void show_info(std::u16string_view text) { show_warning(text); }
    // A question titled "確認" with Yes and No, No the default: true for Yes. A host without a
    // user to ask answers No.
    virtual bool ask_yes_no(std::u16string_view question) {
        (void)question;
        return false;
    }
    // Holds the link for the given time under the wait cursor, to let a busy receiver settle.
    virtual void settle(uint32_t milliseconds) { (void)milliseconds; }
};

} // namespace olza::gnss
