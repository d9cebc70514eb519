#pragma once
// The link on a plain stand-in of the tab and the fake instrument library: the test plays the
// external device, feeding frames into the pass-through port and reading what the link sent.

#include "shell/tstab/extlink/link_frames.h"
#include "shell/tstab/extlink/tests/fixtures/fake_link_tab.h"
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
