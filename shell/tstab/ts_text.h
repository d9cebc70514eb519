#pragma once
// Text helpers of the external-device link: fixed-width number fields, searching and cutting
// device texts, and the frame around every reply. Every reader looks at the text's length
// first: a field the text does not hold whole, or one that is not a number, reads as missing
// (0), never past the text's end.

#include <string>
#include <string_view>

namespace olza::tstab {

inline constexpr char kSoh = 0x01;
inline constexpr char kStx = 0x02;
inline constexpr char kEtx = 0x03;
inline constexpr char kEot = 0x04;
inline constexpr char kAck = 0x06;
inline constexpr char kNak = 0x15;

// The first n characters as a decimal integer (blanks before the number allowed, a sign, then
// digits, then blanks); 0 when n < 1, when the text is shorter than n or the field is no number.
long TextToInt(std::string_view text, int n);
// As TextToInt with every blank of the field read as '0'.
long TextToLong(std::string_view text, int n);
// Position of the first occurrence of pattern in text; -1 when the pattern is empty, longer than
// the text or absent.
int FindText(std::string_view pattern, std::string_view text);
// Removes n characters at pos (fewer when the text ends first); 0, or -1 (nothing changed) when
// pos lies outside the text or n is negative.
int CutText(std::string* text, int pos, int n);
// Removes count characters at pos (everything from pos on when fewer remain); nothing when pos
// lies outside the text or count is negative. The length the text had before.
int EraseText(std::string* text, int pos, int count);
// Every blank becomes '0'; the length.
int SpacesToZeros(std::string* text);
// (sum of the first n bytes & 0x3F) + 0x20; all bytes when n is 0; never past the end.
char FrameChecksum(std::string_view text, int n);

// The whole reply frame: SOH, the body ("T", address, and ACK/NAK alone, or STX [and '0' with
// the robotic protocol], the text, ETX), its checksum, EOT, CR, LF. Empty for an empty text.
std::string BuildFrame(std::string_view text, char address, int protocol);

} // namespace olza::tstab
