#pragma once
// The device's commands by protocol: plain mode ('#' and a letter), the first protocol ('!',
// '$', '*', '?' words) and the robotic protocol (the decrypted text without its '@').

#include "shell/tstab/extlink/link_tab.h"

#include <string>
#include <string_view>

namespace olza::tstab::extlink {

void DoPlainCommand(LinkTab& tab, int context, std::string_view text);
void DoFirstCommand(LinkTab& tab, int context, std::string_view text);
void DoRoboCommand(LinkTab& tab, int context, std::string_view text);

// "open-or-refresh" of a stakeout target and "report-or-notify" by context.
void OpenOrRefresh(LinkTab& tab, int context);
void ReportOrNotify(LinkTab& tab, int context);

} // namespace olza::tstab::extlink

namespace olza::tstab::extlink {

// "@_VER" with the four numbers of a version file's first line ("Version 1.3.11.0": the first 8
// characters dropped), two digits each; zeros when the line holds no four numbers.
std::string VersionText(std::string_view firstLine);
// The same from the program's own version file (its module file with ".ver" for ".exe").
std::string VersionReply();

} // namespace olza::tstab::extlink
