#pragma once
// The reading and sending operations of the receiver link. Every operation is one non-blocking
// step: a reader takes what has arrived, and when the answer is incomplete asks for the same step
// to run again (result 1) instead of waiting on the port.

#include "libs/gnsslink/protocol/link_port.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace olza::gnss {

// Step results.
enum StepResult : int {
    kStepDone = 0,
    kStepWaiting = 1,
    kStepMalformed = -1,
    kStepTimeout = -2,
    kStepNak = -3,
    kStepNotServed = 99,
};

inline constexpr uint32_t kReplyTimeoutMs = 3000;

class ReceiverProtocol {
public:
    ReceiverProtocol(LinkPort& port, StepHost& host) : m_port(&port), m_host(&host) {}
    virtual ~ReceiverProtocol() = default;
    ReceiverProtocol(const ReceiverProtocol&) = delete;
    ReceiverProtocol& operator=(const ReceiverProtocol&) = delete;

    int SendRaw(int step, std::span<const uint8_t> bytes);
    int SendDle(int step, uint8_t id, std::span<const uint8_t> data);
    int SendDleSub(int step, uint8_t id, uint8_t sub_id);
    int SendStx(int step, uint8_t type, std::span<const uint8_t> data);

    int WaitByte(int step, uint8_t expected);
    int ReadStx(int step, uint8_t type);
    int ReadStxStream(int step, uint8_t type, uint32_t seconds);
    int ReadDle(int step, uint8_t id, uint8_t sub_id);
    int ReadTextReply(int step, uint32_t seconds);
    int ReadNmeaLine(int step);
    int Drain(int step);

    // The current frame from its first byte.
    std::span<const uint8_t> frame() const { return {m_buffer.data(), static_cast<size_t>(m_expected)}; }
    const std::u16string& reply_text() const { return m_reply; }
    uint32_t last_activity() const { return m_last_activity; }

protected:
    virtual void AfterSend(int /*step*/) {}
    virtual void OnPacket(int /*step*/) {}
    virtual void OnDlePacket(int /*step*/) {}
    virtual int OnDone(int /*step*/) { return kStepDone; }
    virtual int OnTextReply(int step, const std::u16string& text);
    virtual int OnGgaLine(int /*step*/, const std::string& /*line*/) { return 0; }
    virtual int OnGsvLine(int /*step*/, const std::string& /*line*/) { return 0; }
    virtual int OnNak(int step);
    virtual int OnTimeout(int /*step*/) { return kStepTimeout; }

    StepHost& host() { return *m_host; }
    LinkPort& port() { return *m_port; }

private:
    int wait_or_timeout(int step, uint32_t limit_ms);
    int ask_or_wait(int step, uint32_t seconds);
    int read_stx(int step, uint8_t type, bool stream, uint32_t seconds);
    // The readers share the buffer and the counts. A step that reads otherwise than the one
    // before it (a frame after a text, with no send between) starts afresh: counts left by the
    // other reader would place the frame's bytes past the buffer.
    enum class Reader { none, stx, dle, text, nmea };
    void begin(Reader reader);
    void reset_reader();

    LinkPort* m_port;
    StepHost* m_host;
    uint32_t m_last_activity = 0;
    int32_t m_expected = 6;
    int32_t m_count = 0;
    std::array<uint8_t, 264> m_buffer{};
    std::u16string m_reply;
    std::string m_line;
    int32_t m_dle_count = 0;
    Reader m_reader = Reader::none;
};

} // namespace olza::gnss
