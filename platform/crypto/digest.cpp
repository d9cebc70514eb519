/*
 * Feeds bytes to whichever nettle context the kind selects; only that one is initialised, so each
 * method branches on the kind the same way.
 */
#include "platform/crypto/digest.h"

namespace olza {

Digest::Digest(Kind kind) : m_kind(kind) {
    if (m_kind == Kind::md5)
        md5_init(&m_md5);
    else
        sha1_init(&m_sha1);
}

size_t Digest::size() const {
    return m_kind == Kind::md5 ? MD5_DIGEST_SIZE : SHA1_DIGEST_SIZE;
}

void Digest::update(const uint8_t* data, size_t length) {
    if (m_kind == Kind::md5)
        md5_update(&m_md5, length, data);
    else
        sha1_update(&m_sha1, length, data);
}

// Being const, it can be called between updates: the running context still holds the state that
// later data extends.
std::vector<uint8_t> Digest::value() const {
    // nettle's digest call resets its context, so it works on a copy.
    std::vector<uint8_t> out(size());
    if (m_kind == Kind::md5) {
        md5_ctx copy = m_md5;
        md5_digest(&copy, out.size(), out.data());
    } else {
        sha1_ctx copy = m_sha1;
        sha1_digest(&copy, out.size(), out.data());
    }
    return out;
}

} // namespace olza
