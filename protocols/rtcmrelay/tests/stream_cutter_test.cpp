#include "platform/testkit/hex_bytes.h"
#include "protocols/rtcmrelay/correction_relay.h"
#include "protocols/rtcmrelay/testing/rtcm_words.h"

#include <gtest/gtest.h>

namespace olza::gnss {
namespace {

using testkit::hex;

struct RecordingSink : RelaySink {
    int send_raw(std::span<const uint8_t> bytes) override {
        raw.emplace_back(bytes.begin(), bytes.end());
        return 0;
    }
    int send_rtcm3(std::span<const uint8_t> frame) override {
        rtcm3.emplace_back(frame.begin(), frame.end());
        return 0;
    }
    std::vector<std::vector<uint8_t>> raw, rtcm3;
};

// Every write in its order: plain frames are only gathered, never reordered.
struct InOrderSink : RelaySink {
    int send_raw(std::span<const uint8_t> bytes) override {
        all.insert(all.end(), bytes.begin(), bytes.end());
        return 0;
    }
    int send_rtcm3(std::span<const uint8_t> frame) override { return send_raw(frame); }
    std::vector<uint8_t> all;
};

std::vector<uint8_t> payload(size_t n, uint8_t seed) {
    std::vector<uint8_t> p(n);
    for (size_t i = 0; i < n; ++i)
        p[i] = static_cast<uint8_t>(seed + i * 7);
    p[0] = 0x3E; // message number 1005 starts 0x3E 0xD...
    return p;
}

std::vector<uint8_t> join(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

TEST(CorrectionRelay, TwoCmrFramesGoInOneWrite) {
    CorrectionRelay relay;
    relay.cutter().set_kind(StreamKind::stx_framed);
    std::vector<uint8_t> f1 = hex("02 00 93 02 11 22 C8 03");
    std::vector<uint8_t> f2 = hex("02 00 98 01 33 CC 03");
    RecordingSink sink;
    EXPECT_EQ(relay.relay(join({hex("FF 00"), f1, f2}), 0, sink), 0);
    ASSERT_EQ(sink.raw.size(), 1u);
    EXPECT_EQ(sink.raw[0], join({f1, f2}));
    // Another packet type or a bad end is dropped.
    sink.raw.clear();
    EXPECT_EQ(relay.relay(join({hex("02 00 50 00 50 03"), hex("02 00 93 00 93 04"), f2}), 0, sink), 0);
    EXPECT_EQ(sink.raw, std::vector<std::vector<uint8_t>>{f2});
}

TEST(CorrectionRelay, Rtcm3FrameSplitAcrossReads) {
    CorrectionRelay relay;
    std::vector<uint8_t> frame = test::rtcm3_frame(payload(19, 1));
    RecordingSink sink;
    relay.relay(std::span(frame).first(10), 0, sink);
    EXPECT_TRUE(sink.rtcm3.empty());
    relay.relay(std::span(frame).subspan(10), 0, sink);
    ASSERT_EQ(sink.rtcm3.size(), 1u);
    EXPECT_EQ(sink.rtcm3[0], frame);
}

TEST(CorrectionRelay, BadCrcDroppedAndNextFrameFound) {
    CorrectionRelay relay;
    std::vector<uint8_t> bad = test::rtcm3_frame(payload(30, 3));
    bad[10] ^= 0x55;
    std::vector<uint8_t> good1 = test::rtcm3_frame(payload(12, 9));
    std::vector<uint8_t> good2 = test::rtcm3_frame(payload(40, 5));
    RecordingSink sink;
    relay.relay(join({bad, good1, good2}), 0, sink);
    EXPECT_EQ(sink.rtcm3, (std::vector<std::vector<uint8_t>>{good1, good2}));
}

// A false header (0xD3 and a length the cutter can hold, so that it waits for the bytes it
// claims) in noise, or in the body of a frame with a bad CRC, at several offsets, its claimed end
// inside or at the end of one of the good frames after it: every good frame is relayed whole and
// in order, whether the stream comes whole or in small reads.
TEST(CorrectionRelay, GoodFramesAfterAFalseHeaderAreRelayedWhole) {
    const std::vector<uint8_t> before = test::rtcm3_frame(payload(19, 1));
    // The last is the empty frame, CRC as the standard gives it.
    const std::vector<std::vector<uint8_t>> after = {
        test::rtcm3_frame(payload(30, 5)), test::rtcm3_frame(payload(12, 9)),
        test::rtcm3_frame(payload(100, 2)), hex("D3 00 00 47 EA 4B")};
    const std::vector<uint8_t> noise = hex("11 22 33 44 55 66");
    // The false header claims a frame up to `back` bytes before the last byte of after[frame].
    const struct {
        const char* where;
        size_t frame, back;
    } ends[] = {
        {"inside the first", 0, 10}, {"at the end of the first", 0, 0},
        {"inside the second", 1, 5}, {"at the end of the second", 1, 0},
        {"inside the third", 2, 40}, {"at the end of the third", 2, 0},
    };
    for (bool in_spoilt_frame : {false, true})
        for (size_t at : {0, 3, 6})
            for (const auto& end : ends)
                for (size_t piece : {0, 1, 7}) {
                    SCOPED_TRACE(std::string(in_spoilt_frame ? "in a spoilt frame" : "in noise") + " at " +
                                 std::to_string(at) + ", ending " + end.where + ", pieces of " +
                                 std::to_string(piece));
                    // The carrier: the noise with the false header in it, alone or as a body.
                    const size_t carrier_size = noise.size() + 3 + (in_spoilt_frame ? 6 : 0);
                    const size_t header_at = before.size() + (in_spoilt_frame ? 3 : 0) + at;
                    size_t end_at = before.size() + carrier_size; // one past the claimed last byte
                    for (size_t i = 0; i <= end.frame; ++i)
                        end_at += after[i].size();
                    const size_t length = end_at - end.back - header_at - 6;
                    std::vector<uint8_t> carrier = noise;
                    carrier.insert(carrier.begin() + static_cast<std::ptrdiff_t>(at),
                                   {0xD3, static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length)});
                    if (in_spoilt_frame) {
                        carrier = test::rtcm3_frame(carrier);
                        carrier.back() ^= 0x01;
                    }
                    std::vector<uint8_t> stream = join({before, carrier});
                    for (const auto& frame : after)
                        stream.insert(stream.end(), frame.begin(), frame.end());
                    ASSERT_EQ(stream[header_at], 0xD3);

                    CorrectionRelay relay;
                    RecordingSink sink;
                    const size_t step = piece == 0 ? stream.size() : piece;
                    for (size_t i = 0; i < stream.size(); i += step)
                        ASSERT_EQ(relay.relay(std::span(stream).subspan(i, std::min(step, stream.size() - i)),
                                              0, sink),
                                  0);
                    EXPECT_EQ(sink.rtcm3, (std::vector<std::vector<uint8_t>>{before, after[0], after[1],
                                                                             after[2], after[3]}));
                    EXPECT_EQ(relay.cutter().take_oversize_count(), 0u);
                    EXPECT_EQ(relay.cutter().take_stale_count(), 0u);
                }
}

// A preamble whose length no held frame can reach (1018 to 1023: the frame would not fit the
// cutter), cut off by good frames: only its own 0xD3 is skipped, whether the stream comes whole or
// in small reads.
TEST(CorrectionRelay, AFrameThatCannotBeWholeLosesNoFrameAfterIt) {
    const struct {
        const char* header;
        size_t piece;
    } cases[] = {
        {"D3 03 FF", 0}, {"D3 03 FA", 0}, {"D3 03 FF 00 11", 0}, {"D3 03 FF", 7}, {"D3 03 FA D3 03 FF", 1},
    };
    std::vector<std::vector<uint8_t>> good;
    for (int i = 0; i < 100; ++i)
        good.push_back(test::rtcm3_frame(payload(4 + static_cast<size_t>(i) % 20, static_cast<uint8_t>(i))));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header);
        std::vector<uint8_t> stream = hex(c.header);
        for (const auto& frame : good)
            stream.insert(stream.end(), frame.begin(), frame.end());
        CorrectionRelay relay;
        RecordingSink sink;
        const size_t piece = c.piece == 0 ? stream.size() : c.piece;
        for (size_t at = 0; at < stream.size(); at += piece)
            ASSERT_EQ(
                relay.relay(std::span(stream).subspan(at, std::min(piece, stream.size() - at)), 0, sink), 0);
        EXPECT_EQ(sink.rtcm3.size(), good.size());
        EXPECT_TRUE(sink.rtcm3 == good);
        EXPECT_EQ(relay.cutter().take_oversize_count(), 0u);
    }
}

