/*
 * Plays sounds from the resources of the module that holds this code and shows its stop box.
 */
#include "libs/tslinkT/core/library_module.h"

#include "platform/device/play_sound.h"
#include "platform/kernel/module.h"
#include "platform/user/dialog/message_box.h"
#include "platform/user/resource.h"

namespace {
// Only the address matters: it lies inside this library, so the lookup finds the library and not
// the program that loaded it.
const char g_anchor = 0;
} // namespace

HMODULE LibraryModule() {
    return olza::module_from_address(&g_anchor);
}

bool PlayLibrarySound(int id, bool wait) {
    return PlaySound(MAKEINTRESOURCE(id), LibraryModule(), SND_RESOURCE | (wait ? SND_SYNC : SND_ASYNC)) != 0;
}

void LibraryStopBox(const WCHAR* text) {
    MessageBox(nullptr, text, u"", MB_OK | MB_ICONHAND);
}
