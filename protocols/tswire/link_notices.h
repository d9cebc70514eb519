#pragma once
// The unasked notifications (class 3) of the instrument interface and their records. Each
// decoder checks the exact length its id defines and decodes nothing from a message that is
// shorter or longer. The dispatch hands every decoded record to the poster with its code:
// 3 angle report, 4 measurement, 5 state, 6 key, 7 text. A record lives only for the call.

#include "protocols/tswire/link_message.h"

#include <cstdint>
#include <functional>

inline constexpr int kNoticeText = 98;
inline constexpr int kNoticeKey = 99;
inline constexpr int kNoticeAngles = 100;
inline constexpr int kNoticeMeasureAngles = 120;
inline constexpr int kNoticeMeasureDistance = 123;
inline constexpr int kNoticeMeasureAnglesExtra = 128;
inline constexpr int kNoticeState = 140;
inline constexpr int kAngleReportLength = 61;

inline constexpr int kPostAngleReport = 3;
inline constexpr int kPostMeasurement = 4;
inline constexpr int kPostState = 5;
inline constexpr int kPostKey = 6;
inline constexpr int kPostText = 7;

// Notification 100, the periodic report.
struct AngleReport {
    uint8_t value1 = 0;
    int32_t value2 = 0; // the target identity the instrument sees
    uint16_t value3 = 0;
    bool switch_flag = false;      // the wire byte is 1 (laser pointer)
    int32_t compensator_state = 0; // below 2 tilt in range, above 3 no tilt values
    int32_t instrument_state = 0;  // 2 idle, 3 busy; both carry angles
    int32_t status = 0;            // the wire status as a result; 0x10000018 while an operation runs
    uint8_t bytes[6] = {};         // [4] non-zero: external power, else [5] the battery level
    uint8_t raw_flags = 0;
    // Bits 0, 1, 2, 3, 5, 4 of the flag byte: distance taken, idle angles valid, angles valid,
    // distance new, first tilt pair valid, second tilt pair valid.
    bool flags[6] = {};
    double ha = 0, va = 0, idle_ha = 0, idle_va = 0; // radians; HA with the circle adjustment
    double tilt[4] = {};                             // radians, two pairs
    double distance[2] = {};                         // metres
    double tenths[2] = {};
};

// Notifications 120, 123 and 128.
struct MeasurementNotice {
    int32_t result = 0;
    int32_t kind = 0; // 1 for id 120, 2 for 123, 3 for 128
    uint8_t extra = 0;
    int32_t distance_mode = 0;
    double angles[3] = {};
    double distance = 0;
};

// Notification 140.
struct StateNotice {
    uint8_t code_a = 0;
    uint8_t code_b = 0;
};

// Notification 99.
struct KeyNotice {
    uint8_t code = 0;
};

// Notification 98; text points into the decoder's copy, NUL-terminated.
struct TextNotice {
    int32_t first_word = 0;
    uint8_t code = 0;
    uint8_t text_length = 0;
    const char* text = nullptr;
};

bool ImDecodeAngleReport(const LinkMessage& message, AngleReport& out);
bool DecodeMeasurementNotice(const LinkMessage& message, MeasurementNotice& out);
bool DecodeStateNotice(const LinkMessage& message, StateNotice& out);
bool DecodeKeyNotice(const LinkMessage& message, KeyNotice& out);

using NoticePoster = std::function<void(int code, const void* record)>;

// Picks the decoder by message id; other ids are ignored. Returns true when a record was posted.
bool ImDispatchNotice(const LinkMessage& message, const NoticePoster& post);
// Notification 98 needs its text copied for the poster, so it decodes and posts in one step.
bool DecodeTextNotice(const LinkMessage& message, const NoticePoster& post);
