/*
 * Runs a GNSS receiver for a window, joining one collector engine, an optional engine for protocol
 * kind 1 or 2, the port and the user interface. A step enters through dispatch_step, goes to the
 * collector, which has been given a callback into the other engine, and ends in refresh, which
 * copies the results into the data the window shows. The engines answer through the same object,
 * as step messages, timers, message boxes, sounds and notifications. The collector's settings are
 * the shared state: the setters write them. Attach has to come before the first step message or
 * timer, since without a window these are dropped.
 */
#include "libs/gnsslink/link/link_engine.h"

#include "libs/formkit/message_box.h"
#include "libs/gnsslink/engine/pos_rec_fill.h"
#include "libs/gnsslink/face/gdi_helpers.h"
#include "libs/gnsslink/protocol/gps_clock.h"
#include "libs/gnsslink/protocol/receiver_model.h"
#include "libs/gnsslink/replies/field_reader.h"
#include "libs/prefstore/prefstore.h"
#include "outside/mathkit/mathkit.h"
#include "platform/device/play_sound.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/time.h"
#include "platform/user/cursor.h"
#include "platform/user/resource.h"
#include "platform/user/user.h"

#include <algorithm>

namespace olza::gnss {

namespace {

// engine_mode gets the requested mode, not the mode the collector is running in. The result is a
// copy, so a mode requested later reaches the ZBEX engine by building it again, as
// SetRequestedMode does.
ZbexSettings zbex_settings(const CollectorSettings& s) {
    ZbexSettings z;
    z.engine_mode = s.requested_mode;
    z.positioning_kind = s.positioning_kind;
    z.vrs_point_kind = s.vrs_point_kind;
    z.fix_dimension = s.packets.fix_dimension;
    z.elevation_mask = s.packets.elevation_mask;
    z.limits = s.limits;
    z.notify_positions = s.notify_positions;
    z.correction_line = s.packets.radio;
    return z;
}

// Modem commands are plain ASCII; anything else cannot reach the modem and is dropped.
std::string ToAnsi(const std::u16string& text) {
    // The test is made on each UTF-16 unit, so both halves of a surrogate pair go too. Full-width
    // digits are dropped as well: "AT" followed by a full-width 1 gives just "AT".
    std::string out;
    for (char16_t c : text)
        if (c < 0x80)
            out.push_back(static_cast<char>(c));
    return out;
}

} // namespace

// The pointers to the port and line lead either to the caller's objects or to members of this
// object, which is why it cannot be copied. Ownership depends on port alone: with a caller's port,
// opening, closing and draining the own port are skipped.
LinkEngine::LinkEngine(LinkSettings settings, LinkPort* port, LineControl* line)
    : m_link(std::move(settings)), m_port_line(m_port), m_drainer(m_port),
      m_link_port(port != nullptr ? port : &m_port), m_line(line != nullptr ? line : &m_port_line),
      m_own_port(port == nullptr) {
    m_port.set_failure_notice([this](std::u16string_view text) { show_error(text); });
    // This object is passed twice, as the host of the steps and as the receiver of fix events. The
    // collector must exist before build_other and refresh, which both read from it.
    m_collector = std::make_unique<CollectorReceiver>(*m_link_port, *this, *m_line, *this, m_link.engine);
    m_collector->set_caster(&m_caster);
    build_other();
    data.port_number = m_link.port_number;
    refresh();
}

// The drainer works on m_port, so it is stopped while every member still exists. This also runs
// when StartDrainer was never called, so stop must accept that.
LinkEngine::~LinkEngine() {
    m_drainer.stop();
}

// Drops both extra engines and builds the one the current protocol kind needs; for kind 0 both
// pointers stay null. What the old engine had gathered, such as its solution and satellites, goes
// with it.
void LinkEngine::build_other() {
    const CollectorSettings& s = m_collector->settings();
    m_zbex.reset();
    m_nmea.reset();
    if (protocol_kind() == 1) {
        m_zbex = std::make_unique<ZbexReceiver>(*m_link_port, *this, *m_line, *this, zbex_settings(s),
                                                [this] { return m_collector->probe().current; });
        // The callback looks up m_zbex when it is called, so after a rebuild it reaches the new
        // engine and not the destroyed one.
        m_collector->set_sequence(1, [this](int step) { return m_zbex->ZbexSequence(step); });
    } else if (protocol_kind() == 2) {
        NmeaReceiver::Settings n{s.requested_mode, s.positioning_kind, s.limits, s.notify_positions};
        m_nmea = std::make_unique<NmeaReceiver>(*m_link_port, *this, *this, n, [this] {
            return m_line->set_line(m_collector->settings().packets.radio);
        });
        m_collector->set_sequence(2, [this](int step) { return m_nmea->NmeaSequence(step); });
    }
}

// Steps and timers go to window, while notifications go to caller, which also owns the message
// boxes.
void LinkEngine::Attach(HWND window, HWND caller, UINT message) {
    m_window = window;
    m_caller = caller;
    m_message = message;
}

int LinkEngine::OpenPort() {
    // The number is checked before ownership, so a caller's port also needs a positive port number
    // in the settings, although it is not opened here.
    if (m_link.port_number <= 0)
        return -1;
    if (!m_own_port)
        return 0;
    return m_port.open(m_link.port_number, m_link.address);
}

void LinkEngine::ClosePort() {
    if (m_own_port)
        m_port.close();
}

bool LinkEngine::ProbePort() {
    // A caller's port or one already open counts as present without a second open.
    if (!m_own_port || m_port.is_open())
        return true;
    // The Bluetooth port is registered only by the open itself.
    if (m_link.port_number == kBluetoothPort)
        return m_port.bluetooth_ready();
    // The trial uses its own port object, so m_port stays closed and its state is not touched.
    ReceiverPort probe;
    return probe.open(m_link.port_number) == 0;
}

void LinkEngine::StartDrainer() {
    if (m_own_port)
        m_drainer.start();
}

void LinkEngine::StopDrainer() {
    m_drainer.stop();
}

bool LinkEngine::Connected() const {
    return m_line->port_open() && !m_collector->link_down();
}

int LinkEngine::dispatch_step(int step) {
    // The satellite command the detail dialog asked for goes out with step 93.
    if (data.satellite_action != 0) {
        // An action of 0 leaves the packet settings as they are. The copy is made before the step
        // runs, so the step already sees the new command.
        settings().packets.satellite_action = static_cast<uint8_t>(data.satellite_action);
        settings().packets.satellite_number = static_cast<uint8_t>(data.satellite_key);
    }
    const int result = m_collector->DispatchStep(step);
    // The window reads data and not the engines, so the copy follows each step whatever its result
    // was.
    refresh();
    return result;
}

// The engines give the height of the antenna, and the result is that of the point below it: a
// solution of 101.5 with an antenna of 1.5 gives 100.0. True only says that the protocol kind is
// known, not that there is a fix.
bool LinkEngine::GetPosition(double& latitude, double& longitude, double& height) const {
    const double antenna = AntennaHeightAsEntered(m_collector->settings().packets.antenna_height);
    switch (protocol_kind()) {
    case 0: {
        const PositionFrame& f = m_collector->position();
        latitude = f.latitude;
        longitude = f.longitude;
        height = f.height - antenna;
        return true;
    }
    case 1: {
        const ZbexSolution& z = m_zbex->solution();
        latitude = z.latitude;
        longitude = z.longitude;
        height = z.height - antenna;
        return true;
    }
    case 2:
        if (const auto& fix = m_nmea->solution()) {
            latitude = fix->latitude;
            longitude = fix->longitude;
            height = fix->height() - antenna;
        } else {
            // Without a fix the outputs are still written: zero latitude and longitude, and the
            // height of an antenna at zero, so 1.5 gives -1.5.
            latitude = longitude = 0.0;
            height = -antenna;
        }
        return true;
    default:
        return false;
    }
}

int LinkEngine::GetSatelliteCount() const {
    switch (protocol_kind()) {
    case 0:
        return m_collector->position().satellites;
    case 1:
        return m_zbex->solution().used();
    case 2:
        return m_nmea->solution() ? m_nmea->solution()->satellites : 0;
    default:
        return 0;
    }
}

std::u16string LinkEngine::GetReceiverModel() const {
    switch (protocol_kind()) {
    case 0:
        // Model byte 0x72 overrides the name in the identity answer; for other bytes text 1 of
        // that answer is used.
        return m_collector->options().model_byte == 0x72 ? u"Velmar 60" : m_collector->identity()[1];
    case 1:
        return u"ZBEX";
    case 2:
        return u"NMEA";
    default:
        return u"";
    }
}

std::u16string LinkEngine::GetReceiverSerial() const {
    if (protocol_kind() != 0)
        return u"";
    const IdentityTexts& id = m_collector->identity();
    // Text 9 is preferred, and text 0 stands in while it is empty.
    return id[9].empty() ? id[0] : id[9];
}

// Copies engine state into data, first what all protocol kinds share, then the part of the kind in
// use. A method that changes a setting shown there has to call this, or the window sees the old
// value until the next step.
void LinkEngine::refresh() {
    FaceData& d = data;
    const CollectorReceiver& r = *m_collector;
    const CollectorSettings& s = m_collector->settings();
    d.protocol_kind = protocol_kind();
    d.engine_mode = r.engine_mode();
    d.port_open = m_line->port_open();
    d.link_up = d.port_open && !r.link_down();
    d.model = GetReceiverModel();
    d.serial = GetReceiverSerial();
    d.antenna_type = s.packets.antenna_type;
    d.antenna_height = s.packets.antenna_height;
    d.dop_limit = s.limits.dop_limit;
    d.min_satellites = s.limits.min_satellites;
    d.age_limit = s.limits.age_limit;
    d.correction_flags = s.packets.correction_flags;
    d.option_word = static_cast<uint32_t>(s.option_word);
    d.positioning_kind = s.positioning_kind;
    d.modem_success = r.modem_success();
    d.satellite_count = GetSatelliteCount();
    // Kind 0 may append records one by one below, so without this the list would grow with each
    // refresh.
    d.satellites.clear();
    switch (protocol_kind()) {
    case 0: {
        d.version = r.identity()[2];
        d.battery = r.status_texts()[4];
        d.model_byte = r.options().model_byte;
        // Has to be copied before the memory fields are read, because the reader below works on
        // d.options.
        d.options = r.options_frame();
        d.extended_options = r.extended_options_frame();
        d.elevation_mask = r.options().elevation_mask;
        // The memory size: a uint32 at 31 from model M06 on (a model byte 0 counts as M06), an
        // int16 at 33 before; byte 35 the percentage used.
        FieldReader f(d.options);
        const uint8_t model = r.options().model_byte;
        const bool wide = model == 0 || ModelCodeFromByte(model) >= M06;
        // The older field is signed: 0xFFFE there becomes -2, not 65534.
        d.memory_kb = wide ? static_cast<int32_t>(f.number(31, 4)) : static_cast<int16_t>(f.number(33, 2));
        d.memory_used_percent = f.byte(35);
        d.first_count = r.position().gps_satellites;
        d.second_count = r.position().glonass_satellites;
        // The usage answer's list once it came; until then what the satellite answer reported.
        if (r.satellite_list().empty())
            for (const auto& [id, record] : r.satellites())
                d.satellites.push_back(record);
        else
            d.satellites = r.satellite_list();
        d.tracked = r.tracked();
        break;
    }
    case 1:
        // Kinds 1 and 2 supply neither text here, so both are emptied to keep earlier values from
        // staying on show.
        d.version.clear();
        d.battery.clear();
        d.elevation_mask = m_zbex->solution().elevation_mask;
        d.satellites = m_zbex->satellites();
        break;
    case 2:
        d.version.clear();
        d.battery.clear();
        d.elevation_mask = 0;
        d.satellites = m_nmea->satellites();
        d.gsv_cycle_complete = m_nmea->cycle_complete();
        break;
    default:
        break;
    }
}

void LinkEngine::SetRequestedMode(int mode, int option_word) {
    CollectorSettings& s = settings();
    s.requested_mode = mode;
    s.option_word = option_word;
    // The other engines received the mode as a copy when they were built, so they are made anew.
    // For kind 0 the stored settings are enough.
    if (protocol_kind() != 0)
        build_other();
}

void LinkEngine::LoadRegistration() {
    // The positioning kind selects which conditions are loaded, so when both change,
    // SetFixDimension has to run before this.
    m_collector->registration().set_conditions(LoadRegistrationConditions(settings().positioning_kind != 0));
}

void LinkEngine::SetFixDimension(int positioning_kind, int fix_dimension) {
    CollectorSettings& s = settings();
    s.positioning_kind = positioning_kind;
    // Compared before the old value is overwritten, and after the cut to eight bits that storing
    // makes. A change of positioning kind alone asks for no resend.
    const bool changed = s.packets.fix_dimension != static_cast<uint8_t>(fix_dimension);
    s.packets.fix_dimension = static_cast<uint8_t>(fix_dimension);
    if (engine_mode() == 2 && changed) {
        m_collector->set_resend();
        if (m_zbex)
            m_zbex->set_resend();
    }
}

void LinkEngine::SetModemDial(const std::u16string& init, const std::u16string& dial,
                              const std::u16string& answer, const std::u16string& number, int wait) {
    CollectorSettings& s = settings();
    s.phone_mode = 1;
    s.modem_init = ToAnsi(init);
    // The number is joined to the dial command before filtering: "ATDT" and "123" give "ATDT123".
    // With an empty command nothing is dialled, even if a number is given.
    s.modem_dial = dial.empty() ? std::string() : ToAnsi(dial + number);
    s.modem_answer = ToAnsi(answer);
    // A negative wait becomes 0 first; cast directly, -1 would turn into 4294967295 seconds.
    s.answer_wait_seconds = static_cast<uint32_t>(std::max(wait, 0));
    // Clears the result of an earlier modem job so that it cannot be taken for the result of this
    // one.
    m_collector->clear_modem_success();
}

void LinkEngine::SetModemHangup(const std::u16string& hangup, const std::u16string& answer, int wait) {
    CollectorSettings& s = settings();
    s.phone_mode = 2;
    s.modem_hangup = ToAnsi(hangup);
    s.modem_answer = ToAnsi(answer);
    s.answer_wait_seconds = static_cast<uint32_t>(std::max(wait, 0));
    m_collector->clear_modem_success();
}

void LinkEngine::SetModemAnswer(bool base, const std::u16string& init, const std::u16string& answer,
                                int wait) {
    CollectorSettings& s = settings();
    // Mode 3 is the base waiting for a call, and 0 means no phone job. Unlike the dial and hang-up
    // setters, this leaves the success flag alone.
    s.phone_mode = base ? 3 : 0;
    s.modem_init = ToAnsi(init);
    s.modem_answer = ToAnsi(answer);
    s.answer_wait_seconds = static_cast<uint32_t>(std::max(wait, 0));
}

void LinkEngine::SetInitConditions(int elevation, int dop, int satellites, int age) {
    if (protocol_kind() == 0) {
        // step_message returns only after the window has handled the message, so both steps are
        // announced before the settings below change.
        step_message(kAppendMain, 83);
        step_message(kAppendMain, 85);
    }
    CollectorSettings& s = settings();
    // The casts keep the low eight bits, so 300 would be stored as 44; elevation, dop and
    // satellites must lie within 0 to 255.
    s.packets.elevation_mask = static_cast<uint8_t>(elevation);
    s.limits.dop_limit = static_cast<uint8_t>(dop);
    s.limits.min_satellites = static_cast<uint8_t>(satellites);
    s.limits.age_limit = static_cast<uint32_t>(std::max(age, 0));
    SetIntJkn(u"InitGyokaku", elevation);
    SetIntJkn(u"InitPdop", dop);
    SetIntJkn(u"InitEisei", satellites);
    SetIntJkn(u"InitAge", age);
    refresh();
}

// The height is in metres in the settings and in whole millimetres in the stored preferences. It
// is saved only in engine mode 2, under a key chosen by the positioning kind.
void LinkEngine::SetAntennaHeight(float height) {
    CollectorSettings& s = settings();
    s.packets.antenna_height = height;
    if (engine_mode() == 2) {
        // The float 1.8 becomes about 1799.99995 here, which the int cast alone would cut to 1799,
        // so the value passes through Calc_marrtn first.
        double millimetres = static_cast<double>(height) * 1000.0;
        Calc_marrtn(0, 1, &millimetres);
        SetIntJkn(s.positioning_kind != 0 ? u"DgpsAntnaHigh" : u"RovAntenaHigt",
                  static_cast<int>(millimetres));
    }
    refresh();
}

void LinkEngine::SetAntenna(int type, float height) {
    CollectorSettings& s = settings();
    // Stored before SetAntennaHeight, whose refresh then shows type and height together. The type
    // is saved as a preference only for a rover with positioning kind 0 and option word 0.
    s.packets.antenna_type = static_cast<uint16_t>(type);
    if (engine_mode() == 2 && s.positioning_kind == 0 && s.option_word == 0)
        SaveRoverAntennaType(type);
    SetAntennaHeight(height);
}

void LinkEngine::SaveRoverAntennaType(int type) {
    settings().packets.antenna_type = static_cast<uint16_t>(type);
    SetIntJkn(u"RovAntenaType", type);
}

bool LinkEngine::SelectInternalAntenna() {
    const bool found = m_collector->SelectInternalAntenna();
    refresh();
    return found;
}

int LinkEngine::StartRegistration() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    // The start time is given as local seconds of the day, 0 to 86399: 13:05:10 is 46800 + 300 +
    // 10 = 47110.
    return m_collector->StartRegistration(now.wHour * 3600 + now.wMinute * 60 + now.wSecond);
}

