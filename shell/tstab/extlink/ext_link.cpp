/*
 * Connects the dialog page to the link code: the entry points wrap the page in a short-lived
 * TabLink and pass it to the function that does the work. All but SendFrame first raise a counter,
 * which LinkCalls exposes and ResetCalls zeroes.
 */
#include "shell/tstab/extlink/ext_link.h"

#include "shell/tstab/extlink/link_frames.h"
#include "shell/tstab/extlink/link_reports.h"
#include "shell/tstab/extlink/tab_link.h"

#include <cstdint>

namespace olza::tstab::extlink {
namespace {

Calls& calls() {
    // One instance for the whole process; LinkCalls returns a reference to it, so a reference held
    // across ResetCalls shows the zeroed counts.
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

void ReportMeasurement(SvyDialog& page, int ha, int va) {
    ++calls().measurement;
    TabLink tab(page);
    // The TabLink argument selects the other overload, so this does not call itself.
    ReportMeasurement(tab, ha, va);
}
void ReportDistance(SvyDialog& page) {
    ++calls().distance;
    TabLink tab(page);
    ReportDistance(tab);
}
void ReportStatus(SvyDialog& page, int n) {
    ++calls().status;
    calls().last_status = n;
    TabLink tab(page);
    ReportStatus(tab, n);
}
void ReportError(SvyDialog& page, int n) {
    ++calls().error;
    calls().last_error = n;
    TabLink tab(page);
    ReportError(tab, n);
}
void ReportAngles(SvyDialog& page) {
    ++calls().angles;
    TabLink tab(page);
    ReportAngles(tab);
}
void RequestReport(SvyDialog& page) {
    ++calls().request;
    TabLink tab(page);
    RequestReport(tab);
}
void ReceiveLink(SvyDialog& page, void* context) {
    ++calls().receive;
    TabLink tab(page);
    // The pointer carries a plain integer, not an address; going through intptr_t allows the
    // narrowing to int.
    ReceiveLink(tab, static_cast<int>(reinterpret_cast<intptr_t>(context)));
}
int RunItemInput(SvyDialog& page) {
    ++calls().item_input;
    TabLink tab(page);
    return RunItemInput(tab);
}
int SendFrame(SvyDialog& page, std::string_view text, bool cipher) {
    TabLink tab(page);
    return SendFrameText(tab, text, cipher);
}

} // namespace olza::tstab::extlink
