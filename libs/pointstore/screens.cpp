// The store's exports that open its screens. Nothing thrown leaves them.

#include "libs/pointstore/field_book_dialogs.h"
#include "libs/pointstore/point_list_dialog.h"
#include "libs/pointstore/pointstore.h"
#include "libs/pointstore/screen_values.h"
#include "libs/pointstore/za_append_dialog.h"
#include "libs/pointstore/za_free_input_dialog.h"
#include "libs/pointstore/za_input_dialog.h"
#include "platform/core/constants.h"

#include <string>

namespace olza::pointstore {
namespace {

// The screen's DoModal result; -1 when it could not be made or run.
template <typename Screen, typename... Args>
int run(Args&&... args) {
    // The constructor runs inside the try too, so a screen that cannot be built gives the same -1
    // as one that fails while running.
    try {
        Screen screen(std::forward<Args>(args)...);
        return screen.DoModal();
    } catch (...) {
        return -1;
    }
}

} // namespace
} // namespace olza::pointstore

using namespace olza::pointstore;

extern "C" {

void JZaInput(int number, const WCHAR* name, int zFlag) {
    run<ZaInputDialog>(number, std::u16string(name ? name : u""), zFlag != 0);
}

void JZaZhyInput(void) {
    run<ZaZhyInputDialog>();
}

void JZaZhyList(int* number) {
    int chosen = 0;
    // The choice goes into a local first, so the caller sees it after IDOK only. A cancelled or
    // failed list stores 0, and a null number still opens the screen.
    int result = run<ZaZhyListDialog>(&chosen);
    if (number != nullptr)
        *number = result == IDOK ? chosen : 0;
}

int JZaAppendXY(double x, double y) {
    // kNoValue counts as empty under is_empty, which marks the height as not given.
    return JZaAppendXYZ(x, y, kNoValue);
}

int JZaAppendXYZ(double x, double y, double z) {
    // Anything but IDOK, a cancel as much as a failure, becomes -1.
    return run<ZaAppendDialog>(x, y, z) == IDOK ? 0 : -1;
}

void JYaInput(int station, int backsight, int sighted) {
    run<YaInputDialog>(station, backsight, sighted);
}

void JYaTrvInput(void) {
    run<YaTrvInputDialog>();
}

} // extern "C"
