// Goal: a standard receive of 10,000 records over a pty with the run's ticks fired back to back
// within 1 s, the receive sleeping between frames, its CPU time at most twice the bare exchange's
// ("x_floor"; a tenth of the wall time lies below what the bare exchange itself takes). The
// computer at the far end is olza-pcpeer's block sender on a thread; each iteration empties the
// list (not timed), then times the whole exchange from the version frame to ETB, and checks that
// every point was stored. A second benchmark has the computer answer late, to show the sleep; a
// third times the bare exchange, the floor under the first on the machine it runs on.

#include "utilities/filexfer/bench/bench_store.h"
#include "utilities/filexfer/block_frames.h"
#include "utilities/filexfer/block_receive.h"

#include "libs/pointstore/pointstore.h"
#include "outside/seriallink/seriallink.h"
#include "sim/pcpeer/block_sender.h"

#include "bench/support/reference.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace {

using namespace olza::filexfer;
using filexfer_bench::kPoints;
using filexfer_bench::Ready;

class LibraryPort : public SerialPort {
public:
    int Send(const uint8_t* bytes, int count) override { return Rs_Send(bytes, count); }
    bool Receive(uint8_t* byte) override { return Rs_Recv(byte, 1) == 1; }
    void WaitForByte(int ms) override { Rs_WaitRecv(ms); }
};

std::string Frames(int points = kPoints) {
    std::string all;
    for (int kind : {'V', 'M', 'A'}) {
        const auto f = TextFrame(kind);
        all.append(f->begin(), f->end());
    }
    for (int no = 1; no <= points; ++no) {
        const auto r = RecordFrame({kRecordXYZ, no, "POINT", -12345.6789 + no, 23456.789 + no, 12.5});
        all.append(r->begin(), r->end());
    }
    const auto e = TextFrame('E');
    all.append(e->begin(), e->end());
    return all;
}

// The computer on the far end of a fresh pty, answering from a thread until done or stopped.
// `pause` before each answer stands for a slow line or computer.
class Computer {
public:
    explicit Computer(const std::string& frames, std::chrono::microseconds pause = {})
        : m_sender(frames, [this, pause](const std::string& b) {
              if (pause.count() > 0)
                  std::this_thread::sleep_for(pause);
              (void)::write(m_master, b.data(), b.size());
          }) {
        m_master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        char name[128] = {};
        m_ok = m_master >= 0 && grantpt(m_master) == 0 && unlockpt(m_master) == 0 &&
               ptsname_r(m_master, name, sizeof name) == 0;
        m_near = name;
    }
    ~Computer() {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_master >= 0)
            ::close(m_master);
    }
    bool ok() const { return m_ok; }
    const std::string& near_end() const { return m_near; }
    void Start() {
        m_thread = std::thread([this] {
            m_sender.start();
            while (!m_stop && !m_sender.done()) {
                pollfd p{m_master, POLLIN, 0};
                if (poll(&p, 1, 50) <= 0 || !(p.revents & POLLIN))
                    continue;
                char b[256];
                const ssize_t n = ::read(m_master, b, sizeof b);
                if (n > 0)
                    m_sender.on_bytes(std::string(b, static_cast<size_t>(n)));
            }
        });
    }

private:
    int m_master = -1;
    bool m_ok = false;
    std::string m_near;
    pcpeer::BlockSender m_sender;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// The floor under the first goal on this machine: the same exchange over a pty with nothing but
