/*
 * Tests the camera side of the link: image header parsing, reassembly of pictures from
 * notifications, and the calibration record. Helpers build notifications 101 and 102 as hex text,
 * the fixture feeds them to a CameraImageReceiver, and a Recorder notes the acknowledgements,
 * stops and progress that come back. Pictures arrive either as chunks, which must keep their
 * sequence, or as numbered blocks, which may come in a different order and are acknowledged one by
 * one. Expected sizes include the 24 header bytes in front of the JPEG data.
 */
#include "protocols/tswire/camera_calibration.h"
#include "protocols/tswire/camera_image.h"
#include "protocols/tswire/camera_receiver.h"

#include "protocols/tswire/testing/test_bytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using tslink_test::hex;
using tslink_test::hex_text;

namespace {

// An image header: 24 bytes, header length 24, kind, 256 x 192, size code 4, JPEG length.
std::string image_header(int kind, uint32_t jpeg_length) {
    // Lowest byte first, as in the other header fields: 0x01020304 becomes 04 03 02 01.
    const std::vector<uint8_t> length = {
        static_cast<uint8_t>(jpeg_length), static_cast<uint8_t>(jpeg_length >> 8),
        static_cast<uint8_t>(jpeg_length >> 16), static_cast<uint8_t>(jpeg_length >> 24)};
    // kind must be a single digit, since it completes the "0" before it. Height (C0 00 = 192)
    // comes before width (00 01 = 256). The leading blank lets the text follow other hex text
    // directly, but callers that replace characters by position must count it.
    return " 00 00 18 00 0" + std::to_string(kind) + " 00 00 00 10 00 20 00 C0 00 00 01 04 00 00 00 " +
           hex_text(length);
}

// Consecutive byte values make misplaced data visible: bytes_run(4, 5) gives " 05 06 07 08". A
// count of 0 gives no text at all, not even the blank.
std::string bytes_run(int count, int first = 1) {
    std::vector<uint8_t> b;
    for (int i = 0; i < count; ++i)
        b.push_back(static_cast<uint8_t>(first + i));
    return count ? " " + hex_text(b) : "";
}

std::string u16_text(int v) {
    return " " + hex_text({static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)});
}

// Notification 101: byte, sequence, count, bytes.
std::vector<uint8_t> chunk(int s, const std::string& data) {
    // The count field is taken from the parsed data, so it agrees with the payload; a test that
    // needs a wrong count patches the finished message.
    const std::vector<uint8_t> body = hex(data);
    return hex("65 C0 00 " + hex_text({static_cast<uint8_t>(s)}) + u16_text(static_cast<int>(body.size())) +
               data);
}

// Notification 102: block number, count, bytes.
std::vector<uint8_t> block(int b, const std::string& data) {
    const std::vector<uint8_t> body = hex(data);
    return hex("66 C0" + u16_text(b) + u16_text(static_cast<int>(body.size())) + data);
}

// Plays both roles the receiver talks to, the hooks and the progress observer. Progress calls are
// appended to one string, so a single comparison checks their values and their order.
class Recorder : public CameraReceiverHooks, public CameraProgressObserver {
public:
    void AckBlock(uint16_t b) override { acks.push_back(b); }
    void StopTransfer() override { ++stops; }
    void LiveFrameReady() override { ++live_frames; }
    void Log(const char* line) override { log.emplace_back(line); }
    void OnProgress(int percent) override { events += "p" + std::to_string(percent) + " "; }
    void OnStarted() override { events += "start "; }
    void OnFinished() override { events += "end "; }

    std::vector<int> acks;
    int stops = 0;
    int live_frames = 0;
    std::vector<std::string> log;
    std::string events;
};

class CameraReceiver : public ::testing::Test {
protected:
    void SetUp() override {
        rx.SetObserver(&rec);
        // Setting an observer can report a percentage at once, so the text is cleared to let each
        // test start from nothing.
        rec.events.clear();
    }
    void TearDown() override { rx.RemoveObserver(&rec); }
    void send_chunk(int s, const std::string& data) {
        const auto m = chunk(s, data);
        rx.OnImageChunk(m.data(), m.size());
    }
    void send_block(int b, const std::string& data) {
        const auto m = block(b, data);
        rx.OnImageBlock(m.data(), m.size());
    }

    // rec is declared before rx because rx is constructed with it; members are destroyed in
    // reverse order, so the hooks outlive the receiver.
    Recorder rec;
    CameraImageReceiver rx{rec};
};

} // namespace

