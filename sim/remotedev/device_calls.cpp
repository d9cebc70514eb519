/*
 * Carries out calls decoded from the wire on this process's device and turns each outcome into a
 * Reply. handle() takes the lock and picks a handler by op; the handler checks the path, program
 * or id it was given before it acts. Opened files and registry keys go into two maps under ids
 * from one shared counter, later requests name them by those ids, and close_all() empties both
 * maps. prepare_device() has to run first, because paths are mapped below the root it sets.
 */
#include "sim/remotedev/device_calls.h"

#include "platform/core/handles.h"
#include "platform/core/utf.h"
#include "platform/device/package_install.h"
#include "platform/device/standins.h"
#include "platform/files/device_root.h"
#include "platform/files/file_api.h"
#include "platform/files/file_system.h"
#include "platform/files/registry.h"
#include "platform/kernel/process.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

namespace olza::remotedev {

using rapiwire::Op;
using rapiwire::Reply;
using rapiwire::Request;

namespace {

// The platform id that Windows CE gives in its version information.
constexpr uint32_t kPlatformCe = 3;

// What `result` means depends on the call: for file and process calls 0 is failure, while the
// registry calls put their status there, so 0 is success.
Reply answer(Op op, uint32_t result, uint32_t error) {
    Reply r;
    r.op = op;
    r.result = result;
    r.error = error;
    return r;
}

// Compares whole path components, not characters: /a/device2 is not under /a/device, though the
// text begins the same. The folder itself counts as under.
bool under(const std::filesystem::path& path, const std::filesystem::path& folder) {
    auto [f, p] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    return f == folder.end();
}

// A path from the wire must name something under the device root. The platform already refuses
// "..", NULs and host paths; this also refuses a symbolic link inside the root that points out.
bool inside_device(const std::u16string& device_path, bool for_write, DWORD& error) {
    auto host = map_device_path(device_path, for_write);
    if (!host) {
        error = GetLastError();
        return false;
    }
    // weakly_canonical resolves links in the part of the path that exists and keeps the rest, so a
    // file about to be created can be checked too. The root is resolved the same way, or a root
    // reached through a link would never match.
    std::error_code ec;
    auto root = std::filesystem::weakly_canonical(device_root(), ec);
    auto real = std::filesystem::weakly_canonical(*host, ec);
    if (ec || !under(real, root)) {
        error = ERROR_ACCESS_DENIED;
        return false;
    }
    return true;
}

// The device programs a desktop may start: its package installer, nothing that runs on the host.
bool startable(std::u16string image) {
    // Only ASCII letters are folded. "/Windows/WCELOAD.EXE" becomes "\windows\wceload" and passes;
    // the same name in another folder does not.
    std::transform(image.begin(), image.end(), image.begin(),
                   [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c; });
    std::replace(image.begin(), image.end(), u'/', u'\\');
    if (image.ends_with(u".exe"))
        image.resize(image.size() - 4);
    return image == u"wceload" || image == u"\\windows\\wceload";
}

} // namespace

// The root is set before the mount and the install recovery, which work on it. False means that
// DIR is no directory or the program folder could not be made; an unfinished install is only
// reported, and the device still starts.
bool prepare_device(const std::filesystem::path& dir, bool with_installer) {
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec))
        return false;
    set_device_root(dir);
    auto program = dir / "Disk" / "Program Files" / "olza";
    std::filesystem::create_directories(program, ec);
    if (ec)
        return false;
    set_program_folder(program);
    mount(program_folder_device_path(), program, false);
    // The device starts: an install a power cut broke off is settled before anything reads it,
    // and what could not be is said.
    std::vector<std::u16string> left_out;
    const bool settled = finish_package_install(&left_out);
    for (const auto& file : left_out)
        std::fprintf(stderr, "olza-remotedev: %s was not installed: its folder is gone\n",
                     to_utf8(file).c_str());
    if (!settled)
        std::fprintf(stderr,
                     "olza-remotedev: an install cut short is not finished: the next start tries again\n");
    // Registered here rather than by the device library's loading, which a linker may leave out.
    device_register_standins();
    // Comes after device_register_standins() so that these empty entries are the last ones
    // registered for the name, with and without its extension.
    if (!with_installer) {
        register_process_standin(u"\\Windows\\wceload.exe", {});
        register_process_standin(u"\\Windows\\wceload", {});
    }
    return true;
}

DeviceCalls::DeviceCalls(DeviceIdentity identity, DeviceFaults faults)
    : identity_(identity), faults_(faults) {}

