#pragma once
// The sending computer of the coordinate list, whatever the protocol: started once the collector's
// port is open, then fed the collector's answers until done.

#include <deque>
#include <functional>
#include <memory>
#include <string>

namespace pcpeer {

enum class Protocol;

// Scripted faults of the sendings, in turn: as it is, a wrong checksum, or silence from then on.
enum class Fault { ok, bad, silent };

class Sender {
public:
    virtual ~Sender() = default;
    // Faults used in turn for the sendings (first sendings and resends alike); then ok.
    void script(std::deque<Fault> faults) { m_script = std::move(faults); }
    virtual void start() = 0;
    virtual void on_bytes(const std::string& bytes) = 0;

    bool done() const { return m_done; }
    bool failed() const { return m_failed; }
    int naks() const { return m_naks; }
    const std::string& problem() const { return m_problem; }

protected:
    explicit Sender(std::function<void(const std::string&)> send) : m_send(std::move(send)) {}
    // Sends the bytes with the next scripted fault: the byte at checksum_at changed for a bad one,
    // nothing from a silent one on. False once silent.
    bool send(std::string bytes, size_t checksum_at);
    // Bytes no script touches (the end of a transfer).
    void send_plain(const std::string& bytes) { m_send(bytes); }
    void fail(const std::string& why);
    bool quiet() const { return m_done || m_silent; }

    bool m_done = false;
    int m_naks = 0;

private:
    std::function<void(const std::string&)> m_send;
    std::deque<Fault> m_script;
    bool m_silent = false;
    bool m_failed = false;
    std::string m_problem;
};

// APA or SIMA lines (the file's text), or the block protocol's frames (a file of frames).
std::unique_ptr<Sender> MakeSender(Protocol protocol, const std::string& data,
                                   std::function<void(const std::string&)> send);

} // namespace pcpeer
