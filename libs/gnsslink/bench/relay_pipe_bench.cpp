// Bytes of a correction stream per second through a pipe: the rover's correction link (the
// cutter, each RTCM 3 frame in its receiver packet, the writes to the port) against str2str
// (Debian rtklib) copying the same stream from a file to its standard output. The stream is 100
// copies of the MSM7 recording (26 MB); a thread empties the pipe as the receiver's line would.
// The link takes the stream in pieces of the size given (what one relay step finds arrived); its
// bytes are those it delivers into the pipe (frames too long for the receiver are dropped). str2str
// is timed from the first byte it delivers to the last, its process start left out; it runs after
// the link's runs (once to warm the file's pages, then the median of its runs), and "x_str2str" is
// the link's time over str2str's for as many bytes. Goal: the link at least str2str's bytes per
// second (x_str2str at most 1).

#include "libs/gnsslink/engine/correction_link.h"
#include "platform/testkit/shared_data.h"

#include "bench/support/reference.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

extern char** environ;

namespace {

using namespace olza::gnss;
constexpr int kCopies = 100;

const std::vector<uint8_t>* stream() {
    static const std::optional<std::vector<uint8_t>> all = []() -> std::optional<std::vector<uint8_t>> {
        auto one = olza::testkit::read_shared("gnss/GMSD7_20121014.rtcm3");
        if (!one || one->empty())
            return std::nullopt;
        std::vector<uint8_t> copies;
        for (int i = 0; i < kCopies; ++i)
            copies.insert(copies.end(), one->begin(), one->end());
        return copies;
    }();
    return all ? &*all : nullptr;
}

// Empties the read end on its own thread until the write end is closed; the bytes it read.
class PipeDrain {
public:
    PipeDrain() {
        if (::pipe2(m_fds, O_CLOEXEC) != 0)
            m_fds[0] = m_fds[1] = -1;
        m_thread = std::thread([this] {
            std::vector<char> buffer(1 << 16);
            for (;;) {
                const ssize_t got = ::read(m_fds[0], buffer.data(), buffer.size());
                if (got <= 0)
                    break;
                m_read += static_cast<size_t>(got);
            }
        });
    }
    ~PipeDrain() {
        finish();
        ::close(m_fds[0]);
    }
    int writer() const { return m_fds[1]; }
    // Closes the write end and waits for the thread to read the rest.
    size_t finish() {
        if (m_fds[1] >= 0)
            ::close(m_fds[1]);
        m_fds[1] = -1;
        if (m_thread.joinable())
            m_thread.join();
        return m_read;
    }

private:
    int m_fds[2];
    size_t m_read = 0;
    std::thread m_thread;
};

class PipePort : public LinkPort {
public:
    explicit PipePort(int fd) : m_fd(fd) {}
    bool write(std::span<const uint8_t> bytes) override {
        writes += 1;
        while (!bytes.empty()) {
            const ssize_t put = ::write(m_fd, bytes.data(), bytes.size());
            if (put <= 0)
                return false;
            bytes = bytes.subspan(static_cast<size_t>(put));
            written += static_cast<size_t>(put);
        }
        return true;
    }
    bool read_byte(uint8_t&) override { return false; }
    size_t writes = 0, written = 0;

private:
    int m_fd;
};

class QuietHost : public StepHost {
public:
    void step_message(int, int) override {}
    void delayed_step(int, int, uint32_t) override {}
    bool ask_continue_after_timeout() override { return false; }
    void show_error(std::u16string_view) override { errors += 1; }
    int errors = 0;
};

std::string find_on_path(const char* name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
    for (size_t at = 0; at <= dirs.size();) {
        size_t end = dirs.find(':', at);
        if (end == std::string::npos)
            end = dirs.size();
        std::filesystem::path candidate = std::filesystem::path(dirs.substr(at, end - at)) / name;
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate.string();
        at = end + 1;
    }
    return {};
}

// str2str (Debian rtklib) copying the stream from a file to its standard output, a pipe. A run is
// timed from the first byte read to the last, scaled to the whole stream: the process's start and
// its opening of the file are left out.
class Str2str : public olza::bench::Reference {
public:
    explicit Str2str(const std::vector<uint8_t>& data)
        : m_program(find_on_path("str2str")),
          m_file(std::filesystem::temp_directory_path() / ("olza_relay_" + std::to_string(::getpid()))),
          m_size(data.size()) {
        std::ofstream(m_file, std::ios::binary)
            .write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    }
    ~Str2str() override {
        std::error_code ec;
        std::filesystem::remove(m_file, ec);
    }
    const char* name() const override { return "str2str"; }
    std::string missing() const override {
        return m_program.empty() ? "str2str (Debian rtklib) is not installed" : std::string();
    }
    int min_runs() const override { return 1; }
    double run(olza::bench::Clock) override {
        int fds[2];
        if (m_program.empty() || ::pipe2(fds, O_CLOEXEC) != 0)
            return -1;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        std::string program = m_program, in = "file://" + m_file.string();
        std::vector<char*> argv = {program.data(), const_cast<char*>("-in"), in.data(), nullptr};
        pid_t child = -1;
        const bool spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        size_t got = 0, first = 0;
        double start = 0;
        std::vector<char> buffer(1 << 16);
        while (spawned && got < m_size) {
            const ssize_t n = ::read(fds[0], buffer.data(), buffer.size());
            if (n <= 0)
                break;
            if (got == 0) {
                start = olza::bench::now(olza::bench::Clock::wall);
                first = static_cast<size_t>(n);
            }
            got += static_cast<size_t>(n);
        }
        const double seconds = olza::bench::now(olza::bench::Clock::wall) - start;
        ::close(fds[0]);
        // str2str runs until it is told to stop.
        if (spawned) {
            ::kill(child, SIGINT);
            ::waitpid(child, nullptr, 0);
        }
        if (got != m_size || got == first)
            return -1;
        return seconds * static_cast<double>(m_size) / static_cast<double>(got - first);
    }

private:
    std::string m_program;
    std::filesystem::path m_file;
    size_t m_size;
};

void BM_CorrectionLinkIntoPipe(benchmark::State& state) {
    const std::vector<uint8_t>* data = stream();
    if (data == nullptr) {
        state.SkipWithError("shared data is absent: GMSD7 recording not found beside the checkout");
        return;
    }
    const size_t piece = static_cast<size_t>(state.range(0));
    size_t writes = 0, written = 0;
    for (auto _ : state) {
        PipeDrain drain;
        PipePort port(drain.writer());
        QuietHost host;
        ReceiverProtocol protocol(port, host);
        CorrectionLink link(protocol, host);
        link.reset(true);
        for (size_t at = 0; at < data->size(); at += piece)
            if (link.relay(79, std::span(*data).subspan(at, std::min(piece, data->size() - at)), 0x20) != 0) {
                state.SkipWithError("a relay step failed");
                return;
            }
        if (drain.finish() != port.written || port.written == 0 || host.errors != 0) {
            state.SkipWithError("the pipe did not carry what the link wrote");
            return;
        }
        writes += port.writes;
        written += port.written;
    }
    if (state.error_occurred())
        return;
    const double runs = static_cast<double>(state.iterations());
    state.counters["writes"] = static_cast<double>(writes) / runs;
    state.counters["bytes_written"] = static_cast<double>(written) / runs;
    state.SetBytesProcessed(static_cast<int64_t>(written));
    Str2str str2str(*data);
    olza::bench::report_ratio(state, str2str, olza::bench::Clock::wall,
                              static_cast<double>(written) / runs / static_cast<double>(data->size()));
}
BENCHMARK(BM_CorrectionLinkIntoPipe)->Arg(1024)->Arg(65536)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Str2strIntoPipe(benchmark::State& state) {
    const std::vector<uint8_t>* data = stream();
    if (data == nullptr) {
        state.SkipWithError("shared data is absent: GMSD7 recording not found beside the checkout");
        return;
    }
    Str2str str2str(*data);
    if (const std::string why = str2str.missing(); !why.empty()) {
        state.SkipWithError(why.c_str());
        return;
    }
    for (auto _ : state) {
        const double seconds = str2str.run(olza::bench::Clock::wall);
        if (seconds < 0) {
            state.SkipWithError("str2str did not copy the whole stream");
            return;
        }
        state.SetIterationTime(seconds);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data->size()));
}
BENCHMARK(BM_Str2strIntoPipe)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
