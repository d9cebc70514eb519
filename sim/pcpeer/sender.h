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
    virtual void script(std::deque<Fault> faults) = 0;
    virtual void start() = 0;
    virtual void on_bytes(const std::string& bytes) = 0;
    virtual bool done() const = 0;
    virtual bool failed() const = 0;
    virtual int naks() const = 0;
    virtual const std::string& problem() const = 0;
};

// APA or SIMA lines (the file's text), or the block protocol's frames (a file of frames).
std::unique_ptr<Sender> MakeSender(Protocol protocol, const std::string& data,
                                   std::function<void(const std::string&)> send);

} // namespace pcpeer
