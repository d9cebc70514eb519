// The collector's receiver on any bytes, in each protocol, with an unbound instrument library
// (its calls answer with defaults): frames are taken or dropped, commands run, nothing breaks.

#include "shell/tstab/extlink/link_frames.h"
#include "shell/tstab/ts_shared.h"

#include <cstddef>
#include <cstdint>

namespace {

using namespace olza::tstab;

// Each reference the receiver writes through is backed by a member, so that state lasts for one
// input; calls that would reach a page, a box or a measurement do nothing. SetExtItems differs: it
// writes ExtItemsRecord(), which is not part of this object and keeps the items for the next
// input.
class QuietTab : public extlink::LinkTab {
public:
    int m_protocol = 0;
    std::string receive, reply;
    char addr = 'C';
    // May be null, as MakeChannel returns null when the channel cannot be built; the receiver
    // tests for that before using it.
    std::unique_ptr<hm::ScbrChannel> link = extlink::MakeChannel();
    // One slot per accessor below, so no two of them may share an index; ResetOutput writes slot
    // 8, the one output_shots returns.
    int words[12] = {};
    int flags[2] = {};
    double buffers[2][4] = {};

    int protocol() const override { return m_protocol; }
    std::string& receive_buffer() override { return receive; }
    std::string& reply_text() override { return reply; }
    char& address() override { return addr; }
    hm::ScbrChannel* channel() override { return link.get(); }
    int& measuring() override { return words[0]; }
    int& joystick() override { return words[1]; }
    int& restart() override { return words[2]; }
    int& record_width() override { return words[3]; }
    int& record_request() override { return words[4]; }
    int& second_request() override { return words[5]; }
    int& angle_streaming() override { return words[6]; }
    int& distance_output() override { return words[7]; }
    int& output_shots() override { return words[8]; }
    int& output_counter() override { return words[9]; }
    int* output_flags() override { return flags; }
    double* output_buffer(int which) override { return buffers[which]; }
    int ave_count() const override { return 1; }
    void SetAve(int) override {}
    int dist_kind() const override { return 0; }
    double target_height() const override { return 0.0; }
    StationRecord station() const override { return {}; }
    void ReplaceStation(const StationRecord&, bool, double) override {}
    void ReplaceTargetHeight(double) override {}
    NCogoPoint point() const override { return {}; }
    int mode() const override { return 1045; }
    void SelectMode(int) override {}
    void StartMeasure(int) override {}
    int StoreExtObservation(std::string_view) override { return 0; }
    int StoreExtTarget(bool, std::string_view) override { return 0; }
    void SetExtItems(std::string_view text) override { ExtItemsRecord() = ParseExtItems(text); }
    void SetExtDeviceName(std::string_view) override {}
    void ResetOutput(int shots) override { words[8] = shots; }
    void PostToTab(int, long) override {}
    void SendToSubPage(int, long) override {}
    bool CloseSubPage() override { return false; }
    void ShowChecksumError() override {}
    // 1 is the answer RunItemInput takes as confirmed, so its reply is built and not skipped.
    int OpenItemDialog() override { return 1; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    QuietTab tab;
    // Protocol and context both come from the first byte: 5 gives protocol 2 and context 1. The
    // remaining bytes, possibly none, are the port's input.
    tab.m_protocol = data[0] % 3;
    extlink::ReceiveBytes(tab, std::string_view(reinterpret_cast<const char*>(data + 1), size - 1),
                          data[0] / 3 % 3);
    return 0;
}
