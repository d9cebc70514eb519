#pragma once
// The reports and replies the link sends to the external device, by protocol.

#include "shell/tstab/extlink/link_tab.h"

namespace olza::tstab::extlink {

void ReportMeasurement(LinkTab& tab, int ha, int va);
void ReportDistance(LinkTab& tab);
void RequestReport(LinkTab& tab);
void ReportStakeGuide(LinkTab& tab);
void ReportStakeTarget(LinkTab& tab, bool wide);
void ReportAtmosphere(LinkTab& tab);
void ReportAngles(LinkTab& tab);
// Code 1 carries the fifth character of the rejected frame.
void ReportError(LinkTab& tab, int code, char rejected = '0');
void ReportStatus(LinkTab& tab, int code);
void ReportNotAvailable(LinkTab& tab, int code);

// The item input: dialog 215, then the entered values in one text; 0 when sent, else -1.
int RunItemInput(LinkTab& tab);
// The reply of the entered values for this protocol; empty when no item has a value.
std::string ItemReply(int protocol);

} // namespace olza::tstab::extlink
