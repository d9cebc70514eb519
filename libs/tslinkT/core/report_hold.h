#pragma once
// The hold on instrument reports (TSLINKProcessEnable): while it is set the status bar ignores
// status and tracking reports and skips its idle refresh, and reply waits of the link thread
// never time out; released, a reply wait may still go on until the resume deadline. A flag,
// not a counter; a library global that starts cleared at load.

// on == 0 sets the hold; anything else clears it and sets the deadline.
void SetReportHold(int on);
bool ReportsHeld();
