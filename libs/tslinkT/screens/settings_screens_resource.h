#pragma once
// Resource ids of the link library's functions menu and settings screens.

#define IDD_FUNC_MENU 701
