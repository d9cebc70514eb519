/*
 * Converts requests and replies to length-prefixed frames and back. Encoding runs a Writer through
 * the op's field list and framed puts the length and op in front; decoding checks the op byte,
 * then runs a Reader through the same list and accepts the body only if it was used up exactly.
 * The op must therefore be set before the list is walked, as it chooses the fields.
 */
#include "protocols/rapiwire/wire.h"

namespace olza::rapiwire {

namespace {

// Appends fields little-endian to a growing buffer, byte by byte, so the result is the same on any
// machine. It has the same method names as Reader, which is what lets the field templates take
// either.
class Writer {
public:
    void u32(uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void text(const std::u16string& s) {
        // A text longer than the wire allows is cut rather than sent with a length the reader refuses.
        size_t n = std::min<size_t>(s.size(), kMaxText);
        out.push_back(static_cast<uint8_t>(n));
        out.push_back(static_cast<uint8_t>(n >> 8));
        for (size_t i = 0; i < n; ++i) {
            out.push_back(static_cast<uint8_t>(s[i]));
            out.push_back(static_cast<uint8_t>(s[i] >> 8));
        }
    }
    void bytes(const std::vector<uint8_t>& d) {
        // Cut to the limit, as texts are; the count written is that of the bytes that follow.
        size_t n = std::min<size_t>(d.size(), kMaxData);
        u32(static_cast<uint32_t>(n));
        out.insert(out.end(), d.begin(), d.begin() + static_cast<ptrdiff_t>(n));
    }
    std::vector<uint8_t> out;
};

// Reads fields through a bounds check and remembers the first failure. Later reads then do
// nothing, so the field lists need no error checks and the caller asks done() once at the end. The
// span isn't owned and must outlive the reader.
class Reader {
public:
    explicit Reader(std::span<const uint8_t> in) : in_(in) {}
    void u32(uint32_t& v) {
        if (!take(4))
            return;
        v = 0;
        // take has already moved pos_ past the field, so its bytes start at pos_ - 4.
        for (int i = 0; i < 4; ++i)
            v |= static_cast<uint32_t>(in_[pos_ - 4 + static_cast<size_t>(i)]) << (8 * i);
    }
    void text(std::u16string& s) {
        if (!take(2))
            return;
        size_t n = in_[pos_ - 2] | (in_[pos_ - 1] << 8);
        // The limit is tested before the string is resized, so a false count can't cause a large
        // allocation. n counts units: 2 units need 4 bytes.
        if (n > kMaxText || !take(2 * n)) {
            ok_ = false;
            return;
        }
        s.resize(n);
        const uint8_t* p = in_.data() + pos_ - 2 * n;
        for (size_t i = 0; i < n; ++i)
            s[i] = static_cast<char16_t>(p[2 * i] | (p[2 * i + 1] << 8));
    }
    void bytes(std::vector<uint8_t>& d) {
        uint32_t n = 0;
        u32(n);
        // After a failed u32, n is still 0 and would pass both other tests, so ok_ is looked at
        // first.
        if (!ok_ || n > kMaxData || !take(n)) {
            ok_ = false;
            return;
        }
        d.assign(in_.begin() + static_cast<ptrdiff_t>(pos_ - n), in_.begin() + static_cast<ptrdiff_t>(pos_));
    }
    // Bytes left over are as much a failure as bytes missing.
    bool done() const { return ok_ && pos_ == in_.size(); }

private:
    // Moves past n bytes or fails for good. pos_ never exceeds the size, so the subtraction can't
    // wrap, whereas pos_ + n could for a huge n.
    bool take(size_t n) {
        if (!ok_ || in_.size() - pos_ < n) {
            ok_ = false;
            return false;
        }
        pos_ += n;
        return true;
    }
    std::span<const uint8_t> in_;
    size_t pos_ = 0;
    bool ok_ = true;
};

// One list of fields per op serves the writer and the reader, so the two cannot drift apart.
template <class Io, class R>
void request_fields(Io& io, R& r) {
    switch (r.op) {
    case Op::Hello:
        io.u32(r.count);
        break;
    case Op::CreateFile:
        io.text(r.text);
        io.u32(r.access);
        io.u32(r.share);
        io.u32(r.disposition);
        io.u32(r.flags);
        break;
    case Op::ReadFile:
        io.u32(r.handle);
        io.u32(r.count);
        break;
    case Op::WriteFile:
        io.u32(r.handle);
        io.bytes(r.data);
        break;
    case Op::CloseHandle:
    case Op::RegCloseKey:
        io.u32(r.handle);
        break;
    case Op::DeleteFile:
    case Op::CreateDirectory:
        io.text(r.text);
        break;
    case Op::CreateProcess:
        io.text(r.text);
        io.text(r.args);
        break;
    case Op::RegOpenKey:
        io.u32(r.handle);
        io.text(r.text);
        break;
    case Op::RegQueryValue:
        io.u32(r.handle);
        io.text(r.text);
        io.u32(r.count);
        break;
    case Op::GetVersion:
        break;
    }
}

// Result and error lead in every reply; ops that fall to the default carry nothing more.
template <class Io, class R>
void reply_fields(Io& io, R& r) {
    io.u32(r.result);
    io.u32(r.error);
    switch (r.op) {
    case Op::ReadFile:
        io.bytes(r.data);
        break;
    case Op::WriteFile:
    case Op::CreateProcess:
    case Op::RegOpenKey:
        io.u32(r.value);
        break;
    case Op::RegQueryValue:
        io.u32(r.value);
        io.u32(r.size);
        io.bytes(r.data);
        break;
    case Op::GetVersion:
        io.u32(r.major);
        io.u32(r.minor);
        io.u32(r.build);
        io.u32(r.platform);
        io.text(r.text);
        break;
    default:
        break;
    }
}

// The extra 1 is the op byte: a CloseHandle request has 4 bytes of fields, a prefix of 5 and 9
// bytes in all. No check against kMaxBody is needed, because the Writer's cuts hold the largest
// body, a RegQueryValue reply, to 21 + 65536 bytes.
std::vector<uint8_t> framed(Op op, Writer& body) {
    Writer frame;
    frame.u32(static_cast<uint32_t>(body.out.size() + 1));
    frame.out.push_back(static_cast<uint8_t>(op));
    frame.out.insert(frame.out.end(), body.out.begin(), body.out.end());
    return frame.out;
}

} // namespace

// A range test, which holds only while the op codes run without gaps from Hello to GetVersion.
bool known_op(uint8_t op) {
    return op >= static_cast<uint8_t>(Op::Hello) && op <= static_cast<uint8_t>(Op::GetVersion);
}

std::vector<uint8_t> encode(const Request& request) {
    Writer w;
    request_fields(w, request);
    return framed(request.op, w);
}

std::vector<uint8_t> encode(const Reply& reply) {
    Writer w;
    reply_fields(w, reply);
    return framed(reply.op, w);
}

std::optional<Request> decode_request(std::span<const uint8_t> body) {
    // The emptiness test must come first, as body[0] is read in the same condition.
    if (body.empty() || body.size() > kMaxBody || !known_op(body[0]))
        return std::nullopt;
    Request r;
    r.op = static_cast<Op>(body[0]);
    Reader in(body.subspan(1));
    request_fields(in, r);
    if (!in.done())
        return std::nullopt;
    return r;
}

std::optional<Reply> decode_reply(std::span<const uint8_t> body) {
    if (body.empty() || body.size() > kMaxBody || !known_op(body[0]))
        return std::nullopt;
    Reply r;
    r.op = static_cast<Op>(body[0]);
    Reader in(body.subspan(1));
    reply_fields(in, r);
    if (!in.done())
        return std::nullopt;
    return r;
}

std::optional<uint32_t> body_length(std::span<const uint8_t, 4> prefix) {
    // The top byte is widened to unsigned before the shift, since a byte of 0x80 or more would
    // otherwise reach the sign bit of an int.
    uint32_t n = prefix[0] | (prefix[1] << 8) | (prefix[2] << 16) | (static_cast<uint32_t>(prefix[3]) << 24);
    if (n == 0 || n > kMaxBody)
        return std::nullopt;
    return n;
}

} // namespace olza::rapiwire
