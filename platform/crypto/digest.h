#pragma once
// An MD5 or SHA-1 computation in progress. Copying it copies the state, so a copy continues
// independently from the point where it was made.

#include <nettle/md5.h>
#include <nettle/sha1.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace olza {

class Digest {
public:
    enum class Kind { md5, sha1 };

    explicit Digest(Kind kind);

    Kind kind() const { return m_kind; }
    size_t size() const;
    void update(const uint8_t* data, size_t length);
    // The value of everything fed so far; the computation itself is left as it is.
    std::vector<uint8_t> value() const;

private:
    Kind m_kind;
    md5_ctx m_md5{};
    sha1_ctx m_sha1{};
};

} // namespace olza
