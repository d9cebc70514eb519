/*
 * Drives a receiver and its modem through numbered steps. DispatchStep shows the progress text,
 * does the work common to the protocol kinds and passes the step to the sequence of the receiver's
 * kind. A step sends a packet, waits for an answer or queues further steps; AfterSend puts the
 * reading of the answer first, and OnPacket, OnDone, OnTextReply, OnNak and OnTimeout choose what
 * follows. The answers fill m_options, m_frame and m_rtk, so the option packets are read before
 * step 48 starts the work that depends on them. Connecting ends in the monitoring that starts at
 * step 64 and repeats its requests by timers.
 */
#include "libs/gnsslink/engine/collector_receiver.h"

#include "libs/gnsslink/engine/pos_rec_fill.h"
#include "libs/gnsslink/engine/zbex_receiver.h"
#include "libs/gnsslink/nmea/nmea_sentence.h"
#include "libs/gnsslink/replies/field_reader.h"
#include "libs/prefstore/prefstore.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace olza::gnss {

namespace {

// Sending steps whose answer is read by the next step.
constexpr std::array<uint8_t, 78> kAnswerFollows = {
    7,   9,   11,  13,  15,  17,  19,  22,  53,  55,  57,  59,  67,  75,  81,  83,  85,  87,  89,  91,
    93,  97,  99,  101, 105, 107, 109, 111, 113, 115, 117, 120, 122, 131, 133, 136, 138, 140, 146, 148,
    150, 153, 155, 160, 162, 164, 168, 170, 172, 174, 176, 194, 197, 199, 201, 203, 205, 207, 209, 212,
    214, 216, 221, 223, 225, 28,  30,  32,  34,  36,  38,  41,  43,  229, 231, 233, 235, 237};

// The table is not in ascending order (28 to 43 come after 225), hence the linear search. Steps
// 65, 69, 71 and 73 are left out on purpose: AfterSend queues their answer step itself, together
// with the timer that repeats them.
bool answer_follows(int step) {
    return step == 239 ||
           std::find(kAnswerFollows.begin(), kAnswerFollows.end(), step) != kAnswerFollows.end();
}

// An empty search text counts as not found. u16string::find would report it at position 0, and a
// modem answer left unset would then match whatever the modem sent.
bool contains(const std::u16string& text, std::u16string_view what) {
    return !what.empty() && text.find(what) != std::u16string::npos;
}

// Each byte becomes one UTF-16 unit with no decoding, which is right for ASCII text only.
std::u16string widen(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

} // namespace

// The answer comes in two layouts told apart by byte 4. In the main one that byte is the elevation
// mask itself, so values up to 90 pass, as '[' is 91; exactly 91 marks the extended layout, and
// anything above is refused with the options untouched.
bool ReadOptionsAnswer(std::span<const uint8_t> frame, ReceiverOptions& options) {
    FieldReader f(frame);
    uint8_t first = f.byte(4);
    if (first > '[')
        return false;
    // The extended layout sets nothing but the two flag words; the other fields keep what the main
    // answer gave them, so the two answers together make up the options.
    if (first == '[') {
        options.ext_flags1 = static_cast<uint32_t>(f.number(12, 4));
        options.ext_flags2 = static_cast<uint32_t>(f.number(16, 4));
        return true;
    }
    options.elevation_mask = first;
    options.collector_port = f.byte(14);
    options.port_count = f.byte(24);
    options.signal_class = f.byte(30);
    options.options_byte = f.byte(46);
    options.model_byte = f.byte(48);
    options.cmr_plus_byte = f.byte(49);
    options.rtcm_byte = f.byte(50);
    options.options2 = f.byte(52);
    return true;
}

// The port, host, line and events are used for as long as this object lives, so they must outlive
// it. The settings parameter is moved from, which is why the judge takes its limits from
// m_settings; that member has to be declared before m_judge.
CollectorReceiver::CollectorReceiver(LinkPort& port, StepHost& host, LineControl& line, FixEvents& events,
                                     CollectorSettings settings)
    : ReceiverProtocol(port, host), m_line(&line), m_events(&events), m_registration(host, m_judge_events),
      m_settings(std::move(settings)), m_judge(m_settings.limits), m_relay(*this, host) {
    // The events object points back here, so the receiver must stay where it was built: a moved or
    // copied one would leave the pointer on the old object.
    m_judge_events.owner = this;
}

// Gathers the last position frame and the options into one value. The horizontal and vertical
// precisions come from the same function and differ by the DOP passed in, hdop or vdop.
RegistrationFix CollectorReceiver::current_fix() const {
    RegistrationFix f;
    f.protocol_kind = protocol_kind();
    f.rtk = m_settings.positioning_kind == 0;
    f.pdop = m_frame.pdop;
    f.hdop = m_frame.hdop;
    f.h_precision = Precision(m_frame, m_frame.hdop, m_options.options_byte);
    f.v_precision = Precision(m_frame, m_frame.vdop, m_options.options_byte);
    f.statistics_valid = m_frame.statistics_valid();
    f.statistics_epochs = m_frame.statistics_epochs;
    f.week = m_frame.week;
    f.seconds_of_week = m_frame.time_of_week_ms / 1000;
    f.ecef = GeodeticToEcef(m_frame.latitude, m_frame.longitude, m_frame.height);
    return f;
}

// Returns -1 and leaves rec as it was until a first position has been read, and for protocol kinds
// other than 0. The position is the latest one, while the times are those of the registration.
int CollectorReceiver::GetPosRec(GpsPosRec& rec) const {
    if (!m_have_position || protocol_kind() != 0)
        return -1;
    RegistrationTimes times{m_registration.week(), m_registration.first_seconds(),
                            m_registration.last_seconds()};
    FillPosRec(rec, m_frame, m_rtk, m_settings.packets.antenna_height, m_options.options_byte, times);
    return 0;
}

// The texts are handed over before the message is posted, so that they are in place when the host
// acts on it.
void CollectorReceiver::status(const std::u16string& line1, const std::u16string& line2) {
    m_events->status_lines(line1, line2);
    host().step_message(kShowStatus, 0);
}

// Two switches run one after the other: the first sets texts and nothing else, the second does the
// shared work. A case that returns in the second ends the step; one that breaks goes on to the
// sequence of the protocol kind. Step 1 with an open port, for example, marks the link down here
// and then queues step 4 in CollectorSequence.
int CollectorReceiver::DispatchStep(int step) {
    static constexpr std::u16string_view kVrsSet = u"仮想基準点を\n設定しています";
    switch (step) {
    case 1:
        status(u"受信機に接続中...", u"受信機に接続中...");
        break;
    case 51:
        status(std::u16string(kVrsSet), std::u16string(kVrsSet));
        break;
    case 52:
        status(std::u16string(kVrsSet), u"補正データを\n待っています");
        break;
    case 124:
        status(u"仮想基準点を\n移動しています", u"仮想基準点を\n移動しています");
        break;
    case 145:
        status(u"モデム接続中...", u"モデム接続中...");
        break;
    case 153:
    case 162:
    case 216:
    case 223:
        status(u"モデム初期化中...", u"モデム初期化中...");
        break;
    case 155:
    case 164:
        status(u"ダイヤル中...", u"ダイヤル中...");
        break;
    case 170:
    case 174:
        status(u"モデム切断中...", u"モデム切断中...");
        break;
    case 193:
    case 196:
        status(u"基準局転送中...", u"基準局転送中...");
        break;
    case 243:
        if (m_engine_mode == 2)
            status(u"NMEAデータ受信中...", u"NMEAデータ受信中...");
        break;
    case 245:
        status(u"\n観測待機中", u"");
        break;
    default:
        break;
    }
    switch (step) {
    case 1:
        // The link stays marked down until step 48, so the link-up sound and notice come once per
        // loss and not each time step 48 runs.
        m_link_down = true;
        m_events->notify(kNotifyLinkDown);
        // Until a fix after the link is back: a recording now would take the last position from
        // before it went down.
        m_events->record_button(false);
        // With no port open the attempt ends here. Step 3 follows after 4.95 s, reopens the port
        // and queues step 1, and this goes round until a port is there.
        if (!m_line->port_open()) {
            status(u"受信機未接続", u"受信機未接続");
            later(3, 4950);
            return kStepDone;
        }
        m_probe.choose_next();
        break;
    case 2:
        // Moves the probe on, then joins the retry path: step 3 reopens the port and step 1 starts
        // connecting again.
        m_probe.advance(protocol_kind());
        queue(3);
        return kStepDone;
    case 3:
        m_line->reopen();
        queue(1);
        return kStepDone;
    case 6:
        // -1 stands for no row chosen; step 19 may put one in. Steps left from an earlier attempt
        // are dropped here, before the sequence's own step 6 queues the new ones. Clearing after
        // that would lose them.
        m_probe.chosen = -1;
        clear_queues();
        break;
    case 21:
        // The chosen row has to be taken before the sequence's step 21 puts m_probe.current on the
        // port.
        m_probe.take_chosen();
        clear_queues();
        break;
    case 48:
        m_events->status_lines(u"", u"");
        host().step_message(kShowStatus, 0xFF);
        if (m_link_down) {
            m_link_down = false;
            m_events->play_sound(kSoundLinkUp);
            m_events->notify(kNotifyLinkUp);
        }
        // State 1 means that a base is wanted but no particular point was asked for: on_position
        // requests it with step 115, and on_base accepts whichever comes.
        m_base_state = 1;
        m_work_allowed = true;
        m_judge.restart();
        clear_queues();
        // The requested mode comes into force here, just before the sequence's own step 48
        // branches on it.
        m_engine_mode = m_settings.requested_mode;
        break;
    case 245:
        // The waiting step queues itself, so it repeats until something clears the queue.
        // Returning here serves it alike for each protocol kind.
        queue(245);
        return Drain(step);
    default:
        break;
    }
    switch (protocol_kind()) {
    case 0:
        return CollectorSequence(step);
    case 1:
    case 2:
        // The low bit picks the handler: kind 1 uses entry 1 and kind 2 uses entry 0. An empty
        // entry makes the step not served.
        return m_other[protocol_kind() & 1] ? m_other[protocol_kind() & 1](step) : kStepNotServed;
    default:
        return kStepNotServed;
    }
}

// Three fixed packets are sent directly; the others are built from m_settings.packets, so a change
// there shows in the next packet built. A build that yields nothing counts as done, and a refused
// port is shown to the user and ends as malformed.
int CollectorReceiver::send_packet(int step) {
    static constexpr uint8_t kZero[1] = {0};
    switch (step) {
    case 87: // end of the settings: type 77 with the byte 0
        return SendStx(step, 77, kZero);
    case 89: // registration on and off
        return SendStx(step, 1, {});
    case 91:
        return SendStx(step, 2, {});
    default:
        break;
    }
    PacketBuild build = BuildCommandPacket(step, m_settings.packets);
    switch (build.outcome) {
    case PacketOutcome::send:
        // The row is only noted here. The port keeps its old setting until step 21, because the
        // receiver's answer to this packet is still to be read in step 20. A negative row leaves
        // nothing chosen.
        if (step == 19 && build.line_row >= 0)
            m_probe.chosen = build.line_row;
        return SendStx(step, build.type, build.data);
    case PacketOutcome::nothing:
        return kStepDone;
    case PacketOutcome::port_refused:
        host().show_error(build.message);
        return kStepMalformed;
    case PacketOutcome::not_served:
    default:
        return kStepNotServed;
    }
}

// Sends text to the far end of the correction link. With network input it goes to the caster;
// otherwise it is wrapped in a type 0x85 packet that the receiver passes on to the radio port. The
// kind matters on the second way only.
int CollectorReceiver::send_link_text(int step, uint8_t kind, const std::string& text) {
    uint8_t flags = m_settings.packets.correction_flags;
    if (flags & kNetworkInput) {
        // With no caster to take it the text is dropped and the step still counts as done, so the
        // sequence goes on.
        if ((flags & kCasterInput) && m_caster)
            m_caster->put(text);
        return kStepDone;
    }
    std::vector<uint8_t> data =
        PassThroughData(m_options.collector_port, m_settings.packets.radio_port, kind, text);
    return SendStx(step, 0x85, data);
}

int CollectorReceiver::gga_step(int step) {
    if (!(m_settings.packets.correction_flags & kNetworkInput))
        return kStepDone;
    // Only step 78 repeats, about every 10 s. The timer is set before the caster is looked at, so
    // the repetition goes on while none is connected.
    if (step == 78)
        later(78, 9950, kAppendPriority);
    if ((m_settings.packets.correction_flags & kCasterInput) && m_caster) {
        RoverSolution s;
        s.time_of_week_ms = m_frame.time_of_week_ms;
        s.latitude = m_frame.latitude;
        s.longitude = m_frame.longitude;
        s.height = m_frame.height;
        s.satellites = m_frame.satellites;
        s.hdop = m_frame.hdop;
        // The names count from 1 and the array from 0: flags4 is flags[3]. The third byte,
        // flags[2], is not passed on.
        s.flags1 = m_frame.flags[0];
        s.flags2 = m_frame.flags[1];
        s.flags4 = m_frame.flags[3];
        m_caster->put(RoverGga(s));
    }
    return kStepDone;
}

// Cuts from the front so that the newest bytes stay: 250 bytes with a keep of 100 give the last
// 100 and a dropped count of 150. Input that fits passes whole with a count of 0. The cut goes by
// bytes and can fall inside a message, which is why the count is returned.
CasterBytes KeepNewest(std::vector<uint8_t> bytes, size_t keep) {
    CasterBytes out;
    if (bytes.size() > keep) {
        out.dropped = bytes.size() - keep;
        bytes.erase(bytes.begin(), bytes.end() - static_cast<std::ptrdiff_t>(keep));
    }
    out.bytes = std::move(bytes);
    return out;
}

size_t RelayStepBytes(const LineSetting& line) {
    // Start, data, parity and stop bits of each byte on the line.
    const int bits = 1 + line.data_bits + (line.parity != 0 ? 1 : 0) + (line.stop_bits == 2 ? 2 : 1);
    // The 950 is the interval in milliseconds at which step 79 repeats. At 9600 baud with 8 data
    // bits, no parity and one stop bit, a byte takes 10 bits, so 9600 * 950 / 1000 = 9120 bits
    // make 912 bytes. Multiplying first keeps the fraction of a second from being lost.
    const size_t per_step =
        static_cast<size_t>(std::max(line.baud, 0)) * 950 / 1000 / static_cast<size_t>(bits);
    // The lower bound keeps a slow line, or a baud rate of zero or below (counted as 0), from
    // giving a limit at which nothing is relayed.
    return std::max(per_step, kRelayLeastStepBytes);
}

int CollectorReceiver::relay_step(int step) {
    if (!m_caster)
        return kStepDone;
    // Everything the caster sent is taken each step: what waited for a later step would be
    // relayed as fresh when it is not. What the line cannot carry before the next step is
    // dropped, the oldest first.
    CasterBytes taken = m_caster->take(RelayStepBytes(m_probe.current));
    // The gap is reported before the bytes are relayed, since the dropped ones came earlier in the
    // stream than those kept.
    m_relay.drop(taken.dropped);
    int result = m_relay.relay(step, taken.bytes, m_options.rtcm_byte);
    // Both notices are taken on each pass and are empty when there is nothing to say. If both are
    // set, the late one is shown last.
    for (std::u16string notice : {m_relay.take_oversize_notice(), m_relay.take_late_notice()})
        if (!notice.empty())
            status(notice, notice);
    return result;
}

// The flag tells the relay whether the stream is RTCM, and relies on the RTCM formats being
// numbered from kRtcm23 up.
void CollectorReceiver::reset_relay() {
    m_relay.reset(m_settings.packets.correction_format >= kRtcm23);
    constexpr uint8_t both = kNetworkInput | kCasterInput;
    // Bytes the caster gathered before this point are old by now and are thrown away, but only
    // where this link feeds a rover: mode 2 with both input flags set.
    if (m_engine_mode == 2 && (m_settings.packets.correction_flags & both) == both && m_caster)
        m_caster->clear();
}

// The sequence for protocol kind 0. This switch serves the steps that just send or read, whatever
// their number; what it does not list goes to the range handlers below. Step 59, for instance,
// lies in the rover's range but is served here, while step 61 reaches rover_setup.
int CollectorReceiver::CollectorSequence(int step) {
    static constexpr uint8_t kEnq[1] = {0x05};
    static constexpr uint8_t kBel[1] = {0x07};
    switch (step) {
    case 1:
        queue(4);
        return kStepDone;
    case 4:
        // The break is held for 300 ms and followed by 500 ms of rest before the first byte. Timed
        // steps are used instead of sleeping, so other work can run meanwhile.
        m_line->set_break(true);
        later(5, 300);
        return kStepDone;
    case 5:
        m_line->set_break(false);
        later(6, 500);
        return kStepDone;
    case 6:
        m_line->set_line(m_probe.current);
        // Only the sending steps are listed, because AfterSend puts each answer step in front of
        // the rest. Step 15 is absent too: OnPacket adds it when the answer to step 13 says there
        // are extended options.
        for (int next : {7, 9, 11, 13, 19, 21})
            queue(next);
        return Drain(step);
    case 7:
    case 22:
        return SendRaw(step, kEnq);
    case 8:
    case 23:
        return WaitByte(step, 0x06);
    case 9:
        return SendRaw(step, kBel);
    case 10:
        return WaitByte(step, 0x08);
    case 11:
        return SendStx(step, 6, {});
    case 12:
        return ReadStx(step, 7);
    case 14:
    case 16:
    case 74:
    case 86:
        return ReadStx(step, 75);
    case 17:
        return SendStx(step, 111, {});
    case 18:
        return ReadStx(step, 110);
    case 21:
        // After the switch to the new line setting the opening exchange (steps 22 and 23) is
        // repeated on it, and only then does step 48 count the link as up.
        m_line->set_line(m_probe.current);
        queue(22);
        queue(48);
        return kStepDone;
    case 48:
        // Has to come before the packets of steps 81 and 83 are built, as it may change the
        // tracking flags and the correction format in m_settings.packets.
        CheckCorrectionSupport();
        if (m_engine_mode == 1 || m_engine_mode == 2)
            for (int next : {81, 83, 87})
                queue(next);
        // Mode 2 goes through the rover setup first, which itself ends in step 64; the other modes
        // start monitoring directly.
        queue(m_engine_mode == 2 ? 49 : 64);
        return kStepDone;
    case 20:
    case 54:
    case 56:
    case 58:
    case 82:
    case 84:
    case 88:
    case 90:
    case 92:
    case 98:
    case 100:
    case 102:
    case 106:
    case 108:
    case 110:
    case 112:
    case 114:
    case 121:
    case 123:
    case 132:
    case 134:
    case 137:
    case 139:
    case 141:
        return WaitByte(step, 0x06);
    case 59:
    case 65:
        return SendStx(step, 8, {});
    case 60:
    case 66:
        return ReadStx(step, 9);
    case 67:
        return SendStx(step, 20, {});
    case 68:
        return ReadStx(step, 21);
    case 70:
        return ReadStx(step, 49);
    case 72:
        return ReadStx(step, 23);
    case 76:
    case 94:
        return ReadStx(step, 85);
    case 115:
        return SendStx(step, 52, {});
    case 116:
        return ReadStx(step, 53);
    case 118:
        return ReadStx(step, 51);
    case 13:
    case 15:
    case 19:
    case 69:
    case 71:
    case 73:
    case 75:
    case 81:
    case 83:
    case 85:
    case 87:
    case 89:
    case 91:
    case 93:
    case 97:
    case 99:
    case 101:
    case 105:
    case 107:
    case 109:
    case 111:
    case 113:
    case 117:
    case 120:
    case 122:
    case 136:
    case 138:
    case 140:
        return send_packet(step);
    default:
        break;
    }
    // The ranges do not overlap. A number between them, such as 142 or 180, that the switch above
    // does not list ends as not served.
    if (step >= 49 && step <= 63)
        return rover_setup(step);
    if (step >= 64 && step <= 135)
        return monitor_step(step);
    if (step >= 145 && step <= 178)
        return modem_step(step);
    if (step >= 193 && step <= 226)
        return base_step(step);
    return kStepNotServed;
}

// Sets up the rover for corrections. Whatever way vrs_point_kind 0, 1 or 2 selects, step 64 is
// queued last, so monitoring starts when the setup packets are through.
int CollectorReceiver::rover_setup(int step) {
    uint8_t format = m_settings.packets.correction_format;
    bool network = (m_settings.packets.correction_flags & kNetworkInput) != 0;
    switch (step) {
    case 49:
        // CheckRtkCapability has already told the user why, and stopping here leaves nothing
        // queued.
        if (!CheckRtkCapability())
            return kStepNotServed;
        for (int next : {97, 99, 136})
            queue(next);
        switch (m_settings.vrs_point_kind) {
        case 0:
            // The format decides the pair of packets: 101 and 113 up to kCmrPlus, 105 and 109 from
            // there up to kRtcm30. A higher value queues neither.
            if (format <= kCmrPlus) {
                queue(101);
                queue(113);
            } else if (format <= kRtcm30) {
                queue(105);
                queue(109);
            }
            for (int next : {138, 140, 64})
                queue(next);
            break;
        case 1:
            queue(63);
            break;
        case 2:
            // With a server, step 52 sends the point again and again until the receiver reports
            // corrections; without one, step 51 sends it once. State 2 makes on_base ignore bases
            // until the point asked for appears.
            queue(m_settings.vrs_server ? 52 : 51);
            m_base_state = 2;
            break;
        default:
            break;
        }
        // Done before any queued step runs, so step 52 relays into a link that starts empty.
        reset_relay();
        return kStepDone;
    case 51:
        queue(55);
        queue(62);
        return kStepDone;
    case 52:
        for (int next : {57, 59, 61})
            queue(next);
        // Step 79 is not running yet during the setup, so corrections have to be relayed from
        // here; without them the status that step 61 waits for could not come by way of the
        // network.
        return network ? relay_step(step) : kStepDone;
    case 53:
        return send_link_text(step, 4, ReferencePointMove());
    case 55:
        return send_link_text(step, 4,
                              ReferencePointVpt(m_settings.point_latitude, m_settings.point_longitude,
                                                m_settings.point_height));
    case 57:
        return send_link_text(step, 4,
                              ReferencePointGga(m_settings.point_latitude, m_settings.point_longitude,
                                                m_settings.point_height));
    case 61:
        // Bit 0x40 comes from the status byte of the last packet, which the answer to step 59 has
        // just refreshed. While it is clear, the round 52, 57, 59, 61 is repeated after 950 ms.
        if (m_frame_status & 0x40)
            queue(62);
        else
            later(52, 950);
        return kStepDone;
    case 62:
        queue(63);
        return Drain(step);
    case 63:
        // Unlike the plain setup in step 49, step 105 is queued for the CMR formats as well, and
        // step 107 follows it only where options2 has bit 0x10.
        if (format <= kRtcm30) {
            queue(105);
            if (m_options.options2 & 0x10)
                queue(107);
            queue(format <= kCmrPlus ? 113 : 109);
        }
        for (int next : {111, 138, 140, 64})
            queue(next);
        return kStepDone;
    default:
        return kStepNotServed;
    }
}

int CollectorReceiver::monitor_step(int step) {
    bool relays = (m_settings.packets.correction_flags & kNetworkInput) != 0;
    switch (step) {
    case 64:
        // One pass starts the monitoring. Afterwards 65, 69, 71 and 73 repeat by the timers
        // AfterSend sets, while 67 is sent once. It stands before 69 because its answer holds the
        // leap seconds with which position frames are read.
        for (int next : {65, 67, 69, 71, 73, 77})
            queue(next);
        StopRegistration();
        return kStepDone;
    case 77:
        reset_relay();
        if (m_engine_mode == 2 && relays) {
            // The reporting of the position (78) and the relaying (79) are started here once and
            // then rearm themselves. They start after the relay has been reset, so they never work
            // on leftovers from the setup.
            host().step_message(kAppendPriority, 78);
            host().step_message(kAppendPriority, 79);
        }
        return kStepDone;
    case 78:
        return gga_step(step);
    case 79:
        if (!relays)
            return kStepDone;
        // Rearmed before the relay runs, so a relay that returns an error does not end the loop.
        // The interval is the one RelayStepBytes counts with. Once the network flag is cleared,
        // the check above lets the loop end.
        later(79, 950, kAppendPriority);
        return relay_step(step);
    case 95:
        return relays ? relay_step(step) : kStepDone;
    case 119:
        // CheckRtkCapability also sets m_work_allowed again, which RequestRtkStart had taken away.
        if (m_engine_mode != 2 || !CheckRtkCapability())
            return kStepNotServed;
        m_judge.restart();
        m_work_allowed = true;
        m_events->play_sound(kSoundFixLost);
        // Step 64 queues the monitoring requests afresh, so those still waiting are dropped first.
        clear_queues();
        for (int next : {120, 122, 64})
            queue(next);
        return kStepDone;
    case 124:
        m_judge.restart();
        // State 2 makes on_base hold back the old base: for point kind 1 until it moves, for kind
        // 2 until it is the point asked for.
        m_base_state = 2;
        m_work_allowed = true;
        clear_queues();
        if (m_settings.vrs_point_kind == 1) {
            queue(131);
            queue(135);
        } else if (m_settings.vrs_point_kind == 2) {
            queue(133);
            queue(135);
        }
        return kStepDone;
    case 131:
        return send_link_text(step, 4, ReferencePointMove());
    case 133:
        return send_link_text(step, 4,
                              ReferencePointVpt(m_settings.point_latitude, m_settings.point_longitude,
                                                m_settings.point_height));
    case 135:
        // Queues the return to monitoring and drains the port, so the requests start without input
        // left from the move.
        queue(64);
        return Drain(step);
    default:
        return kStepNotServed;
    }
}

// Relies on the order of the model codes. M06 and above reach their modem by pass-through packets,
// models below it by raw text on the line.
bool CollectorReceiver::modem_model() const {
    return protocol_kind() == 0 && ModelCodeFromByte(m_options.model_byte) >= M06;
}

// Dials or hangs up, each in two ways. Raw text dials by 150, 153 and 155 and leaves through the
// break of 157 and 158; pass-through packets dial by 160, 162 and 164 and leave through 176. Both
// ways meet in step 159, which queues the end step.
int CollectorReceiver::modem_step(int step) {
    const CollectorSettings& s = m_settings;
    // Throws away what is waiting on the port, so that a late answer to an earlier command is not
    // taken for the answer to the next one.
    auto drain = [this] {
        uint8_t byte = 0;
        while (port().read_byte(byte)) {
        }
    };
    switch (step) {
    case 145:
        // Checked before the queues are cleared: when a parameter is missing, the steps already
        // waiting are left as they are.
        if (!CheckModemParams())
            return -4;
        clear_queues();
        queue(146);
        queue(148);
        // Phone mode 1 dials; any other value hangs up.
        queue(s.phone_mode == 1 ? 152 : 167);
        return kStepDone;
    case 146:
    case 148:
    case 150:
        return send_packet(step);
    case 147:
    case 149:
    case 151:
    case 161:
    case 173:
    case 177:
        return WaitByte(step, 0x06);
    case 152:
        if (modem_model()) {
            queue(160);
        } else {
            queue(150);
            queue(153);
        }
        return kStepDone;
    case 153: {
        std::string text = s.modem_init + "\r\n";
        return SendRaw(step, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    }
    case 155: {
        std::string text = s.modem_dial + "\r\n";
        return SendRaw(step, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    }
    case 168:
        return SendRaw(step, std::span(reinterpret_cast<const uint8_t*>("+++"), 3));
    case 170: {
        std::string text = s.modem_hangup + "\r\n";
        return SendRaw(step, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    }
    case 154:
    case 156:
    case 169:
    case 171:
        // OnTextReply judges the text and either moves on or reads further; when the time runs
        // out, OnTimeout goes to step 157 instead of failing.
        return ReadTextReply(step, s.answer_wait_seconds);
    case 157:
        m_line->set_break(true);
        later(158, 300);
        return kStepDone;
    case 158:
        m_line->set_break(false);
        later(159, 500);
        return kStepDone;
    case 159:
        // The mode is looked at again to find the matching end step, 166 after dialling or 178
        // after hanging up.
        queue(s.phone_mode == 1 ? 166 : 178);
        return Drain(step);
    case 160:
    case 172:
        return send_link_text(step, 0, "+++");
    case 162:
        drain();
        m_modem_answer.clear();
        return send_link_text(step, 0, s.modem_init + "\r\n");
    case 164:
        m_modem_answer.clear();
        return send_link_text(step, 0, s.modem_dial + "\r\n");
    case 174:
        drain();
        m_modem_answer.clear();
        return send_link_text(step, 0, s.modem_hangup + "\r\n");
    case 176:
        drain();
        return send_link_text(step, 1, "");
    case 163:
    case 165:
    case 175:
        return ReadStxStream(step, 0x85, s.answer_wait_seconds);
    case 166:
    case 178:
        // Failed attempts end here as well. The flag tells them apart: it is set by a connection
        // when dialling and by NO CARRIER when hanging up.
        if (m_modem_success)
            m_events->play_sound(kSoundModemDone);
        return kStepDone;
    case 167:
        if (modem_model()) {
            queue(172);
        } else {
            queue(150);
            // A modem takes "+++" as its escape only with silence around it, hence the wait of
            // nearly a second before it here and after it in OnTextReply.
            later(168, 950);
        }
        return kStepDone;
    default:
        return kStepNotServed;
    }
}

// Sets up the base station. Phone mode 3 prepares the modem first, by raw text (214, 216) or by
// pass-through packets (221 to 225), and both ways meet in step 220; other modes go straight to
// the output packets of step 196.
int CollectorReceiver::base_step(int step) {
    const CollectorSettings& s = m_settings;
    uint8_t format = s.packets.correction_format;
    switch (step) {
    case 193:
        clear_queues();
        queue(194);
        if (s.phone_mode == 3) {
            if (!CheckModemParams())
                return -4;
            queue(212);
            if (modem_model()) {
                queue(221);
            } else {
                queue(214);
                queue(216);
            }
        } else {
            queue(196);
        }
        return kStepDone;
    case 194:
    case 197:
    case 199:
    case 201:
    case 203:
    case 205:
    case 207:
    case 209:
    case 212:
    case 214:
        return send_packet(step);
    case 195:
    case 198:
    case 200:
    case 202:
    case 204:
    case 206:
    case 208:
    case 210:
    case 213:
    case 215:
    case 222:
    case 226:
        return WaitByte(step, 0x06);
    case 196:
        // Each format family has its own packets around the shared step 201. Any other format gets
        // none and goes directly to step 211.
        if (format <= kCmrPlus) {
            for (int next : {197, 201, 203, 207})
                queue(next);
        } else if (format <= kRtcm30) {
            for (int next : {199, 201, 205, 209})
                queue(next);
        }
        queue(211);
        return kStepDone;
    case 211:
        // For the base the flag is set by OnDone when the last output packet, step 207 or 209, has
        // been acknowledged.
        if (m_modem_success)
            m_events->play_sound(kSoundModemDone);
        return kStepDone;
    case 216: {
        std::string text = s.modem_init + "\r\n";
        return SendRaw(step, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    }
    case 217:
        return ReadTextReply(step, s.answer_wait_seconds);
    case 218:
        m_line->set_break(true);
        later(219, 300);
        return kStepDone;
    case 219:
        m_line->set_break(false);
        later(220, 500);
        return kStepDone;
    case 220:
        // A modem that answered as expected has had phone_mode set to 0, so the output setup
        // follows. If the wait ran out the mode is still 3, and the sequence ends without setting
        // up the output.
        queue(m_settings.phone_mode == 3 ? 211 : 196);
        return Drain(step);
    case 221:
        return send_link_text(step, 0, "+++");
    case 223: {
        uint8_t byte = 0;
        while (port().read_byte(byte)) {
        }
        m_modem_answer.clear();
        return send_link_text(step, 0, s.modem_init + "\r\n");
    }
    case 224:
        return ReadStxStream(step, 0x85, s.answer_wait_seconds);
    case 225: {
        uint8_t byte = 0;
        while (port().read_byte(byte)) {
        }
        return send_link_text(step, 1, "");
    }
    default:
        return kStepNotServed;
    }
}

// The permission is taken away on entry, so each refusal leaves it off. While it is off, OnPacket
// ignores packets of types 51 and 53. Kinds 1 and 2 are refused without a message.
bool CollectorReceiver::CheckRtkCapability() {
    m_work_allowed = false;
    uint8_t kind = protocol_kind();
    if (kind == 1 || kind == 2)
        return false;
    bool allowed = true;
    if (kind == 0) {
        if (m_settings.positioning_kind == 0 && !(m_options.options_byte & 0x08)) {
            host().show_error(u"RTK-OTF機能がないため\n作業できません。");
            return false;
        }
        // Virtual points need bit 0x10 of options2. Model M04 without it is still allowed, unless
        // the corrections come over the network.
        if (m_settings.vrs_point_kind != 0 && !(m_options.options2 & 0x10)) {
            if (ModelCodeFromByte(m_options.model_byte) != M04) {
                host().show_error(u"この受信機は\nVRSに対応していません。");
                allowed = false;
            } else if (m_settings.packets.correction_flags & kNetworkInput) {
                host().show_error(u"この受信機は\nネットワーク通信を使用したVRSに対応していません。");
                allowed = false;
            }
        }
    }
    m_work_allowed = allowed;
    return allowed;
}

// Fits the settings to what the receiver can do, in this order: tracking flags, then the format
// that a virtual point calls for, then the check of that format. It changes settings and informs
// the user but does not stop the work.
void CollectorReceiver::CheckCorrectionSupport() {
    if (m_engine_mode == 0)
        return;
    PacketContext& c = m_settings.packets;
    const int track_index = m_engine_mode == 1 ? 0 : 1;
    // Support is bit 21 of ext_flags1. When it is missing, the choice is switched off both in the
    // packets still to be built and in the GpsTrack setting (its bit 0), so the two stay in step.
    if ((c.correction_flags & kL2cTracking) && !((m_options.ext_flags1 >> 21) & 1)) {
        c.correction_flags &= static_cast<uint8_t>(~kL2cTracking);
        SetGpsTrack(track_index, GetGpsTrack(track_index) & ~1);
        host().show_info(u"接続中の受信機は、L2C信号に未対応です。\n条件を「OFF」に変更しました。");
    }
    // Both signs are needed: the top bit of options_byte (a value of 0x80 or more) and bit 0 of
    // ext_flags2.
    if ((c.correction_flags & kGlonassTracking) &&
        (m_options.options_byte < 0x80 || !(m_options.ext_flags2 & 1))) {
        c.correction_flags &= static_cast<uint8_t>(~kGlonassTracking);
        SetGpsTrack(track_index, GetGpsTrack(track_index) & ~2);
        host().show_info(u"接続中の受信機は、GLONASS信号に未対応です。\n条件を「OFF」に変更しました。");
    }
    std::u16string_view advice = u"補正信号設定を確認してください。";
    if (m_settings.vrs_point_kind != 0) {
        if (m_engine_mode != 2)
            return;
        advice = u"補正データを確認してください。";
        // With a virtual point the configured format is replaced, because the source of the
        // corrections decides it. RTCM 2.3 is the default. Over a caster ntrip_form chooses: with
        // the server and service 0, form 2 gives CMR and a form outside 0 to 3 keeps the default;
        // in the other cases form 0 gives RTCM 2.3 and the rest RTCM 3.0.
        c.correction_format = kRtcm23;
        constexpr uint8_t both = kNetworkInput | kCasterInput;
        if ((c.correction_flags & both) == both) {
            const int form = m_settings.ntrip_form;
            if (m_settings.vrs_server && m_settings.vrs_service == 0) {
                static constexpr uint8_t kByForm[] = {kRtcm23, kRtcm30, kCmr, kCmrPlus};
                if (form >= 0 && form <= 3)
                    c.correction_format = kByForm[form];
            } else {
                c.correction_format = form == 0 ? kRtcm23 : kRtcm30;
            }
        }
    }
    const char16_t* name = nullptr;
    switch (c.correction_format) {
    case kCmr:
        if (m_options.options_byte & (m_engine_mode == 2 ? 0x20 : 0x40))
            name = u"CMR";
        break;
    case kCmrPlus:
        if (!(m_options.cmr_plus_byte & 0x04))
            name = u"CMR+";
        break;
    case kRtcm23:
        if (!(m_options.rtcm_byte & 0x02))
            name = u"RTCM 2.3";
        break;
    case kRtcm30:
        if (!(m_options.rtcm_byte & 0x04))
            name = u"RTCM 3.0";
        break;
    default:
        break;
    }
    if (name != nullptr)
        host().show_warning(u"接続中の受信機は、" + std::u16string(name) + u"に\n対応していません。\n" +
                            std::u16string(advice));
}

// Maps the model to the type number of its built-in antenna. 0 means it has none, and then the
// configured antenna type is left alone and false is returned.
bool CollectorReceiver::SelectInternalAntenna() {
    uint16_t type = 0;
    if (protocol_kind() == 0) {
        switch (ModelCodeFromByte(m_options.model_byte)) {
        case M10:
        case M13:
            type = 97;
            break;
        case M11:
            type = 252;
            break;
        case M12:
            type = 199;
            break;
        case M14:
            type = 198;
            break;
        case M15:
            type = 253;
            break;
        case M16:
            type = 186;
            break;
        case M17:
            type = 381;
            break;
        default:
            break;
        }
    }
    m_internal_antenna = type != 0;
    if (!m_internal_antenna)
        return false;
    m_settings.packets.antenna_type = type;
    // The preference is written only for a mode 2 session with positioning kind 0 and no option
    // word; in other cases the type holds for the packets alone.
    if (m_settings.requested_mode == 2 && m_settings.positioning_kind == 0 && m_settings.option_word == 0)
        SetIntJkn(u"RovAntenaType", type);
    return true;
}

// Only the first missing parameter is reported. The expected answer is required in each phone
// mode, the others just where the mode uses them: init for 1 and 3, dial for 1, hang-up for 2.
bool CollectorReceiver::CheckModemParams() {
    const CollectorSettings& s = m_settings;
    std::u16string_view missing;
    if ((s.phone_mode == 1 || s.phone_mode == 3) && s.modem_init.empty())
        missing = u"モデム初期化パラメータが\n設定されていません。";
    else if (s.phone_mode == 1 && s.modem_dial.empty())
        missing = u"ダイヤルパラメータが\n設定されていません。";
    else if (s.phone_mode == 2 && s.modem_hangup.empty())
        missing = u"モデム切断パラメータが\n設定されていません。";
    else if (s.modem_answer.empty())
        missing = u"モデム応答パラメータが\n設定されていません。";
    if (missing.empty())
        return true;
    host().show_error(missing);
    return false;
}

// The permission goes at once and not when step 119 runs, so status packets arriving in between
// are no longer judged. Step 119 gives it back if the receiver qualifies.
void CollectorReceiver::RequestRtkStart() {
    m_work_allowed = false;
    m_events->record_button(false);
    m_events->notify(kNotifyFixLost);
    queue(119);
}

// Works like RequestRtkStart, but step 124 gives the permission back without checking the
// capabilities again.
void CollectorReceiver::RequestNetworkRestart() {
    m_work_allowed = false;
    m_events->record_button(false);
    m_events->notify(kNotifyFixLost);
    queue(124);
}

void CollectorReceiver::AfterSend(int step) {
    // The answer step goes in front of all that is queued, as another packet sent first would mix
    // its answer with this one.
    if (answer_follows(step))
        front(step + 1);
    switch (step) {
    case 65:
    case 73:
        front(step + 1);
        // The next request is timed from the sending and not from the answer, so a lost answer
        // does not end the polling.
        later(step, 4950);
        break;
    case 69:
        front(70);
        later(69, 950);
        break;
    case 71:
        front(72);
        later(71, 2950);
        break;
    case 40:
    case 83:
        // The packet has gone out, so OnDone stops asking for step 83 after each position.
        m_resend = false;
        break;
    default:
        break;
    }
}

// Sorts packets by their type in f[2] and not by the step that was waiting, so the data is stored
// whichever step read it. The step counts only for the answer to the first options request and for
// modem texts.
void CollectorReceiver::OnPacket(int step) {
    std::span<const uint8_t> f = frame();
    if (f.size() < 4)
        return;
    // Kept for later: step 61 waits for bit 0x40 of it, and on_position looks at others.
    m_frame_status = f[1];
    switch (f[2]) {
    case 7:
        m_identity = ReadIdentityAnswer(f);
        break;
    case 9: {
        // Pairs of offset and length in the answer; the third text, for example, is 2 bytes at
        // offset 6. The loop goes by the size of m_status_texts, which must not exceed the number
        // of pairs.
        static constexpr std::pair<size_t, size_t> kTexts[] = {{4, 1},  {5, 1},  {6, 2},  {8, 3},
                                                               {11, 3}, {14, 4}, {19, 4}, {23, 2}};
        FieldReader r(f);
        for (size_t i = 0; i < m_status_texts.size(); ++i)
            m_status_texts[i] = r.text(kTexts[i].first, kTexts[i].second, true);
        break;
    }
    case 21:
        m_leap_seconds = ReadLeapSeconds(f);
        break;
    case 23:
        ReadSatelliteAnswer(f, m_satellites);
        break;
    case 49:
        m_frame = ReadPositionFrame(f, m_leap_seconds);
        m_have_position = true;
        on_position();
        break;
    case 51:
        if (m_work_allowed) {
            m_rtk = ReadRtkStatus(f);
            on_rtk_status();
        }
        break;
    case 53:
        if (m_work_allowed)
            on_base(f);
        break;
    case 75:
        if (ReadOptionsAnswer(f, m_options)) {
            (f[4] == '[' ? m_extended_frame : m_options_frame).assign(f.begin(), f.end());
            // BuildCommandPacket sees the packet settings and not m_options, so the fields it
            // needs are copied over after each options answer.
            PacketContext& c = m_settings.packets;
            c.collector_port = m_options.collector_port;
            c.port_count = m_options.port_count;
            c.signal_class = m_options.signal_class;
            c.options_byte = m_options.options_byte;
            c.options2 = m_options.options2;
            c.ext_flags1 = m_options.ext_flags1;
            c.ext_flags2 = m_options.ext_flags2;
            c.model = ModelCodeFromByte(m_options.model_byte);
            // The main answer to step 13 opens a new connection, and extended flags kept from an
            // earlier receiver must not count for this one. They are zeroed in both places, since
            // the copy above has just carried the old values over. Step 15 asks for new ones if
            // the top bit of options2 says there are any.
            if (step == 14 && f[4] != '[') {
                m_options.ext_flags1 = m_options.ext_flags2 = 0;
                m_extended_frame.clear();
                c.ext_flags1 = c.ext_flags2 = 0;
                SelectInternalAntenna();
                if (m_options.options2 >= 128)
                    front(15);
            }
        }
        break;
    case 85:
        ReadSatelliteUsage(f, m_satellites, m_options.options_byte, m_tracked, m_satellite_list);
        break;
    case 0x85:
        on_modem_text(step);
        break;
    default:
        break;
    }
}

void CollectorReceiver::on_position() {
    if (m_engine_mode == 2) {
        // front puts a step ahead of the rest, so the one added last runs first: the base (115) is
        // read before the RTK status (117). The base is asked for only while it is not settled or
        // when status bit 0x20 is set.
        front(117);
        if (m_base_state != 0 || (m_frame_status & 0x20))
            front(115);
        return;
    }
    if (m_settings.notify_positions)
        m_events->notify(m_frame.flags[1] < 5 ? kNotifyPosition : kNotifyUsablePosition);
    // Each later test overwrites the text, so the last one to apply wins: a low battery hides a
    // PDOP out of range, which hides a lack of satellites.
    std::u16string text = u"観測待機中";
    if (m_frame.satellites < m_settings.limits.min_satellites)
        text = u"衛星数が不足";
    if (m_frame.pdop > static_cast<float>(m_settings.limits.dop_limit))
        text = u"PDOPが範囲外";
    if (m_frame_status & 0x02)
        text = u"バッテリが不足";
    std::u16string pdop = u"PDOP=" + FixedText(m_frame.pdop, 1);
    status(pdop + u"\n" + text, pdop);
}

// Takes the base position the receiver works with. m_base_state is 0 once a base is accepted, 1
// when any base will do and 2 while a point asked for is awaited; returning early leaves the state
// as it is, so on_position goes on asking.
void CollectorReceiver::on_base(std::span<const uint8_t> frame) {
    FieldReader f(frame);
    std::array<double, 3> base = {f.float64(80), f.float64(88), f.float64(96)};
    auto distance = [](const std::array<double, 3>& a, const std::array<double, 3>& b) {
        return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
    };
    const CollectorSettings& s = m_settings;
    if (s.vrs_point_kind == 1 && m_base_state != 1 && distance(base, m_base_ecef) < 0.01)
        return; // the virtual point has not moved yet
    if (s.vrs_point_kind == 2) {
        std::array<double, 3> point = GeodeticToEcef(s.point_latitude, s.point_longitude, s.point_height);
        bool elsewhere = distance(base, point) > 0.01;
        if (m_base_state == 2 && elsewhere)
            return; // not yet the point asked for
        // Outside such a wait a base that is not at the configured point means it was changed from
        // elsewhere. The user is warned, and the new base is still accepted below.
        if (m_base_state != 2 && elsewhere)
            host().show_warning(
                u"仮想基準点座標が自動的に\n変更されました。\n作業を中止する場合は、\n本画面を閉じて\n"
                u"「移動局観測(測設)」を\n終了してください。");
    }
    m_base_ecef = base;
    m_base_position = EcefToGeodetic(base[0], base[1], base[2]);
    // Ends the requests for the base and lets GetBasePosition answer.
    m_base_state = 0;
    m_have_base = true;
    m_events->notify(311);
}

// While a new base is awaited the old one counts as unknown, although it is still stored. The
// outputs are set to 0 then, so the return value has to be checked.
bool CollectorReceiver::GetBasePosition(double& latitude, double& longitude, double& height) const {
    bool known = protocol_kind() == 0 && m_base_state == 0 && m_have_base;
    latitude = known ? m_base_position[0] : 0.0;
    longitude = known ? m_base_position[1] : 0.0;
    height = known ? m_base_position[2] : 0.0;
    return known;
}

// Pairs the RTK status just read with the last position frame. They belong together because
// on_position asks for the status right after each position.
void CollectorReceiver::on_rtk_status() {
    FixEpoch epoch{m_frame,
                   m_rtk,
                   m_settings.positioning_kind,
                   m_base_state,
                   Precision(m_frame, m_frame.hdop, m_options.options_byte),
                   Precision(m_frame, m_frame.vdop, m_options.options_byte)};
    m_previous_usable = m_judge.process(epoch, m_judge_events) == 1;
}

// Looks for the text anywhere in the answer, so echoes and line ends around it do no harm.
bool CollectorReceiver::answer_matches(const std::u16string& text) const {
    return contains(text, widen(m_settings.modem_answer)) || contains(text, u"OK");
}

bool CollectorReceiver::connected(const std::u16string& text) const {
    // "OK" ends a dial that made no data call (the expected answer is "OK" by default): only a
    // CONNECT, or an expected answer of the modem's own other than that, is a connection.
    const std::u16string expected = widen(m_settings.modem_answer);
    return contains(text, u"CONNECT") || (expected != u"OK" && contains(text, expected));
}

// True means that the dial is over, not that it worked. CONNECT also sets m_modem_success; NO
// CARRIER or OK ends it with the flag unchanged; a text with none of these makes the caller read
// on.
bool CollectorReceiver::dial_ended(const std::u16string& text) {
    if (connected(text)) {
        m_modem_success = true;
        return true;
    }
    return contains(text, u"NO CARRIER") || contains(text, u"OK");
}

void CollectorReceiver::on_modem_text(int step) {
    // The answer can be spread over several packets, so the text is collected and the whole of it
    // is searched each time. The sending steps empty it before a new command.
    if (!AppendModemText(frame(), m_modem_answer))
        return;
    const std::u16string& text = m_modem_answer;
    switch (step) {
    case 163:
        queue(answer_matches(text) ? 164 : 163);
        break;
    case 165:
        queue(dial_ended(text) ? 176 : 165);
        break;
    case 175:
        if (contains(text, u"NO CARRIER"))
            m_modem_success = true;
        queue(contains(text, u"NO CARRIER") ? 176 : 175);
        break;
    case 224:
        if (answer_matches(text)) {
            m_settings.phone_mode = 0;
            queue(225);
        } else {
            front(224);
        }
        break;
    default:
        break;
    }
}

// Chooses what follows a step that has been answered. The 950 ms after steps 161, 173 and 222 are
// the silence the modem needs after "+++". Steps 177 and 226 go past the break steps, which belong
// to the raw text way.
int CollectorReceiver::OnDone(int step) {
    switch (step) {
    case 70:
        if (m_resend)
            front(83);
        break;
    case 72:
        front(75);
        break;
    case 161:
        later(162, 950);
        break;
    case 173:
        later(174, 950);
        break;
    case 222:
        later(223, 950);
        break;
    case 177:
        queue(159);
        break;
    case 226:
        queue(220);
        break;
    case 208:
    case 210:
        m_modem_success = true;
        break;
    default:
        break;
    }
    return kStepDone;
}

// A text that does not match puts the same step in front again, so reading goes on until the
// expected answer comes or OnTimeout takes over.
int CollectorReceiver::OnTextReply(int step, const std::u16string& text) {
    bool handled = true;
    switch (step) {
    case 154:
        handled = answer_matches(text);
        if (handled)
            queue(155);
        break;
    case 156:
        handled = dial_ended(text);
        if (handled)
            queue(157);
        break;
    case 169:
        handled = answer_matches(text);
        if (handled)
            later(170, 950);
        break;
    case 171:
        handled = contains(text, u"NO CARRIER");
        if (handled) {
            m_modem_success = true;
            queue(157);
        }
        break;
    case 217:
        handled = answer_matches(text);
        if (handled) {
            // Marks the modem as prepared; step 220 reads this to go on to the output packets.
            m_settings.phone_mode = 0;
            queue(218);
        }
        break;
    default:
        handled = false;
        break;
    }
    if (!handled)
        front(step);
    return kStepDone;
}

// A refusal of steps 88, 102 or 116 is accepted and the sequence goes on. The other cases at most
// add a message for the user, and the base class then decides what the refusal means for the step.
int CollectorReceiver::OnNak(int step) {
    bool kind0 = protocol_kind() == 0;
    ModelCode model = ModelCodeFromByte(m_options.model_byte);
    switch (step) {
    case 88:
    case 102:
    case 116:
        return kStepDone;
    case 141: // the receiver is still taking the NMEA output it was given: a second, then on
        host().settle(1000);
        return kStepDone;
    case 98:
    case 110:
    case 112:
    case 114:
    case 147:
    case 195:
    case 208:
    case 210:
        if (kind0 && model == M05)
            host().show_error(u"衛星が捕捉されていません。");
        break;
    case 204:
        if (kind0 && model >= M06)
            host().show_error(u"アンテナ設定を確認してください。");
        break;
    case 206:
        host().show_error(u"RTCM出力できません。\n補正信号設定を確認してください。");
        break;
    default:
        break;
    }
    return ReceiverProtocol::OnNak(step);
}

// A modem that stays silent does not fail the sequence: these steps go on to the ones that leave
// the modem, so the line is given back to the receiver. In any other step a timeout is reported as
// such.
int CollectorReceiver::OnTimeout(int step) {
    switch (step) {
    case 154:
    case 156:
    case 169:
    case 171:
        queue(157);
        return kStepDone;
    case 163:
    case 165:
    case 173:
    case 175:
        queue(176);
        return kStepDone;
    case 217:
        queue(218);
        return kStepDone;
    case 224:
        queue(225);
        return kStepDone;
    default:
        return kStepTimeout;
    }
}

} // namespace olza::gnss
