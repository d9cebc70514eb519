// The four calls and the state between them: the sections of the last computation and the
// position of the walk through one of them. One work record at a time, GUI thread only.

#include "outside/xsecserv/xsecserv.h"

#include "outside/xsecserv/connect.h"

namespace {

using olza::records::XsecConnPoint;

struct State {
    xsecserv::Sections sections;
    int section = -1; // the section last started, -1 none
    size_t next = 0;
};

State& TheState() {
    static State s;
    return s;
}

// The work record read last, kept so that the next computation reads into memory it already
// has instead of faulting in megabytes afresh.
xsecserv::WorkRecord& TheWorkRecord() {
    static xsecserv::WorkRecord w;
    return w;
}

int Compute(int workRecord, int setupIndex) {
    State& s = TheState();
    s = State{};
    xsecserv::WorkRecord& work = TheWorkRecord();
    if (!xsecserv::ReadWorkRecord(workRecord, &work))
        return -1;
    if (setupIndex < -1 || setupIndex >= static_cast<int>(work.setups.size()))
        return 0;
    s.sections = xsecserv::Connect(work, setupIndex);
    return static_cast<int>(s.sections.main.size() + s.sections.auxiliary.size());
}

const std::vector<XsecConnPoint>* Section(const State& s, int section) {
    if (section == 0)
        return &s.sections.main;
    if (section == 1)
        return &s.sections.auxiliary;
    return nullptr;
}

} // namespace

extern "C" int OsrvKsncal(int workRecord) {
    return Compute(workRecord, -1);
}

extern "C" int OsrvKsncalLocal(int workRecord, int setupIndex) {
    if (setupIndex < 0) {
        TheState() = State{};
        return 0;
    }
    return Compute(workRecord, setupIndex);
}

extern "C" int OsrvKsnfindfirst(int section, XsecConnPoint* rec) {
    State& s = TheState();
    const std::vector<XsecConnPoint>* points = Section(s, section);
    if (points == nullptr || rec == nullptr)
        return 1;
    s.section = section;
    s.next = 0;
    if (points->empty())
        return 1;
    *rec = points->front();
    s.next = 1;
    return 0;
}

extern "C" int OsrvKsnfindnext(XsecConnPoint* rec) {
    State& s = TheState();
    const std::vector<XsecConnPoint>* points = Section(s, s.section);
    if (points == nullptr || rec == nullptr || s.next >= points->size())
        return 1;
    *rec = (*points)[s.next++];
    return 0;
}
