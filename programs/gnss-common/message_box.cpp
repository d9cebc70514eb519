/*
 * Sends boxes through one replaceable function: a callable placed in the hook receives the box and
 * supplies its answer, while an empty hook lets the real box appear.
 */
#include "programs/gnss-common/message_box.h"

#include "libs/formkit/message_box.h"
#include "libs/pointstore/unstored_box.h"

namespace olza::gnsscommon {

BoxFunction& MessageBoxHook() {
    // Returned by reference, so an assignment redirects later boxes.
    static BoxFunction hook;
    return hook;
}

int ShowBox(HWND owner, const std::u16string& text, const std::u16string& title, UINT flags) {
    if (MessageBoxHook())
        return MessageBoxHook()(owner, text, title, flags);
    return TMessageBox(owner, text.c_str(), title.c_str(), flags);
}

void TellPointNotStored(HWND owner, int number, int result) {
    if (result >= -1)
        return;
    const pointstore::UnstoredBox box = pointstore::point_not_stored_box(number, result);
    ShowBox(owner, box.text, box.caption, box.flags);
}

} // namespace olza::gnsscommon
