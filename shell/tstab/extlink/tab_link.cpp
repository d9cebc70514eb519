// The tab's side of the link: its fields and actions for the link's handlers.

#include "shell/tstab/extlink/tab_link.h"

#include "shell/tstab/extlink/item_dialog.h"
#include "shell/tstab/svy_dialog.h"
#include "shell/tstab/ts_shared.h"

#include "common/shell_messages.h"
#include "libs/tslink/tslink.h"

#include "platform/core/constants.h"

namespace olza::tstab::extlink {

int TabLink::protocol() const {
    return m_tab.m_protocol;
}
// Returns the tab's own string, as the accessors below with int& return its own numbers: what a
// handler writes is in the tab at once, and no message is posted for it.
std::string& TabLink::receive_buffer() {
    return m_tab.m_receive;
}
std::string& TabLink::reply_text() {
    return m_tab.m_replyText;
}
char& TabLink::address() {
    return m_tab.m_address;
}
// The tab keeps ownership, so a handler must not delete the pointer.
hm::ScbrChannel* TabLink::channel() {
    return m_tab.m_channel.get();
}
int& TabLink::measuring() {
    return m_tab.m_measuring;
}
int& TabLink::joystick() {
    return m_tab.m_joystick;
}
int& TabLink::restart() {
    return m_tab.m_restart;
}
// The value lives in the tab's m_reserved, so code that uses that field shares it with this
// accessor.
int& TabLink::record_width() {
    return m_tab.m_reserved;
}
int& TabLink::record_request() {
    return m_tab.m_recordRequest;
}
int& TabLink::second_request() {
    return m_tab.m_secondRequest;
}
int& TabLink::angle_streaming() {
    return m_tab.m_angleStreaming;
}
int& TabLink::distance_output() {
    return m_tab.m_handlerWord;
}
int& TabLink::output_shots() {
    return m_tab.m_outputShots;
}
int& TabLink::output_counter() {
    return m_tab.m_outputCounter;
}
int* TabLink::output_flags() {
    return m_tab.m_outputFlags;
}
// 0 picks the first buffer and any other value the second, so 5 gives the same buffer as 1.
double* TabLink::output_buffer(int which) {
    return m_tab.m_outputBuffers[which == 0 ? 0 : 1];
}
int TabLink::ave_count() const {
    return m_tab.m_ave;
}
int TabLink::dist_kind() const {
    return m_tab.m_distKind;
}
double TabLink::target_height() const {
    return m_tab.m_targetHeight;
}
// Returns a copy, so changes to it do not reach the tab; ReplaceStation is the way to write one
// back.
StationRecord TabLink::station() const {
    return m_tab.m_station;
}
NCogoPoint TabLink::point() const {
    return m_tab.m_point;
}
int TabLink::mode() const {
    return m_tab.m_mode;
}

void TabLink::SetAve(int count) {
    m_tab.m_ave = count;
    SetAveCount(count);
}

// Sets the tab's own field and passes the same value to SetStation, so the two agree. targetHeight
// is ignored unless withTargetHeight is true. The message is posted last, when the new values are
// in place.
void TabLink::ReplaceStation(const StationRecord& station, bool withTargetHeight, double targetHeight) {
    m_tab.m_station = station;
    SetStation(station);
    if (withTargetHeight) {
        m_tab.m_targetHeight = targetHeight;
        SetTargetHeight(targetHeight);
    }
    PostToTab(0, 0);
}

void TabLink::ReplaceTargetHeight(double metres) {
    m_tab.m_targetHeight = metres;
    SetTargetHeight(metres);
    PostToTab(0, 0);
}

void TabLink::SelectMode(int id) {
    m_tab.SelectMode(id);
}
void TabLink::StartMeasure(int count) {
    m_tab.StartMeasure(count);
}
int TabLink::StoreExtObservation(std::string_view text) {
    return m_tab.StoreExtObservation(text);
}
int TabLink::StoreExtTarget(bool wide, std::string_view text) {
    return m_tab.StoreExtTarget(wide, text);
}
void TabLink::SetExtItems(std::string_view text) {
    m_tab.SetExtItems(text);
}
void TabLink::SetExtDeviceName(std::string_view name) {
    m_tab.SetExtDeviceName(name);
}
void TabLink::ResetOutput(int shots) {
    m_tab.ResetOutput(shots);
}

// Queues the message, so the caller goes on without waiting for the tab to handle it. With no
// window the message is dropped.
void TabLink::PostToTab(int type, long datum) {
    if (m_tab.m_hWnd != nullptr)
        m_tab.PostMessage(WM_TSPAGE, static_cast<WPARAM>(type), static_cast<LPARAM>(datum));
}

// Sends instead of posting, so the page has handled the message when this returns.
void TabLink::SendToSubPage(int type, long datum) {
    CWnd* page = m_tab.m_current;
    if (page != nullptr && page->m_hWnd != nullptr)
        page->SendMessage(WM_TSPAGE, static_cast<WPARAM>(type), static_cast<LPARAM>(datum));
}

bool TabLink::CloseSubPage() {
    CWnd* page = m_tab.m_current;
    if (page == nullptr || page->m_hWnd == nullptr)
        return false;
    // The result true means that a window was there to receive the cancel command, not that it has
    // closed.
    page->SendMessage(WM_COMMAND, IDCANCEL, 0);
    return true;
}

void TabLink::ShowChecksumError() {
    m_tab.MessageBox(u"Chksum ERR");
}

int TabLink::OpenItemDialog() {
    ExtItemList& list = ExtItemsRecord();
    // An empty list opens no dialog; the 2 returned equals IDCANCEL.
    if (list.items.empty())
        return 2;
    ExtItemDialog dialog(&m_tab, list);
    CWnd* previous = m_tab.m_current;
    // As the current page, the dialog can be reached by SendToSubPage and CloseSubPage while
    // DoModal runs.
    m_tab.m_current = &dialog;
    TSLINKKeybdEnable(0);
    const int result = static_cast<int>(dialog.DoModal());
    TSLINKKeybdEnable(1);
    // The dialog lives only for this run: the tab must not keep pointing at it.
    m_tab.m_current = previous;
    // list refers to the record itself, so this assignment stores the dialog's items there; it is
    // skipped for any result but IDOK.
    if (result == IDOK)
        list = dialog.items();
    return result;
}

} // namespace olza::tstab::extlink
