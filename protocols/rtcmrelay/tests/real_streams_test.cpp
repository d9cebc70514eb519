// The cutter over recorded correction streams.
#include "platform/testkit/shared_data.h"
#include "protocols/rtcmrelay/correction_relay.h"
#include "protocols/rtcmrelay/testing/rtcm_words.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace olza::gnss {
namespace {

struct CountingSink : RelaySink {
    int send_raw(std::span<const uint8_t> bytes) override {
        raw.insert(raw.end(), bytes.begin(), bytes.end());
        return 0;
    }
    int send_rtcm3(std::span<const uint8_t> frame) override {
        ++rtcm3_frames;
        rtcm3_bytes += frame.size();
        return 0;
    }
    std::vector<uint8_t> raw;
    size_t rtcm3_frames = 0, rtcm3_bytes = 0;
};

TEST(RealStreams, Gmsd7Rtcm3FramesAndTheOversizeOnes) {
    OLZA_SHARED_DATA_OR_SKIP(data, "gnss/GMSD7_20121014.rtcm3");
    CorrectionRelay relay;
    CountingSink sink;
    // Fed as a caster delivers it: up to 1024 bytes a read.
    for (size_t at = 0; at < data.size(); at += 1024)
        ASSERT_EQ(relay.relay(std::span(data).subspan(at, std::min<size_t>(1024, data.size() - at)), 0, sink),
                  0);
    uint32_t oversize = relay.cutter().take_oversize_count();
    EXPECT_EQ(sink.rtcm3_frames + oversize, 1143u);
    EXPECT_EQ(oversize, 514u);
}

std::string run(const std::string& command) {
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return out;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, n);
    ::pclose(pipe);
    return out;
}

// "type,station,seqnum,length" of each RTCM 2 message gpsdecode reports.
std::vector<std::string> gpsdecode_messages(const std::filesystem::path& file) {
    std::string json = run("gpsdecode -j < '" + file.string() + "' 2>/dev/null");
    std::vector<std::string> out;
    std::istringstream lines(json);
    std::string line;
    while (std::getline(lines, line)) {
        if (testkit::json_field(line, "class") != "\"RTCM2\"")
            continue;
        out.push_back(testkit::json_field(line, "type") + "," + testkit::json_field(line, "station_id") +
                      "," + testkit::json_field(line, "seqnum") + "," + testkit::json_field(line, "length"));
    }
    return out;
}

bool have_gpsdecode() {
    return std::system("command -v gpsdecode > /dev/null 2>&1") == 0;
}

std::vector<std::string> gpsdecode_bytes(const std::vector<uint8_t>& bytes) {
    std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("gnsslink-cut-" + std::to_string(::getpid()));
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::vector<std::string> messages = gpsdecode_messages(file);
    std::filesystem::remove(file);
    return messages;
}

// Every message of the recording is cut whole: it starts with its own header word and holds its
// two header words and its data words, five bytes each.
TEST(RealStreams, TestgloRtcm2MessagesAreCutWhole) {
    OLZA_SHARED_DATA_OR_SKIP(data, "gnss/testglo.rtcm2");
    StreamCutter cutter;
    size_t messages = 0;
    std::map<int, int> types;
    for (uint8_t byte : data) {
        if (!cutter.cut_byte(byte))
            continue;
        std::span<const uint8_t> frame = cutter.frame();
        Rtcm2Decoder alone;
        Rtcm2Reset(alone, -1);
        std::vector<int> events;
        for (uint8_t b : frame)
            events.push_back(Rtcm2Decode(1, b, alone));
        ASSERT_EQ(frame.size(), 5u * static_cast<size_t>(alone.word_count + 2)) << messages;
        EXPECT_EQ(events[4], kRtcm2Header1) << messages;
        EXPECT_TRUE(events.back() == kRtcm2Message || events.back() == kRtcm2OtherStation) << messages;
        ++types[alone.message_type];
        ++messages;
        cutter.reset();
    }
    // Four minutes of a reference station: pseudorange, carrier phase and station messages.
    EXPECT_GE(messages, 1700u);
    EXPECT_EQ(types[18], types[19]);
    EXPECT_GT(types[1], 100);
    EXPECT_GT(types[3], 0);
}

// gpsdecode as the second opinion on the framing: messages cut out of a stream with line noise
// between them are read back with the same headers. (On the recording itself gpsdecode
// takes the receiver's interleaved text for other protocols and finds only a handful of messages,
// so it is asked about generated streams.)
TEST(RealStreams, GpsdecodeReadsTheMessagesCutFromANoisyStream) {
    if (!have_gpsdecode())
        GTEST_SKIP() << "gpsdecode (Debian gpsd-clients) is not installed";
    std::vector<uint8_t> stream;
    std::vector<std::string> written;
    test::Rtcm2Writer w;
    for (int i = 0; i < 12; ++i) {
        // Line noise the cutter drops: bytes outside the 6-of-8 range.
        std::vector<uint8_t> noise = {0x0D, 0x0A, 0x00, 0xFF, 0xC5, 0x24, 0x80};
        stream.insert(stream.end(), noise.begin(), noise.end());
        w.bytes.clear();
        std::vector<uint32_t> data(static_cast<size_t>(i % 4 * 3), 0x5A5A5Au + static_cast<uint32_t>(i));
        int type = i % 2 ? 3 : 1;
        w.message(type, 100 + i, 1000 + i * 10, i & 7, data);
        stream.insert(stream.end(), w.bytes.begin(), w.bytes.end());
        written.push_back(std::to_string(type) + "," + std::to_string(100 + i) + "," + std::to_string(i & 7) +
                          "," + std::to_string(data.size()));
    }
    CorrectionRelay relay;
    CountingSink sink;
    relay.relay(stream, 0, sink);
    // gpsdecode reports a message once the word after it has arrived: a trailing message of
    // another type lets it report the last one of ours.
    std::vector<uint8_t> cut = sink.raw;
    w.bytes.clear();
    w.message(9, 999, 0, 0, {});
    w.message(9, 999, 0, 0, {});
    cut.insert(cut.end(), w.bytes.begin(), w.bytes.end());
    std::vector<std::string> read = gpsdecode_bytes(cut);
    ASSERT_GE(read.size(), written.size());
    read.resize(written.size());
    EXPECT_EQ(read, written);
}

} // namespace
} // namespace olza::gnss
