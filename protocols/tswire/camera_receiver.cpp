/*
 * Rebuilds camera images from two kinds of messages: numbered chunks that come in turn, for stills
 * and live frames, and acknowledged blocks in any order, for stills only. Both handlers check and
 * store a piece under m_lock and note what is to be told as a list of steps, which run carries out
 * once m_lock is released. Chunks and blocks share m_still. The expected block count stays set
 * after the last block, so ResetBlockTransfer belongs before the next block transfer.
 */
#include "protocols/tswire/camera_receiver.h"

#include "protocols/tswire/link_message.h"

#include <cstdio>

namespace {

constexpr size_t k_piece_header = 6; // message header, two words (or byte, byte, word)

std::string format_line(const char* fmt, int a, int b) {
    // Longer text is cut by snprintf; a format with a single %d leaves b unused.
    char text[96];
    std::snprintf(text, sizeof text, fmt, a, b);
    return text;
}

} // namespace

void CameraImageReceiver::log(Steps& steps, std::string line) {
    steps.push_back({Step::Log, 0, std::move(line)});
}

void CameraImageReceiver::progress(Steps& steps) {
    // The percentage is read now, under the caller's m_lock; by the time run delivers it another
    // piece may have changed it.
    steps.push_back({Step::Progress, m_still.Percentage(), {}});
}

void CameraImageReceiver::complete(ImageAssembler& a, bool still, Steps& steps) {
    // A closing piece does not prove that everything came, so nothing is reported unless the
    // assembler is complete.
    if (!a.Complete())
        return;
    if (still)
        steps.push_back({Step::Progress, 100, {}});
    else
        steps.push_back({Step::LiveReady, 0, {}});
}

// The header is read only for the openers 0 and 255; for other chunks the caller passes a zeroed
// one. An opener's data still begins with the image header, which is stored as part of the image.
void CameraImageReceiver::add_chunk(ImageAssembler& a, bool still, uint8_t s, const CameraImageHeader* header,
                                    const uint8_t* data, uint16_t n, Steps& steps) {
    const bool first = s == 0 || s == 255;
    if (first) {
        if (!a.Begin(*header, n)) {
            a.SetSequence(0);
            log(steps, format_line("Camera image refused: size %d, first chunk %d bytes",
                                   static_cast<int>(ImageCapacity(*header)), n));
            return;
        }
    }
    // The sequence: 0 or 255 open an image, 1..253 follow in turn (253 wraps to 1), 254 ends.
    const int t = a.Sequence();
    bool accepted = false;
    int next = 0;
    if (t == 0) {
        accepted = s == 0 || s == 255;
        next = s == 0 ? 1 : 0;
    } else if (s == 254) {
        accepted = true;
        next = 0;
    } else if (!first && s == t) {
        accepted = true;
        next = t + 1 == 254 ? 1 : t + 1;
    }
    if (!accepted) {
        // With the sequence at 0, the rest of this image is refused until a new opener comes.
        a.SetSequence(0);
        a.Abort();
        return;
    }
    a.SetSequence(next);
    if (!a.Store(a.Filled(), data, n)) {
        a.SetSequence(0);
        a.Abort();
        return;
    }
    if (still)
        progress(steps);
    if (s == 254 || s == 255)
        complete(a, still, steps);
}

void CameraImageReceiver::OnImageChunk(const uint8_t* m, size_t length) {
    if (!m || length < k_piece_header)
        return;
    const uint8_t s = m[3];
    const uint16_t n = LinkU16(m + 4);
    Steps steps;
    {
        std::lock_guard g(m_lock);
        // The announced size must match exactly: a message of 16 bytes has to announce 10. The
        // length check at the top keeps this subtraction from wrapping.
        if (n != length - k_piece_header) {
            log(steps, format_line("Camera chunk %d refused: %d bytes announced", s, n));
        } else {
            const bool first = s == 0 || s == 255;
            CameraImageHeader header{};
            ChunkMode cls = m_mode;
            // Only an opener carries the kind; later chunks follow m_mode. An unreadable or
            // unknown opener sets kModeIgnore, so its followers are dropped too.
            if (first) {
                if (!ReadImageHeader(m + k_piece_header, n, header))
                    cls = kModeIgnore;
                else
                    cls = header.kind == kImageStill  ? kModeStill
                          : header.kind == kImageLive ? kModeLive
                                                      : kModeIgnore;
                if (cls != m_mode && cls == kModeStill)
                    steps.push_back({Step::Started, 0, {}});
                m_mode = cls;
            }
            if (m_mode == kModeStill) {
                add_chunk(m_still, true, s, &header, m + k_piece_header, n, steps);
            } else if (m_mode == kModeLive) {
                add_chunk(m_live, false, s, &header, m + k_piece_header, n, steps);
                steps.push_back({Step::Finished, 0, {}});
                m_expected_blocks = 0;
            }
        }
    }
    run(steps);
}

bool CameraImageReceiver::store_block(uint16_t b, const uint8_t* data, uint16_t n, Steps& steps) {
    if (!m_still.Active()) {
        log(steps, format_line("--- we got a block after we were finished --- %d", b, 0));
        return false;
    }
    // Blocks may come in any order; each must lie in its own place, so that the image is
    // complete exactly when every block arrived once.
    const uint64_t offset = static_cast<uint64_t>(b) * m_still.BlockSize();
    if (n > m_still.BlockSize() || !m_still.Store(offset, data, n)) {
        log(steps, format_line("block didn't fit, discarding %d", b, 0));
        m_still.Abort();
        return false;
    }
    progress(steps);
    if (m_still.Filled() == m_still.Capacity()) {
        complete(m_still, true, steps);
        steps.push_back({Step::Finished, 0, {}});
    }
    return true;
}