TEST(CameraImage, HeaderAndSizeCodes) {
    CameraImageHeader h{};
    const auto b = hex(image_header(2, 0x01020304));
    ASSERT_TRUE(ReadImageHeader(b.data(), b.size(), h));
    EXPECT_EQ(h.header_length, 24);
    EXPECT_EQ(h.kind, 2);
    EXPECT_EQ(h.origin_x, 16);
    EXPECT_EQ(h.origin_y, 32);
    EXPECT_EQ(h.height, 192);
    EXPECT_EQ(h.width, 256);
    EXPECT_EQ(h.size_code, 4);
    EXPECT_EQ(h.jpeg_length, 0x01020304u);
    EXPECT_EQ(ImageCapacity(h), 24u + 0x01020304u);
    // One byte short of the 24-byte header must be refused.
    EXPECT_FALSE(ReadImageHeader(b.data(), 23, h));

    // Size codes run against the zoom index: for codes 1 to 4 the index is 4 - code, so the
    // largest picture, code 1, has index 3. Codes outside that range give 0 for all three values.
    struct Case {
        int code, width, height, zoom;
    } codes[] = {{1, 2048, 1536, 3}, {2, 1024, 768, 2}, {3, 512, 384, 1},
                 {4, 256, 192, 0},   {5, 0, 0, 0},      {0, 0, 0, 0}};
    for (const Case& c : codes) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(SizeCodeWidth(c.code), c.width);
        EXPECT_EQ(SizeCodeHeight(c.code), c.height);
        EXPECT_EQ(SizeCodeZoomIndex(c.code), c.zoom);
    }
    EXPECT_EQ(ZoomLevelSizeCode(0), 4);
    EXPECT_EQ(ZoomLevelSizeCode(3), 1);
    // A level outside the table falls back to code 4, the smallest picture.
    EXPECT_EQ(ZoomLevelSizeCode(9), 4);
    EXPECT_EQ(QualityValue(1), 40);
    EXPECT_EQ(QualityValue(2), 60);
    EXPECT_EQ(QualityValue(0), 10);
    EXPECT_EQ(SnapshotSizeCode(0, 2), 2);
    EXPECT_EQ(SnapshotSizeCode(2, 2), 3);
    EXPECT_EQ(SnapshotSizeCode(7, 1), 4);
}

// Sequence number 255 carries a whole image by itself: 24 header bytes and 8 data bytes make the
// 32 expected. Taking the still hands it over, so a second call gives nothing.
TEST_F(CameraReceiver, StillInOneChunkCompletesAtOnce) {
    send_chunk(255, image_header(1, 8) + " FF D8 01 02 03 04 FF D9");
    const auto still = rx.TakeStill();
    ASSERT_EQ(still.size(), 32u);
    EXPECT_EQ(hex_text(std::vector<uint8_t>(still.end() - 8, still.end())), "FF D8 01 02 03 04 FF D9");
    EXPECT_EQ(rec.events, "start p100 p100 ");
    EXPECT_TRUE(rx.TakeStill().empty());
}

// Sequence 0 opens the image with its header, 1 and 2 continue it and 254 closes it; only then is
// the frame reported. The 36 bytes are 24 + 12, so index 24 holds the first data byte and index 35
// the last.
TEST_F(CameraReceiver, LiveFrameChunksInSequence) {
    send_chunk(0, image_header(2, 12));
    send_chunk(1, bytes_run(4));
    send_chunk(2, bytes_run(4, 5));
    EXPECT_EQ(rec.live_frames, 0);
    send_chunk(254, bytes_run(4, 9));
    EXPECT_EQ(rec.live_frames, 1);
    const auto frame = rx.TakeLiveFrame();
    ASSERT_EQ(frame.size(), 36u);
    EXPECT_EQ(frame[24], 1);
    EXPECT_EQ(frame[35], 12);
    EXPECT_EQ(rx.Mode(), CameraImageReceiver::kModeLive);
}

// The two data chunks add up to the 8 bytes the header announces, so the missing number 1 is the
// only reason for the drop.
TEST_F(CameraReceiver, ChunkOutOfSequenceDropsTheImage) {
    send_chunk(0, image_header(2, 8));
    send_chunk(2, bytes_run(4));
    send_chunk(254, bytes_run(4));
    EXPECT_EQ(rec.live_frames, 0);
    EXPECT_TRUE(rx.TakeLiveFrame().empty());
}

// Chunk numbers 0, 254 and 255 have special roles, so the count goes from 253 back to 1. Both
// rounds deliver 253 + 1 + 1 = 255 data bytes, which with the header makes 279; the second
// therefore fails by its numbering and not by its length.
TEST_F(CameraReceiver, SequenceWrapsFrom253ToOne) {
    send_chunk(0, image_header(2, 255));
    for (int s = 1; s <= 253; ++s)
        send_chunk(s, bytes_run(1));
    send_chunk(1, bytes_run(1));
    send_chunk(254, bytes_run(1));
    EXPECT_EQ(rx.TakeLiveFrame().size(), 279u);

    send_chunk(0, image_header(2, 255));
    for (int s = 1; s <= 253; ++s)
        send_chunk(s, bytes_run(1));
    send_chunk(253, bytes_run(1)); // 253 again instead of 1: the image is dropped
    send_chunk(254, bytes_run(1));
    EXPECT_TRUE(rx.TakeLiveFrame().empty());
}

