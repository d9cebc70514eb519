#include "shell/tstab/extlink/ext_link.h"

namespace olza::tstab::extlink {
namespace {

Calls& calls() {
    static Calls counts;
    return counts;
}

} // namespace

const Calls& LinkCalls() {
    return calls();
}
void ResetCalls() {
    calls() = Calls{};
}

void ReportMeasurement(SvyDialog&, int, int) {
    ++calls().measurement;
}
void ReportDistance(SvyDialog&) {
    ++calls().distance;
}
void ReportStatus(SvyDialog&, int n) {
    ++calls().status;
    calls().last_status = n;
}
void ReportError(SvyDialog&, int n) {
    ++calls().error;
    calls().last_error = n;
}
void ReportAngles(SvyDialog&) {
    ++calls().angles;
}
void RequestReport(SvyDialog&) {
    ++calls().request;
}
void ReceiveLink(SvyDialog&, void*) {
    ++calls().receive;
}
void RunItemInput(SvyDialog&) {
    ++calls().item_input;
}

} // namespace olza::tstab::extlink