// its system calls. The near end writes the two-byte answer and poll, sleeps in poll, reads the
// 43-byte record frame; a thread at the far end answers each poll with one frame at once. What
// the receive spends beyond this, in wall and CPU time, is its own. False when a frame did not
// come whole.
bool PtyExchangeFloor(int frames) {
    const auto f = RecordFrame({kRecordXYZ, 1, "POINT", -12345.6789, 23456.789, 12.5});
    const std::string frame(f->begin(), f->end());
    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    char name[128] = {};
    int near = -1;
    termios raw{};
    if (master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0 &&
        ptsname_r(master, name, sizeof name) == 0)
        near = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (near < 0 || tcgetattr(near, &raw) != 0) {
        if (master >= 0)
            ::close(master);
        return false;
    }
    cfmakeraw(&raw);
    tcsetattr(near, TCSANOW, &raw);
    std::thread far([&] {
        char b[16];
        for (int i = 0; i < frames; ++i) {
            pollfd p{master, POLLIN, 0};
            if (poll(&p, 1, 5000) <= 0 || ::read(master, b, sizeof b) <= 0 ||
                ::write(master, frame.data(), frame.size()) != static_cast<ssize_t>(frame.size()))
                return;
        }
    });
    int whole = 0;
    char b[256];
    for (int i = 0; i < frames; ++i) {
        const uint8_t answer[] = {kAck, kEnq};
        if (::write(near, answer, 2) != 2)
            break;
        size_t got = 0;
        while (got < frame.size()) {
            pollfd p{near, POLLIN, 0};
            if (poll(&p, 1, 5000) <= 0)
                break;
            const ssize_t n = ::read(near, b, sizeof b);
            if (n > 0)
                got += static_cast<size_t>(n);
        }
        whole += got == frame.size() ? 1 : 0;
    }
    far.join();
    ::close(near);
    ::close(master);
    return whole == frames;
}

// The whole receive of `points` records, the computer pausing before each answer. Each iteration
// has a fresh pty and computer, made and torn down untimed, and is followed by the bare exchange of
// as many frames (timed apart, "x_floor"), so that the figure is set against what the machine's
// pty and thread wake-ups allow at that moment.
void Receive(benchmark::State& state, int points, std::chrono::microseconds pause) {
    if (!Ready(state))
        return;
    const std::string frames = Frames(points);
    olza::bench::Interleaved floor(state, olza::bench::Clock::thread_cpu);
    for (auto _ : state) {
        state.PauseTiming();
        JZaReset();
        auto computer = std::make_unique<Computer>(frames, pause);
        ::setenv("OLZA_COM2", computer->near_end().c_str(), 1);
        if (!computer->ok() || Rs_Open(u"COM2:", u"1200,N,8,2") != 0) {
            state.SkipWithError("the pty did not open as COM2");
            return;
        }
        LibraryPort port;
        auto run = std::make_unique<BlockReceiveRun>(true, port);
        computer->Start();
        state.ResumeTiming();
        std::u16string line;
        StepResult r = StepResult::kMore;
        while (r == StepResult::kMore)
            r = run->Step(&line);
        run.reset();
        state.PauseTiming();
        Rs_Close();
        computer.reset();
        const bool stored = r == StepResult::kDone && JZaGetCnt() == points;
        state.ResumeTiming();
        if (!stored) {
            state.SkipWithError("the receive did not store every point");
            return;
        }
        if (!floor.run([&] { return PtyExchangeFloor(points); })) {
            state.SkipWithError("a frame of the bare exchange did not come whole");
            return;
        }
    }
    floor.report("floor");
}

void BM_BlockReceive10000OverPty(benchmark::State& state) {
    Receive(state, kPoints, {});
}
BENCHMARK(BM_BlockReceive10000OverPty)->Unit(benchmark::kMillisecond)->Iterations(3);

// A computer that answers each poll 1 ms late: the receive sleeps meanwhile, so its CPU time is
// a small part of the wall time (a receive that polls would spend the whole wait on the CPU).
void BM_BlockReceive1000FromASlowComputer(benchmark::State& state) {
    Receive(state, 1000, std::chrono::milliseconds(1));
}
BENCHMARK(BM_BlockReceive1000FromASlowComputer)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PtyExchangeFloor10000(benchmark::State& state) {
    for (auto _ : state)
        if (!PtyExchangeFloor(kPoints)) {
            state.SkipWithError("a frame did not come whole");
            return;
        }
}
BENCHMARK(BM_PtyExchangeFloor10000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
