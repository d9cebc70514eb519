#pragma once
// The box of a safety-log call that failed: the log's own text for the code (VigilancyErrMsg),
// titled "セーフティーデータエラー" with the stop icon. Inline, so that only the programs that
// keep a safety log link it.

#include "libs/formkit/message_box.h"
#include "outside/VIGILANC/vigilanc.h"

#include <string>

namespace olza::formkit {

inline constexpr char16_t kSafetyErrorTitle[] = u"セーフティーデータエラー";

inline std::u16string SafetyErrorText(int code) {
    WCHAR text[101] = {};
    VigilancyErrMsg(code, text);
    return text;
}

inline int SafetyErrorBox(HWND owner, int code) {
    return TMessageBox(owner, SafetyErrorText(code).c_str(), kSafetyErrorTitle, MB_ICONHAND);
}

} // namespace olza::formkit