int LinkEngine::StopRegistration() {
    m_collector->StopRegistration();
    return 0;
}

bool LinkEngine::RegistrationRunning() const {
    return m_collector->registration().registering();
}

// Only protocol kind 0 can do this. A result of 0 means the request was passed on, not that the
// start has succeeded.
int LinkEngine::RequestRtkStart() {
    if (protocol_kind() != 0)
        return -1;
    m_collector->RequestRtkStart();
    return 0;
}

int LinkEngine::RequestNetworkRestart() {
    if (protocol_kind() != 0)
        return -1;
    m_collector->RequestNetworkRestart();
    return 0;
}

void LinkEngine::step_message(int kind, int step) {
    // Kind and step share one number with the step in the low byte, so kind 2 with step 83 is 595,
    // and a step must stay within 0 to 255. SendMessage runs the window's handler before
    // returning, so that code may come back into this object during the call.
    if (m_window != nullptr)
        ::SendMessage(m_window, kStepMessage, static_cast<WPARAM>(kind * 256 + step), 0);
}

void LinkEngine::delayed_step(int kind, int step, uint32_t milliseconds) {
    // The timer id is the same packed number, so asking again for the same kind and step restarts
    // the wait instead of adding a second one. Such a timer repeats until the window kills it.
    if (m_window != nullptr)
        ::SetTimer(m_window, static_cast<UINT_PTR>(kind * 256 + step), milliseconds, nullptr);
}