// The kind changed with bytes held and no reset (the link resets the cutter with it; any caller
// may not): what is held, a dead RTCM 3 header before one whose frame would end past the buffer,
// never grows past the buffer, and after a reset frames are found again.
TEST(StreamCutter, AKindChangedWithBytesHeldStaysWithinTheBuffer) {
    StreamCutter cutter;
    for (uint8_t byte : hex("D3 00 05"))
        EXPECT_FALSE(cutter.cut_byte(byte));
    cutter.set_kind(StreamKind::stx_framed);
    std::vector<uint8_t> held(150, 0x00);
    held[0] = 0xFF; // taken as the length of a CMR frame: the bytes are held
    held[100] = 0xD3;
    held[101] = 0x03;
    held[102] = 0xF0; // 1008 bytes claimed
    for (uint8_t byte : held)
        EXPECT_FALSE(cutter.cut_byte(byte));
    ASSERT_EQ(cutter.frame().size(), 153u);
    cutter.set_kind(StreamKind::rtcm);
    const std::vector<uint8_t> more(1200, 0x00);
    cutter.take_body(more);
    EXPECT_LE(cutter.frame().size(), 1023u);
    cutter.reset();
    const std::vector<uint8_t> frame = test::rtcm3_frame(payload(20, 1));
    for (size_t i = 0; i + 1 < frame.size(); ++i)
        EXPECT_FALSE(cutter.cut_byte(frame[i]));
    ASSERT_TRUE(cutter.cut_byte(frame.back()));
    EXPECT_TRUE(std::ranges::equal(cutter.frame(), frame));
}

