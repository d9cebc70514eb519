/*
 * Gives the CMenu tests a second module: LoadMenu called from here starts its search at this
 * library, which can also join or leave the resource chain.
 */
#include "platform/mfc/menu_tests/menu_lib.h"

#include "platform/kernel/module.h"
#include "platform/mfc/resource_chain.h"

namespace {
AFX_EXTENSION_MODULE g_menu_lib_module;
} // namespace

BOOL MenuLibLoad(CMenu& menu, UINT id) {
    return menu.LoadMenu(id);
}

HMODULE MenuLibModule() {
    // An address inside this library identifies its module.
    return olza::module_from_address(&g_menu_lib_module);
}

void MenuLibJoinChain() {
    AfxInitExtensionModule(g_menu_lib_module, MenuLibModule());
    new CDynLinkLibrary(g_menu_lib_module);
}

void MenuLibLeaveChain() {
    AfxTermExtensionModule(g_menu_lib_module);
}
