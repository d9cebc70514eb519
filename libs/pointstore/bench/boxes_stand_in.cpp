// The dialog library's message boxes as the benchmark executable provides them: exported from the
// executable, they answer at once with the default button and are counted, so that no benchmark
// can wait for a box nobody answers, and each can check which boxes its run raised.

#include "libs/pointstore/bench/bench_boxes.h"
#include "libs/pointstore/boxes.h"

namespace pointstore_bench {

std::vector<std::u16string>& shown_boxes() {
    static std::vector<std::u16string> boxes;
    return boxes;
}

} // namespace pointstore_bench

extern "C" __attribute__((visibility("default"))) int TMessageBox(HWND, const WCHAR* text, const WCHAR*,
                                                                  UINT type) {
    pointstore_bench::shown_boxes().emplace_back(text ? text : u"");
    return olza::pointstore::default_box_result(type);
}

extern "C" __attribute__((visibility("default"))) int TfxMessageBox(const WCHAR* text, UINT type, UINT) {
    pointstore_bench::shown_boxes().emplace_back(text ? text : u"");
    return olza::pointstore::default_box_result(type);
}