bool LinkEngine::ask_continue_after_timeout() {
    // The box holds up the step until it is answered, and No is the default button, so pressing
    // Enter does not continue.
    return ::TMessageBox(m_caller, u"タイムアウト\n処理を継続しますか？", u"確認",
                         MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

bool LinkEngine::ask_yes_no(std::u16string_view question) {
    // A string_view need not end in a null character, which the message box relies on; the copy
    // supplies it.
    const std::u16string copy(question);
    return ::TMessageBox(m_caller, copy.c_str(), u"確認", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) ==
           IDYES;
}

void LinkEngine::box(std::u16string_view text, const char16_t* title, UINT icon) {
    const std::u16string copy(text);
    ::TMessageBox(m_caller, copy.c_str(), title, MB_OK | icon);
}

void LinkEngine::settle(uint32_t milliseconds) {
    // The calling thread sleeps for the whole time and handles no messages, hence the wait cursor,
    // which is put back afterwards.
    HCURSOR old = ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
    ::Sleep(milliseconds);
    ::SetCursor(old);
}

void LinkEngine::show_error(std::u16string_view text) {
    box(text, u"エラー", MB_ICONSTOP);
}

void LinkEngine::show_warning(std::u16string_view text) {
    box(text, u"警告", MB_ICONEXCLAMATION);
}

void LinkEngine::show_info(std::u16string_view text) {
    box(text, u"情報", MB_ICONINFORMATION);
}

void LinkEngine::notify(int code) {
    // The caller's handler finishes before the step goes on, so a slow handler delays the
    // receiver's work.
    if (m_caller != nullptr && m_message != 0)
        ::SendMessage(m_caller, m_message, static_cast<WPARAM>(code), 0);
}

// The choice goes by resource number, both ends included, so a new sound numbered inside that
// range plays in the background. Any other holds up the step until it has ended.
void LinkEngine::play_sound(int resource) {
    // The registration's sounds go on while it counts; the others are played to their end.
    const bool background = resource >= kSoundEpochTick && resource <= kSoundRegistered;
    PlaySound(MAKEINTRESOURCE(resource), FaceModule(), SND_RESOURCE | (background ? SND_ASYNC : SND_SYNC));
}

// Whether the recording icon can be tapped; its picture (recording or not) is the
// registration's, by the step message of kind kRecordingIcon.
void LinkEngine::record_button(bool enabled) {
    if (m_window != nullptr)
        ::SendMessage(m_window, kRecordIconMessage, enabled ? 1 : 0, 0);
}

void LinkEngine::status_lines(const std::u16string& line1, const std::u16string& line2) {
    // The window copies them on the step message; a position's texts show at once.
    data.status_line1 = line1;
    data.status_line2 = line2;
    // Has to follow both assignments, since the window's handler reads the lines during this call.
    step_message(kShowStatus, 0xFF);
}

void LinkEngine::set_clock_from_gps() {
    const PositionFrame& f = m_collector->position();
    // The tick count is read once and used both as the time of the fix and as the current time, so
    // no false delay arises between the two.
    const uint32_t now = GetTickCount();
    SetClockFromGps(GpsFixTime{f.week, f.time_of_week_ms, now}, now);
}

int LinkEngine::registration_step() {
    // The registration belongs to the collector whatever the protocol kind; the other engines
    // reach it through this event.
    return m_collector->registration().Step(m_collector->current_fix());
}

void LinkEngine::stop_registration() {
    m_collector->StopRegistration();
}

bool LinkEngine::save_float() const {
    return m_collector->registration().conditions().report_float;
}

} // namespace olza::gnss
