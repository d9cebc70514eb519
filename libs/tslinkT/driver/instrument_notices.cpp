/*
 * Decodes an instrument notice and posts it as a link event, converting an angle report first into
 * a local TsReport that outlives the synchronous send.
 */
#include "libs/tslinkT/driver/instrument_notices.h"

#include "libs/tslinkT/driver/controller_hooks.h"
#include "libs/tslinkT/driver/ts_report.h"

#include "protocols/tswire/link_notices.h"

void ImNotice(const LinkMessage& message) {
    ImDispatchNotice(message, [](int code, const void* record) {
        if (code == kPostAngleReport) {
            const TsReport report = MakeTsReport(*static_cast<const AngleReport*>(record));
            PostLinkEvent(kLinkEventReport, &report);
            return;
        }
        PostLinkEvent(code, record);
    });
}
