#pragma once
// How long a block-protocol run waits for a computer that has stopped answering. The protocol has
// no time-out of its own, so a run that hears nothing for kPeerSilenceMs gives up and says so
// instead of waiting until the surveyor cancels.

#include "platform/kernel/clock.h"

#include <cstdint>

namespace olza::filexfer {

inline constexpr uint64_t kPeerSilenceMs = 30000;

class PeerSilence {
public:
    // A byte came or a frame went: the wait starts again.
    void Heard() { m_since = clock_now_ms(); }
    bool Over() const { return clock_now_ms() - m_since >= kPeerSilenceMs; }

private:
    uint64_t m_since = clock_now_ms();
};

// The end box of a run that gave up on a silent computer.
inline constexpr char16_t kPeerSilentText[] = u"返答がありません。";
inline constexpr char16_t kPeerSilentCaption[] = u"通信エラー";

} // namespace olza::filexfer
