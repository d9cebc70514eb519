/*
 * Passes the store's message boxes on to the dialog library, works out the button a box type
 * answers by default, and sends overwrite questions through one replaceable function, so that a
 * caller can answer them without a screen.
 */
#include "libs/pointstore/boxes.h"

#include "libs/formkit/message_box.h"
#include "platform/core/constants.h"

namespace olza::pointstore {
namespace {

OverwritePrompt g_prompt = &ask_overwrite_on_screen;

} // namespace

int default_box_result(UINT type) {
    static const int sets[6][3] = {
        {IDOK, IDOK, IDOK},      {IDOK, IDCANCEL, IDCANCEL}, {IDABORT, IDRETRY, IDIGNORE},
        {IDYES, IDNO, IDCANCEL}, {IDYES, IDNO, IDNO},        {IDRETRY, IDCANCEL, IDCANCEL},
    };
    static const int buttons[6] = {1, 2, 3, 3, 2, 2};
    UINT set = type & 0x0F;
    if (set > 5)
        return IDOK;
    int pick = (type & 0x200) ? 2 : (type & 0x100) ? 1 : 0;
    // A default button the set lacks falls back to the first: 0x204 asks for the third of Yes and
    // No, so the answer is IDYES.
    if (pick >= buttons[set])
        pick = 0;
    return sets[set][pick];
}

int show_box(const char16_t* text, const char16_t* caption, UINT type) {
    return TMessageBox(nullptr, text, caption, type);
}

int show_app_box(const char16_t* text, UINT type) {
    return TfxMessageBox(text, type, 0);
}

OverwritePrompt set_overwrite_prompt(OverwritePrompt prompt) {
    OverwritePrompt old = g_prompt;
    g_prompt = prompt;
    return old;
}

OverwriteAnswer ask_overwrite(int number, const char16_t* name) {
    // With a null prompt nobody is asked and the answer is a value-initialised OverwriteAnswer.
    if (g_prompt)
        return g_prompt(number, name);
    return OverwriteAnswer{};
}

} // namespace olza::pointstore
