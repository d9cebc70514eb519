/*
 * Holds one text for the whole process; the getter returns a copy, so no reader keeps a reference
 * to a value another thread may replace.
 */
#include "libs/tslinkT/core/face2_text.h"

#include <mutex>

namespace {

struct Text {
    std::mutex lock;
    std::u16string value;
};

Text& text() {
    static Text t;
    return t;
}

} // namespace

void SetFace2Text(std::u16string value) {
    Text& t = text();
    std::lock_guard g(t.lock);
    t.value = std::move(value);
}

std::u16string Face2Text() {
    Text& t = text();
    std::lock_guard g(t.lock);
    return t.value;
}
