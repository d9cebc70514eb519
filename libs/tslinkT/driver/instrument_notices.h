#pragma once
// The instrument's unasked notifications, from the request transaction to the controller: each
// is decoded by its message id and posted as a link event. An angle report goes on as a
// TsReport (link event 3), which the controller sends to the status bar window synchronously;
// the record lives only for that call.

#include "protocols/tswire/link_message.h"

void ImNotice(const LinkMessage& message);
