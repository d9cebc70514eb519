/*
 * Wraps nettle's RC4 context and transforms buffers in place, skipping empty ones.
 */
#include "platform/crypto/rc4.h"

namespace olza {

Rc4::Rc4(const uint8_t* key, size_t length) {
    arcfour_set_key(&m_ctx, length, key);
}

void Rc4::crypt(uint8_t* data, size_t length) {
    if (length > 0)
        arcfour_crypt(&m_ctx, length, data, data);
}

} // namespace olza
