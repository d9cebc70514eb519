#include "programs/kinobs/program.h"

#include "libs/formkit/message_box.h"

namespace olza::kinobs {

ProgramState& Program() {
    static ProgramState state;
    return state;
}

void StartProgram(int number, const std::u16string& title) {
    ProgramState& p = Program();
    p.number = number;
    p.title = title;
    p.vrs = number == kProgramVrs;
}

BoxFunction& MessageBoxHook() {
    static BoxFunction hook;
    return hook;
}

int ShowBox(HWND owner, const std::u16string& text, const std::u16string& title, UINT flags) {
    if (MessageBoxHook())
        return MessageBoxHook()(owner, text, title, flags);
    return TMessageBox(owner, text.c_str(), title.c_str(), flags);
}

} // namespace olza::kinobs