TEST(CorrectionRelay, OversizeRtcm3FramesAreCounted) {
    CorrectionRelay relay;
    std::vector<uint8_t> largest = test::rtcm3_frame(payload(247, 2));  // 253 bytes: still relayed
    std::vector<uint8_t> too_long = test::rtcm3_frame(payload(248, 4)); // 254 bytes
    std::vector<uint8_t> after = test::rtcm3_frame(payload(20, 6));
    RecordingSink sink;
    relay.relay(join({largest, too_long, after}), 0, sink);
    EXPECT_EQ(sink.rtcm3, (std::vector<std::vector<uint8_t>>{largest, after}));
    EXPECT_EQ(relay.cutter().take_oversize_count(), 1u);
    EXPECT_EQ(relay.cutter().take_oversize_count(), 0u);
}

TEST(CorrectionRelay, Rtcm2MessagesStartAtTheirHeader) {
    CorrectionRelay relay;
    test::Rtcm2Writer w;
    w.message(1, 7, 100, 0, {0x111111, 0x222222});
    std::vector<uint8_t> first = w.bytes;
    w.bytes.clear();
    w.message(3, 7, 106, 1, {0x333333});
    std::vector<uint8_t> second = w.bytes;
    RecordingSink sink;
    // Line noise in the 6-of-8 range before the first header.
    relay.relay(join({hex("41 42 43 44 45 46 47"), first, second}), 0, sink);
    ASSERT_EQ(sink.raw.size(), 1u);
    EXPECT_EQ(sink.raw[0], join({first, second}));
}

TEST(CorrectionRelay, MixedKindsKeepEveryFrame) {
    CorrectionRelay relay;
    test::Rtcm2Writer w;
    w.message(1, 7, 100, 0, {0x111111});
    std::vector<uint8_t> r3 = test::rtcm3_frame(payload(20, 1));
    RecordingSink sink;
    relay.relay(join({w.bytes, r3}), 0, sink);
    EXPECT_EQ(sink.raw, std::vector<std::vector<uint8_t>>{w.bytes});
    EXPECT_EQ(sink.rtcm3, std::vector<std::vector<uint8_t>>{r3});
}

