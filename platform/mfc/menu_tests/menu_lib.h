#pragma once
// A library with menus of its own, loaded by its own code and by the extension chain.

#include "platform/mfc/menu.h"

// menu.LoadMenu(id), called from the library's code.
BOOL MenuLibLoad(CMenu& menu, UINT id);
HMODULE MenuLibModule();
// Puts the library into the resource chain as an extension library, and takes it out again.
void MenuLibJoinChain();
void MenuLibLeaveChain();
