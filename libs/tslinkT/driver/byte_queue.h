#pragma once
// ByteQueue: a queue of byte blocks with a manual-reset event that is set while it holds any,
// and WorkerThread: a thread object with stop and exit events and a queue of control texts.
// Both are the base of the pass-through serial port.

#include "platform/core/types.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <vector>

struct ByteBlock {
    std::vector<uint8_t> data;
    int Count() const { return static_cast<int>(data.size()); }
};
using ByteBlockPtr = std::unique_ptr<ByteBlock>;

ByteBlockPtr MakeByteBlock(const uint8_t* bytes, int count);

class ByteQueue {
public:
    ByteQueue();
    ~ByteQueue();
    ByteQueue(const ByteQueue&) = delete;
    ByteQueue& operator=(const ByteQueue&) = delete;

    // Sets the event when the queue was empty.
    void Push(ByteBlockPtr block);
    // Null when empty; resets the event when the queue becomes empty.
    ByteBlockPtr Pop();
    int ByteCount() const;
    HANDLE NotEmptyEvent() const { return m_not_empty; }

private:
    mutable std::mutex m_lock;
    std::deque<ByteBlockPtr> m_blocks;
    int m_bytes = 0;
    HANDLE m_not_empty = nullptr;
};

class WorkerThread {
public:
    WorkerThread();
    virtual ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // A plain platform thread (not through the registry) runs ThreadBody.
    void Start();
    // Sets the stop flag and event and waits for the thread to end; at once when it never ran.
    // The handle is kept until then (the thread does not close it itself), so that the wait
    // covers the thread's last instruction in the library.
    void Stop();
    // Up to the seconds (-1.0 without limit) for: 1 stop, 2 a control text (handled before
    // returning), 3.. the further handles in order, 0 time-out (also when the wait fails).
    int WaitFor(double seconds, std::initializer_list<HANDLE> more = {});
    // Queues a control text for the thread (OnControlText).
    void PostControlText(const char* text);
    bool StopRequested() const { return m_stop; }

protected:
    virtual void ThreadBody() = 0;
    virtual void Reserved() {}
    virtual void OnControlText(const char* text) { (void)text; }

private:
    static DWORD main(void* self);

    std::atomic<bool> m_stop{false};
    std::mutex m_thread_lock;
    HANDLE m_thread = nullptr;
    HANDLE m_stop_event = nullptr;
    HANDLE m_exit_event = nullptr;
    ByteQueue m_control;
};
