/*
 * Sorts each epoch into a fix class (0 corrected, 1 autonomous, 2 refused by a limit, 3 not
 * usable) and tells FixEvents the outcome as sounds, notifications, record button and status
 * lines. CollectorFixJudge::process finds the class from the frame, lets the limits turn a usable
 * class into 2, then reports and remembers the outcome for the next epoch. ReportDgpsEpoch only
 * reports a class its caller has found; it updates fix_reported, while the previous-epoch flag
 * stays with the caller. Sounds depend on both flags, so they mark changes and not every epoch.
 */
#include "libs/gnsslink/engine/fix_judge.h"

#include "libs/gnsslink/nmea/nmea_sentence.h"

#include <cstdio>

namespace olza::gnss {

namespace {

// One char becomes one UTF-16 unit. The cast through unsigned char keeps a byte of 0x80 or more
// from being sign-extended.
std::u16string widen(const char* text) {
    std::u16string out;
    for (; *text; ++text)
        out.push_back(static_cast<char16_t>(static_cast<unsigned char>(*text)));
    return out;
}

// fix_class indexes the tables unchecked and must be 0 to 3. RTK epochs get 0, 2 or 3 from
// process, so entry 1 of kRtk only keeps the index aligned.
std::u16string class_text(bool rtk, int fix_class) {
    static const char16_t* const kRtk[] = {u"RTK=FIX", u"RTK=?????", u"RTK=FLOAT", u"RTK=FLOAT"};
    static const char16_t* const kDgps[] = {u"DGPS", u"単独測位", u"NOT DGPS", u"NOT DGPS"};
    return rtk ? kRtk[fix_class] : kDgps[fix_class];
}

std::u16string pdop_line(double pdop, const std::u16string& text) {
    return u"PDOP=" + FixedText(pdop, 1) + u"\n" + text;
}

std::u16string precision_line(double h, double v, int decimals, const std::u16string& text) {
    return u"H=" + FixedText(h, decimals) + u"m V=" + FixedText(v, decimals) + u"m\n" + text;
}

// The state of the RTK initialisation while no fix has been reported.
std::u16string initialisation_text(const RtkStatus& rtk, bool fix_reported) {
    // For other kinds ReadRtkStatus leaves the remaining fields at their defaults, so there is
    // nothing to tell.
    if (rtk.kind != 3)
        return {};
    // The two link faults of sub-kind 1 are shown even after a fix was reported; every other text
    // here belongs to the time before the first fix.
    switch (rtk.sub_kind) {
    case 1:
        if (rtk.state == 0)
            return u"無線リンクダウン";
        if (rtk.state == 1)
            return u"データ同期なし";
        if (fix_reported)
            return {};
        if (rtk.state == 2)
            return u"共通衛星4個未満";
        if (rtk.state == 3)
            return u"基準局座標受信中";
        return {};
    case 2: {
        if (fix_reported)
            return {};
        static const char16_t* const kSearch[] = {
            u"衛星検索無効",     u"衛星検索無効",       u"衛星検索無効", u"共通衛星5個未満",
            u"衛星データが不足", u"L2が不足しています", u"衛星再検索"};
        // State is unsigned, so this one test keeps the index in the table; 7 and above give an
        // empty text.
        std::u16string text = rtk.state <= 6 ? kSearch[rtk.state] : u"";
        // A known remaining time replaces the search text: state 3 with 12 seconds left shows
        // 衛星検索あと12秒. The default of -1 keeps the search text.
        if (rtk.seconds_left >= 0)
            text = u"衛星検索あと" + TwoDigits(rtk.seconds_left) + u"秒";
        return text;
    }
    case 3:
        return fix_reported ? std::u16string() : TwoDigits(rtk.searched) + u"衛星検索完了";
    case 4:
        if (fix_reported)
            return {};
        if (rtk.estimated_seconds < 1)
            return TwoDigits(rtk.initialised) + u"衛星初期化完了";
        return u"完了まで推定" + TwoDigits(rtk.estimated_seconds) + u"秒";
    default:
        return {};
    }
}

} // namespace

std::u16string TwoDigits(int value) {
    char text[16];
    // Pads with a space to two places, so 5 becomes " 5" and the text keeps its width.
    std::snprintf(text, sizeof text, "%2d", value);
    return widen(text);
}

std::u16string FixedText(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return widen(text);
}

int ReportDgpsEpoch(FixEvents& events, bool& fix_reported, bool previous_usable, int fix_class,
                    const std::u16string& dop_text, const std::u16string& text) {
    static const char16_t* const kClass[] = {u"DGPS", u"単独測位", u"NOT DGPS", u"NOT DGPS"};
    if (fix_class <= 1) {
        // True for the first fix and for the first usable epoch after an unusable one, so a steady
        // run of usable epochs stays silent.
        if (!fix_reported || !previous_usable) {
            events.play_sound(kSoundFixObtained);
            events.notify(kNotifyFixAgain);
        }
        events.notify(kNotifyFixUsable);
        events.notify(kNotifyUsablePosition);
        events.record_button(true);
        fix_reported = true;
        // Runs on each usable epoch, shown or not; a nonzero result means the status lines are
        // already taken and must not be overwritten.
        if (events.registration_step() == 0) {
            std::u16string line = dop_text + u"\n" + kClass[fix_class];
            events.status_lines(line, line);
        }
        return 1;
    }
    // Nothing is reported lost before a fix was reported. The sound marks only the first unusable
    // epoch, the notification goes out on each one.
    if (fix_reported) {
        if (previous_usable)
            events.play_sound(kSoundFixLost);
        events.notify(kNotifyFixLost);
    }
    std::u16string line = text + u"\n" + kClass[fix_class];
    events.status_lines(line, line);
    events.record_button(false);
    return 0;
}

int CollectorFixJudge::process(const FixEpoch& e, FixEvents& events) {
    const PositionFrame& f = e.frame;
    bool rtk = e.positioning_kind == 0;
    int fix_class;
    // RTK goes by the fourth flag byte alone. Otherwise bit 0 of the first flag byte gives class
    // 0, and without it the epoch passes as class 1 only when autonomous positions are allowed
    // (kind 2).
    if (rtk)
        fix_class = IsRtkFixed(f.flags[3]) ? 0 : 3;
    else if (f.flags[0] & 0x01)
        fix_class = 0;
    else
        fix_class = e.positioning_kind == 2 ? 1 : 3;

    std::u16string text;
    if (fix_class <= 1) {
        bool battery_low = (f.status & 0x02) != 0;
        bool dop_out = f.pdop > static_cast<float>(m_limits.dop_limit);
        bool few = f.satellites < m_limits.min_satellites;
        // A limit of 0 switches the age test off. The 0.1 is a tolerance: with a limit of 10, an
        // age of 10.05 passes and 10.2 is refused.
        bool age_over = m_limits.age_limit >= 1 && (f.flags[0] & 0x01) &&
                        static_cast<double>(f.correction_age) - 0.1 > static_cast<double>(m_limits.age_limit);
        // The order is the priority of the reasons: only the first that applies is shown, and any
        // reason at all makes the class 2.
        if (rtk && e.base_state != 0)
            text = u"基準局座標受信中";
        else if (battery_low)
            text = u"バッテリが不足";
        else if (dop_out)
            text = u"PDOPが範囲外";
        else if (few)
            text = u"衛星数が不足";
        else if (age_over)
            text = u"補正遅延=" + FixedText(f.correction_age, 1);
        if (!text.empty())
            fix_class = 2;
    }

    if (fix_class <= 1) {
        // Must come before m_fix_reported is set below: the clock is set once, at the first RTK
        // fix after the start or a restart().
        if (!m_fix_reported && rtk)
            events.set_clock_from_gps();
        if (!m_fix_reported || !m_previous_usable) {
            // Clears the text of the unusable epochs, which would otherwise stay when the
            // registration step leaves the lines unwritten here.
            events.status_lines(u"", u"");
            events.play_sound(kSoundFixObtained);
            events.notify(kNotifyFixAgain);
        }
        events.notify(kNotifyFixUsable);
        events.notify(kNotifyUsablePosition);
        events.record_button(true);
        m_fix_reported = true;
        m_previous_usable = true;
        if (events.registration_step() == 0) {
            std::u16string cls = class_text(rtk, fix_class);
            std::u16string line2 = rtk ? precision_line(e.horizontal_precision, e.vertical_precision, 3, cls)
                                       : pdop_line(f.pdop, cls);
            events.status_lines(pdop_line(f.pdop, cls), line2);
        }
        return 1;
    }

    // A refused epoch (class 2) keeps the limit's reason; only class 3 is explained from the RTK
    // status.
    if (fix_class == 3)
        text = initialisation_text(e.rtk, m_fix_reported);
    if (!m_fix_reported) {
        events.status_lines(u"初期化中\n" + text, pdop_line(f.pdop, text));
    } else {
        // Registration is stopped once, on the change from usable to unusable.
        if (m_previous_usable) {
            events.stop_registration();
            events.play_sound(kSoundFixLost);
        }
        events.notify(kNotifyFixLost);
        std::u16string cls = class_text(rtk, fix_class);
        if (text.empty())
            text = cls;
        std::u16string line2 = rtk ? precision_line(e.horizontal_precision, e.vertical_precision, 1, text)
                                   : pdop_line(f.pdop, text);
        events.status_lines(pdop_line(f.pdop, cls), line2);
    }
    // With float saving on, an unusable RTK epoch, a refused one included, is still announced as a
    // usable position and may be recorded, though process returns 0.
    if (rtk) {
        bool report = events.save_float();
        events.notify(report ? kNotifyUsablePosition : kNotifyPosition);
        events.record_button(report);
    } else {
        events.notify(kNotifyPosition);
        events.record_button(false);
    }
    m_previous_usable = false;
    // Called for unusable epochs too, so registration sees each epoch once. The result is not
    // needed, as the status lines are already written.
    events.registration_step();
    return 0;
}

} // namespace olza::gnss