// The header announces 4 data bytes and the closing chunk brings 5, one more than the image can
// hold.
TEST_F(CameraReceiver, ChunksBeyondTheImageDropIt) {
    send_chunk(0, image_header(2, 4));
    send_chunk(254, bytes_run(5));
    EXPECT_TRUE(rx.TakeLiveFrame().empty());
    EXPECT_EQ(rec.live_frames, 0);
}

TEST_F(CameraReceiver, BlocksInAnyOrderAreAcknowledged) {
    // 80 bytes in blocks of 32: 32, 32, 16.
    const std::string image = image_header(1, 56) + bytes_run(56);
    const auto all = hex(image);
    auto part = [&](size_t from, size_t n) {
        return " " + hex_text(std::vector<uint8_t>(all.begin() + static_cast<long>(from),
                                                   all.begin() + static_cast<long>(from + n)));
    };
    // Only block 0 can open a transfer, because it carries the header that gives the image size.
    send_block(2, part(64, 16)); // no transfer yet: dropped, not acknowledged
    send_block(0, part(0, 32));
    // The length of block 0 sets the block size, so 80 bytes in blocks of 32 need 3 blocks, the
    // last one short.
    EXPECT_EQ(rx.ExpectedBlockCount(), 3);
    send_block(1, part(32, 32));
    send_block(1, part(32, 32)); // a repeat is acknowledged again, not stored twice
    EXPECT_TRUE(rx.TakeStill().empty());
    send_block(2, part(64, 16));
    EXPECT_EQ(rec.acks, std::vector<int>({0, 1, 1, 2}));
    EXPECT_EQ(rx.TakeStill(), all);
    // 32 of 80 bytes is 40 percent and 64 is 80. The repeated block adds no second p80, which
    // shows that it was not counted again.
    EXPECT_EQ(rec.events, "start p40 p80 p100 p100 end ");
    EXPECT_NE(std::find(rec.log.begin(), rec.log.end(), "** Repeat block **"), rec.log.end());

    // A repeat after the image finished is acknowledged again and changes nothing.
    send_block(1, part(32, 32));
    EXPECT_EQ(rec.acks.size(), 5u);
    EXPECT_TRUE(rx.TakeStill().empty());
}

TEST_F(CameraReceiver, RogueBlockStopsTheCamera) {
    const std::string image = image_header(1, 56) + bytes_run(56);
    const auto all = hex(image);
    send_block(0, " " + hex_text(std::vector<uint8_t>(all.begin(), all.begin() + 32)));
    // The image has blocks 0 to 2, so number 3 cannot belong to it. The camera is told to stop and
    // the block gets no acknowledgement.
    send_block(3, bytes_run(16));
    EXPECT_EQ(rec.stops, 1);
    EXPECT_EQ(rec.acks, std::vector<int>({0}));
    rx.ResetBlockTransfer();
    EXPECT_EQ(rx.ExpectedBlockCount(), 0);
}