TEST(CorrectionRelay, WriteFailureEndsTheStep) {
    struct FailingSink : RecordingSink {
        int send_rtcm3(std::span<const uint8_t>) override { return -1; }
    } sink;
    CorrectionRelay relay;
    std::vector<uint8_t> a = test::rtcm3_frame(payload(20, 1));
    EXPECT_EQ(relay.relay(join({a, a}), 0, sink), -1);
}

// The relay copies a frame's body in one go; what it relays must be what the cutter finds byte by
// byte. Streams of good frames (short, too long to relay, too long for the buffer), frames with a
// bad CRC, RTCM 2 messages and noise, taken in pieces of 1 to 300 bytes.
TEST(CorrectionRelay, RelaysWhatTheCutterFindsByteByByte) {
    uint32_t random = 12345;
    auto next = [&random](uint32_t below) {
        random = random * 1103515245u + 12345u;
        return (random >> 8) % below;
    };
    test::Rtcm2Writer w;
    w.message(1, 7, 100, 0, {0x111111, 0x222222});
    for (int round = 0; round < 20; ++round) {
        std::vector<uint8_t> stream;
        for (int part = 0; part < 40; ++part) {
            std::vector<uint8_t> bytes;
            switch (next(6)) {
            case 0:
                bytes = test::rtcm3_frame(payload(1 + next(240), static_cast<uint8_t>(part)));
                break;
            case 1:
                bytes = test::rtcm3_frame(payload(250 + next(800), static_cast<uint8_t>(part)));
                break;
            case 2:
                bytes = test::rtcm3_frame(payload(1 + next(300), static_cast<uint8_t>(part)));
                bytes[3 + next(static_cast<uint32_t>(bytes.size() - 3))] ^= 0x10;
                break;
            case 3:
                bytes = w.bytes;
                break;
            default:
                for (uint32_t n = next(40); n > 0; --n)
                    bytes.push_back(static_cast<uint8_t>(next(256)));
            }
            stream.insert(stream.end(), bytes.begin(), bytes.end());
        }
        std::vector<uint8_t> want;
        StreamCutter cutter;
        for (uint8_t byte : stream)
            if (cutter.cut_byte(byte)) {
                want.insert(want.end(), cutter.frame().begin(), cutter.frame().end());
                cutter.reset();
            }
        InOrderSink sink;
        CorrectionRelay relay;
        for (size_t at = 0; at < stream.size();) {
            const size_t piece = std::min<size_t>(1 + next(300), stream.size() - at);
            ASSERT_EQ(relay.relay(std::span(stream).subspan(at, piece), 0, sink), 0);
            at += piece;
        }
        EXPECT_EQ(sink.all, want) << "round " << round;
        EXPECT_EQ(relay.cutter().take_oversize_count(), cutter.take_oversize_count()) << "round " << round;
    }
}

// Two frames of each stream kind, the second to follow the first.
struct FramePair {
    const char* kind;
    StreamKind stream;
    std::vector<uint8_t> first, next;
};

std::vector<FramePair> FramePairs() {
    test::Rtcm2Writer w;
    w.message(1, 7, 100, 0, {0x111111, 0x222222});
    std::vector<uint8_t> rtcm2_first = w.bytes;
    w.bytes.clear();
    w.message(3, 7, 106, 1, {0x333333});
    return {
        {"RTCM 3", StreamKind::rtcm, test::rtcm3_frame(payload(19, 1)), test::rtcm3_frame(payload(12, 9))},
        {"CMR", StreamKind::stx_framed, hex("02 00 93 02 11 22 C8 03"), hex("02 00 98 01 33 CC 03")},
        {"RTCM 2", StreamKind::rtcm, rtcm2_first, w.bytes},
    };
}

constexpr uint64_t kStart = 100'000; // ms: the time of the first bytes

