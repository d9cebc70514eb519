// olza-device: prepares the device root the suite runs on and reports what it holds. Used by
// ./run until the main program exists, and handy for looking into a device root later.

#include "platform/core/utf.h"
#include "platform/files/device_root.h"
#include "platform/files/file_system.h"
#include "platform/files/registry.h"
#include "platform/kernel/module.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

void usage() {
    std::puts("usage: olza-device [--device-root DIR] [--program-folder DIR]\n"
              "Creates the device root's standard folders when they are missing and lists what\n"
              "the device holds: folders, registry keys and the libraries of the program folder.");
}

// Standard folders of a new device.
const char16_t* const k_folders[] = {u"\\Disk", u"\\Disk\\olzadata", u"\\My Documents", u"\\Windows"};

// Prints one level of subkeys and calls itself for each key it can open, with two more spaces of
// indent and one less depth. Depth 0 still prints its own level but opens nothing, so a call with
// depth 3 shows at most four levels. The caller keeps ownership of the key passed in.
void print_keys(HKEY key, const std::string& indent, int depth) {
    for (DWORD i = 0;; ++i) {
        char16_t name[256];
        // RegEnumKeyEx takes the buffer size in len and returns the name's length there, so it has
        // to be set back to 256 for every key.
        DWORD len = 256;
        // Any result but success ends this level, the normal end of the list included.
        if (RegEnumKeyEx(key, i, name, &len, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        std::printf("%s%s\n", indent.c_str(), olza::to_utf8(std::u16string_view(name, len)).c_str());
        if (depth > 0) {
            HKEY sub = nullptr;
            // A key that cannot be opened keeps its own line and merely shows no subkeys.
            if (RegOpenKeyEx(key, name, 0, 0, &sub) == ERROR_SUCCESS) {
                print_keys(sub, indent + "  ", depth - 1);
                RegCloseKey(sub);
            }
        }
    }
}

} // namespace

// Both roots are settled from the environment and the options before the first device path is
// used, so folders are created under the chosen root. Exits with 0 on success or --help, 1 when a
// standard folder could not be created and 2 for a bad command line.
int main(int argc, char** argv) {
    // The tool lives in build/tools; the device's program folder is build/bin beside it.
    if (std::getenv("OLZA_BIN_DIR") == nullptr) {
        std::error_code ec;
        auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        // Two parent steps drop the file name and its folder: build/tools/olza-device gives build,
        // then build/bin. If the link cannot be read, the program folder is left as it was.
        if (!ec)
            olza::set_program_folder(exe.parent_path().parent_path() / "bin");
    }
    for (int i = 1; i < argc; ++i) {
        // An option given last, without its value, fails the i + 1 test and ends in the usage text
        // with exit code 2.
        if (std::strcmp(argv[i], "--device-root") == 0 && i + 1 < argc) {
            olza::set_device_root(argv[++i]);
        } else if (std::strcmp(argv[i], "--program-folder") == 0 && i + 1 < argc) {
            olza::set_program_folder(argv[++i]);
        } else {
            usage();
            return std::strcmp(argv[i], "--help") == 0 ? 0 : 2;
        }
    }

    int failures = 0;
    for (const char16_t* folder : k_folders) {
        // The list names \Disk before \Disk\olzadata, so a parent exists by the time its child is
        // created. Whatever already has the name is left alone, which makes repeated runs
        // harmless.
        if (GetFileAttributes(folder) != INVALID_FILE_ATTRIBUTES)
            continue;
        if (!CreateDirectory(folder, nullptr)) {
            std::fprintf(stderr, "cannot create %s (error %u)\n", olza::to_utf8(folder).c_str(),
                         static_cast<unsigned>(GetLastError()));
            // Counted rather than returned at once, so the report below is still printed.
            ++failures;
        }
    }

    // The settings store's first start, in the main program's order, so the registry holds its
    // defaults and the site's backups exist. Loaded by name: the tool stands below the suite.
    if (HMODULE store = LoadLibrary(u"prefstore")) {
        using TypeFn = int (*)(int);
        using InitFn = int (*)();
        auto restore = reinterpret_cast<TypeFn>(GetProcAddress(store, "RestoreJkn"));
        auto init = reinterpret_cast<InitFn>(GetProcAddress(store, "JKJknInit"));
        auto backup = reinterpret_cast<TypeFn>(GetProcAddress(store, "BackupJkn"));
        // All three functions or none: a missing library or export skips this step without
        // changing the exit code.
        if (restore && init && backup) {
            restore(-1);
            init();
            backup(-1);
        }
        // The function pointers point into the library, so it is released only after the last
        // call.
        FreeLibrary(store);
    }

    std::printf("device root     %s\n", olza::device_root().c_str());
    std::printf("program folder  %s -> %s\n", olza::to_utf8(olza::program_folder_device_path()).c_str(),
                olza::program_folder_host().c_str());

    std::printf("\nfolders of \\:\n");
    std::error_code ec;
    // If the folder cannot be opened, ec takes the error and the loop has no entries.
    for (const auto& entry : std::filesystem::directory_iterator(olza::device_root(), ec)) {
        std::string name = entry.path().filename().string();
        if (name.rfind(".olza-", 0) == 0)
            continue;
        std::printf("  %s%s\n", name.c_str(), entry.is_directory() ? "\\" : "");
    }

    std::printf("\nregistry keys:\n");
    const struct {
        HKEY key;
        const char* name;
    } roots[] = {{HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE"},
                 {HKEY_CURRENT_USER, "HKEY_CURRENT_USER"},
                 {HKEY_CLASSES_ROOT, "HKEY_CLASSES_ROOT"}};
    for (const auto& r : roots) {
        std::printf("  %s\n", r.name);
        // Depth 3 keeps the listing to four levels under each root.
        print_keys(r.key, "    ", 3);
    }

    std::printf("\nlibraries in the program folder:\n");
    std::vector<std::string> libs;
    for (const auto& entry : std::filesystem::directory_iterator(olza::program_folder_host(), ec)) {
        std::string name = entry.path().filename().string();
        // The length test asks for at least one character between "lib" and ".so". For example,
        // libprefstore.so has 15 characters, so the 9 from position 3 give prefstore, the form
        // LoadLibrary is given above.
        if (name.size() > 6 && name.rfind("lib", 0) == 0 && name.ends_with(".so"))
            libs.push_back(name.substr(3, name.size() - 6));
    }
    // Directory iteration has no fixed order; sorting makes two runs comparable.
    std::sort(libs.begin(), libs.end());
    for (const auto& lib : libs)
        std::printf("  %s\n", lib.c_str());
    return failures == 0 ? 0 : 1;
}