TEST_F(CameraReceiver, ImpossibleBlocksAreRefused) {
    const std::string image = image_header(1, 56) + bytes_run(56);
    const auto all = hex(image);
    const std::string first = " " + hex_text(std::vector<uint8_t>(all.begin(), all.begin() + 32));
    // expected_after is 0 where block 0 itself is refused and 3 where a good block 0 has opened
    // the 80-byte transfer. In the first case, replace(7, 2, "00") overwrites the header length
    // 18, so that with no JPEG data the capacity is 0. In the fifth, block 2 starts at 64 and 32
    // more bytes would reach 96, past the 80.
    struct Case {
        const char* name;
        std::vector<std::pair<int, std::string>> blocks;
        std::vector<int> acks;
        int expected_after;
    } cases[] = {
        {"capacity 0", {{0, image_header(1, 0).replace(7, 2, "00")}}, {}, 0},
        {"empty first block", {{0, ""}}, {}, 0},
        {"first block shorter than the header", {{0, bytes_run(10)}}, {}, 0},
        {"image larger than any picture", {{0, image_header(1, 0x7FFFFFFF) + bytes_run(8)}}, {}, 0},
        {"last block reaching past the end", {{0, first}, {2, bytes_run(32)}}, {0}, 3},
        {"block longer than the block size", {{0, first}, {1, bytes_run(40)}}, {0}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rec.acks.clear();
        // The cases share one receiver, so a transfer left open by the case before must be dropped
        // first.
        rx.ResetBlockTransfer();
        for (const auto& [b, data] : c.blocks)
            send_block(b, data);
        EXPECT_EQ(rec.acks, c.acks);
        EXPECT_EQ(rx.ExpectedBlockCount(), c.expected_after);
        EXPECT_TRUE(rx.TakeStill().empty());
    }
    // Messages that lie about their count never reach the image.
    auto lying = block(0, first);
    // Byte 4 is the low byte of the count, after the two header bytes and the block number: it now
    // claims 255 bytes where 32 follow.
    lying[4] = 0xFF;
    rec.acks.clear();
    rx.ResetBlockTransfer();
    rx.OnImageBlock(lying.data(), lying.size());
    // Three bytes end inside the block number, before there is a count to read.
    rx.OnImageBlock(lying.data(), 3);
    EXPECT_TRUE(rec.acks.empty());
}

TEST_F(CameraReceiver, ObserverGetsTheLastPercentageWhenSet) {
    const std::string image = image_header(1, 56) + bytes_run(56);
    const auto all = hex(image);
    send_block(0, " " + hex_text(std::vector<uint8_t>(all.begin(), all.begin() + 32)));
    Recorder late;
    rx.SetObserver(&late);
    EXPECT_EQ(late.events, "p40 ");
    rx.RemoveObserver(&rec); // not the current one: nothing changes
    send_block(1, " " + hex_text(std::vector<uint8_t>(all.begin() + 32, all.begin() + 64)));
    EXPECT_EQ(late.events, "p40 p80 ");
    // late is destroyed at the end of this test body, before TearDown runs and before rx goes, so
    // it has to be unregistered here; TearDown only removes rec.
    rx.RemoveObserver(&late);
}

TEST(CameraCalibration, BlockGoldenBytes) {
    // Fields are little-endian and packed without gaps: the doubles start at offset 8, the 16-bit
    // values at 112, and the record proper ends at 124. A change in the layout must keep these
    // offsets in step with the patched indexes below.
    const auto block = hex("01 00 00 00 02 00 00 00"  // words A and B
                           " 00 00 00 00 00 00 E0 3F" // principal x 0.5
                           " 00 00 00 00 00 00 D0 BF" // principal y -0.25
                           " 00 00 00 00 00 80 41 40" // focal length 35
                           " 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
                           " 9A 99 99 99 99 99 B9 3F" // centre distance 0.1
                           " 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
                           " 7B 14 AE 47 E1 7A 74 3F 7B 14 AE 47 E1 7A 74 3F" // pixel sizes 0.005
                           " 00 00 00 00 00 00 00 00"                         // value E
                           " FD FF 01 00 02 00 00 08 00 06 07 00" // K1 -3, P1 1, P2 2, 2048 x 1536, F 7
                           " AA BB CC DD");                       // ignored
    ASSERT_EQ(block.size(), 128u);
    CameraCalibration c;
    BuildCalibration(c, block.data());
    EXPECT_TRUE(c.valid);
    EXPECT_EQ(c.block.word_a, 1);
    EXPECT_EQ(c.block.word_b, 2);
    EXPECT_EQ(c.block.principal_x, 0.5);
    EXPECT_EQ(c.block.principal_y, -0.25);
    EXPECT_EQ(c.block.focal_length, 35.0);
    EXPECT_EQ(c.block.centre_distance, 0.1);
    EXPECT_EQ(c.block.pixel_size_y, 0.005);
    EXPECT_EQ(c.block.k1, -3);
    EXPECT_EQ(c.block.p2, 2);
    EXPECT_EQ(c.block.width, 2048);
    EXPECT_EQ(c.block.height, 1536);
    EXPECT_EQ(c.block.value_f, 7);
    // r0 is not part of the copied block but worked out while building, so it is compared with a
    // tolerance of a few last bits, where the copied doubles must match exactly.
    EXPECT_DOUBLE_EQ(c.r0, 4.266666666666667);

    CameraCalibration same;
    BuildCalibration(same, block.data());
    EXPECT_TRUE(SameCalibration(c, same));
    auto changed = block;
    // Offset 122 is the low byte of value F, the last field of the record, so this also shows that
    // the comparison reaches its end.
    changed[122] = 8;
    CameraCalibration other;
    BuildCalibration(other, changed.data());
    EXPECT_FALSE(SameCalibration(c, other));
    auto tail = block;
    tail[127] = 0; // the last four bytes are not part of the record
    // other still holds the record with F = 8; equality with c shows that building overwrites the
    // old contents completely.
    BuildCalibration(other, tail.data());
    EXPECT_TRUE(SameCalibration(c, other));

    CameraCalibration zero;
    const std::vector<uint8_t> zeros(128, 0);
    BuildCalibration(zero, zeros.data());
    EXPECT_TRUE(zero.valid); // old firmware reports all zeros; still marked valid
    CameraCalibration shared;
    UpdateCalibration(shared, c);
    EXPECT_TRUE(SameCalibration(shared, c));
}
