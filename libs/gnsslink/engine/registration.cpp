/*
 * Takes positions one at a time and decides when one counts as registered. Start sets the wait
 * deadline, clears the state of the last recording and passes its fix straight to Step. Step holds
 * a fix against the wait, the epoch count, the distance, missing statistics and the deviation, in
 * that order, and returns early at the first that holds it back. A fix that gets through is
 * announced; single mode then stops, while the other modes set their next deadline or reference
 * point. Progress lives in the members between calls, so the countdown and checks move on only
 * when Step is called.
 */
#include "libs/gnsslink/engine/registration.h"

#include "libs/prefstore/prefstore.h"
#include "platform/kernel/clock.h"

#include <cmath>
#include <numbers>

namespace olza::gnss {

namespace {

std::u16string precision(const RegistrationFix& f, int decimals) {
    return u"H=" + FixedText(f.h_precision, decimals) + u"m V=" + FixedText(f.v_precision, decimals) + u"m";
}

std::u16string dop(const RegistrationFix& f) {
    return f.protocol_kind == 2 ? u"HDOP=" + FixedText(f.hdop, 1) : u"PDOP=" + FixedText(f.pdop, 1);
}

// Ticks compare across the 32-bit wrap.
bool before(uint32_t now, uint32_t end) {
    // Read as signed, the difference survives the wrap: now 0xFFFFFFF0 and end 0x10 give -32, so
    // the end is still ahead. It holds while the two ticks are less than 2^31 ms (about 24.8 days)
    // apart.
    return static_cast<int32_t>(now - end) < 0;
}

} // namespace

std::array<double, 3> GeodeticToEcef(double latitude, double longitude, double height) {
    constexpr double a = 6378137.0;
    constexpr double f = 1.0 / 298.257222101;
    constexpr double e2 = f * (2 - f);
    double phi = latitude * std::numbers::pi / 180, lambda = longitude * std::numbers::pi / 180;
    // Length of the ellipsoid normal from the surface to the polar axis. The z term shortens it by
    // 1 - e2 because the normal does not pass through the centre.
    double n = a / std::sqrt(1 - e2 * std::sin(phi) * std::sin(phi));
    return {(n + height) * std::cos(phi) * std::cos(lambda), (n + height) * std::cos(phi) * std::sin(lambda),
            (n * (1 - e2) + height) * std::sin(phi)};
}

RegistrationConditions LoadRegistrationConditions(bool dgps) {
    RegistrationConditions c;
    c.mode = GetIntJkn(dgps ? u"DgpsSaveMode" : u"SaveMode");
    int value = GetIntJkn(dgps ? u"DgpsIntpalDgps" : u"SaveIntpal");
    // One stored number serves all three modes: 250 is 250 seconds in modes 0 and 1, but 2.50 m in
    // mode 2.
    if (c.mode == 0)
        c.delay = value;
    else if (c.mode == 1)
        c.interval = value;
    else if (c.mode == 2)
        c.distance = value * 0.01;
    c.flags = kSilentRegistration;
    // A DGPS job ends here with the epoch, deviation and clock flags clear, so those checks stay
    // off for it.
    if (dgps)
        return c;
    if (GetIntJkn(u"SaveEpocFlg")) {
        c.flags |= kEpochCondition;
        c.epochs = GetIntJkn(u"SaveEpoc");
    }
    if (GetIntJkn(u"SaveHensaFlg")) {
        c.flags |= kDeviationCondition;
        // The limits are stored in millimetres: 15 becomes 0.015 m.
        c.h_limit = GetIntJkn(u"SaveHensaH") * 0.001;
        c.v_limit = GetIntJkn(u"SaveHensaV") * 0.001;
    }
    if (GetIntJkn(u"SaveTimerFlg")) {
        c.flags |= kClockCondition;
        c.start_hour = GetIntJkn(u"SaveTimerH");
        c.start_minute = GetIntJkn(u"SaveTimerM");
        c.start_second = GetIntJkn(u"SaveTimerS");
    }
    c.report_float = GetIntJkn(u"SaveFloat") != 0;
    return c;
}

void Registration::show(std::u16string line1, std::u16string line2) {
    m_line1 = std::move(line1);
    m_line2 = std::move(line2);
    m_events->status_lines(m_line1, m_line2);
    m_host->step_message(kShowStatus, 0xFF);
}

int Registration::Start(const RegistrationFix& fix, int local_seconds_of_day) {
    uint32_t now = GetTickCount();
    // Slightly under a second, so a position that comes a little early after one second still
    // finds its beep due.
    m_next_beep = now + 950;
    m_wait_end = now;
    const RegistrationConditions& c = m_conditions;
    if (c.mode == 0) {
        if (c.flags & kClockCondition) {
            int start = c.start_hour * 3600 + c.start_minute * 60 + c.start_second;
            int wait = start - local_seconds_of_day;
            // A clock time already past today means tomorrow: 06:00 asked for at 22:00 gives 21600
            // - 79200 = -57600, plus 86400 is 28800 seconds.
            if (wait < 0)
                wait += 86400;
            m_wait_end += static_cast<uint32_t>(wait) * 1000u;
        }
        // Added on top of the clock wait when both are set.
        if (c.delay > 0)
            m_wait_end += static_cast<uint32_t>(c.delay) * 1000u;
    }
    // Without a reference Step skips the distance check, so the first position is not held back by
    // it.
    if (c.mode == 2) {
        m_reference_set = false;
        m_reference = {};
    }
    // -1 marks that the epoch count has not begun for this registration.
    m_counter = -1;
    m_registering = true;
    m_failure_beep = true;
    m_first_epoch = true;
    m_unchecked = Unchecked::NotAsked;
    m_host->step_message(kRecordingIcon, 1);
    return Step(fix);
}

bool Registration::needs_statistics(const RegistrationFix& f) const {
    const RegistrationConditions& c = m_conditions;
    return f.protocol_kind == 0 &&
           ((c.mode == 0 && (c.flags & kEpochCondition) && c.epochs > 0) || (c.flags & kDeviationCondition));
}

bool Registration::unchecked_allowed(const RegistrationFix& f) {
    if (m_unchecked == Unchecked::Allowed)
        return true;
    if (m_unchecked == Unchecked::Asking)
        return false; // a position while the question is open
    const std::u16string tail = u"\n統計情報なし";
    show(dop(f) + tail, f.rtk ? precision(f, 3) + tail : dop(f) + tail);
    // After a refusal the status texts go on, but the question is not put again.
    if (m_unchecked == Unchecked::Refused)
        return false;
    const RegistrationConditions& c = m_conditions;
    const bool epochs = c.mode == 0 && (c.flags & kEpochCondition) && c.epochs > 0;
    const bool deviation = (c.flags & kDeviationCondition) != 0;
    const std::u16string what =
        epochs && deviation ? u"エポック数と偏差" : (epochs ? u"エポック数" : u"偏差");
    // Set before the box opens, so that a Step arriving meanwhile returns false above instead of
    // opening a second box.
    m_unchecked = Unchecked::Asking;
    const bool yes = m_host->ask_yes_no(u"受信機から統計情報が\n得られないため、\n" + what +
                                        u"を\n確認できません。\n\n確認せずに登録しますか？");
    // Stopped, or started again, while the box was open: that recording's answer is void.
    if (m_unchecked == Unchecked::Asking)
        m_unchecked = yes ? Unchecked::Allowed : Unchecked::Refused;
    // Registered with the next position, not with this one from before the box.
    return false;
}

int Registration::Step(const RegistrationFix& f) {
    if (!m_registering)
        return 0;
    const RegistrationConditions& c = m_conditions;
    uint32_t now = GetTickCount();
    bool kind0 = f.protocol_kind == 0;
    if (before(now, m_wait_end)) {
        // Rounded up, so 5001 ms left shows 6 and 1 ms still shows 1.
        int remaining = static_cast<int>((m_wait_end - now + 999) / 1000);
        std::u16string tail = u"\n観測" + TwoDigits(remaining) + u"秒前";
        if (kind0 && f.rtk)
            show(dop(f) + tail, precision(f, 3) + tail);
        else
            show(dop(f) + tail, dop(f) + tail);
        if (!before(now, m_next_beep)) {
            if (remaining < 6)
                m_events->play_sound(kSoundCountdown);
            m_next_beep = now + 950;
        }
        return 1;
    }
    if (m_first_epoch) {
        m_first_epoch = false;
        m_week = kind0 ? f.week : 0;
        m_first = m_last = kind0 ? f.seconds_of_week : 0;
    }
    if (c.mode == 0 && kind0 && (c.flags & kEpochCondition) && f.statistics_valid) {
        if (m_counter == -1) {
            m_counter = 0;
            // The counter is already 0 here, so the following positions wait in the branch below
            // until the receiver's count has dropped under the target.
            if (f.statistics_epochs >= c.epochs) {
                // The receiver still averages from before: restart its averaging.
                m_host->step_message(kAppendMain, 91);
                m_host->delayed_step(kAppendMain, 89, 1950);
                return 1;
            }
            m_host->step_message(kAppendMain, 89);
        } else if (m_counter == 0 && f.statistics_epochs >= c.epochs) {
            return 1;
        }
        if (c.epochs != 0) {
            // Catches up on epochs that came between two positions: with the counter at 3 and 5
            // epochs reported, it shows 3, 4 and 5 and leaves the counter at 6. Epoch 0 is shown
            // without a tick.
            while (m_counter <= f.statistics_epochs && m_counter <= c.epochs) {
                std::u16string tail = u"\nエポック=" + TwoDigits(m_counter);
                show(dop(f) + tail, f.rtk ? precision(f, 3) + tail : dop(f) + tail);
                if (m_counter > 0)
                    m_events->play_sound(kSoundEpochTick);
                ++m_counter;
            }
        }
        if (f.statistics_epochs < c.epochs)
            return 1;
        // The span covers at least the epochs asked for: a start at 1000 with 10 epochs and a fix
        // at 1008 gives 1010.
        m_last = std::max<int64_t>(m_first + c.epochs, f.seconds_of_week);
    }
    if (c.mode == 2 && m_reference_set) {
        double d =
            std::hypot(f.ecef[0] - m_reference[0], f.ecef[1] - m_reference[1], f.ecef[2] - m_reference[2]);
        std::u16string tail = u"\n距離=" + FixedText(d, 3) + u"m";
        if (f.protocol_kind == 2)
            show(dop(f) + tail, dop(f) + tail);
        else if (kind0 && f.rtk)
            show(dop(f) + tail, precision(f, 3) + tail);
        else
            show(dop(f) + tail, dop(f) + tail);
        if (d < c.distance)
            return 1;
    }
    // The question box may have been open during this call; if the recording was stopped
    // meanwhile, the result is 0, not 1.
    if (needs_statistics(f) && !f.statistics_valid && !unchecked_allowed(f))
        return m_registering ? 1 : 0;
    // Written as a negation so that a precision that is not a number also counts as out of range.
    if (kind0 && (c.flags & kDeviationCondition) && f.statistics_valid &&
        !(f.h_precision <= c.h_limit && f.v_precision <= c.v_limit)) {
        std::u16string text = precision(f, f.rtk ? 3 : 1) + u"\n偏差範囲外";
        show(text, text);
        if (m_failure_beep)
            m_events->play_sound(kSoundDeviation);
        // One sound per registration attempt; the flag is raised again once a position is
        // registered.
        m_failure_beep = false;
        return 1;
    }
    if (!(c.flags & kSilentRegistration))
        m_events->play_sound(kSoundRegistered);
    // Sent before Stop, so in single mode the caller hears 321 and then 323.
    m_events->notify(kNotifyRegistered);
    m_counter = -1;
    m_failure_beep = true;
    m_first_epoch = true;
    if (c.mode == 0) {
        Stop(f.protocol_kind);
    } else if (c.mode == 1) {
        m_wait_end = now + static_cast<uint32_t>(c.interval) * 1000u;
    } else if (c.mode == 2) {
        m_reference_set = true;
        // The next distance is measured from this position, not from the first one of the
        // recording.
        m_reference = f.ecef;
    }
    return 0;
}

void Registration::Stop(int protocol_kind) {
    // Also voids the answer of a question box still open in unchecked_allowed.
    m_unchecked = Unchecked::NotAsked;
    if (m_registering) {
        m_events->notify(kNotifyRegistrationStopped);
        if (protocol_kind == 0)
            m_host->step_message(kAppendMain, 91);
        m_registering = false;
    }
    m_host->step_message(kRecordingIcon, 0);
}

} // namespace olza::gnss
