/*
 * Reads a receiver's Bluetooth address, keeps the receiver registered as a serial port, and runs
 * port opens and closes on worker threads with a time limit. OpenWatched and CloseWatched both
 * hand their work to run_watched, which starts one worker and shares a PortJob with it; the job's
 * lock guards the outcome passed between the two. The last error travels with the result, because
 * Windows keeps it per thread. BluetoothLink holds at most one registration at a time and ends it
 * when destroyed.
 */
#include "libs/gnsslink/protocol/bluetooth_port.h"

#include "platform/core/errors.h"
#include "platform/core/handles.h"
#include "platform/device/bluetooth.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/module.h"
#include "platform/kernel/thread.h"

#include <memory>
#include <mutex>
#include <utility>

namespace olza::gnss {

namespace {

// Gives 0 to 15, or -1 for a character that is no hexadecimal digit.
int hex_digit(char16_t c) {
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// One open or close on a worker thread. The job keeps itself alive until the worker has taken it
// over, so the waiter may give up and return first.
struct PortJob {
    std::function<HANDLE()> work;
    // Points back at the job itself, a deliberate cycle that must be broken once, either by the
    // worker taking it or by run_watched when no thread could be started.
    std::shared_ptr<PortJob> self;
    // Guards abandoned, result and error.
    std::mutex lock;
    bool abandoned = false;
    HANDLE result = INVALID_HANDLE_VALUE;
    DWORD error = 0;
};

DWORD run_job(LPVOID parameter) {
    // Moving the pointer out breaks the cycle and gives the worker its own share of the job.
    const std::shared_ptr<PortJob> job = std::move(static_cast<PortJob*>(parameter)->self);
    HANDLE h = job->work();
    // Read at once, before another call on this thread can replace it.
    const DWORD error = GetLastError();
    std::lock_guard g(job->lock);
    if (job->abandoned) {
        // Nobody waits for it any more: what it opened late is closed here.
        if (h != INVALID_HANDLE_VALUE)
            CloseHandle(h);
        return 0;
    }
    job->result = h;
    job->error = error;
    return 0;
}

struct Watched {
    HANDLE handle = INVALID_HANDLE_VALUE;
    DWORD error = 0;
    bool timed_out = false;
};

Watched run_watched(std::function<HANDLE()> work, DWORD limit_ms) {
    auto job = std::make_shared<PortJob>();
    job->work = std::move(work);
    // Must be set before the thread starts, since the worker receives a bare pointer and takes its
    // share from here.
    job->self = job;
    HANDLE thread = CreateThread(nullptr, 0, run_job, job.get(), 0, nullptr);
    if (thread == nullptr) {
        // No worker will take the self reference now, so the job would never be freed without
        // this.
        job->self.reset();
        return {INVALID_HANDLE_VALUE, GetLastError(), false};
    }
    const DWORD waited = WaitForSingleObject(thread, limit_ms);
    // Saved before the calls below can overwrite it; it is reported when the wait itself fails.
    const DWORD wait_error = GetLastError();
    if (waited == WAIT_TIMEOUT) {
        TerminateThread(thread, ERROR_TIMEOUT);
        WaitForSingleObject(thread, INFINITE);
    }
    CloseHandle(thread);
    std::lock_guard g(job->lock);
    // The thread has ended, so its result and error are final.
    if (waited == WAIT_OBJECT_0)
        return {job->result, job->error, false};
    job->abandoned = true;
    // The worker may have finished between the end of the wait and now.
    if (job->result != INVALID_HANDLE_VALUE)
        CloseHandle(job->result);
    return {INVALID_HANDLE_VALUE, waited == WAIT_TIMEOUT ? static_cast<DWORD>(ERROR_TIMEOUT) : wait_error,
            waited == WAIT_TIMEOUT};
}

} // namespace

std::optional<uint64_t> ParseBluetoothAddress(std::u16string_view text) {
    size_t at = 0;
    while (at < text.size() && text[at] == u' ')
        ++at;
    uint64_t address = 0;
    // Twelve digits of four bits fill 48 bits, so the 64-bit value cannot overflow. Each digit
    // pushes the earlier ones up: "1f" at the start gives 1, then 0x1F.
    for (int i = 0; i < 12; ++i, ++at) {
        const int digit = at < text.size() ? hex_digit(text[at]) : -1;
        if (digit < 0)
            return std::nullopt;
        address = address << 4 | static_cast<uint64_t>(digit);
    }
    // Refuses a longer run of digits instead of cutting it off after twelve.
    if (at < text.size() && text[at] != u' ' && text[at] != u'.')
        return std::nullopt;
    return address;
}

HANDLE OpenWatched(std::function<HANDLE()> open, DWORD limit_ms) {
    const Watched w = run_watched(std::move(open), limit_ms);
    // Puts the worker's error on the calling thread, where the caller can read it with
    // GetLastError as after a direct open.
    SetLastError(w.error);
    return w.handle;
}

bool CloseWatched(HANDLE handle, DWORD limit_ms) {
    return !run_watched(
                [handle] {
                    CloseHandle(handle);
                    return INVALID_HANDLE_VALUE; // nothing for an abandoned worker to close
                },
                limit_ms)
                .timed_out;
}

BluetoothLink::BluetoothLink() : m_runtime(LoadLibrary(u"btdrt.dll")) {}

// The registration goes first, while the runtime is still loaded; this takes at least half a
// second when a port is registered.
BluetoothLink::~BluetoothLink() {
    Deregister();
    if (m_runtime != nullptr)
        FreeLibrary(m_runtime);
}

// Reading the local radio address serves as the test, with 0 as success. A missing runtime or
// function counts as not ready, and even a start request that succeeds returns false, so the
// caller has to ask again.
bool BluetoothLink::Ready() {
    using ReadLocal = int (*)(BT_ADDR*);
    auto read = m_runtime != nullptr
                    ? reinterpret_cast<ReadLocal>(GetProcAddress(m_runtime, "BthReadLocalAddr"))
                    : nullptr;
    BT_ADDR local = 0;
    if (read != nullptr && read(&local) == 0)
        return true;
    // Started in the background; the engine tries the port again later.
    HANDLE driver = CreateFile(u"BTD0:", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               nullptr, OPEN_EXISTING, 0, nullptr);
    if (driver != INVALID_HANDLE_VALUE) {
        char16_t card[] = u"card";
        DWORD returned = 0;
        // The size counts the terminator too: five characters of two bytes, 10 bytes.
        DeviceIoControl(driver, kBthStartRequest, card, sizeof card, nullptr, 0, &returned, nullptr);
        CloseHandle(driver);
    }
    return false;
}

// Drops an earlier registration first, because the name and index are the same for each receiver.
// Replacing one therefore includes the pause in Deregister.
bool BluetoothLink::Register(uint64_t address) {
    Deregister();
    PORTEMUPortParams params{};
    params.channel = 1;
    params.device = address;
    params.imtu = 1023;
    params.iminmtu = 23;
    params.imaxmtu = 32767;
    params.isendquota = 512;
    params.irecvquota = 512;
    // The parameters travel as a plain integer holding their address, so they must stay alive
    // until the call returns.
    m_device = RegisterDevice(u"COM", kBluetoothPort, u"btd.dll", reinterpret_cast<DWORD_PTR>(&params));
    return m_device != nullptr;
}

void BluetoothLink::Deregister() {
    if (m_device == nullptr)
        return;
    DeregisterDevice(m_device);
    // Cleared so that a repeated call, such as the one in the destructor, returns at once.
    m_device = nullptr;
    Sleep(500);
}

} // namespace olza::gnss
