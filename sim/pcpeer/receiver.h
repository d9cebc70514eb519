#pragma once
// The receiving computer of the observation send: the block protocol (NAK to start, SOH + 1024
// bytes + checksum answered with ACK, EOT answered with ACK) and the line protocol (frames of
// line + checksum + "," + CR LF answered with ACK CR LF, ending with the "Z," frame). What it
// accepted is kept in the form the sender writes to a file: lines with CR LF for blocks, the
// frames as they came for lines. Scripted answers replace the next ones: a NAK, a wrong byte,
// or silence.
// The same for the coordinate list: APA lines answered by reply lines (byte, ",", checksum, ",",
// CR LF) until the "Z," line, the SIMA stream (no answers) until its "G99," line, and the
// coordinate block protocol (every frame answered, ENQ after the data class, the start frame and
// each record, done on ETB; the frames kept as they came).

#include <cstdint>
#include <deque>
#include <functional>
#include <string>

namespace pcpeer {

enum class Protocol { block, line, apa, sima, zhy };
enum class Answer { ok, nak, wrong, silent };

class Receiver {
public:
    Receiver(Protocol protocol, std::function<void(const std::string&)> send)
        : m_protocol(protocol), m_send(std::move(send)) {}

    // Answers used in turn for the blocks and EOT (block protocol) or the frames (line
    // protocol); once used up every answer is ok.
    void script(std::deque<Answer> answers) { m_script = std::move(answers); }
    // Block protocol: asks the sender to start (NAK), until it answered.
    void poll_start();
    void on_bytes(const std::string& bytes);

    bool done() const { return m_done; }
    bool failed() const { return m_failed; }
    const std::string& accepted() const { return m_accepted; }
    const std::string& problem() const { return m_problem; }

private:
    void on_byte(char c);
    void block_byte(char c);
    void line_byte(char c);
    void sima_byte(char c);
    void zhy_byte(char c);
    bool answer(const std::string& ok);
    void fail(const std::string& why);

    Protocol m_protocol;
    std::function<void(const std::string&)> m_send;
    std::deque<Answer> m_script;
    bool m_started = false; // the sender's ACK to the NAK came
    bool m_done = false;
    bool m_failed = false;
    std::string m_frame;
    std::string m_accepted;
    std::string m_problem;
};

// (sum of the bytes & 0x3F) + 0x20.
char Checksum(const std::string& bytes);
// The reply line of the coordinate APA protocol: 06 2C 52 2C 0D 0A, 15 2C 21 2C 0D 0A.
std::string ReplyLine(char byte);

} // namespace pcpeer
