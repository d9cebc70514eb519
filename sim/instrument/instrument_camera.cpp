// The camera (function interface 200) and the serial port (79). Pictures go out as numbered
// chunks (notification 101: live frames and small stills) or, for stills larger than one piece,
// as numbered blocks (102) that the controller acknowledges (103); unacknowledged blocks are
// sent again. The serial port passes bytes to and from its plug.

#include "sim/instrument/instrument.h"

#include "sim/instrument/render.h"
#include "sim/instrument/wire.h"

#include "platform/kernel/clock.h"

#include <algorithm>

namespace tssim {

namespace {

// At most four unacknowledged blocks are outstanding; each acknowledgement lets send_blocks move
// on to the next one.
constexpr size_t k_block_window = 4;
constexpr uint64_t k_block_resend_ms = 1500;
constexpr size_t k_serial_piece = 512;

// Bytes of one piece at the camera's transfer rate.
size_t piece_for(int rate) {
    // A rate of 4 or less gives the 256-byte minimum, and 10 gives 640. A rate read from a single
    // byte tops out at 255 * 64 = 16320, so a piece length fits the 16-bit count in notifications
    // 101 and 102.
    return std::clamp<size_t>(static_cast<size_t>(rate) * 64, 256, 16384);
}

} // namespace

// Works out the pointing for the present moment without storing it, so a picture taken during a
// turn shows the view along the way. An empty result means the renderer gave no data, and callers
// then send nothing.
std::vector<uint8_t> Instrument::render_image(const ImageRequest& r) const {
    CameraView view;
    pointing_at(olza::clock_now_ms(), view.ha, view.va);
    view.size_code = r.level;
    view.x = r.x;
    view.y = r.y;
    view.width = r.width;
    view.height = r.height;
    const std::vector<uint8_t> jpeg = render_jpeg(m_world, view, r.quality);
    if (jpeg.empty())
        return {};
    // The 24-byte image header, then the JPEG data.
    std::vector<uint8_t> image;
    auto u8 = [&](uint32_t v) { image.push_back(static_cast<uint8_t>(v)); };
    // Low byte first, so two-byte fields are little-endian.
    auto u16 = [&](uint32_t v) {
        u8(v);
        u8(v >> 8);
    };
    u16(0);
    u8(24);
    u8(0);
    u8(static_cast<uint32_t>(r.kind));
    u8(0);
    u16(0);
    u16(static_cast<uint32_t>(r.x));
    u16(static_cast<uint32_t>(r.y));
    // Height goes before width here, while request 101 carries width before height.
    u16(static_cast<uint32_t>(r.height));
    u16(static_cast<uint32_t>(r.width));
    u8(static_cast<uint32_t>(r.level));
    u8(0);
    u16(0);
    // Low half, then high half, which together read as one little-endian 32-bit length: 70000 is
    // 0x11170 and goes out as 70 11 01 00.
    u16(static_cast<uint32_t>(jpeg.size()));
    u16(static_cast<uint32_t>(jpeg.size() >> 16));
    image.insert(image.end(), jpeg.begin(), jpeg.end());
    return image;
}

// Splits the image into ceil(size / piece) chunks, so piece must not be zero. The sequence byte
// marks position: 255 is a lone chunk, 0 the first, 254 the last, and those between count 1 to 253
// and then start again at 1. Five chunks go out as 0, 1, 2, 3, 254.
void Instrument::send_chunks(const std::vector<uint8_t>& image, size_t piece) {
    const size_t count = (image.size() + piece - 1) / piece;
    int s = 0;
    for (size_t i = 0; i < count; ++i) {
        const size_t at = i * piece;
        const size_t n = std::min(piece, image.size() - at);
        int sequence;
        if (count == 1)
            sequence = 255;
        else if (i == 0)
            sequence = 0;
        else if (i + 1 == count)
            sequence = 254;
        else
            sequence = s = s == 253 ? 1 : s + 1;
        send(kFiCameraDriver, kFiCamera,
             WireWriter(kNotice, 101)
                 .u8(0)
                 .u8(static_cast<uint32_t>(sequence))
                 .u16(static_cast<uint32_t>(n))
                 .bytes(image.data() + at, n)
                 .take());
    }
}

void Instrument::send_live_frame() {
    ImageRequest r = m_live_request;
    // Request 115 can start the stream before request 101 has described a live picture, so a
    // built-in request stands in.
    if (!r.set)
        r = {true, 2, 4, 0, 0, 256, 192, 50};
    r.kind = 2;
    const std::vector<uint8_t> image = render_image(r);
    if (!image.empty())
        send_chunks(image, m_live_piece);
}

// Renders the still once and picks the way to send it. An image that fits one piece goes out as a
// single unacknowledged chunk; a larger one is kept in m_still until every block is acknowledged.
// At rate 10 the piece is 640 bytes, so a 1000-byte image becomes blocks of 640 and 360.
void Instrument::start_still(uint64_t now, int rate) {
    ImageRequest r = m_still_request;
    r.kind = 1;
    std::vector<uint8_t> image = render_image(r);
    // Cleared before the size is looked at, so a new still drops an unfinished one even when
    // rendering gives nothing.
    m_still = {};
    if (image.empty())
        return;
    const size_t piece = piece_for(rate);
    if (image.size() <= piece) {
        send_chunks(image, piece);
        return;
    }
    const size_t blocks = (image.size() + piece - 1) / piece;
    m_still.image = std::move(image);
    m_still.piece = piece;
    m_still.acked.assign(blocks, 0);
    // Zero means the block has not been sent yet.
    m_still.sent_at.assign(blocks, 0);
    m_still.active = true;
    send_blocks(now);
    wake_worker();
}

// Walks the blocks in order, skipping acknowledged ones and counting recently sent ones as in
// flight. New and timed-out blocks are sent while fewer than four are counted. With 0 to 3
// outstanding, acknowledging 0 makes the next call send block 4. Once all are acknowledged the
// transfer state is cleared.
void Instrument::send_blocks(uint64_t now) {
    size_t in_flight = 0;
    bool all = true;
    for (size_t b = 0; b < m_still.acked.size(); ++b) {
        if (m_still.acked[b])
            continue;
        // Set before the window check can leave the loop, so a full window is not mistaken for a
        // finished transfer.
        all = false;
        if (m_still.sent_at[b] != 0 && now - m_still.sent_at[b] < k_block_resend_ms) {
            ++in_flight;
            continue;
        }
        if (in_flight >= k_block_window)
            break;
        const size_t at = b * m_still.piece;
        const size_t n = std::min(m_still.piece, m_still.image.size() - at);
        send(kFiCameraDriver, kFiCamera,
             WireWriter(kNotice, 102)
                 .u16(static_cast<uint32_t>(b))
                 .u16(static_cast<uint32_t>(n))
                 .bytes(m_still.image.data() + at, n)
                 .take());
        // A clock of 0 is stored as 1, because 0 would read as not sent and the block would go out
        // again on the next call.
        m_still.sent_at[b] = now == 0 ? 1 : now;
        ++in_flight;
    }
    if (all)
        m_still = {};
}

void Instrument::camera_message(int source, const uint8_t* bytes, size_t length, uint64_t now) {
    WireReader in(bytes, length);
    const int id = in.id();
    const size_t body = in.body_length();
    if (in.cls() == kNotice && id == 103) { // a block acknowledged
        const uint32_t b = in.u16();
        // A short body, an acknowledgement after the transfer ended and a block number past the
        // end are all ignored. A repeated acknowledgement sets the same mark again.
        if (in.ok() && m_still.active && b < m_still.acked.size()) {
            m_still.acked[b] = 1;
            send_blocks(now);
        }
        return;
    }
    if (in.cls() != kRequest || in.sub_kind() != 0)
        return;
    auto answer = [&](uint8_t status) { send(source, kFiCamera, WireWriter(kReply, id).u8(status).take()); };
    switch (id) {
    case 99: { // query: 99 the firmware version, 100 the calibration
        if (body != 2)
            return answer('Y');
        const uint32_t selector = in.u16();
        std::vector<uint8_t> data;
        if (selector == 99)
            data = {50, 1, 0, 0}; // version 150
        else if (selector == 100)
            data = calibration_block(m_world);
        else
            return answer('_');
        send(source, kFiCamera,
             WireWriter(kReply, id)
                 .u8(0)
                 .u8(0)
                 .u16(selector)
                 .u16(static_cast<uint32_t>(data.size()))
                 .bytes(data.data(), data.size())
                 .take());
        return;
    }
    case 101: { // what to picture: kind 1 still, 2 live; a crop of a sensor picture
        if (body != 14)
            return answer('Y');
        ImageRequest r;
        r.set = true;
        in.u8();
        r.kind = static_cast<int>(in.u8());
        r.level = static_cast<int>(in.u8());
        r.x = static_cast<int>(in.u16());
        r.y = static_cast<int>(in.u16());
        r.width = static_cast<int>(in.u16());
        r.height = static_cast<int>(in.u16());
        in.u8();
        r.quality = static_cast<int>(in.u8());
        in.u8();
        const int w = code_width(r.level), h = code_height(r.level);
        // The crop may touch the picture's edge but not cross it: x = 64 with width 256 needs a
        // picture at least 320 wide. The operands are 16-bit values held in int, so the sums
        // cannot overflow.
        if ((r.kind != 1 && r.kind != 2) || w == 0 || r.width == 0 || r.height == 0 || r.x + r.width > w ||
            r.y + r.height > h)
            return answer('`');
        (r.kind == 1 ? m_still_request : m_live_request) = r;
        return answer(0);
    }
    case 116: // 1 stops every transfer
        if (body != 1)
            return answer('Y');
        // Clearing m_still also makes later acknowledgements for it have no effect. Values other
        // than 1 are answered with 0 and change nothing.
        if (in.u8() == 1) {
            m_live = false;
            m_still = {};
        }
        return answer(0);
    case 115: { // b = 2 streams live frames every period; b = 1 sends the still
        if (body != 7)
            return answer('Y');
        in.u8();
        const uint32_t b = in.u8(), rate = in.u8();
        in.u16();
        const uint32_t period = in.u16();
        if (b == 2) {
            m_live = true;
            // A period below 100 ms, including 0, is raised to 100.
            m_live_period = std::max<uint64_t>(100, period);
            m_live_piece = piece_for(static_cast<int>(rate));
            // The first frame is due at once rather than after one period.
            m_next_frame = now;
            wake_worker();
        } else if (b == 1) {
            if (!m_still_request.set)
                return answer('Y');
            // The reply goes out before the picture data, so status 0 means the request was
            // accepted, not that a picture was rendered.
            answer(0);
            start_still(now, static_cast<int>(rate));
            return;
        }
        return answer(0);
    }
    case 121: { // the still, at a rate
        if (body != 6)
            return answer('Y');
        in.u8();
        const uint32_t rate = in.u8();
        if (!m_still_request.set)
            return answer('Y');
        answer(0);
        start_still(now, static_cast<int>(rate));
        return;
    }
    case 105:
        return answer(body == 6 ? 0 : 'Y');
    case 107: // byte 1, byte a, four words of the area, the exposure value
        if (body != 11)
            return answer('Y');
        in.u8();
        in.u8();
        for (int i = 0; i < 4; ++i)
            in.u16();
        // The exposure byte is signed: 0xFE is -2.
        m_area_value = static_cast<int8_t>(in.u8());
        return answer(0);
    case 108:
    case 120:
        if (body != 2)
            return answer('Y');
        in.u8();
        (id == 108 ? m_level108 : m_level120) = static_cast<int>(in.u8());
        return answer(0);
    default:
        return answer('_');
    }
}

void Instrument::serial_request(int source, const uint8_t* bytes, size_t length) {
    WireReader in(bytes, length);
    if (in.cls() != kRequest || in.sub_kind() != 0)
        return;
    const int id = in.id();
    const size_t body = in.body_length();
    auto answer = [&](uint8_t status) {
        send(source, kFiSerialPort, WireWriter(kReply, id).u8(status).take());
    };
    if (id == 102) { // F_SET_PORT: baud rate, parity
        if (body != 6)
            return answer('Y');
        m_baud = in.u32();
        m_parity = static_cast<int>(in.u8());
        return answer(0);
    }
    if (id == 103) { // F_SEND_PORT: count, bytes
        const uint32_t n = in.u16();
        const uint8_t* data = in.rest(n);
        // The count must match the body exactly: n = 3 needs a body of 5. This is checked before
        // the peer, so a malformed request gets 'Y' even with nothing plugged in.
        if (!data || body != 2 + n)
            return answer('Y');
        if (!m_peer)
            return answer('O');
        return answer(m_peer->write(data, n) ? 0 : 'O');
    }
    answer('_');
}

// Takes all waiting bytes in one swap and sends them after releasing the lock, so whoever fills
// m_serial_in is not held up by sending. Order is kept: 1200 bytes leave as pieces of 512, 512 and
// 176, and an empty buffer sends nothing.
void Instrument::forward_serial_input() {
    std::vector<uint8_t> bytes;
    {
        std::lock_guard g(m_serial_lock);
        bytes.swap(m_serial_in);
    }
    for (size_t at = 0; at < bytes.size(); at += k_serial_piece) {
        const size_t n = std::min(k_serial_piece, bytes.size() - at);
        send(kFiSerialTunnel, kFiSerialPort,
             WireWriter(kNotice, 20).u32(static_cast<uint32_t>(n)).bytes(bytes.data() + at, n).take());
    }
}

} // namespace tssim
