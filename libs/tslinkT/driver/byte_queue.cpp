/*
 * Passes byte blocks between threads and runs a stoppable worker thread on top of that.
 * PostControlText queues a text from outside; the worker's own WaitFor takes it out and calls
 * OnControlText on the worker. Start and Stop share the thread handle under m_thread_lock, while
 * the stop and exit events carry the signals between the two sides. ThreadBody has to return once
 * WaitFor gives 1 or StopRequested is true, since Stop waits without limit.
 */
#include "libs/tslinkT/driver/byte_queue.h"

#include "platform/core/handles.h"
#include "platform/kernel/debug.h"
#include "platform/kernel/sync.h"
#include "platform/kernel/thread.h"

#include <cstdio>
#include <cstring>
#include <string>

// Null bytes or a count of 0 give an empty block, not a null one, so an empty control text still
// reaches OnControlText.
ByteBlockPtr MakeByteBlock(const uint8_t* bytes, int count) {
    auto block = std::make_unique<ByteBlock>();
    if (bytes && count > 0)
        block->data.assign(bytes, bytes + count);
    return block;
}

ByteQueue::ByteQueue() : m_not_empty(CreateEvent(nullptr, TRUE, FALSE, nullptr)) {}

ByteQueue::~ByteQueue() {
    CloseHandle(m_not_empty);
}

void ByteQueue::Push(ByteBlockPtr block) {
    if (!block)
        return;
    // The event changes under the same lock as the queue. Otherwise the reset in Pop could land
    // after the set of a newer Push and leave a filled queue unsignalled.
    std::lock_guard g(m_lock);
    const bool was_empty = m_blocks.empty();
    m_bytes += block->Count();
    m_blocks.push_back(std::move(block));
    if (was_empty)
        SetEvent(m_not_empty);
}

ByteBlockPtr ByteQueue::Pop() {
    std::lock_guard g(m_lock);
    if (m_blocks.empty())
        return nullptr;
    ByteBlockPtr block = std::move(m_blocks.front());
    m_blocks.pop_front();
    m_bytes -= block->Count();
    if (m_blocks.empty())
        ResetEvent(m_not_empty);
    return block;
}

int ByteQueue::ByteCount() const {
    std::lock_guard g(m_lock);
    return m_bytes;
}

// The exit event starts out set, which lets Stop return when Start never ran.
WorkerThread::WorkerThread()
    : m_stop_event(CreateEvent(nullptr, TRUE, FALSE, nullptr)),
      m_exit_event(CreateEvent(nullptr, TRUE, TRUE, nullptr)) {}

// The derived part is already gone here, so a derived class has to call Stop before its own
// members go.
WorkerThread::~WorkerThread() {
    Stop();
    CloseHandle(m_stop_event);
    CloseHandle(m_exit_event);
}

void WorkerThread::Start() {
    std::lock_guard g(m_thread_lock);
    if (m_thread && WaitForSingleObject(m_thread, 0) != WAIT_OBJECT_0)
        return; // running
    if (m_thread)
        CloseHandle(m_thread); // the last run's
    m_thread = nullptr;
    // Stop flag and events are reset before the thread exists, or it could see the last run's
    // stop. Control texts still queued are kept for the new run.
    m_stop = false;
    ResetEvent(m_stop_event);
    ResetEvent(m_exit_event);
    DWORD id = 0;
    m_thread = CreateThread(nullptr, 0, main, this, 0, &id);
    if (!m_thread) {
        // No thread will set the event now, and Stop would wait forever.
        SetEvent(m_exit_event);
        return;
    }
    char line[48];
    std::snprintf(line, sizeof line, "Thread created, ThreadId=0x%X\n", static_cast<unsigned>(id));
    std::u16string wide(line, line + std::strlen(line));
    OutputDebugStringW(wide.c_str());
}

DWORD WorkerThread::main(void* self) {
    auto* t = static_cast<WorkerThread*>(self);
    t->ThreadBody();
    SetEvent(t->m_exit_event);
    return 0;
}

// Must not be called on the worker itself, which would wait for its own end. The exit event is
// awaited before the lock is taken.
void WorkerThread::Stop() {
    m_stop = true;
    SetEvent(m_stop_event);
    WaitForSingleObject(m_exit_event, INFINITE);
    // The thread itself, not only its last step: it runs the library's code until it returns.
    std::lock_guard g(m_thread_lock);
    if (m_thread) {
        WaitForSingleObject(m_thread, INFINITE);
        CloseHandle(m_thread);
        m_thread = nullptr;
    }
}

int WorkerThread::WaitFor(double seconds, std::initializer_list<HANDLE> more) {
    if (m_stop)
        return 1;
    std::vector<HANDLE> handles{m_stop_event, m_control.NotEmptyEvent()};
    handles.insert(handles.end(), more.begin(), more.end());
    const DWORD timeout = seconds == -1.0 ? INFINITE : static_cast<DWORD>(seconds * 1000);
    // When several handles are set the lowest index wins, so stop goes before control texts, and
    // those before the further handles.
    const DWORD w =
        WaitForMultipleObjects(static_cast<DWORD>(handles.size()), handles.data(), FALSE, timeout);
    if (w == WAIT_OBJECT_0) {
        m_stop = true;
        return 1;
    }
    if (w == WAIT_OBJECT_0 + 1) {
        // Takes one text per call. If more are queued the event stays set and the next call
        // returns 2 at once. The block was stored without its terminator, hence the added 0.
        if (ByteBlockPtr text = m_control.Pop()) {
            text->data.push_back(0);
            OnControlText(reinterpret_cast<const char*>(text->data.data()));
        }
        return 2;
    }
    if (w >= WAIT_OBJECT_0 + 2 && w < WAIT_OBJECT_0 + handles.size())
        return static_cast<int>(w - WAIT_OBJECT_0) + 1;
    return 0;
}

void WorkerThread::PostControlText(const char* text) {
    if (!text)
        return;
    m_control.Push(
        MakeByteBlock(reinterpret_cast<const uint8_t*>(text), static_cast<int>(std::strlen(text))));
}
