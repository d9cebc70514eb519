#pragma once
// The link on a plain stand-in of the tab and the fake instrument library: the test plays the
// external device, feeding frames into the pass-through port and reading what the link sent.

#include "shell/tstab/extlink/link_frames.h"
#include "shell/tstab/extlink/tests/fixtures/link_fake_instrument.h"
#include "shell/tstab/ts_shared.h"
#include "shell/tstab/ts_text.h"

#include "libs/tslink/tslink.h"
#include "libs/tslink/tslink_testing.h"

#include "platform/kernel/module.h"
#include "platform/testkit/device_test.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace olza::tstab::extlink::test {

class FakeTab : public LinkTab {
public:
    int m_protocol = 0;
    std::string receive, reply;
    char addr = 'C';
    std::unique_ptr<hm::ScbrChannel> link_channel = MakeChannel();
    int measuring_ = 0, joystick_ = 0, restart_ = 0, record_width_ = 1, record_request_ = 0,
        second_request_ = 0, angle_streaming_ = 0, distance_output_ = 0, output_shots_ = 0,
        output_counter_ = 0;
    int output_flags_[2] = {};
    double output_buffers_[2][4] = {};
    int ave = 1, kind = 0, current_mode = 1045;
    double th = 0.0;
    StationRecord st{};
    NCogoPoint pt{};
    // What the link asked of the tab.
    std::vector<std::string> calls;
    int checksum_errors = 0;
    bool sub_page_open = false;
    // What the item dialog does: its result, and the values "typed".
    int dialog_result = 1;
    std::function<void(ExtItemList&)> typing;

    int protocol() const override { return m_protocol; }
    std::string& receive_buffer() override { return receive; }
    std::string& reply_text() override { return reply; }
    char& address() override { return addr; }
    hm::ScbrChannel* channel() override { return link_channel.get(); }
    int& measuring() override { return measuring_; }
    int& joystick() override { return joystick_; }
    int& restart() override { return restart_; }
    int& record_width() override { return record_width_; }
    int& record_request() override { return record_request_; }
    int& second_request() override { return second_request_; }
    int& angle_streaming() override { return angle_streaming_; }
    int& distance_output() override { return distance_output_; }
    int& output_shots() override { return output_shots_; }
    int& output_counter() override { return output_counter_; }
    int* output_flags() override { return output_flags_; }
    double* output_buffer(int which) override { return output_buffers_[which]; }
    int ave_count() const override { return ave; }
    void SetAve(int count) override { ave = count; }
    int dist_kind() const override { return kind; }
    double target_height() const override { return th; }
    StationRecord station() const override { return st; }
    void ReplaceStation(const StationRecord& s, bool withTh, double h) override {
        st = s;
        if (withTh)
            th = h;
        calls.push_back("reload");
    }
    void ReplaceTargetHeight(double metres) override {
        th = metres;
        calls.push_back("reload");
    }
    NCogoPoint point() const override { return pt; }
    int mode() const override { return current_mode; }
    void SelectMode(int id) override { current_mode = id; }
    void StartMeasure(int count) override {
        measuring_ = 1;
        calls.push_back("measure " + std::to_string(count));
    }
    int StoreExtObservation(std::string_view text) override {
        calls.push_back("observation " + std::string(text));
        return 0;
    }
    int StoreExtTarget(bool wide, std::string_view text) override {
        calls.push_back((wide ? "wide target " : "target ") + std::string(text));
        return 0;
    }
    void SetExtItems(std::string_view text) override { ExtItemsRecord() = ParseExtItems(text); }
    void SetExtDeviceName(std::string_view name) override { calls.push_back("name " + std::string(name)); }
    void ResetOutput(int shots) override {
        output_shots_ = shots;
        output_counter_ = output_flags_[0] = output_flags_[1] = 0;
    }
    void PostToTab(int type, long) override { calls.push_back("post " + std::to_string(type)); }
    void SendToSubPage(int type, long) override { calls.push_back("sub-page " + std::to_string(type)); }
    bool CloseSubPage() override { return std::exchange(sub_page_open, false); }
    void ShowChecksumError() override { ++checksum_errors; }
    int OpenItemDialog() override {
        if (ExtItemsRecord().items.empty())
            return 2;
        if (typing)
            typing(ExtItemsRecord());
        return dialog_result;
    }
};

