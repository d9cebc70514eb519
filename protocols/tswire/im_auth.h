#pragma once
// The authentication exchange the connection runs first: the instrument hands out a 32-bit
// challenge (word read with selector 100) and expects the answer computed from it (word write).
// The answer is a fixed arithmetic function whose three constants are a setting, the same on
// the instrument's side.

#include "protocols/tswire/im_commands.h"

#include <cstdint>

struct ImAuthKey {
    uint32_t mix;
    uint32_t multiplier;
    uint32_t addend;
};

inline constexpr ImAuthKey kDefaultAuthKey{0x5A17C3E9u, 0x0019660Du, 0x3C6EF35Fu};
inline constexpr uint16_t kAuthChallengeSelector = 100;

uint32_t ImAuthAnswer(uint32_t challenge, const ImAuthKey& key);
// The setting's text form: three hexadecimal words separated by ':' ("5A17C3E9:0019660D:3C6EF35F").
bool ParseAuthKey(const char* text, ImAuthKey& key);

// Reads the challenge and writes the answer. The result of a failed read, else that of the
// write; an instrument that answers busy (0x2000000D) counts as success either time.
int32_t ImAuthenticate(ImRequestChannel& link, const ImAuthKey& key);
