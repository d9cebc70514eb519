#pragma once
// The connection batch (結線作成): one step a timer tick — the service computes the section, then
// each delivered point, main section first, is written as connection point 0, 1, 2 … of the work
// record. It ends done (the stored list is exactly the new points) or not done: a computation
// without points keeps the stored list, a refused write keeps only the new points written before
// it, a stop by the surveyor leaves none, older points beyond the new ones that the store will not
// delete stay and the batch is not done. Never new points followed by older ones as done.

#include "common/records/xsec_records.h"

namespace olza::xsecobs {

// Where the connection points of the work record are stored.
class ConnPointWriter {
public:
    virtual ~ConnPointWriter() = default;
    // Appends at the end or rewrites in place; false when the store refused (its box shown).
    virtual bool Write(int index, const records::XsecConnPoint& p) = 0;
    // Deletes every stored point from index on, the last first; false when the store refused one
    // (its box shown), the points before it then kept.
    virtual bool DeleteFrom(int index) = 0;
};

class ConnectBatch {
public:
    enum class State { Running, Done, NotDone };

    ConnectBatch(int workRecord, ConnPointWriter& writer) : m_work(workRecord), m_writer(writer) {}

    // One step; the state after it.
    State Step();
    // 中止: no connection points remain.
    State Stop();
    State state() const { return m_state; }
    int written() const { return m_count; }

private:
    State Finish(State s);

    int m_work;
    ConnPointWriter& m_writer;
    int m_phase = 0; // 0 compute, 1 main section, 2 auxiliary section
    bool m_first = true;
    int m_count = 0;
    State m_state = State::Running;
};

} // namespace olza::xsecobs