// A frame as the device sends it: SOH, address, any character, the kind; STX frames carry the
// payload and ETX; then the checksum over address through ETX, EOT.
inline std::string device_frame(char kind, std::string_view payload = {}, char address = 'D') {
    std::string body{address, 'x', kind};
    if (kind == kStx) {
        body += payload;
        body.push_back(kEtx);
    }
    unsigned sum = 0;
    for (char c : body)
        sum += static_cast<unsigned char>(c);
    return std::string(1, kSoh) + body + static_cast<char>((sum & 0x3F) + 0x20) + std::string{kEot};
}

class LinkTest : public testkit::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        olza_tslink_set_library_names_for_tests(u"extlinkfakets", u"extlinkfakets");
        ASSERT_EQ(TSLINKInit(nullptr), 0);
        auto state = reinterpret_cast<ExtlinkFakeStateFn>(
            GetProcAddressA(GetModuleHandleW(u"extlinkfakets"), "extlinkfake_state"));
        ASSERT_NE(state, nullptr);
        ts = state();
        *ts = ExtlinkFakeState{};
        const char16_t serial[] = u"SN12345";
        std::memcpy(ts->inst_info + 68, serial, sizeof serial);
        ResetSharedState();
    }
    void TearDown() override {
        olza_tslink_unload_for_tests();
        olza_tslink_set_library_names_for_tests(nullptr, nullptr);
        DeviceTest::TearDown();
    }

    // Bytes arriving at the port, then the link's drain.
    void feed(std::string_view bytes, int context = kFromTab) {
        std::memcpy(ts->inbox + ts->inbox_length, bytes.data(), bytes.size());
        ts->inbox_length += static_cast<int>(bytes.size());
        ReceiveLink(tab, context);
    }
    // Everything sent since the last call.
    std::string sent() {
        std::string out(ts->sent, static_cast<size_t>(ts->sent_length));
        ts->sent_length = 0;
        return out;
    }
    // The payloads of the STX frames sent since the last call (without the robotic lead '0').
    std::vector<std::string> sent_texts() {
        std::vector<std::string> texts;
        const std::string bytes = sent();
        for (size_t at = bytes.find(kSoh); at != std::string::npos; at = bytes.find(kSoh, at + 1)) {
            if (at + 3 >= bytes.size() || bytes[at + 3] != kStx)
                continue;
            const size_t etx = bytes.find(kEtx, at);
            const size_t start = at + (tab.m_protocol == 2 ? 5 : 4);
            texts.push_back(bytes.substr(start, etx - start));
        }
        return texts;
    }
    // The robotic protocol keyed: ACK from the device, the collector's negotiation accepted.
    void key_device() {
        tab.m_protocol = 2;
        feed(device_frame(kAck));
        const std::vector<std::string> texts = sent_texts();
        ASSERT_EQ(texts.size(), 1u);
        ASSERT_EQ(device.Decrypt(texts[0]).substr(0, 5), "@_ACK");
    }
    // One robotic command; the decrypted replies.
    std::vector<std::string> robo(std::string_view command, int context = kFromTab) {
        feed(device_frame(kStx, "0" + device.Encrypt(command)), context);
        std::vector<std::string> replies;
        for (const std::string& t : sent_texts())
            replies.push_back(device.Decrypt(t));
        return replies;
    }
    // One first-protocol or plain command; the texts sent back (the ACK frame aside).
    std::vector<std::string> command(std::string_view payload, int context = kFromTab) {
        feed(device_frame(kStx, payload), context);
        return sent_texts();
    }

    ExtlinkFakeState* ts = nullptr;
    FakeTab tab;
    hm::ScbrChannel device{1};
};

} // namespace olza::tstab::extlink::test
