#pragma once
// Device programs and control-panel applets that do not exist on this host. Each records what
// was asked and answers as a device without the feature would; none shows a window, and the
// soft reset restarts nothing.
//
//   "\Windows\unittool.exe"   "-softreset -noprompt" records a soft-reset request; exit code 0
//   "\windows\control.exe"    the control panel: recorded
//   "\Windows\ctlpnl.exe"     with "\Windows\bthpnl.cpl,0": the Bluetooth manager, recorded; no
//                             manager window ever exists, so waiting for it ends at once
//   "\Windows\wceload.exe"    the package installer ("wceload" bare too): records the command line
//                             (kind PackageInstaller) and installs the package it names
//                             (package_install.h); exit code 0, or 1 when it could not
//   "cplmain.cpl"             a library exporting CPlApplet with the applets "Power",
//                             "Volume & Sounds" and "Keyboard"; opening one (CPL_DBLCLK) records it
//
// They are registered when this library loads (device_register_standins() does it again, after
// a test replaced one).

#include "platform/core/types.h"

#include <string>
#include <vector>

#define CPL_INIT 1
#define CPL_GETCOUNT 2
#define CPL_INQUIRE 3
#define CPL_SELECT 4
#define CPL_DBLCLK 5
#define CPL_STOP 6
#define CPL_EXIT 7
#define CPL_NEWINQUIRE 8

struct NEWCPLINFO {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwHelpContext;
    LONG_PTR lData;
    HICON hIcon;
    WCHAR szName[32];
    WCHAR szInfo[64];
    WCHAR szHelpFile[128];
};
static_assert(offsetof(NEWCPLINFO, lData) == 16);
static_assert(offsetof(NEWCPLINFO, szName) == 32);
static_assert(offsetof(NEWCPLINFO, szInfo) == 96);
static_assert(offsetof(NEWCPLINFO, szHelpFile) == 224);
static_assert(sizeof(NEWCPLINFO) == 480);
using LPNEWCPLINFO = NEWCPLINFO*;

// The applet entry of "cplmain.cpl". CPL_INIT: 1; CPL_GETCOUNT: 3; CPL_NEWINQUIRE (index,
// NEWCPLINFO*): fills the applet's name, 0, or 1 for an index out of range; CPL_DBLCLK (index):
// records the opening, 0; others 0.
extern "C" LONG CPlApplet(HWND parent, UINT message, LPARAM param1, LPARAM param2);

namespace olza {

struct DeviceRequest {
    enum class Kind {
        SoftReset,
        DeviceUtility,
        ControlPanel,
        BluetoothManager,
        Applet,
        PackageInstaller,
        BluetoothStart, // the start request to the Bluetooth stack driver (bluetooth.h)
    };
    Kind kind;
    std::u16string detail; // the command line, or the applet's name
};

void device_register_standins();
std::vector<DeviceRequest> device_request_log();
// Adds to the log: for the other stand-ins of the device folder.
void device_record_request(DeviceRequest::Kind kind, std::u16string detail);
// True once anything asked for a soft reset since the last reset of the log.
bool soft_reset_requested();
void device_requests_reset_for_tests();

} // namespace olza
