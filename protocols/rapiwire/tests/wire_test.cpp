/*
 * Pins the wire format without opening a socket: hand-written frames fix the exact bytes, round
 * trips cover each op, and the last tests check which bodies, length prefixes and addresses are
 * refused. Frames made by encode lose their prefix in body_of and go straight to the decoders. The
 * hand-written bytes matter because the encoder and decoder share one field list, so a changed
 * field order would still pass the round trips.
 */
#include "protocols/rapiwire/socket_io.h"
#include "protocols/rapiwire/wire.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

using namespace olza::rapiwire;

namespace {

// Drops the 4-byte length prefix, since the decoders take the body alone; the frame must hold at
// least those 4 bytes.
std::vector<uint8_t> body_of(const std::vector<uint8_t>& frame) {
    return {frame.begin() + 4, frame.end()};
}

} // namespace

// Frames written out by hand from the layout in README.md.
TEST(RapiWire, RequestsMatchHandWrittenBytes) {
    Request create{.op = Op::CreateFile,
                   .text = u"\\a",
                   .access = 0x40000000u,
                   .share = 0,
                   .disposition = 2,
                   .flags = 0x80};
    // The length counts everything after the prefix: 1 for the op, 2 + 4 for the text and 4 * 4
    // for the numbers make 23.
    std::vector<uint8_t> want = {
        0x17, 0,    0,    0,            // body length 23
        0x02,                           // CreateFile
        0x02, 0x00, '\\', 0,    'a', 0, // text: 2 units
        0,    0,    0,    0x40,         // access GENERIC_WRITE
        0,    0,    0,    0,            // share
        2,    0,    0,    0,            // CREATE_ALWAYS
        0x80, 0,    0,    0,            // FILE_ATTRIBUTE_NORMAL
    };
    EXPECT_EQ(encode(create), want);
    EXPECT_EQ(decode_request(body_of(want)), create);

    Request write{.op = Op::WriteFile, .handle = 7, .data = {0xAA, 0xBB, 0xCC}};
    std::vector<uint8_t> want_write = {0x0C, 0, 0, 0, 0x04, 7, 0, 0, 0, 3, 0, 0, 0, 0xAA, 0xBB, 0xCC};
    EXPECT_EQ(encode(write), want_write);
    EXPECT_EQ(decode_request(body_of(want_write)), write);

    // The count 520 is 0x0208, so it travels as 08 02 00 00.
    Request query{.op = Op::RegQueryValue, .handle = 0x10, .text = u"N", .count = 520};
    std::vector<uint8_t> want_query = {0x0D, 0, 0, 0, 0x0B, 0x10, 0, 0, 0, 1, 0, 'N', 0, 0x08, 0x02, 0, 0};
    EXPECT_EQ(encode(query), want_query);
}

