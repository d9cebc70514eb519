/*
 * Carries one install from connecting to launching the device's installer, in a fixed order that
 * stops at the first failure or cancel it acts on. install drives it: check_device turns the
 * device's model, OS and version into a resource name, the PackageSource turns that name into
 * bytes, and copy_package writes them to the device. Failures that stop the run are reported where
 * they are found, so callers up the chain just return; a cancel is not reported. The cancel event
 * is polled between steps, so a remote call under way finishes first.
 */
#include "pcsetup/install_worker.h"

#include "pcsetup/install_errors.h"
#include "pcsetup/installed_version.h"
#include "pcsetup/rapi_class.h"
#include "platform/files/file_api.h"
#include "platform/files/registry.h"
#include "platform/kernel/wait.h"
#include "platform/user/resource.h"

#include <algorithm>

namespace olza::pcsetup {

namespace {

// A zero time-out makes this a poll. The dialog's event is auto-reset, so a true result consumes
// the signal, and the caller must stop at once rather than ask again.
bool cancelled(HANDLE cancel) {
    return WaitForSingleObject(cancel, 0) == WAIT_OBJECT_0;
}

// Model, OS and installed version; the package resource to carry, or nullptr to stop.
const char16_t* check_device(RapiClass& rapi, InstallReports& reports, HANDLE cancel) {
    HKEY key = nullptr;
    if (rapi.CeRegOpenKeyEx(HKEY_LOCAL_MACHINE, u"Platform", 0, 0, &key) != ERROR_SUCCESS) {
        reports.error(kErrNotQrv, {});
        return nullptr;
    }
    BYTE name[520] = {};
    DWORD type = 0, size = sizeof name;
    LONG status = rapi.CeRegQueryValueEx(key, u"Name", nullptr, &type, name, &size);
    rapi.CeRegCloseKey(key);
    // size counts bytes, hence the halving: "QRV" with its terminator is 8 bytes, 4 characters.
    // The min keeps the view inside name when the reported size is larger than the buffer.
    std::u16string_view model(reinterpret_cast<const char16_t*>(name),
                              std::min<size_t>(size, sizeof name) / 2);
    if (status != ERROR_SUCCESS || !model.starts_with(u"QRV")) {
        reports.error(kErrNotQrv, {});
        return nullptr;
    }

    DWORD major = rapi.os_major();
    if (major != 5 && major != 6) {
        reports.error(kErrOs, {});
        return nullptr;
    }
    const char16_t* package = major == 5 ? u"CE5FILE" : u"CE6FILE";
    if (cancelled(cancel))
        return nullptr;

    HANDLE file = rapi.CeCreateFile(kDeviceVersionFile, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        reports.error(kErrNotInstalled, {});
        return nullptr;
    }
    char bytes[260] = {};
    DWORD read = 0;
    // A failed read counts as an empty file, and judge_installed decides on that text.
    if (!rapi.CeReadFile(file, bytes, sizeof bytes, &read, nullptr))
        read = 0;
    rapi.CeCloseHandle(file);
    std::string installed(version_line(std::string_view(bytes, read)));

    switch (judge_installed(installed)) {
    case VersionVerdict::TooOld:
        reports.error(kErrTooOld, installed);
        return nullptr;
    case VersionVerdict::AskDowngrade:
        if (!reports.error(kErrNewer, installed))
            return nullptr;
        break;
    case VersionVerdict::Update:
        break;
    }
    return package;
}

enum class Transfer { Done, Failed, Cancelled };

Transfer copy_package(RapiClass& rapi, InstallReports& reports, HANDLE cancel,
                      std::span<const uint8_t> package) {
    reports.progress(0, false);
    // Parents come first, since a call creates one level only; a failure here goes unchecked and
    // shows when the file cannot be created.
    for (const char16_t* folder : {u"\\Windows", u"\\Windows\\AppMgr", u"\\Windows\\AppMgr\\Install"})
        rapi.CeCreateDirectory(folder, nullptr); // they usually exist
    // Share mode 0 keeps others out until the handle closes, so every exit closes it before
    // install deletes the file or starts the installer.
    HANDLE file = rapi.CeCreateFile(kDevicePackage, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        reports.error(kErrCreate, {});
        return Transfer::Failed;
    }
    const size_t size = package.size();
    const size_t chunk = std::min<size_t>(size, kChunk);
    size_t done = 0;
    for (;;) {
        // With 70000 bytes the writes are 65535 and 4465, and the percentages 0, 93 and 100. An
        // empty package goes straight to 100, which also avoids dividing by zero.
        reports.progress(size == 0 ? 100 : static_cast<int>(done * 100 / size), false);
        if (done >= size) {
            // The last report disables cancel: after the last byte the copy stands.
            reports.progress(100, true);
            rapi.CeCloseHandle(file);
            return Transfer::Done;
        }
        DWORD n = static_cast<DWORD>(std::min(chunk, size - done));
        DWORD written = 0;
        if (!rapi.CeWriteFile(file, package.data() + done, n, &written, nullptr)) {
            reports.error(kErrWrite, {});
            rapi.CeCloseHandle(file);
            return Transfer::Failed;
        }
        // Counts what the device took, so a short write resumes at the first byte it left.
        done += written;
        // Asked after the final write too, so a cancel set by then still discards a complete copy.
        if (cancelled(cancel)) {
            rapi.CeCloseHandle(file);
            return Transfer::Cancelled;
        }
    }
}

void install(RapiClass& rapi, InstallReports& reports, HANDLE cancel, const PackageSource& packages) {
    reports.stage(0);
    if (cancelled(cancel))
        return;
    if (int result = rapi.connect(); result != RapiClass::kConnected) {
        // The failure values of connect go out unchanged as codes, so they must match
        // InstallError.
        reports.error(result, {});
        return;
    }
    if (cancelled(cancel))
        return;
    const char16_t* package_name = check_device(rapi, reports, cancel);
    if (!package_name)
        return;
    reports.stage(1);
    if (cancelled(cancel))
        return;
    auto package = packages(package_name);
    if (!package) {
        // Nothing to carry for this OS: the transfer cannot start.
        reports.error(kErrCreate, {});
        return;
    }
    Transfer outcome = copy_package(rapi, reports, cancel, *package);
    if (outcome != Transfer::Done) {
        rapi.CeDeleteFile(kDevicePackage);
        return;
    }
    // The quotes hold the path together, as the file name has spaces.
    std::u16string args = u"/noaskdest \"" + std::u16string(kDevicePackage) + u"\"";
    PROCESS_INFORMATION info{};
    if (!rapi.CeCreateProcess(u"wceload", args.c_str(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr,
                              &info)) {
        // The package stays on the device for a start by hand; success is not claimed.
        reports.error(kErrInstallerStart, {});
        return;
    }
    // Reached once the installer has started; nothing here waits for it to finish.
    reports.stage(2);
}

} // namespace

PackageSource resource_packages() {
    return [](const char16_t* name) -> std::optional<std::span<const uint8_t>> {
        HRSRC found = FindResource(nullptr, name, RT_RCDATA);
        HGLOBAL loaded = found ? LoadResource(nullptr, found) : nullptr;
        const void* bytes = loaded ? LockResource(loaded) : nullptr;
        if (!bytes)
            return std::nullopt;
        return std::span<const uint8_t>(static_cast<const uint8_t*>(bytes), SizeofResource(nullptr, found));
    };
}

void run_install(InstallReports& reports, HANDLE cancel, const PackageSource& packages) {
    RapiClass rapi;
    install(rapi, reports, cancel, packages);
    // The binding is released on every path as the worker ends.
}

} // namespace olza::pcsetup
