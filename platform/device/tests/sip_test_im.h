#pragma once
// siptestim: a tiny input method library for the panel host's tests. It serves two classes,
// "Test A" and "Test B". Each draws a panel of its own colour (the method's letter on it); a tap
// on the left half types the method's letter ('a' or 'b'), a tap on the right half sends
// Backspace. Every IInputMethod call is written to a log the test reads with
// SipTestImTakeEvents: "A:Select", "A:GetInfo", ... one per line.

#include "platform/core/types.h"

#include <cstddef>

// {5B1C0A11-7E42-4B6D-9A3E-0C2F6D8E1A01}
inline constexpr CLSID kTestImA = {
    0x5B1C0A11, 0x7E42, 0x4B6D, {0x9A, 0x3E, 0x0C, 0x2F, 0x6D, 0x8E, 0x1A, 0x01}};
// {5B1C0A11-7E42-4B6D-9A3E-0C2F6D8E1A02}
inline constexpr CLSID kTestImB = {
    0x5B1C0A11, 0x7E42, 0x4B6D, {0x9A, 0x3E, 0x0C, 0x2F, 0x6D, 0x8E, 0x1A, 0x02}};

// The library as the registry names it; it loads from the program folder.
inline constexpr char16_t kTestImServer[] = u"\\Windows\\siptestim.dll";
inline constexpr char16_t kTestImPanelClass[] = u"SipTestImPanel";
// The panel size GetInfo asks for.
inline constexpr int kTestImWidth = 240;
inline constexpr int kTestImHeight = 80;
inline constexpr COLORREF kTestImColourA = RGB(0, 0, 160);
inline constexpr COLORREF kTestImColourB = RGB(0, 120, 0);

// Copies the log (lines joined by '\n', terminated) into out and empties it; answers the log's
// length. size 0 only measures.
using SipTestImTakeEventsProc = size_t (*)(char* out, size_t size);
