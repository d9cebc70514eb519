#pragma once
// The send loop: one step per call, from opening the device through the ticked work records of
// the selection list to closing it. The progress screen calls it once per timer tick.

#include "platform/core/types.h"

#include <string>

namespace olza::planesend {

// What the loop needs of the screen that runs it.
class SendLoopHost {
public:
    virtual ~SendLoopHost() = default;
    virtual int ItemCount() const = 0;
    virtual bool ItemTicked(int index) const = 0;
    virtual std::u16string ItemText(int index) const = 0; // the list's first column
    virtual HWND ProgressWindow() const = 0;
    // The start succeeded: the kind's progress text as caption, one beep.
    virtual void TransferStarted() = 0;
    virtual void ShowRecordPart(int workRecord) = 0;
};

enum class LoopState { more, finished, failed };

class SendLoop {
public:
    explicit SendLoop(SendLoopHost& host) : m_host(host), m_count(host.ItemCount()) {}
    LoopState Step();
    int error() const { return m_error; }
    int step() const { return m_step; }

private:
    LoopState fail(int code);
    void advance();

    SendLoopHost& m_host;
    int m_count;
    int m_index = 0;
    int m_record = 0;
    int m_step = 0;
    int m_error = 0;
};

} // namespace olza::planesend
