#pragma once
// The instrument's capability and identity records, filled from the replies of commands 171
// and 173. The capability record is the 288-byte record the controller keeps and copies.

#include <cstddef>
#include <cstdint>

struct ImCapabilities {
    bool flags[12];   // the first eleven from the reply, the twelfth from the extension
    uint32_t value_a; // 16-bit on the wire
    double value_b;   // replaced by the extension's word x 0.001 when word 2 has bit 12
    double value_c;
    double value_d;        // 16-bit on the wire
    double accuracy[6][4]; // per group: a x 0.001, b, c x angle unit, d x angle unit
    uint32_t word_e;
    uint32_t word_f;
    uint8_t byte_g;
    uint8_t byte_h;
    uint8_t byte_i;
    uint32_t words[4]; // capability words 1..4, 0 when absent
    uint32_t value_j;  // 16-bit on the wire, 0 when absent
    uint32_t value_k;  // 16-bit on the wire, 0 when absent
    uint32_t value_l;  // 1 when absent
    uint32_t word_m;
    uint32_t word_n;
    uint8_t byte_o;
    uint8_t byte_p;
};
static_assert(sizeof(ImCapabilities) == 288);
static_assert(offsetof(ImCapabilities, value_a) == 12);
static_assert(offsetof(ImCapabilities, value_b) == 16);
static_assert(offsetof(ImCapabilities, value_d) == 32);
static_assert(offsetof(ImCapabilities, accuracy) == 40);
static_assert(offsetof(ImCapabilities, word_e) == 232);
static_assert(offsetof(ImCapabilities, byte_g) == 240);
static_assert(offsetof(ImCapabilities, words) == 244);
static_assert(offsetof(ImCapabilities, value_j) == 260);
static_assert(offsetof(ImCapabilities, value_l) == 268);
static_assert(offsetof(ImCapabilities, word_n) == 276);
static_assert(offsetof(ImCapabilities, byte_o) == 280);

// The start state before a reply fills it: flags and integers 0, all 27 doubles 1.0e308.
void ClearCapabilityRecord(ImCapabilities& record);

inline constexpr int kIdentityTextChars = 30;
inline constexpr int kVersionTextChars = 15;

struct ImIdentity {
    uint16_t model_code;
    uint32_t identity_word1;
    uint32_t identity_word2;
    char texts[4][kIdentityTextChars + 1]; // the second is the instrument name
    char versions[2][kVersionTextChars + 1];
    struct Component {
        uint32_t number;
        char version[kVersionTextChars + 1];
    } components[11];
    uint32_t closing_word;
};
