/*
 * Turns bytes from the port into frames, acts on them and sends frames back. ReceiveLink drains
 * the port through TakeByte, which gathers a frame from SOH to EOT in the tab's buffer, and
 * DispatchFrame goes by the fourth character to the STX, ACK or NAK handling. In the robotic
 * protocol an ACK starts the key negotiation, and commands are ignored until the channel is keyed.
 * Reply keeps its text in the tab so that a NAK can have it sent again.
 */
#include "shell/tstab/extlink/link_frames.h"

#include "shell/tstab/extlink/link_commands.h"
#include "shell/tstab/extlink/link_reports.h"
#include "shell/tstab/extlink/link_text.h"
#include "shell/tstab/ts_text.h"

#include "libs/tslink/tslink.h"

#include "platform/user/beep.h"

#include <ctime>

namespace olza::tstab::extlink {
namespace {

constexpr size_t kSerialOffset = 68;
constexpr int kSerialChars = 17;
constexpr size_t kShortestFrame = 3;
constexpr size_t kShortestStx = 7;

void stop_measuring(LinkTab& tab) {
    TSLINKStopDist();
    tab.measuring() = 0;
}

// A command longer than the frame could carry is no command of the protocol.
bool robotic_command(std::string_view plain) {
    return !plain.empty() && plain.size() <= kTextLimit && plain[0] == '@';
}

// n above 7 leaves at least one payload character. In a frame of 12, the payload is columns 4 to
// 8, ETX 9, the checksum 10 and EOT 11.
void on_stx(LinkTab& tab, std::string_view frame, int context) {
    const size_t n = frame.size();
    if (n <= kShortestStx)
        return;
    // The checksum covers the address through ETX; the payload lies between STX and ETX.
    const bool good = FrameChecksum(frame.substr(1, n - 3), 0) == frame[n - 2];
    const std::string_view payload = frame.substr(4, n - 7);
    switch (tab.protocol()) {
    case kPlain:
        if (!good)
            tab.ShowChecksumError();
        else if (payload[0] == '#')
            DoPlainCommand(tab, context, payload);
        break;
    case kFirst:
        stop_measuring(tab);
        // Acknowledged before the command runs, so that its answer follows the ACK. SendFrameText
        // is used, not Reply, to keep the stored reply for a later NAK.
        SendFrameText(tab, std::string(1, good ? kAck : kNak), false);
        if (good)
            DoFirstCommand(tab, context, payload);
        break;
    case kRobotic: {
        if (!good) {
            ReportError(tab, 1, frame[4]);
            break;
        }
        hm::ScbrChannel* channel = tab.channel();
        if (channel == nullptr || !channel->IsKeyed())
            break;
        std::string plain;
        try {
            plain = channel->Decrypt(payload.substr(1), robotic_command);
        } catch (const hm::scbr_exception&) {
            MessageBeep(static_cast<UINT>(-1));
            break;
        }
        // An empty text and a lone ACK pass the channel unchecked.
        if (!robotic_command(plain))
            break;
        DoRoboCommand(tab, context, std::string_view(plain).substr(1));
        break;
    }
    default:
        break;
    }
}

void on_ack(LinkTab& tab) {
    if (tab.protocol() != kRobotic)
        return;
    tab.angle_streaming() = 0;
    hm::ScbrChannel* channel = tab.channel();
    if (channel == nullptr)
        return;
    try {
        SendFrameText(tab, channel->Negotiate(ScrambleCode()), false);
    } catch (const hm::scbr_exception&) {
    }
}

void on_nak(LinkTab& tab) {
    stop_measuring(tab);
    const std::string reply = tab.reply_text();
    if (reply.empty())
        return;
    if (tab.protocol() != kRobotic)
        SendFrameText(tab, reply, false);
    else if (tab.channel() != nullptr && tab.channel()->IsKeyed())
        SendFrameText(tab, reply, true);
}

} // namespace

// The serial is padded on the left to 20 places and followed by month, day and hour: month 3, day
// 4, hour 9 end it in 030409. tm_mon counts from 0, hence the 1 added.
std::string ScrambleCode() {
    std::string serial = InstInfoText(kSerialOffset, kSerialChars);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::string code =
        Format("%20s%02d%02d%02d", serial.c_str(), local.tm_mon + 1, local.tm_mday, local.tm_hour);
    SpacesToZeros(&code);
    return code;
}

std::unique_ptr<hm::ScbrChannel> MakeChannel(hm::ProviderFinder finder) {
    try {
        return std::make_unique<hm::ScbrChannel>(0, finder);
    } catch (const hm::scbr_exception&) {
        return nullptr;
    }
}

bool TakeByte(LinkTab& tab, char c, std::string* frame) {
    std::string& buffer = tab.receive_buffer();
    if (buffer.empty() && c != kSoh)
        return false;
    if (c == kSoh)
        buffer.clear();
    buffer.push_back(c);
    // An overlong frame is dropped whole: with the buffer empty again, what is left of it is
    // ignored until the next SOH.
    if (buffer.size() > kFrameLimit) {
        buffer.clear();
        return false;
    }
    if (c != kEot)
        return false;
    // The frame leaves the buffer first: a command may open a box whose message loop drains
    // the port again.
    *frame = std::move(buffer);
    // A moved-from string has no promised content, and the next byte relies on it being empty.
    buffer.clear();
    return true;
}

void ReceiveLink(LinkTab& tab, int context) {
    char c = 0;
    std::string frame;
    while (TSLINKComRecv(&c) == 0)
        if (TakeByte(tab, c, &frame))
            DispatchFrame(tab, frame, context);
}

void DispatchFrame(LinkTab& tab, std::string_view frame, int context) {
    if (frame.size() <= kShortestFrame)
        return;
    tab.address() = frame[1];
    switch (frame[3]) {
    case kStx:
        on_stx(tab, frame, context);
        break;
    case kAck:
        on_ack(tab);
        break;
    case kNak:
        on_nak(tab);
        break;
    default:
        break;
    }
}

// Returns 0 without sending when a cipher is asked for and the channel is null, unkeyed or fails,
// -1 for an empty text past that test, otherwise the result of TSLINKComSend.
int SendFrameText(LinkTab& tab, std::string_view text, bool cipher) {
    std::string body(text);
    if (cipher) {
        hm::ScbrChannel* channel = tab.channel();
        if (channel == nullptr || !channel->IsKeyed())
            return 0;
        try {
            body = channel->Encrypt(text);
        } catch (const hm::scbr_exception&) {
            return 0;
        }
    }
    if (text.empty())
        return -1;
    // An acknowledgement goes out as its single character in clear, even when a cipher was asked
    // for.
    if (text[0] == kAck || text[0] == kNak)
        body = std::string(1, text[0]);
    const std::string frame = BuildFrame(body, tab.address(), tab.protocol());
    return TSLINKComSend(frame.data(), static_cast<int>(frame.size()));
}

int Reply(LinkTab& tab, std::string_view text, bool cipher) {
    // Refused before reply_text is touched, so the earlier reply stays the one a NAK repeats.
    if (text.size() > kTextLimit)
        return 0;
    tab.reply_text() = std::string(text);
    return SendFrameText(tab, text, cipher);
}

} // namespace olza::tstab::extlink
