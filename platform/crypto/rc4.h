#pragma once
// The RC4 key stream: one continuous stream from the key on, across any number of calls.

#include <nettle/arcfour.h>

#include <cstddef>
#include <cstdint>

namespace olza {

class Rc4 {
public:
    // length is 1 to 256 bytes.
    Rc4(const uint8_t* key, size_t length);

    // Encrypting and decrypting are the same: XOR with the next bytes of the stream.
    void crypt(uint8_t* data, size_t length);

private:
    arcfour_ctx m_ctx{};
};

} // namespace olza
