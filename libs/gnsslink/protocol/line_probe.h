#pragma once
// The search for the receiver's line: the four standard settings a receiver is switched to, and
// the 84 probe settings of every baud rate, parity, data-bit and stop-bit combination. Standard and
// probe settings alternate until a receiver answers.

#include "libs/gnsslink/protocol/command_packets.h"

#include <cstdint>

namespace olza::gnss {

inline constexpr int kStandardLines = 4;
inline constexpr int kProbeLines = 84;

// 38400 none 8 1; 9600 none 8 1; 9600 odd 8 1; 38400 odd 8 1 (stop-bit code 0: one).
LineSetting StandardLine(int index);
// Data bits (8, 7), stop bits (one, two), baud (38400, 19200, 9600, 115200, 57600, 4800, 2400) and
// parity (none, odd, even), nested in that order with parity varying fastest.
LineSetting ProbeLine(int index);

struct LineProbe {
    int32_t standard_index = 0;
    int32_t probe_index = 0;
    int32_t selector = 1; // 1: the next probe uses the standard table
    int32_t chosen = -1;  // the standard setting the receiver was told to switch to
    LineSetting current = StandardLine(0);

    // The line of the next connection attempt becomes current.
    void choose_next() { current = selector == 1 ? StandardLine(standard_index) : ProbeLine(probe_index); }
    // After a failed attempt: the table just used moves on; the data-collector protocol alternates
    // the tables, the others stay on the standard one.
    void advance(uint8_t protocol_kind);
    // The receiver now runs at the chosen standard setting.
    void take_chosen() {
        if (chosen >= 0)
            current = StandardLine(chosen);
    }
};

} // namespace olza::gnss
