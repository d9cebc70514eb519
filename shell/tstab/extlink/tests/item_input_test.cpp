// The values typed for the device's items, as the device receives them.

#include "shell/tstab/extlink/link_reports.h"
#include "shell/tstab/extlink/tests/link_fixture.h"

namespace olza::tstab::extlink::test {
namespace {

using Texts = std::vector<std::string>;

// Each item definition after the leading '1' takes 16 characters: a name padded to 10, the key
// letter, the type letter, the width, a blank and two digits of decimals. "Offset    RR3 02" thus
// gives key R, a real of 3 places and 2 decimals, and -99.99 fills 3 + 1 + 2 = 6 characters.
TEST_F(LinkTest, ItemRepliesByProtocol) {
    struct Case {
        const char* definition;
        std::function<void(ExtItemList&)> typing;
        const char* plain;
        const char* framed;
    };
    const Case cases[] = {
        {"1Count     AI5 00", [](ExtItemList& l) { l.items[0].int_value = 123; }, "#BA  123&", "@_INPA  123"},
        {"1Offset    RR3 02", [](ExtItemList& l) { l.items[0].real_value = -99.99; }, "#BR-99.99&",
         "@_INPR-99.99"},
        {"1Note      TC5 00Code      KC4 00",
         [](ExtItemList& l) {
             l.items[0].text_value = "ab";
             l.items[1].text_value = "x";
         },
         "#BTab   &#BKx   &", "@_INPT   abKx   "},
        {"1A         AN2 00B         BI2 00C         CI2 00D         DI2 00E         EI2 00",
         [](ExtItemList& l) {
             // Five items are defined and four get a value; the fifth, E, appears in neither
             // reply.
             for (size_t i = 0; i < 4; ++i)
                 l.items[i].int_value = static_cast<long>(i + 1);
         },
         "#BA 1&#BB 2&#BC 3&#BD 4&", "@_INPA 1B 2C 3D 4"},
        {"1Count     AI5 00", [](ExtItemList&) {}, "", ""},
    };
    for (const Case& c : cases) {
        // The definitions must be set before the typing, which indexes the list they create. The
        // last row also relies on the list being replaced: a value left from an earlier row would
        // make its replies non-empty.
        tab.SetExtItems(c.definition);
        c.typing(ExtItemsRecord());
        EXPECT_EQ(ItemReply(0), c.plain) << c.definition;
        EXPECT_EQ(ItemReply(1), c.framed) << c.definition;
    }
}

TEST_F(LinkTest, ItemInputSendsOnlyAnAcceptedWholeText) {
    command("#A1Count     AI5 00");
    ASSERT_EQ(ExtItemsRecord().items.size(), 1u);
    tab.typing = [](ExtItemList& l) { l.items[0].int_value = 123; };
    tab.dialog_result = 2;
    EXPECT_EQ(RunItemInput(tab), -1) << "cancelled";
    EXPECT_EQ(sent(), "");
    tab.dialog_result = 1;
    EXPECT_EQ(RunItemInput(tab), 0);
    EXPECT_EQ(sent_texts(), Texts{"#BA  123&"});

    // Two reals of 60 decimals do not fit a frame: nothing is sent rather than a cut text.
    command("#A1Long      AR5 60Longer    BR5 60");
    // Each value needs 5 + 1 + 60 = 66 characters. The dialog result is still 1, so the -1 comes
    // from the length and not from a cancel.
    tab.typing = [](ExtItemList& l) { l.items[0].real_value = l.items[1].real_value = 1.5; };
    EXPECT_EQ(RunItemInput(tab), -1);
    EXPECT_EQ(sent(), "");

    command("#D");
    EXPECT_TRUE(ExtItemsRecord().items.empty());
    EXPECT_EQ(RunItemInput(tab), -1) << "no list, no dialog";
}

TEST_F(LinkTest, RoboticItemInputGoesThroughTheCipher) {
    // The keys must be agreed first, because robo() encrypts the command with them. It also drains
    // what was sent, so the one text counted below comes from the item input.
    key_device();
    robo("@!INP1Count     AI5 00");
    tab.typing = [](ExtItemList& l) { l.items[0].int_value = 123; };
    EXPECT_EQ(RunItemInput(tab), 0);
    const Texts texts = sent_texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(device.Decrypt(texts[0]), "@_INPA  123");
}

} // namespace
} // namespace olza::tstab::extlink::test
