#pragma once
// A command word and its handler; the first word the text begins with wins.

#include "shell/tstab/extlink/link_tab.h"

#include <span>
#include <string_view>

namespace olza::tstab::extlink {

struct Command {
    std::string_view word;
    void (*run)(LinkTab& tab, int context, std::string_view text);
};

inline void RunFirstMatch(std::span<const Command> table, LinkTab& tab, int context, std::string_view text) {
    for (const Command& c : table)
        if (text.starts_with(c.word)) {
            c.run(tab, context, text);
            return;
        }
}

// The table for the text's first character; another first character does nothing.
struct CommandGroup {
    char lead;
    std::span<const Command> table;
};

inline void RunCommand(std::span<const CommandGroup> groups, LinkTab& tab, int context,
                       std::string_view text) {
    if (text.empty())
        return;
    for (const CommandGroup& g : groups)
        if (g.lead == text[0]) {
            RunFirstMatch(g.table, tab, context, text);
            return;
        }
}

} // namespace olza::tstab::extlink
