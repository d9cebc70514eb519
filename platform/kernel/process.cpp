#include "platform/kernel/process.h"

#include "platform/core/errors.h"
#include "platform/core/no_destroy.h"
#include "platform/files/device_root.h"
#include "platform/kernel/cmdline.h"
#include "platform/kernel/debug.h"
#include "platform/kernel/program_lookup.h"
#include "platform/kernel/thread.h"
#include "platform/kernel/thread_internal.h"
#include "platform/kernel/thread_object.h"
#include "platform/kernel/utf.h"
#include "platform/kernel/wait_internal.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

extern char** environ;

namespace fs = std::filesystem;

namespace olza::kernel_detail {
namespace {

// The finished state is never reset, so ready_for holds for every thread from then on, however
// late its wait begins.
class ProcessObject final : public Waitable {
public:
    explicit ProcessObject(std::shared_ptr<ThreadObject> primary) : m_primary(std::move(primary)) {}

    // Under the wait lock.
    void finish(DWORD exit_code) {
        if (m_finished)
            return;
        m_finished = true;
        m_exit_code = exit_code;
        // The primary thread ends in the same step with the same code, so nobody holding the wait
        // lock sees one finished and the other running.
        m_primary->finish(exit_code);
    }
    DWORD exit_code() const { return m_finished ? m_exit_code : STILL_ACTIVE; }
    const std::shared_ptr<ThreadObject>& primary() const { return m_primary; }

protected:
    bool ready_for(DWORD) const override { return m_finished; }

private:
    std::shared_ptr<ThreadObject> m_primary;
    bool m_finished{false};
    DWORD m_exit_code{STILL_ACTIVE};
};

struct Registry {
    std::mutex lock;
    // Searched in order of registration, which matters when a bare name fits several images.
    std::vector<std::pair<std::u16string, ProcessStandin>> standins; // folded device image
    std::vector<ProcessStandinCall> standin_log;
    std::vector<ShellExecuteRequest> shell_log;
};

Registry& registry() {
    static NoDestroy<Registry> r;
    return r.get();
}

// Stand-ins get ids above any Linux pid.
std::atomic<DWORD> g_next_standin_pid{0x40000000u};

// Both registration and lookup must go through this: "/Apps/Run.exe" and "\Apps\Run.exe" then give
// the same key.
std::u16string normal_image(std::u16string_view image) {
    std::u16string out = folded(image);
    for (auto& c : out)
        if (c == u'/')
            c = u'\\';
    return out;
}

std::u16string_view file_part(std::u16string_view path) {
    size_t cut = path.find_last_of(u'\\');
    return cut == std::u16string_view::npos ? path : path.substr(cut + 1);
}

std::optional<ProcessStandin> find_standin(std::u16string_view image) {
    std::u16string wanted = normal_image(image);
    bool bare = wanted.find(u'\\') == std::u16string::npos;
    auto& r = registry();
    std::lock_guard g(r.lock);
    for (const auto& [name, standin] : r.standins)
        if (name == wanted || (bare && file_part(name) == wanted))
            return standin;
    return std::nullopt;
}

// Without info no handles are made, and the process runs on unobserved by the caller. With info
// the caller receives two separate handles, one for the process and one for its primary thread.
BOOL hand_out(const std::shared_ptr<ProcessObject>& process, DWORD pid, LPPROCESS_INFORMATION info) {
    if (info == nullptr)
        return TRUE;
    info->hProcess = handle_insert(process);
    info->hThread = handle_insert(process->primary());
    info->dwProcessId = pid;
    info->dwThreadId = process->primary()->id();
    return TRUE;
}

BOOL run_standin(const ProcessStandin& standin, std::u16string_view image, const std::u16string& arguments,
                 LPPROCESS_INFORMATION info) {
    {
        auto& r = registry();
        std::lock_guard g(r.lock);
        r.standin_log.push_back(ProcessStandinCall{std::u16string(image), arguments});
    }
    DWORD exit_code;
    try {
        exit_code = standin(arguments);
    } catch (const std::exception& e) {
        debug_output(u"CreateProcess: stand-in failed: " + from_utf8(e.what()) + u"\n");
        exit_code = kExitCodeUncaughtException;
    } catch (...) {
        debug_output(u"CreateProcess: stand-in failed\n");
        exit_code = kExitCodeUncaughtException;
    }
    auto process = std::make_shared<ProcessObject>(std::make_shared<ThreadObject>(next_thread_id()));
    {
        WaitStateChange change;
        process->finish(exit_code);
    }
    return hand_out(process, g_next_standin_pid.fetch_add(1), info);
}

std::vector<std::string> child_environment() {
    std::vector<std::string> env;
    for (char** e = environ; e && *e; ++e) {
        // The lengths include the '=', so a variable that merely begins with the same letters is
        // kept. Dropping the inherited values leaves exactly one of each after the current ones
        // are added below.
        if (std::strncmp(*e, "OLZA_DEVICE_ROOT=", 17) == 0 || std::strncmp(*e, "OLZA_BIN_DIR=", 13) == 0)
            continue;
        env.emplace_back(*e);
    }
    env.push_back("OLZA_DEVICE_ROOT=" + device_root().string());
    env.push_back("OLZA_BIN_DIR=" + program_folder_host().string());
    return env;
}

// The result points into the strings, which must stay alive and unchanged while it is used. The
// closing nullptr is how posix_spawn finds the end of the array.
std::vector<char*> pointers_to(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (auto& s : strings)
        out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

// A normal exit gives 0 to 255 and a death by signal 128 plus its number, so SIGKILL (9) reads as
// 137, as in a shell.
DWORD exit_code_of(int status) {
    if (WIFEXITED(status))
        return static_cast<DWORD>(WEXITSTATUS(status));
    if (WIFSIGNALED(status))
        return 128u + static_cast<DWORD>(WTERMSIG(status));
    return 0xFFFFFFFFu;
}

BOOL run_program(const fs::path& executable, const std::vector<std::u16string>& arguments,
                 LPPROCESS_INFORMATION info) {
    std::vector<std::string> argv{executable.string()};
    for (const auto& a : arguments) {
        // An argument that starts with a backslash is taken as a device path and becomes a host
        // path; anything else, even one with a path further in such as "-f\Data", is passed on as
        // UTF-8. A path that cannot be mapped stops the start before any child exists.
        if (!a.empty() && a[0] == u'\\') {
            auto host = map_device_path(a);
            if (!host)
                return FALSE; // the mapping set the last error
            argv.push_back(host->string());
        } else {
            argv.push_back(to_utf8(a));
        }
    }
    std::vector<std::string> env = child_environment();
    auto argv_ptrs = pointers_to(argv);
    auto env_ptrs = pointers_to(env);
    pid_t pid = 0;
    // The child starts with no signal blocked, whatever the parent's threads block for their
    // own handling (the main program reads its stop signals from a descriptor).
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    int rc = posix_spawn(&pid, executable.c_str(), nullptr, &attributes, argv_ptrs.data(), env_ptrs.data());
    posix_spawnattr_destroy(&attributes);
    // posix_spawn returns the error number itself, so rc is translated rather than errno.
    if (rc != 0) {
        SetLastError(win32_error_from_errno(rc));
        return FALSE;
    }
    auto process = std::make_shared<ProcessObject>(std::make_shared<ThreadObject>(next_thread_id()));
    // One reaper per child: it blocks in waitpid and signals the handle when the child ends.
    auto reap = [process, pid] {
        int status = 0;
        pid_t got;
        do
            got = waitpid(pid, &status, 0);
        while (got < 0 && errno == EINTR);
        // Taken only after waitpid returns; holding the wait state during that call would block
        // other waits for the child's whole life.
        WaitStateChange change;
        process->finish(got == pid ? exit_code_of(status) : 0xFFFFFFFFu);
    };
    try {
        std::thread(reap).detach();
    } catch (const std::system_error&) {
        reap(); // cannot watch it: wait for it here rather than leave a zombie and a dead handle
    }
    return hand_out(process, static_cast<DWORD>(pid), info);
}

} // namespace
} // namespace olza::kernel_detail

using namespace olza::kernel_detail;

// Only the image name, command line and info are used. With an image name the whole command line
// is arguments: "x y" gives x and y. Without one, "a.exe x y" runs a.exe with x and y.
BOOL CreateProcessW(LPCWSTR image_name, LPWSTR command_line, LPSECURITY_ATTRIBUTES, LPSECURITY_ATTRIBUTES,
                    BOOL, DWORD, LPVOID, LPCWSTR, LPSTARTUPINFOW, LPPROCESS_INFORMATION info) {
    std::u16string image;
    std::u16string arguments_text = command_line ? command_line : u"";
    std::vector<std::u16string> arguments = olza::split_command_line(arguments_text);
    if (image_name && *image_name) {
        image = image_name;
    } else if (!arguments.empty()) {
        // Without an image name the first word of the command line names it.
        image = arguments.front();
        arguments.erase(arguments.begin());
        arguments_text = olza::join_command_line(arguments);
    } else {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (info)
        *info = PROCESS_INFORMATION{};

    if (auto standin = find_standin(image))
        return run_standin(*standin, image, arguments_text, info);

    auto parsed = parse_program_name(image);
    std::optional<std::filesystem::path> executable;
    if (parsed)
        executable = find_on_search_path(parsed->directory, parsed->base, true);
    if (!executable) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    return run_program(*executable, arguments, info);
}

BOOL GetExitCodeProcess(HANDLE process, LPDWORD exit_code) {
    auto p = olza::handle_get_as<ProcessObject>(process);
    if (!p) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!exit_code) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The finished flag and the code are read together under the lock the reaper's update uses.
    auto lock = lock_wait_state();
    *exit_code = p->exit_code();
    return TRUE;
}

BOOL ShellExecuteExW(LPSHELLEXECUTEINFOW info) {
    if (info == nullptr || info->cbSize != sizeof(SHELLEXECUTEINFOW)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    olza::ShellExecuteRequest request;
    request.verb = info->lpVerb && *info->lpVerb ? info->lpVerb : u"open";
    request.file = info->lpFile ? info->lpFile : u"";
    request.parameters = info->lpParameters ? info->lpParameters : u"";
    request.directory = info->lpDirectory ? info->lpDirectory : u"";
    {
        auto& r = registry();
        std::lock_guard g(r.lock);
        r.shell_log.push_back(std::move(request));
    }
    // Win32 callers take an hInstApp above 32 as success, so 33 is the smallest such value. The
    // null hProcess below tells them there is no process to wait for.
    info->hInstApp = reinterpret_cast<HINSTANCE>(static_cast<intptr_t>(33));
    info->hProcess = nullptr;
    return TRUE;
}

namespace olza {

void register_process_standin(std::u16string_view device_image, ProcessStandin standin) {
    std::u16string key = normal_image(device_image);
    auto& r = registry();
    std::lock_guard g(r.lock);
    std::erase_if(r.standins, [&](const auto& item) { return item.first == key; });
    if (standin)
        r.standins.emplace_back(key, std::move(standin));
}

std::vector<ProcessStandinCall> process_standin_log() {
    auto& r = registry();
    std::lock_guard g(r.lock);
    return r.standin_log;
}

std::vector<ShellExecuteRequest> shell_execute_log() {
    auto& r = registry();
    std::lock_guard g(r.lock);
    return r.shell_log;
}

void process_logs_reset_for_tests() {
    auto& r = registry();
    std::lock_guard g(r.lock);
    r.standin_log.clear();
    r.shell_log.clear();
}

} // namespace olza
