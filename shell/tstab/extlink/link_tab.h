#pragma once
// LinkTab: what the external-device link needs of the total-station tab. The link's state is
// kept by the tab (it lives as long as the tab and the tab's own handlers read parts of it);
// the actions are those the device's commands ask of the tab. SvyDialog implements it through
// TabLink; the link's tests through a plain object.

#include "shell/tstab/extlink/scbr_channel.h"
#include "shell/tstab/ts_settings.h"

#include "libs/cogokit/cogo_records.h"

#include <string>
#include <string_view>

namespace olza::tstab::extlink {

// Where a received frame came from: the tab itself, or forwarded by a sub-page.
inline constexpr int kFromTab = 0;
inline constexpr int kFromStakeout = 1;
inline constexpr int kFromOffset = 2;

// Longest frame acted upon (SOH to EOT) and longest reply or decrypted command.
inline constexpr size_t kFrameLimit = 127;
inline constexpr size_t kTextLimit = 127;

// The link's protocols (LinkTab::protocol()).
inline constexpr int kPlain = 0;
inline constexpr int kFirst = 1;
inline constexpr int kRobotic = 2;

// Tenths of a millimetre in a metre: the unit of the coordinates and heights on the link.
inline constexpr double kTenths = 10000.0;

class LinkTab {
public:
    virtual ~LinkTab() = default;

    // The link's state.
    virtual int protocol() const = 0;
    virtual std::string& receive_buffer() = 0;
    virtual std::string& reply_text() = 0;
    virtual char& address() = 0;
    virtual hm::ScbrChannel* channel() = 0;
    virtual int& measuring() = 0;
    virtual int& joystick() = 0;
    virtual int& restart() = 0;
    virtual int& record_width() = 0; // 1: 16-digit point numbers, 0: 7 digits
    virtual int& record_request() = 0;
    virtual int& second_request() = 0;
    virtual int& angle_streaming() = 0;
    virtual int& distance_output() = 0;
    virtual int& output_shots() = 0;
    virtual int& output_counter() = 0;
    virtual int* output_flags() = 0;        // 2: the tab started it, a set waits
    virtual double* output_buffer(int) = 0; // 4 each: 0 slope, 1 horizontal distances

    // The tab's values.
    virtual int ave_count() const = 0;
    virtual void SetAve(int count) = 0; // kept and stored
    virtual int dist_kind() const = 0;
    virtual double target_height() const = 0;
    virtual StationRecord station() const = 0;
    // Replaced, stored, and the tab asked to reload.
    virtual void ReplaceStation(const StationRecord& station, bool withTargetHeight, double targetHeight) = 0;
    virtual void ReplaceTargetHeight(double metres) = 0;
    virtual NCogoPoint point() const = 0;
    virtual int mode() const = 0;

    // The tab's actions.
    virtual void SelectMode(int id) = 0;
    virtual void StartMeasure(int count) = 0;
    virtual int StoreExtObservation(std::string_view text) = 0;
    virtual int StoreExtTarget(bool wide, std::string_view text) = 0;
    virtual void SetExtItems(std::string_view text) = 0;
    virtual void SetExtDeviceName(std::string_view name) = 0;
    virtual void ResetOutput(int shots) = 0;
    virtual void PostToTab(int type, long datum) = 0;
    virtual void SendToSubPage(int type, long datum) = 0;
    // Closes the open sub-page; false when none was open.
    virtual bool CloseSubPage() = 0;
    virtual void ShowChecksumError() = 0;
    // Dialog 215 on the program-wide item list; its result (1 OK, 2 when the list is empty).
    virtual int OpenItemDialog() = 0;
};

} // namespace olza::tstab::extlink
