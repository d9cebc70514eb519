// The dialog library's message boxes as this test executable provides them: every box is
// recorded and answered with its default button.

#include "libs/pointstore/tests/store_test.h"

namespace pointstore_test {

std::vector<Box>& shown_boxes() {
    static std::vector<Box> boxes;
    return boxes;
}

} // namespace pointstore_test

extern "C" __attribute__((visibility("default"))) int TMessageBox(HWND, const WCHAR* text,
                                                                  const WCHAR* caption, UINT type) {
    pointstore_test::shown_boxes().push_back({text ? text : u"", caption ? caption : u"", type});
    return olza::pointstore::default_box_result(type);
}

extern "C" __attribute__((visibility("default"))) int TfxMessageBox(const WCHAR* text, UINT type, UINT) {
    pointstore_test::shown_boxes().push_back({text ? text : u"", u"(application)", type});
    return olza::pointstore::default_box_result(type);
}
