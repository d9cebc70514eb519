/*
 * Takes a plain NMEA receiver through its steps and judges the positions it sends. Steps 1, 6, 48,
 * 243 and 244 each ask the host for the next one, up to 244, which reads a line. OnGgaLine keeps
 * the fix and, for a rover, has process_fix class it and ReportDgpsEpoch report it; OnGsvLine
 * gathers the satellites.
 */
#include "libs/gnsslink/engine/nmea_receiver.h"

namespace olza::gnss {

int NmeaReceiver::NmeaSequence(int step) {
    switch (step) {
    case 1:
        host().step_message(kAppendMain, 6);
        return kStepDone;
    case 6:
        // The function may be empty, and calling an empty std::function throws.
        if (m_set_line)
            m_set_line();
        host().step_message(kAppendMain, 48);
        return Drain(step);
    case 48:
        // The next usable epoch counts as a first fix again, with its sound and notification.
        m_fix_reported = false;
        host().step_message(kAppendMain, 243);
        return kStepDone;
    case 243:
        host().step_message(kAppendMain, 244);
        return kStepDone;
    case 244:
        // Cleared before each read, so that a cycle completed in an earlier step is not taken for
        // a new one.
        m_cycle_complete = false;
        return ReadNmeaLine(step);
    default:
        return kStepNotServed;
    }
}

int NmeaReceiver::OnGgaLine(int, const std::string& line) {
    // Lines with a wrong checksum are noise and are dropped; GN talkers read as GP.
    std::optional<std::string> body = NmeaCheckedBody(line);
    if (!body)
        return 1;
    std::optional<GgaFix> fix = ParseGga(*body);
    if (!fix)
        return 1;
    // Kept before any judgement, so solution() also gives fixes that are refused below.
    m_fix = fix;
    if (m_settings.engine_mode == 2) {
        // process_fix still reads the old flag, that of the previous epoch; it is replaced only
        // after the report.
        m_previous_usable = process_fix(*fix) == 1;
        return 0;
    }
    if (m_settings.notify_positions && (fix->quality == 2 || fix->quality == 4))
        m_events->notify(kNotifyUsablePosition);
    std::u16string text = u"観測待機中";
    if (fix->satellites < m_settings.limits.min_satellites)
        text = u"衛星数が不足";
    // Tested last, so that a HDOP out of range replaces the satellite text.
    if (fix->hdop > m_settings.limits.dop_limit)
        text = u"HDOPが範囲外";
    m_events->status_lines(u"HDOP=" + FixedText(fix->hdop, 1) + u"\n" + text,
                           u"HDOP=" + FixedText(fix->hdop, 1));
    return 0;
}

int NmeaReceiver::OnGsvLine(int, const std::string& line) {
    std::optional<std::string> body = NmeaCheckedBody(line);
    if (!body)
        return 1;
    return ReadGsvSentence(*body, m_satellites, m_cycle_complete) ? 0 : 1;
}

int NmeaReceiver::process_fix(const GgaFix& fix) {
    // Class 3 stands unless the quality lifts it: 2 and 4 give 0, while 1 and 5 give 1 only for
    // positioning kind 2. Quality 5 with kind 1 thus ends as NOT DGPS.
    int fix_class = 3;
    std::u16string text;
    switch (fix.quality) {
    case 0:
        text = u"測位は無効";
        break;
    case 2:
    case 4:
        fix_class = 0;
        break;
    case 1:
    case 5:
        if (m_settings.positioning_kind == 2)
            fix_class = 1;
        break;
    default:
        break;
    }
    const FixLimits& limits = m_settings.limits;
    if (fix_class <= 1) {
        bool age_over = limits.age_limit >= 1 && (fix.quality == 2 || fix.quality == 4) &&
                        fix.correction_age - 0.1 > static_cast<double>(limits.age_limit);
        if (fix.hdop > limits.dop_limit)
            text = u"HDOPが範囲外";
        else if (fix.satellites < limits.min_satellites)
            text = u"衛星数が不足";
        else if (age_over)
            text = u"補正遅延=" + FixedText(fix.correction_age, 1);
        if (!text.empty())
            fix_class = 2;
    }
    return ReportDgpsEpoch(*m_events, m_fix_reported, m_previous_usable, fix_class,
                           u"HDOP=" + FixedText(fix.hdop, 1), text);
}

} // namespace olza::gnss