TEST(RapiWire, RepliesMatchHandWrittenBytes) {
    Reply version{.op = Op::GetVersion,
                  .result = 1,
                  .error = 0,
                  .major = 6,
                  .minor = 0,
                  .build = 1,
                  .platform = 3,
                  .text = u""};
    // Length 0x1B is 27: the op, 8 bytes of result and error, four numbers in 16, and an empty
    // text that still sends its 2-byte unit count.
    std::vector<uint8_t> want = {0x1B, 0, 0, 0, 0x0C, 1, 0, 0, 0, 0, 0, 0, 0, 6, 0, 0,
                                 0,    0, 0, 0, 0,    1, 0, 0, 0, 3, 0, 0, 0, 0, 0};
    EXPECT_EQ(encode(version), want);
    EXPECT_EQ(decode_reply(body_of(want)), version);

    Reply read{.op = Op::ReadFile, .result = 1, .error = 0, .data = {'V', 'e'}};
    std::vector<uint8_t> want_read = {0x0F, 0, 0, 0, 0x03, 1, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 'V', 'e'};
    EXPECT_EQ(encode(read), want_read);
    EXPECT_EQ(decode_reply(body_of(want_read)), read);

    // A failed call: result 0 and the device's error (ERROR_DISK_FULL), bytes written 0.
    Reply failed{.op = Op::WriteFile, .result = 0, .error = 112, .value = 0};
    std::vector<uint8_t> want_failed = {0x0D, 0, 0, 0, 0x04, 0, 0, 0, 0, 112, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(encode(failed), want_failed);
}

TEST(RapiWire, EveryOpRoundTrips) {
    for (uint8_t op = 1; op <= 12; ++op) {
        // Every field is filled, also those the op doesn't send, so the encoder has to pick the
        // right ones.
        Request q{.op = static_cast<Op>(op),
                  .handle = 3,
                  .text = u"\\Windows",
                  .args = u"/x",
                  .access = 1,
                  .share = 2,
                  .disposition = 3,
                  .flags = 4,
                  .count = 5,
                  .data = {1, 2}};
        auto back = decode_request(body_of(encode(q)));
        ASSERT_TRUE(back) << int(op);
        // The bytes are compared, not the structs: a field the op doesn't carry comes back as its
        // default, so the structs would differ for a sound round trip.
        EXPECT_EQ(encode(*back), encode(q)) << int(op);
        Reply r{.op = static_cast<Op>(op),
                .result = 1,
                .error = 2,
                .value = 3,
                .size = 4,
                .major = 5,
                .text = u"x",
                .data = {9}};
        auto rback = decode_reply(body_of(encode(r)));
        ASSERT_TRUE(rback) << int(op);
        EXPECT_EQ(encode(*rback), encode(r)) << int(op);
    }
}

TEST(RapiWire, MalformedBodiesAreRefused) {
    // Each body is built as a malformed request and must also fail as a reply. The reply reader
    // often refuses it for another reason, as it expects 8 bytes of result and error first: the
    // short field gives it only 3, while the overlong text leaves bytes over after them.
    struct Case {
        const char* what;
        std::vector<uint8_t> body;
    } cases[] = {
        {"empty", {}},
        {"unknown op 0", {0x00}},
        {"unknown op 13", {0x0D}},
        {"short field", {0x05, 1, 0, 0}},
        {"trailing byte", {0x05, 1, 0, 0, 0, 0}},
        {"text past the end", {0x06, 5, 0, 'a', 0}},
        {"text above the limit",
         [] {
             // The bytes of all 1025 units are present, so the request fails on the limit and not
             // for want of input.
             std::vector<uint8_t> b(3 + 2 * 1025, 'a');
             b[0] = 0x06;
             b[1] = 0x01;
             b[2] = 0x04; // 1025 units
             return b;
         }()},
        {"data above the limit",
         [] {
             // The body is 9 + 65537 = 65546 bytes, well under kMaxBody, so it is the data limit
             // that refuses the request.
             std::vector<uint8_t> b = {0x04, 1, 0, 0, 0, 0x01, 0x00, 0x01, 0x00}; // 65537 bytes
             b.resize(9 + 65537);
             return b;
         }()},
        {"data length past the end", {0x04, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1}},
    };
    // A length of 0xFFFFFFFF must be refused before anything is allocated or read for it.
    for (const auto& c : cases) {
        EXPECT_FALSE(decode_request(c.body)) << c.what;
        EXPECT_FALSE(decode_reply(c.body)) << c.what;
    }
    // A reply's fields follow the op: a CloseHandle answer carries no value.
    EXPECT_FALSE(decode_reply(std::vector<uint8_t>{0x05, 1, 0, 0, 0, 0, 0, 0, 0, 7, 0, 0, 0}));
    // Exactly at the limits is fine.
    Request big{.op = Op::WriteFile, .handle = 1, .data = std::vector<uint8_t>(kMaxData, 0x5A)};
    // This body is 1 + 4 + 4 + 65536 bytes; together with the 65537-byte case above it pins the
    // limit as inclusive.
    EXPECT_TRUE(decode_request(body_of(encode(big))));
}

TEST(RapiWire, LengthPrefixBounds) {
    // Spells the number out as a little-endian prefix, so the test doesn't depend on the byte
    // order of the machine.
    auto len = [](uint32_t n) {
        uint8_t p[4] = {uint8_t(n), uint8_t(n >> 8), uint8_t(n >> 16), uint8_t(n >> 24)};
        return body_length(std::span<const uint8_t, 4>(p, 4));
    };
    EXPECT_FALSE(len(0));
    EXPECT_EQ(len(1), 1u);
    EXPECT_EQ(len(kMaxBody), kMaxBody);
    EXPECT_FALSE(len(kMaxBody + 1));
    EXPECT_FALSE(len(0xFFFFFFFFu));
}

TEST(RapiWire, DeviceAddressIsLoopbackOnly) {
    struct Case {
        const char* text;
        // Among the refused texts, 70000 is above 65535, "12x" leaves a character after the
        // number, and port 0 needs the flag tested below.
        bool ok;
    } cases[] = {{"127.0.0.1:5000", true}, {"127.1.2.3:1", true},      {"127.0.0.1:0", false},
                 {"10.0.0.1:5000", false}, {"192.168.1.1:80", false},  {"localhost:5000", false},
                 {"127.0.0.1", false},     {"127.0.0.1:70000", false}, {"127.0.0.1:12x", false},
                 {":5000", false}};
    for (const auto& c : cases)
        EXPECT_EQ(parse_loopback(c.text).has_value(), c.ok) << c.text;
    EXPECT_TRUE(parse_loopback("127.0.0.1:0", true));
    auto addr = parse_loopback("127.0.0.1:5001");
    ASSERT_TRUE(addr);
    // The port is stored in network order, hence the ntohs.
    EXPECT_EQ(ntohs(addr->sin_port), 5001);
}