DeviceCalls::~DeviceCalls() {
    close_all();
}

// Takes the same non-recursive lock as handle(), so a handler must not call it. Neither next_id_
// nor written_ is reset: a later session gets fresh ids, and a store that filled up stays full.
void DeviceCalls::close_all() {
    std::lock_guard g(lock_);
    for (auto& [id, h] : files_)
        CloseHandle(h);
    files_.clear();
    for (auto& [id, k] : keys_)
        RegCloseKey(k);
    keys_.clear();
}

// The lock is held for the whole call, including the process start hook, so that hook must not
// call back into this object.
Reply DeviceCalls::handle(const Request& q) {
    std::lock_guard g(lock_);
    switch (q.op) {
    case Op::Hello:
        return answer(Op::Hello, q.count == rapiwire::kProtocolVersion ? 0u : static_cast<uint32_t>(E_FAIL),
                      0);
    case Op::CreateFile:
        return create_file(q);
    case Op::ReadFile:
        return read_file(q);
    case Op::WriteFile:
        return write_file(q);
    case Op::CloseHandle:
        return close_handle(q);
    case Op::DeleteFile:
    case Op::CreateDirectory:
        return path_call(q);
    case Op::CreateProcess:
        return create_process(q);
    case Op::RegOpenKey:
        return reg_open(q);
    case Op::RegCloseKey:
        return reg_close(q);
    case Op::RegQueryValue:
        return reg_query(q);
    case Op::GetVersion:
        return version(q);
    }
    return answer(q.op, 0, ERROR_INVALID_FUNCTION);
}

Reply DeviceCalls::create_file(const Request& q) {
    // Any disposition but OPEN_EXISTING can create or empty a file, so GENERIC_READ with
    // CREATE_ALWAYS is still checked as a write.
    bool writes = (q.access & GENERIC_WRITE) != 0 || q.disposition != OPEN_EXISTING;
    DWORD error = 0;
    if (!inside_device(q.text, writes, error))
        return answer(q.op, 0, error);
    HANDLE h = CreateFile(q.text.c_str(), q.access, q.share, nullptr, q.disposition, q.flags, nullptr);
    // Read before any other call can change it, and sent on success too: CreateFile reports
    // ERROR_ALREADY_EXISTS that way when it opens a file that was there.
    error = GetLastError();
    if (h == INVALID_HANDLE_VALUE)
        return answer(q.op, 0, error);
    // Ids start at 1, which leaves 0 free to mean failure.
    uint32_t id = next_id_++;
    files_[id] = h;
    return answer(q.op, id, error);
}

Reply DeviceCalls::read_file(const Request& q) {
    auto it = files_.find(q.handle);
    if (it == files_.end())
        return answer(q.op, 0, ERROR_INVALID_HANDLE);
    Reply r = answer(q.op, 0, 0);
    // A request for more than kMaxData is cut to that size, so the desktop has to go by the length
    // of the data it gets.
    r.data.resize(std::min(q.count, rapiwire::kMaxData));
    DWORD got = 0;
    BOOL ok = ReadFile(it->second, r.data.data(), static_cast<DWORD>(r.data.size()), &got, nullptr);
    r.result = ok ? 1 : 0;
    r.error = ok ? 0 : GetLastError();
    // At the end of the file the read succeeds with no bytes, so the reply is result 1 with empty
    // data.
    r.data.resize(ok ? got : 0);
    return r;
}

Reply DeviceCalls::write_file(const Request& q) {
    auto it = files_.find(q.handle);
    if (it == files_.end())
        return answer(q.op, 0, ERROR_INVALID_HANDLE);
    // A write that would pass the limit is refused whole. With a limit of 100 and 90 written, 10
    // bytes still go through and 11 do not.
    if (faults_.fail_writes_after && written_ + q.data.size() > *faults_.fail_writes_after)
        return answer(q.op, 0, ERROR_DISK_FULL);
    if (faults_.writes_take_nothing)
        return answer(q.op, 1, 0);
    DWORD put = 0;
    BOOL ok = WriteFile(it->second, q.data.data(), static_cast<DWORD>(q.data.size()), &put, nullptr);
    Reply r = answer(q.op, ok ? 1 : 0, ok ? 0 : GetLastError());
    r.value = put;
    written_ += put;
    return r;
}

