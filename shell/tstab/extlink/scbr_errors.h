/*
 * Defines the exceptions with which the channel and its coding refuse work. They all derive from
 * scbr_exception, so one handler for that type catches each of them, and what() returns the
 * message.
 */
#pragma once
// The errors of the encrypted channel and its message coding. Each carries its fixed message.

#include <stdexcept>

namespace hm {

class scbr_exception : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class scbr_notsupported_exception : public scbr_exception {
public:
    scbr_notsupported_exception() : scbr_exception("Cryptographic service provider is not installed.") {}
};

// The thrower passes the message, since this type serves both missing keys and a call in the wrong
// role.
class scbr_badoperation_exception : public scbr_exception {
public:
    using scbr_exception::scbr_exception;
};

class scbr_invalidparams_exception : public scbr_exception {
public:
    scbr_invalidparams_exception() : scbr_exception("invalid scramble code.") {}
};

// The default message fits a malformed frame; a refused negotiation passes kBadNegotiationMessage
// instead.
class scbr_badformat_exception : public scbr_exception {
public:
    scbr_badformat_exception() : scbr_exception("Detected an invalid format.") {}
    using scbr_exception::scbr_exception;
};

inline constexpr const char* kHostModeMessage = "In the 'Host mode', this method cannot be performed.";
inline constexpr const char* kNotKeyedMessage =
    "Before calling this function, must perform a key negotiation protocol.";
inline constexpr const char* kBadNegotiationMessage = "Illegal negotiation data.";

} // namespace hm
