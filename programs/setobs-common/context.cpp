/*
 * Keeps the one shared program context and routes message boxes through a replaceable handler.
 * Both objects are function-local statics, created on first use, so they do not depend on
 * initialisation order.
 */
#include "programs/setobs-common/context.h"

#include "libs/formkit/message_box.h"
#include "platform/user/beep.h"

namespace olza::setobs {

namespace {

BoxFn& Handler() {
    static BoxFn handler;
    return handler;
}

} // namespace

Context& Ctx() {
    static Context context;
    return context;
}

void SetBoxHandler(BoxFn fn) {
    Handler() = std::move(fn);
}

int ShowBox(const char16_t* text, const char16_t* caption, unsigned flags) {
    // An empty std::function tests false, which leads to the platform's box.
    if (Handler())
        return Handler()(text, caption, flags);
    return TMessageBox(nullptr, text, caption, flags);
}

void ShowWriteError() {
    ShowBox(u"データを書き込む事ができませんでした。\n本機のメモリ残量を確認してください。",
            u"書き込みエラー", MB_ICONHAND);
}

} // namespace olza::setobs
