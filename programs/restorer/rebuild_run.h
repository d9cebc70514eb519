#pragma once
// One recovery run's work records. Each is built aside (the store does not list it yet) and
// listed only whole: when the next one is created, or when the run ends finished. A run that
// stops (中止, a refused write, a kill) drops the one it was building, unless a writer kept it
// because it reached a limit and holds all it ever can. A rebuilt work record the store already
// holds (same program, name and bytes: a second run over the same range) is not listed again
// unless the surveyor asks for a copy, which gets a name of its own.
//
// The run constructed last is the one the writers build for, until it ends; one at a time.

#include "programs/restorer/writeback_store.h"

#include <functional>
#include <optional>
#include <string>

namespace olza::restorer {

class RebuildRun {
public:
    // Whether to make another copy of work record `part` ("name"), which holds the same as the one
    // just rebuilt; asked at the first such record of the run, the answer then holds for the run.
    using AskCopy = std::function<bool(int part, const std::u16string& name)>;

    explicit RebuildRun(AskCopy ask = {});
    ~RebuildRun(); // as End(false)
    RebuildRun(const RebuildRun&) = delete;
    RebuildRun& operator=(const RebuildRun&) = delete;

    // The run made, or found made already, the work record it was building (finished), or left
    // it (stopped). false after the write box when the last one could not be listed.
    bool End(bool finished);

    int made() const { return m_made; }
    int already() const { return m_already; }

    // The run the writers build for; nullptr outside a run.
    static RebuildRun* Current();

    // For the create steps: lists the work record being built (false after the write box in its
    // writer's style), then notes the next one, built aside on `part`.
    bool ListBuilt();
    void Building(int part, const std::u16string& name, int program, const char16_t* title, int value,
                  BoxStyle style);
    // The work record being built reached a limit: it is listed even when the run stops.
    void KeepBuilt();

private:
    struct Built {
        int part = 0;
        std::u16string name, title;
        int program = 0, value = 0;
        BoxStyle style = BoxStyle::formkit;
        bool keep = false;
    };

    AskCopy m_ask;
    std::optional<Built> m_built;
    std::optional<bool> m_copies; // the surveyor's answer, once asked
    int m_made = 0, m_already = 0;
    bool m_ended = false;
};

// The work record of `program` named `name` that holds byte for byte what `part` holds (a profile:
// but for byte 81 of its TP records), or 0.
int SameWorkRecord(int part, int program, const std::u16string& name);
// "name-2", "name-3", ... : the first that no work record of `program` bears, cut to what the store
// keeps.
std::u16string CopyName(const std::u16string& name, int program);

} // namespace olza::restorer
