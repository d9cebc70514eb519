// The values the surveyor typed for the external device's items, sent in one text.

#include "shell/tstab/extlink/link_frames.h"
#include "shell/tstab/extlink/link_reports.h"
#include "shell/tstab/extlink/link_text.h"
#include "shell/tstab/ts_shared.h"

namespace olza::tstab::extlink {
namespace {

constexpr long kNoInt = 999999999;
constexpr double kNoReal = 999999999.0;
constexpr int kReal = 1;
constexpr int kText = 2;

// One item's piece; empty when the item has no value.
std::string piece(const ExtItem& item, bool plain, bool first) {
    const char id = item.identifier;
    const int n = item.width;
    const int m = item.decimals;
    std::string value;
    if (item.type == kReal) {
        if (item.real_value >= kNoReal)
            return {};
        value = Format("%c%*.*f", id, m > 0 ? n + m + 1 : n, m, item.real_value);
    } else if (item.type == kText) {
        if (item.text_value.empty())
            return {};
        value = plain || !first ? Format("%c%-*s", id, n, item.text_value.c_str())
                                : Format("%c%*s", id, n, item.text_value.c_str());
    } else {
        if (item.int_value >= kNoInt)
            return {};
        value = Format("%c%*ld", id, n, item.int_value);
    }
    if (plain)
        return "#B" + value + "&";
    return first ? "@_INP" + value : value;
}

} // namespace

std::string ItemReply(int protocol) {
    const bool plain = protocol == 0;
    std::string text;
    for (const ExtItem& item : ExtItemsRecord().items)
        text += piece(item, plain, text.empty());
    return text;
}

int RunItemInput(LinkTab& tab) {
    if (tab.OpenItemDialog() != 1)
        return -1;
    const std::string text = ItemReply(tab.protocol());
    // A text longer than a frame carries is not sent at all rather than cut.
    if (text.empty() || text.size() > kTextLimit)
        return -1;
    Reply(tab, text, tab.protocol() == 2);
    return 0;
}

} // namespace olza::tstab::extlink
