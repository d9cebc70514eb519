/*
 * Computes the answer to a challenge, parses the key from text and runs the exchange as one word
 * read followed by one word write.
 */
#include "protocols/tswire/im_auth.h"

#include "protocols/tswire/link_status.h"

#include <cstdlib>

uint32_t ImAuthAnswer(uint32_t challenge, const ImAuthKey& key) {
    uint32_t x = challenge ^ key.mix;
    x = (x << 11) | (x >> 21);
    x = x * key.multiplier + key.addend;
    return x ^ (x >> 16);
}

bool ParseAuthKey(const char* text, ImAuthKey& key) {
    if (!text)
        return false;
    uint32_t words[3];
    const char* p = text;
    for (int i = 0; i < 3; ++i) {
        char* end = nullptr;
        const unsigned long v = std::strtoul(p, &end, 16);
        // The limit counts every character strtoul consumed, blanks or a 0x prefix included, so
        // "0x5A17C3E9" is refused at 10.
        if (end == p || end - p > 8 || v > 0xFFFFFFFFul)
            return false;
        words[i] = static_cast<uint32_t>(v);
        if (i < 2) {
            if (*end != ':')
                return false;
            p = end + 1;
        } else if (*end != '\0') {
            return false;
        }
    }
    // Assigned only once all three words have parsed, so a refused text leaves key unchanged.
    key = {words[0], words[1], words[2]};
    return true;
}

int32_t ImAuthenticate(ImRequestChannel& link, const ImAuthKey& key) {
    uint32_t challenge = 0;
    const int32_t read = ImReadWord(link, kAuthChallengeSelector, &challenge);
    // After a busy read there is no challenge to answer, so nothing is written.
    if (read != kImSuccess)
        return read == kImInstrumentBusy ? kImSuccess : read;
    const uint32_t answer = ImAuthAnswer(challenge, key);
    const int32_t written = ImWriteWord(link, &answer);
    return written == kImInstrumentBusy ? kImSuccess : written;
}
