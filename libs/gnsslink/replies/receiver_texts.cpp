/*
 * Cuts texts out of received frames through FieldReader and bounds their length, in the kept modem
 * answer and in callers' buffers.
 */
#include "libs/gnsslink/replies/receiver_texts.h"

#include "libs/gnsslink/replies/field_reader.h"

#include <algorithm>

namespace olza::gnss {

IdentityTexts ReadIdentityAnswer(std::span<const uint8_t> frame) {
    // Offset and length of each field; they adjoin, covering bytes 4 to 151. A field beyond a
    // short answer comes out empty.
    static constexpr std::pair<size_t, size_t> kFields[13] = {{4, 8},   {12, 8},  {20, 5},  {25, 5}, {30, 5},
                                                              {35, 8},  {43, 2},  {45, 2},  {47, 2}, {49, 10},
                                                              {59, 31}, {90, 31}, {121, 31}};
    FieldReader f(frame);
    IdentityTexts texts;
    for (size_t i = 0; i < 13; ++i)
        texts[i] = f.text(kFields[i].first, kFields[i].second, true);
    return texts;
}

bool AppendModemText(std::span<const uint8_t> frame, std::u16string& answer) {
    FieldReader f(frame);
    uint8_t length = f.byte(3);
    if (length < 4)
        return false;
    // Four data bytes precede the text, so a length of 10 gives 6 characters.
    std::u16string text = f.text(8, length - 4u, false);
    // The comparison keeps the unsigned subtraction from wrapping.
    size_t room = kMaxModemAnswer > answer.size() ? kMaxModemAnswer - answer.size() : 0;
    answer += text.substr(0, room);
    return true;
}

int CopyBounded(const std::u16string& text, char16_t* out, size_t capacity) {
    if (out == nullptr || capacity == 0)
        return -1;
    // One unit is kept for the terminator; a cut text still returns 0.
    size_t n = std::min(text.size(), capacity - 1);
    std::copy_n(text.begin(), n, out);
    out[n] = u'\0';
    return 0;
}

} // namespace olza::gnss
