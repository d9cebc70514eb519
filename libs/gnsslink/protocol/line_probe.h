#pragma once
// The search for the receiver's line: the four standard settings a receiver is switched to, and
// the 84 probe settings of every baud rate, parity, data-bit and stop-bit combination. Standard and
// probe settings alternate until a receiver answers.
//
// For the data-collector protocol a search first tries the line the receiver was last found at,
// then goes the alternating order, leaving out the lines it has already tried. Its first round
// (until every probe setting was tried once) is quick: only the first try sets a line break, and
// each try waits only as long as a receiver takes to answer; rounds after it keep the full break
// and reply wait of every try, for a receiver slower than that.

#include "libs/gnsslink/protocol/command_packets.h"

#include <bitset>
#include <cstdint>

namespace olza::gnss {

inline constexpr int kStandardLines = 4;
inline constexpr int kProbeLines = 84;
// How long a receiver takes to answer the handshake byte on its own line, Bluetooth included:
// the reply wait of a quick try.
inline constexpr uint32_t kQuickAnswerMs = 250;

// 38400 none 8 1; 9600 none 8 1; 9600 odd 8 1; 38400 odd 8 1 (stop-bit code 0: one).
LineSetting StandardLine(int index);
// Data bits (8, 7), stop bits (one, two), baud (38400, 19200, 9600, 115200, 57600, 4800, 2400) and
// parity (none, odd, even), nested in that order with parity varying fastest.
LineSetting ProbeLine(int index);
// The probe setting with the line's baud, parity, data bits and stop bits; -1 when none has them.
int ProbeIndexOf(const LineSetting& line);
bool SameLine(const LineSetting& a, const LineSetting& b);

struct LineProbe {
    int32_t standard_index = 0;
    int32_t probe_index = 0;
    int32_t selector = 1; // 1: the next probe uses the standard table
    int32_t chosen = -1;  // the standard setting the receiver was told to switch to
    LineSetting current = StandardLine(0);
    // The line the receiver was last found at: the first try of every search.
    LineSetting last_found = StandardLine(0);

    // The line of the next connection attempt becomes current.
    void choose_next(uint8_t protocol_kind);
    // After a failed attempt: the table just used moves on; the data-collector protocol alternates
    // the tables, the others stay on the standard one.
    void advance(uint8_t protocol_kind);
    // The receiver now runs at the chosen standard setting.
    void take_chosen() {
        if (chosen >= 0)
            current = StandardLine(chosen);
    }
    // The link is up on the current line: it is the last found, and a lost link searches anew.
    void found() {
        last_found = current;
        m_searching = false;
    }
    // The attempt under way is a quick one (data-collector protocol, first round of its search).
    bool quick() const { return m_quick && m_round == 0; }
    // The attempt under way is the first of its search.
    bool first_of_search() const { return m_tries == 1; }
    int round() const { return m_round; }

private:
    void mark_tried(const LineSetting& line);

    bool m_searching = false;
    bool m_quick = false;
    int m_round = 0;
    int m_tries = 0;
    std::bitset<kProbeLines> m_tried;
};

} // namespace olza::gnss
