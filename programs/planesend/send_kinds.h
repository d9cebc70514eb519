#pragma once
// The data kinds of the send program: their texts, the program whose work records they send,
// and the layout version those records carry.

namespace olza::planesend {

struct SendDataKind {
    const char16_t* comboText;    // main screen
    const char16_t* listCaption;  // selection screen
    const char16_t* progressText; // progress caption once the transfer has started
    int program;                  // the program number that offers the kind
    int recordProgram;            // program number stored with the work records
    int layoutVersion;
};

inline constexpr int kSendKindCount = 13;

// Kind 0..12; kind 0 for anything else.
const SendDataKind& SendKind(int kind);
// The first kind the program offers (0 for 33, 8 for 353, 11 for 361).
int SendKindOffset(int programNo);
// How many kinds the program offers.
int SendKindCountOf(int programNo);

} // namespace olza::planesend