Reply DeviceCalls::close_handle(const Request& q) {
    auto it = files_.find(q.handle);
    if (it == files_.end())
        return answer(q.op, 0, ERROR_INVALID_HANDLE);
    BOOL ok = CloseHandle(it->second);
    // The id goes even if the close failed, so close_all() does not close the handle a second
    // time.
    files_.erase(it);
    return answer(q.op, ok ? 1 : 0, ok ? 0 : GetLastError());
}

Reply DeviceCalls::path_call(const Request& q) {
    DWORD error = 0;
    // Deleting and creating both change the device, so the path is always checked for writing.
    if (!inside_device(q.text, true, error))
        return answer(q.op, 0, error);
    BOOL ok = q.op == Op::DeleteFile ? DeleteFile(q.text.c_str()) : CreateDirectory(q.text.c_str(), nullptr);
    return answer(q.op, ok ? 1 : 0, ok ? 0 : GetLastError());
}

Reply DeviceCalls::create_process(const Request& q) {
    if (!startable(q.text))
        return answer(q.op, 0, ERROR_FILE_NOT_FOUND);
    // CreateProcess takes a writable command line, and the request is const.
    std::u16string args = q.args;
    PROCESS_INFORMATION info{};
    // The program started is this fixed path; the request's own text only had to pass startable().
    if (!CreateProcess(u"\\Windows\\wceload.exe", args.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                       nullptr, &info))
        return answer(q.op, 0, GetLastError());
    // The desktop gets the process id and no handle, so both handles are closed here; the process
    // runs on without them.
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    if (started_)
        started_(q.text + u" " + q.args);
    Reply r = answer(q.op, 1, 0);
    r.value = info.dwProcessId;
    return r;
}

Reply DeviceCalls::reg_open(const Request& q) {
    HKEY parent = nullptr;
    // The predefined roots (classes, current user, local machine) are passed on by value. Any
    // other number has to be an id from keys_.
    if (q.handle >= 0x80000000u && q.handle <= 0x80000002u)
        parent = reinterpret_cast<HKEY>(static_cast<uintptr_t>(q.handle));
    else if (auto it = keys_.find(q.handle); it != keys_.end())
        parent = it->second;
    else
        return answer(q.op, ERROR_INVALID_HANDLE, ERROR_INVALID_HANDLE);
    HKEY key = nullptr;
    LONG status = RegOpenKeyEx(parent, q.text.c_str(), 0, KEY_READ, &key);
    // Registry functions return their error instead of setting the last error, so the status fills
    // both fields.
    Reply r = answer(q.op, static_cast<uint32_t>(status), static_cast<uint32_t>(status));
    if (status == ERROR_SUCCESS) {
        r.value = next_id_++;
        keys_[r.value] = key;
    }
    return r;
}

Reply DeviceCalls::reg_close(const Request& q) {
    auto it = keys_.find(q.handle);
    if (it == keys_.end())
        return answer(q.op, ERROR_INVALID_HANDLE, ERROR_INVALID_HANDLE);
    LONG status = RegCloseKey(it->second);
    keys_.erase(it);
    return answer(q.op, static_cast<uint32_t>(status), static_cast<uint32_t>(status));
}

Reply DeviceCalls::reg_query(const Request& q) {
    auto it = keys_.find(q.handle);
    if (it == keys_.end())
        return answer(q.op, ERROR_INVALID_HANDLE, ERROR_INVALID_HANDLE);
    // A count of 0 asks for the type and size only.
    std::vector<uint8_t> buffer(std::min(q.count, rapiwire::kMaxData));
    DWORD type = 0;
    // Holds the buffer's room on the way in and the value's size on the way out. If the buffer is
    // too small, the reply carries the size and the error but no data.
    DWORD size = static_cast<DWORD>(buffer.size());
    LONG status = RegQueryValueEx(it->second, q.text.c_str(), nullptr, &type,
                                  buffer.empty() ? nullptr : buffer.data(), &size);
    Reply r = answer(q.op, static_cast<uint32_t>(status), static_cast<uint32_t>(status));
    r.value = type;
    r.size = size;
    if (status == ERROR_SUCCESS && !buffer.empty()) {
        buffer.resize(std::min<size_t>(size, buffer.size()));
        r.data = std::move(buffer);
    }
    return r;
}

Reply DeviceCalls::version(const Request& q) {
    Reply r = answer(q.op, 1, 0);
    r.major = identity_.os_major;
    r.minor = identity_.os_minor;
    r.build = identity_.build;
    r.platform = kPlatformCe;
    return r;
}

} // namespace olza::remotedev
