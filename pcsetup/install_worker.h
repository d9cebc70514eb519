#pragma once
// The install worker: checks the connected device (model, OS, installed version), copies the
// package that matches its OS into the device's installation folder in chunks, and starts the
// device's package installer on it. It reports every stage, error and progress step to the
// progress window and polls the window's cancel event between steps.

#include "platform/core/types.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace olza::pcsetup {

inline constexpr char16_t kDeviceVersionFile[] = u"\\Disk\\Program Files\\olza\\olza.ver";
inline constexpr char16_t kDevicePackage[] = u"\\Windows\\AppMgr\\Install\\olza+ for QRV.CAB";
inline constexpr DWORD kChunk = 0xFFFF;

// Where the worker's reports go; each call returns once the window has handled it.
class InstallReports {
public:
    virtual ~InstallReports() = default;
    virtual void stage(int stage) = 0; // 0 reading the device, 1 transferring, 2 done
    // True only for code 8 answered Yes (go on).
    virtual bool error(int code, const std::string& installed) = 0;
    virtual void progress(int percent, bool last) = 0;
};

// The bytes of a package resource ("CE5FILE", "CE6FILE"); nullopt when there is none.
using PackageSource = std::function<std::optional<std::span<const uint8_t>>(const char16_t* name)>;
// The program's own RCDATA resources.
PackageSource resource_packages();

// One whole run, to its end (success, an error or a cancel).
void run_install(InstallReports& reports, HANDLE cancel, const PackageSource& packages);

} // namespace olza::pcsetup
