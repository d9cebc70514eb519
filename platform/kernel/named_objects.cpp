#include "platform/kernel/named_objects.h"

#include "platform/core/errors.h"
#include "platform/core/no_destroy.h"
#include "platform/files/device_root.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <mutex>
#include <unordered_map>

namespace fs = std::filesystem;

namespace olza::kernel_detail {
namespace {

struct Entry {
    std::weak_ptr<Waitable> object;
    fs::path root; // the device root a mutex's name belongs to; empty for events
};

struct Registry {
    std::mutex lock;
    std::unordered_map<std::u16string, Entry> names;
};

Registry& registry() {
    static NoDestroy<Registry> r;
    return r.get();
}

void forget_dead_names(Registry& r) {
    std::erase_if(r.names, [](const auto& item) { return item.second.object.expired(); });
}

// The lock file's name: letters, digits, '-' and '_' as they are, every other UTF-16 unit as
// "%XXXX", so that any object name gives one safe file name.
std::string lock_file_name(std::u16string_view name) {
    std::string out = "mutex-";
    for (char16_t c : name) {
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-' ||
            c == u'_') {
            out += static_cast<char>(c);
        } else {
            char buf[8];
            snprintf(buf, sizeof buf, "%%%04X", static_cast<unsigned>(c));
            out += buf;
        }
    }
    if (out.size() > 200) {
        // Too long for a host file name: a hash keeps it unique enough for a lock.
        uint64_t h = 1469598103934665603ull;
        for (char16_t c : name)
            h = (h ^ c) * 1099511628211ull;
        char buf[40];
        snprintf(buf, sizeof buf, "mutex-hash-%016llx", static_cast<unsigned long long>(h));
        out = buf;
    }
    return out + ".lock";
}

int flock_retry(int fd, int operation) {
    int rc;
    do
        rc = ::flock(fd, operation);
    while (rc != 0 && errno == EINTR);
    return rc;
}

} // namespace

std::optional<NameLock> acquire_name_lock(const fs::path& root, std::u16string_view name) {
    fs::path dir = root / ".olza-named-objects";
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        SetLastError(win32_error_from_errno(ec.value()));
        return std::nullopt;
    }
    // Every process tests for a name under the guard lock, so the test and the taking of the
    // shared lock cannot interleave with another process doing the same.
    UniqueFd guard(::open((dir / "guard").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666));
    if (!guard || flock_retry(guard.get(), LOCK_EX) != 0) {
        SetLastError(win32_error_from_errno(errno));
        return std::nullopt;
    }
    UniqueFd fd(::open((dir / lock_file_name(name)).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666));
    if (!fd) {
        SetLastError(win32_error_from_errno(errno));
        return std::nullopt;
    }
    NameLock out;
    // Holders keep a shared lock; an exclusive one is only possible when nobody holds the name.
    if (flock_retry(fd.get(), LOCK_EX | LOCK_NB) == 0) {
        out.existed_elsewhere = false;
    } else if (errno == EWOULDBLOCK) {
        out.existed_elsewhere = true;
    } else {
        SetLastError(win32_error_from_errno(errno));
        return std::nullopt;
    }
    if (flock_retry(fd.get(), LOCK_SH) != 0) {
        SetLastError(win32_error_from_errno(errno));
        return std::nullopt;
    }
    out.fd = std::move(fd);
    return out;
}

std::optional<NamedObject<EventObject>> create_named_event(std::u16string_view name, bool manual_reset,
                                                           bool initial_state) {
    auto& r = registry();
    std::lock_guard g(r.lock);
    auto it = r.names.find(std::u16string(name));
    if (it != r.names.end()) {
        if (auto existing = it->second.object.lock()) {
            if (auto event = std::dynamic_pointer_cast<EventObject>(existing))
                return NamedObject<EventObject>{event, true};
            SetLastError(ERROR_INVALID_HANDLE);
            return std::nullopt;
        }
    }
    forget_dead_names(r);
    auto event = std::make_shared<EventObject>(manual_reset, initial_state);
    r.names[std::u16string(name)] = Entry{event, {}};
    return NamedObject<EventObject>{event, false};
}

std::shared_ptr<EventObject> find_named_event(std::u16string_view name) {
    auto& r = registry();
    std::lock_guard g(r.lock);
    auto it = r.names.find(std::u16string(name));
    if (it == r.names.end())
        return nullptr;
    return std::dynamic_pointer_cast<EventObject>(it->second.object.lock());
}

std::optional<NamedObject<MutexObject>> create_named_mutex(std::u16string_view name, DWORD initial_owner) {
    fs::path root = device_root();
    auto& r = registry();
    std::lock_guard g(r.lock);
    auto it = r.names.find(std::u16string(name));
    if (it != r.names.end()) {
        if (auto existing = it->second.object.lock()) {
            auto mutex = std::dynamic_pointer_cast<MutexObject>(existing);
            if (!mutex) {
                SetLastError(ERROR_INVALID_HANDLE);
                return std::nullopt;
            }
            // A mutex named under another device root is another object; this name now
            // means the one under the current root.
            if (it->second.root == root)
                return NamedObject<MutexObject>{mutex, true};
        }
    }
    auto lock = acquire_name_lock(root, name);
    if (!lock)
        return std::nullopt;
    forget_dead_names(r);
    bool existed = lock->existed_elsewhere;
    auto mutex = std::make_shared<MutexObject>(existed ? 0 : initial_owner, std::move(lock->fd));
    r.names[std::u16string(name)] = Entry{mutex, root};
    return NamedObject<MutexObject>{mutex, existed};
}

} // namespace olza::kernel_detail
