#pragma once
// The instrument request transaction: one synchronous exchange at a time for the whole
// library. The calling thread hands a request to the link server and waits until the matching
// reply arrives, the link is lost or the wait runs out; incoming traffic is split into replies
// (matched to the waiting request) and notifications (to the notification dispatch).
//
// While it waits the calling thread serves the messages other threads send to it (link_wait.h),
// so the status bar's own thread can send requests while angle reports are being sent to it. A
// request made from inside such a served message, while the same thread is itself inside a
// request, is refused at once with 0x20000003 (busy): it would take over the waiting exchange,
// and the report's sender (the link server's thread) could not deliver its reply.

#include "protocols/tswire/im_commands.h"
#include "protocols/tswire/link_message.h"

#include "platform/core/types.h"

#include <cstdint>

// One reply period: 10000 ms on the radio, else 2000 ms.
DWORD ImReplyTimeout();

// The request is a built message; on success it holds the reply (read position untouched).
int32_t ImSendRequest(uint16_t reply_id, LinkMessage& message);
// The inner step, without the request mutex.
int32_t ImExchange(uint16_t reply_id, LinkMessage& message);
// Every message the link server delivers to the instrument driver interface.
void ImOnMessage(const LinkMessage& message);
// How many replies to requests of the given thread have been matched so far. Replies and
// notifications come in the instrument's order on one thread of the link server, so a
// notification handler that reads this knows whether the instrument had answered a request
// before it sent that notification.
uint64_t ImRepliesReceived(DWORD thread_id);

// The command set's channel through this transaction.
ImRequestChannel& ImLink();
