// The capability words of report 3 from a capability reply (171) written out by hand: word 1
// bit 12 carries the record's twelfth feature flag, the byte after L in the reply's extension.

#include "libs/tslinkT/driver/ts_link.h"
#include "libs/tslinkT/statusbar/controller.h"

#include "protocols/tswire/im_commands.h"
#include "protocols/tswire/link_status.h"
#include "protocols/tswire/testing/test_bytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Answers every request with the one reply it holds.
class ReplyChannel : public ImRequestChannel {
public:
    explicit ReplyChannel(std::vector<uint8_t> reply) : m_reply(std::move(reply)) {}
    int32_t ImSendRequest(uint16_t, LinkMessage& m) override {
        m.Assign(m_reply.data(), static_cast<int>(m_reply.size()));
        return kImSuccess;
    }

private:
    std::vector<uint8_t> m_reply;
};

// The fixed base (61 bytes): status 0, eleven feature bytes, A, B, the accuracy groups, C, D,
// E, F, G, H, I.
const std::string kBase = "AB 80 00"
                          " 01 01 01 01 01 01 01 01 01 01 01"
                          " 01 00 B8 0B 00 00"
                          " 02 02 03 03 01 01 03 03 05 02 03 03 03 02 03 03 0A 02 03 03 02 02 06 06"
                          " F4 01 00 00 64 00"
                          " 00 00 00 00 00 00 00 00 00 00 00";
// Words 1 to 4 (8402296D, 00101E00, F, 0), J and K, L.
const std::string kWordsToL = " 6D 29 02 84 00 1E 10 00 0F 00 00 00 00 00 00 00"
                              " 01 00 B8 0B D0 07 00 00";
// M, N, O, P and the replacement of B.
const std::string kAfterFlag = " 00 00 00 00 00 00 00 00 00 00 B8 0B 00 00";

TEST(CapabilityWords, TwelfthFlagGivesWordOneBit12) {
    struct Case {
        const char* name;
        std::string reply;
        int link_kind;
        uint16_t word1, word2;
    } cases[] = {
        {"flag set", kBase + kWordsToL + " 01" + kAfterFlag, 1, 0xFF7F, 0x000C},
        {"flag clear", kBase + kWordsToL + " 00" + kAfterFlag, 1, 0xEF7F, 0x000C},
        {"any non-zero byte sets it", kBase + kWordsToL + " 80" + kAfterFlag, 1, 0xFF7F, 0x000C},
        {"reply ends before the flag", kBase + kWordsToL, 1, 0xEF7F, 0x000C},
        {"second link kind: no remote operation", kBase + kWordsToL + " 01" + kAfterFlag, 2, 0xFF7E, 0x000C},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReplyChannel channel(tslink_test::hex(c.reply));
        uint8_t features[11] = {};
        int compatibility = -1;
        ASSERT_EQ(LinkCheckInterface(channel, features, &compatibility), kImSuccess);
        EXPECT_EQ(compatibility, 1);
        for (uint8_t f : features)
            EXPECT_EQ(f, 1);
        const TsFeatures words = DeriveFeatures(c.link_kind);
        EXPECT_EQ(words.word1, c.word1);
        EXPECT_EQ(words.word2, c.word2);
    }
    ResetLinkCapabilities();
}

} // namespace
