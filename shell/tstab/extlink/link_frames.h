#pragma once
// The frames of the external-device link: the receive state machine on the pass-through port,
// the dispatch of a whole frame by protocol, and the framed send of a reply.

#include "shell/tstab/extlink/link_tab.h"

#include <memory>
#include <string>
#include <string_view>

namespace olza::tstab::extlink {

// Drains the port and acts on every whole frame.
void ReceiveLink(LinkTab& tab, int context);
// One received byte into the frame being received; true when it ended a whole frame, which
// then moved to frame.
bool TakeByte(LinkTab& tab, char c, std::string* frame);
// Acts on one frame, SOH to EOT.
void DispatchFrame(LinkTab& tab, std::string_view frame, int context);
// Frames and sends text: with the cipher only on a keyed channel (0 when nothing went out);
// -1 for an empty text; else the port's result. The reply text is left as it is.
int SendFrameText(LinkTab& tab, std::string_view text, bool cipher);
// A report or reply: kept as the reply text (a NAK from the device sends it again) and sent.
// A text longer than the reply buffer is neither kept nor sent.
int Reply(LinkTab& tab, std::string_view text, bool cipher);
// The scramble code of a negotiation: the instrument's serial number right-aligned in 20,
// then month, day and hour, spaces as '0'.
std::string ScrambleCode();
// The local end of the channel; none when no provider serves it (the robotic protocol then
// goes unanswered).
std::unique_ptr<hm::ScbrChannel> MakeChannel(hm::ProviderFinder finder = hm::FindCryptoProvider);

} // namespace olza::tstab::extlink
