#pragma once
// Starting programs. The image is a device path ("\Windows\unittool.exe", "\Disk\Program
// Files\olza\photonote.exe"). A registered stand-in for that image runs in this process and is
// recorded; otherwise the image is found in the program folder like a library, as an executable
// named without ".exe" (compared without regard to case), and started with posix_spawn, never
// through a shell. As on the device, the command line holds the arguments only; it is split by
// the device's rules and every argument that is a device path ('\' first) is passed mapped to its
// host path. The child inherits the environment with this process's device root and program
// folder, so it works on the same device.

#include "platform/core/types.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct STARTUPINFOW {
    DWORD cb;
    DWORD dwFlags;
    WORD wShowWindow;
};
using STARTUPINFO = STARTUPINFOW;
using LPSTARTUPINFOW = STARTUPINFOW*;
using LPSTARTUPINFO = STARTUPINFOW*;

struct PROCESS_INFORMATION {
    HANDLE hProcess;
    HANDLE hThread;
    DWORD dwProcessId;
    DWORD dwThreadId;
};
using LPPROCESS_INFORMATION = PROCESS_INFORMATION*;

// The process handle is signalled when the program ends (a stand-in's at once); the thread
// handle stands for its primary thread and ends with it. Without process_information both are
// closed at once. Only image_name, command_line and process_information are used. FALSE with
// ERROR_FILE_NOT_FOUND for an unknown image, or the mapping's error for an argument that is no
// valid device path.
BOOL CreateProcessW(LPCWSTR image_name, LPWSTR command_line, LPSECURITY_ATTRIBUTES process_attributes,
                    LPSECURITY_ATTRIBUTES thread_attributes, BOOL inherit_handles, DWORD creation_flags,
                    LPVOID environment, LPCWSTR current_directory, LPSTARTUPINFOW startup_info,
                    LPPROCESS_INFORMATION process_information);
inline BOOL CreateProcess(LPCWSTR image_name, LPWSTR command_line, LPSECURITY_ATTRIBUTES process_attributes,
                          LPSECURITY_ATTRIBUTES thread_attributes, BOOL inherit_handles, DWORD creation_flags,
                          LPVOID environment, LPCWSTR current_directory, LPSTARTUPINFOW startup_info,
                          LPPROCESS_INFORMATION process_information) {
    return CreateProcessW(image_name, command_line, process_attributes, thread_attributes, inherit_handles,
                          creation_flags, environment, current_directory, startup_info, process_information);
}
// STILL_ACTIVE while the program runs. A program killed by a signal ends with 128 + the signal.
BOOL GetExitCodeProcess(HANDLE process, LPDWORD exit_code);

#define SEE_MASK_NOCLOSEPROCESS 0x00000040u
#define SEE_MASK_FLAG_NO_UI 0x00000400u

struct SHELLEXECUTEINFOW {
    DWORD cbSize;
    ULONG fMask;
    HWND hwnd;
    LPCWSTR lpVerb;
    LPCWSTR lpFile;
    LPCWSTR lpParameters;
    LPCWSTR lpDirectory;
    int nShow;
    HINSTANCE hInstApp;
    HANDLE hProcess;
};
using SHELLEXECUTEINFO = SHELLEXECUTEINFOW;
using LPSHELLEXECUTEINFOW = SHELLEXECUTEINFOW*;
using LPSHELLEXECUTEINFO = SHELLEXECUTEINFOW*;

// There is no shell to open folders and documents with: the request is recorded
// (shell_execute_log()) and answered as done (TRUE, hInstApp above 32, no process handle).
// FALSE with ERROR_INVALID_PARAMETER without info or with a wrong cbSize.
BOOL ShellExecuteExW(LPSHELLEXECUTEINFOW info);
inline BOOL ShellExecuteEx(LPSHELLEXECUTEINFOW info) {
    return ShellExecuteExW(info);
}

namespace olza {

// Runs in place of a device program; gets the command line as passed, returns the exit code.
using ProcessStandin = std::function<DWORD(std::u16string command_line)>;
// The image is compared without regard to case; a caller's bare name ("unittool.exe") matches
// the stand-in's file name. An empty standin removes the registration.
void register_process_standin(std::u16string_view device_image, ProcessStandin standin);

struct ProcessStandinCall {
    std::u16string image; // as the caller named it
    std::u16string command_line;
};
std::vector<ProcessStandinCall> process_standin_log();

struct ShellExecuteRequest {
    std::u16string verb; // "open" when the caller gave none
    std::u16string file;
    std::u16string parameters;
    std::u16string directory;
};
std::vector<ShellExecuteRequest> shell_execute_log();

// Empties both logs; the stand-ins stay registered.
void process_logs_reset_for_tests();

} // namespace olza