void CameraImageReceiver::OnImageBlock(const uint8_t* m, size_t length) {
    if (!m || length < k_piece_header)
        return;
    const uint16_t b = LinkU16(m + 2);
    const uint16_t n = LinkU16(m + 4);
    const uint8_t* data = m + k_piece_header;
    Steps steps;
    {
        std::lock_guard g(m_lock);
        if (n != length - k_piece_header) {
            log(steps, format_line("Camera block %d refused: %d bytes announced", b, n));
        } else {
            if (b == 0) {
                steps.push_back({Step::Started, 0, {}});
                if (m_expected_blocks != 0) {
                    // This does not start anew: the count and m_seen stay, so the block is handled
                    // below as a repeat and acknowledged again.
                    log(steps, "** First block received while another in progress");
                } else {
                    CameraImageHeader header{};
                    if (!ReadImageHeader(data, n, header) || !m_still.Begin(header, n)) {
                        log(steps, format_line("Camera image refused: first block %d bytes", n, 0));
                    } else {
                        // Rounded up: 2500 bytes in blocks of 1000 give 3499 / 1000 = 3. n cannot
                        // be 0 here, as ReadImageHeader needs 24 bytes.
                        const uint64_t count = (m_still.Capacity() + n - 1) / n;
                        m_expected_blocks = static_cast<int>(count);
                        m_seen.assign(static_cast<size_t>(count), 0);
                    }
                }
            }
            if (m_expected_blocks > 0) {
                if (b < m_expected_blocks) {
                    uint8_t& seen = m_seen[b];
                    // Stops at 255, since a wrap to 0 would make a later repeat look like a first
                    // arrival.
                    if (seen < 255)
                        ++seen;
                    if (seen == 1) {
                        if (store_block(b, data, n, steps))
                            steps.push_back({Step::Ack, b, {}});
                    } else {
                        log(steps, format_line("Seen block=%i %i times", b, seen));
                        log(steps, "** Repeat block **");
                        // A repeat is acknowledged but not stored, so its bytes are not counted
                        // twice towards a full image.
                        steps.push_back({Step::Ack, b, {}});
                    }
                } else {
                    log(steps, format_line("BlockCt=%d Expected=%d", b, m_expected_blocks));
                    log(steps, "** Received a rogue block with a block count higher than we expected.  "
                               "Sending stop.");
                    steps.push_back({Step::Stop, 0, {}});
                }
            }
        }
    }
    run(steps);
}

// Must be called without m_lock, so that a hook can call TakeLiveFrame, TakeStill or
// ResetBlockTransfer, which lock it themselves. The observer is called under m_notify_lock: once
// another thread's RemoveObserver has detached it and returned, no call to it is running or will
// follow.
void CameraImageReceiver::run(const Steps& steps) {
    for (const Step& step : steps) {
        switch (step.kind) {
        case Step::Log:
            m_hooks.Log(step.text.c_str());
            break;
        case Step::Ack:
            m_hooks.AckBlock(static_cast<uint16_t>(step.value));
            break;
        case Step::Stop:
            m_hooks.StopTransfer();
            break;
        case Step::LiveReady:
            m_hooks.LiveFrameReady();
            break;
        case Step::Started:
        case Step::Progress:
        case Step::Finished: {
            std::lock_guard g(m_notify_lock);
            // Kept even without an observer, for SetObserver to pass on to the next one.
            if (step.kind == Step::Progress)
                m_last_percent = step.value;
            if (!m_observer)
                break;
            if (step.kind == Step::Started)
                m_observer->OnStarted();
            else if (step.kind == Step::Progress)
                m_observer->OnProgress(step.value);
            else
                m_observer->OnFinished();
            break;
        }
        }
    }
}

std::vector<uint8_t> CameraImageReceiver::TakeLiveFrame() {
    std::lock_guard g(m_lock);
    return m_live.TakePublished();
}

std::vector<uint8_t> CameraImageReceiver::TakeStill() {
    std::lock_guard g(m_lock);
    return m_still.TakePublished();
}

void CameraImageReceiver::DropStill() {
    std::lock_guard g(m_lock);
    m_still.DropPublished();
}

void CameraImageReceiver::AbortStill() {
    std::lock_guard g(m_lock);
    m_still.Abort();
    // Later chunks of the dropped image are refused until one numbered 0 or 255 opens a new image.
    // The expected block count is left as it is.
    m_still.SetSequence(0);
}

void CameraImageReceiver::ResetBlockTransfer() {
    Steps steps;
    {
        std::lock_guard g(m_lock);
        if (m_expected_blocks != 0)
            log(steps,
                format_line("Started a new frame while another was in progress (Finished not called) %d",
                            m_expected_blocks, 0));
        m_expected_blocks = 0;
    }
    run(steps);
}

void CameraImageReceiver::SetObserver(CameraProgressObserver* observer) {
    std::lock_guard g(m_notify_lock);
    m_observer = observer;
    if (observer)
        observer->OnProgress(m_last_percent);
}

void CameraImageReceiver::RemoveObserver(CameraProgressObserver* observer) {
    std::lock_guard g(m_notify_lock);
    // An observer that was already replaced must not detach its successor.
    if (m_observer == observer)
        m_observer = nullptr;
}

// Nonzero does not mean that blocks are still due, as the count also stays after the last one.
int CameraImageReceiver::ExpectedBlockCount() const {
    std::lock_guard g(m_lock);
    return m_expected_blocks;
}

CameraImageReceiver::ChunkMode CameraImageReceiver::Mode() const {
    std::lock_guard g(m_lock);
    return m_mode;
}
