#pragma once
// The tab's calls into the external-device link: the reports it sends to the device, the drain
// of the pass-through port, the item input and the encrypted channel. Inert for now: each call
// is counted (so the tab's decisions can be checked) and sends nothing; the channel is never
// established, so replies that need the cipher are not sent.

#include <string>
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
void ReceiveLink(SvyDialog& page, void* context);
void RunItemInput(SvyDialog& page);

// The encrypted channel in the local role.
class Channel {
public:
    bool established() const { return false; }
    std::string Encrypt(std::string_view text) const { return std::string(text); }
};

} // namespace olza::tstab::extlink
