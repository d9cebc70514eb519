// Plain mode: '#' and one letter, then the letter's parameters.

#include "shell/tstab/extlink/link_commands.h"
#include "shell/tstab/extlink/link_reports.h"
#include "shell/tstab/extlink/link_text.h"

#include "common/shell_messages.h"

namespace olza::tstab::extlink {

namespace {
constexpr int kOpenStakeout = 226;
} // namespace

// From the offset page nothing happens; the tab and the stakeout page are each told in their own
// way.
void OpenOrRefresh(LinkTab& tab, int context) {
    if (context == kFromTab)
        tab.PostToTab(kOpenStakeout, 0);
    else if (context == kFromStakeout)
        tab.SendToSubPage(0, 0);
}

void ReportOrNotify(LinkTab& tab, int context) {
    if (context == kFromOffset)
        tab.SendToSubPage(0, 0);
    else
        RequestReport(tab);
}

void DoPlainCommand(LinkTab& tab, int context, std::string_view text) {
    if (text.size() < 2)
        return;
    // The size test above makes this valid: a bare "#A" gives an empty rest, which 'A', 'I' and
    // 'L' pass on as it is.
    const std::string_view rest = text.substr(2);
    switch (text[1]) {
    case 'A':
        tab.SetExtItems(rest);
        break;
    case 'C':
        if (Holds(rest, 0, 1)) {
            const int n = static_cast<int>(IntAt(rest, 0, 1));
            // Repeating the current count must not reset the output.
            if (n != tab.output_shots())
                tab.ResetOutput(n);
        }
        break;
    case 'D':
        tab.SetExtItems({});
        tab.SetExtDeviceName({});
        break;
    case 'E':
        ReportAtmosphere(tab);
        break;
    case 'G':
        // Unlike ReportOrNotify, a request that came through the stakeout page gets no answer
        // here.
        if (context == kFromTab)
            RequestReport(tab);
        else if (context == kFromOffset)
            tab.SendToSubPage(0, 0);
        break;
    case 'I':
        // Stored first, so the observation is in place before a page is opened or told.
        tab.StoreExtObservation(rest);
        OpenOrRefresh(tab, context);
        break;
    case 'J':
        ReportStakeGuide(tab);
        break;
    case 'L':
        tab.SetExtDeviceName(rest);
        break;
    default:
        break;
    }
}

} // namespace olza::tstab::extlink