// A frame whose bytes stop part way and come on after a stall: relayed with the frame after it
// when the stall is within 5 s of its first byte, otherwise dropped, counted, and the next frame
// still relayed; cut at every offset of every kind.
TEST(CorrectionRelay, AFrameCutByAStallIsRelayedOnlyWhenWholeWithinFiveSeconds) {
    const struct {
        uint64_t stall_ms;
        bool relayed;
    } stalls[] = {{950, true}, {5000, true}, {5001, false}, {12000, false}};
    for (const FramePair& p : FramePairs()) {
        for (const auto& stall : stalls) {
            for (size_t cut = 1; cut < p.first.size(); ++cut) {
                SCOPED_TRACE(std::string(p.kind) + " stall " + std::to_string(stall.stall_ms) +
                             " ms, cut after " + std::to_string(cut));
                CorrectionRelay relay;
                relay.cutter().set_kind(p.stream);
                InOrderSink sink;
                ASSERT_EQ(relay.relay(std::span(p.first).first(cut), kStart, sink), 0);
                EXPECT_TRUE(sink.all.empty());
                ASSERT_EQ(relay.relay(join({std::vector(p.first.begin() + static_cast<std::ptrdiff_t>(cut),
                                                        p.first.end()),
                                            p.next}),
                                      kStart + stall.stall_ms, sink),
                          0);
                EXPECT_EQ(sink.all, stall.relayed ? join({p.first, p.next}) : p.next);
                EXPECT_EQ(relay.cutter().take_stale_count(), stall.relayed ? 0u : 1u);
            }
        }
    }
}

// A frame fed a byte at a time: at one byte a second it is never whole within 5 s and is dropped;
// a fifth of a second apart it is relayed. The frame after it, in one piece, is relayed either way.
TEST(CorrectionRelay, AFrameDrippedAByteASecondIsDropped) {
    const struct {
        uint64_t apart_ms;
        bool relayed;
    } drips[] = {{1000, false}, {200, true}};
    for (const FramePair& p : FramePairs()) {
        for (const auto& drip : drips) {
            SCOPED_TRACE(std::string(p.kind) + " a byte every " + std::to_string(drip.apart_ms) + " ms");
            CorrectionRelay relay;
            relay.cutter().set_kind(p.stream);
            InOrderSink sink;
            uint64_t now = kStart;
            for (uint8_t byte : p.first) {
                ASSERT_EQ(relay.relay(std::span(&byte, 1), now, sink), 0);
                now += drip.apart_ms;
            }
            ASSERT_EQ(relay.relay(p.next, now, sink), 0);
            EXPECT_EQ(sink.all, drip.relayed ? join({p.first, p.next}) : p.next);
            EXPECT_EQ(relay.cutter().take_stale_count(), drip.relayed ? 0u : 1u);
        }
    }
}

// Bytes held from before a stall that turn out to be no frame (a false RTCM 3 header, RTCM 2
// noise) do not make a frame found after them old: each frame is timed from its own first byte.
TEST(CorrectionRelay, AFrameFoundAfterOlderBytesIsTimedFromItsOwnFirstByte) {
    const std::vector<uint8_t> rtcm3 = test::rtcm3_frame(payload(19, 1));
    test::Rtcm2Writer w;
    w.message(1, 7, 100, 0, {0x111111, 0x222222});
    const struct {
        const char* name;
        std::vector<uint8_t> before, after; // before the stall, after it
        std::vector<uint8_t> relayed;
    } cases[] = {
        {"a false RTCM 3 header, then a frame", hex("D3 00 0A"), rtcm3, rtcm3},
        {"a false RTCM 3 header and a frame's first bytes",
         join({hex("D3 00 0A"), {rtcm3.begin(), rtcm3.begin() + 5}}),
         {rtcm3.begin() + 5, rtcm3.end()},
         {}},
        {"RTCM 2 noise, then a message", hex("41 42 43 44 45 46 47"), w.bytes, w.bytes},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CorrectionRelay relay;
        InOrderSink sink;
        ASSERT_EQ(relay.relay(c.before, kStart, sink), 0);
        ASSERT_EQ(relay.relay(c.after, kStart + 12000, sink), 0);
        EXPECT_EQ(sink.all, c.relayed);
        EXPECT_EQ(relay.cutter().take_stale_count(), c.relayed.empty() ? 1u : 0u);
    }
}

