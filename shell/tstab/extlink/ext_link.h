#pragma once
// The total-station tab's calls into the external-device link: the reports it sends to the
// device, the drain of the pass-through port, the item input and the frame send. Each call is
// also counted, so that the tab's decisions can be checked on their own.

#include "shell/tstab/extlink/scbr_channel.h"

#include <string_view>

class SvyDialog;

namespace olza::tstab::extlink {

// How often the tab asked for each report since the last ResetCalls.
struct Calls {
    int measurement = 0;
    int distance = 0;
    int status = 0;
    int error = 0;
    int angles = 0;
    int request = 0;
    int receive = 0;
    int item_input = 0;
    int last_status = -1;
    int last_error = -1;
};
const Calls& LinkCalls();
void ResetCalls();

void ReportMeasurement(SvyDialog& page, int ha, int va);
void ReportDistance(SvyDialog& page);
void ReportStatus(SvyDialog& page, int n);
void ReportError(SvyDialog& page, int n);
void ReportAngles(SvyDialog& page);
void RequestReport(SvyDialog& page);
// context: 0 the tab itself, 1 forwarded by the stakeout page, 2 by the offset page.
void ReceiveLink(SvyDialog& page, void* context);
int RunItemInput(SvyDialog& page);
int SendFrame(SvyDialog& page, std::string_view text, bool cipher);

// The link's view of the tab (reaches the tab's link fields).
class TabLink;

// The encrypted channel in the local role.
using Channel = hm::ScbrChannel;

} // namespace olza::tstab::extlink