// The first bytes of a frame, a stall of 12 s, then its rest in a flood of frames, bad ones and
// noise among them, taken in pieces of 1024 bytes 50 ms apart: the stalled frame is dropped and
// every good frame of the flood relayed, those cut by the pieces too.
TEST(CorrectionRelay, AStallThenAFloodDropsOnlyTheStalledFrame) {
    const std::vector<uint8_t> stalled = test::rtcm3_frame(payload(200, 3));
    std::vector<uint8_t> flood(stalled.begin() + 10, stalled.end());
    std::vector<uint8_t> good;
    std::vector<uint8_t> spoilt = test::rtcm3_frame(std::vector<uint8_t>(40, 0x55));
    spoilt.back() ^= 0x01;
    for (int i = 0; i < 300; ++i) {
        if (i % 7 == 3)
            flood.insert(flood.end(), spoilt.begin(), spoilt.end());
        if (i % 5 == 1)
            flood.insert(flood.end(), {0x11, 0x22, 0x33});
        std::vector<uint8_t> frame =
            test::rtcm3_frame(payload(8 + static_cast<size_t>(i) % 200, static_cast<uint8_t>(i)));
        good.insert(good.end(), frame.begin(), frame.end());
        flood.insert(flood.end(), frame.begin(), frame.end());
    }
    CorrectionRelay relay;
    InOrderSink sink;
    ASSERT_EQ(relay.relay(std::span(stalled).first(10), kStart, sink), 0);
    uint64_t now = kStart + 12000;
    for (size_t at = 0; at < flood.size(); at += 1024, now += 50)
        ASSERT_EQ(
            relay.relay(std::span(flood).subspan(at, std::min<size_t>(1024, flood.size() - at)), now, sink),
            0);
    EXPECT_TRUE(sink.all == good);
    EXPECT_EQ(relay.cutter().take_stale_count(), 1u);
    EXPECT_EQ(relay.cutter().take_oversize_count(), 0u);
}

// A false header claiming 1000 bytes comes before the caster stalls for 12 s: the good frames that
// came before the stall go out in the call that took them, not held behind it, and those after
// the stall follow as they come; none is old.
TEST(CorrectionRelay, AFalseHeaderBeforeAStallHoldsBackNoFrame) {
    const std::vector<uint8_t> a = test::rtcm3_frame(payload(19, 1));
    const std::vector<uint8_t> b = test::rtcm3_frame(payload(40, 3));
    const std::vector<uint8_t> c = hex("D3 00 00 47 EA 4B");
    const std::vector<uint8_t> d = test::rtcm3_frame(payload(25, 7));
    const std::vector<uint8_t> false_header = hex("D3 03 E8");
    const struct {
        const char* name;
        std::vector<uint8_t> before, after; // the stall between them
        std::vector<uint8_t> relayed_before;
    } cases[] = {
        {"two frames after the false header", join({a, false_header, b, c}), d, join({a, b, c})},
        {"the false header last", join({a, b, false_header}), join({c, d}), join({a, b})},
    };
    for (const auto& t : cases)
        for (size_t piece : {0, 1}) {
            SCOPED_TRACE(std::string(t.name) + ", pieces of " + std::to_string(piece));
            CorrectionRelay relay;
            InOrderSink sink;
            auto send = [&](const std::vector<uint8_t>& bytes, uint64_t now) {
                const size_t step = piece == 0 ? bytes.size() : piece;
                for (size_t i = 0; i < bytes.size(); i += step)
                    ASSERT_EQ(
                        relay.relay(std::span(bytes).subspan(i, std::min(step, bytes.size() - i)), now, sink),
                        0);
            };
            send(t.before, kStart);
            EXPECT_EQ(sink.all, t.relayed_before);
            send(t.after, kStart + 12000);
            EXPECT_EQ(sink.all, join({a, b, c, d}));
            EXPECT_EQ(relay.cutter().take_stale_count(), 0u);
        }
}

} // namespace
} // namespace olza::gnss
