// The ports' library loaded and freed by name, as a library that pulls it in is: freeing it takes
// the "COM" opener out of the files library, which outlives it, so a later open finds no ports
// instead of calling into unmapped code.

#include "platform/files/file_api.h"
#include "platform/kernel/module.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace {

DWORD open_error() {
    HANDLE h = CreateFile(u"COM1:", GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    EXPECT_EQ(h, INVALID_HANDLE_VALUE);
    return GetLastError();
}

TEST(SerialUnload, FreeingTheLibraryTakesItsOpenerAway) {
    ASSERT_EQ(dlopen("libolza_serial.so", RTLD_NOW | RTLD_NOLOAD), nullptr) << "linked by the test";
    EXPECT_EQ(open_error(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND)); // no ports at all

    HMODULE library = LoadLibrary(u"olza_serial");
    ASSERT_NE(library, nullptr);
    // The ports' own opener answers: a port is only ever opened, never created.
    EXPECT_EQ(open_error(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_TRUE(FreeLibrary(library));
    ASSERT_EQ(dlopen("libolza_serial.so", RTLD_NOW | RTLD_NOLOAD), nullptr) << "still mapped";

    EXPECT_EQ(open_error(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));

    // Loaded again, the ports come back.
    library = LoadLibrary(u"olza_serial");
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(open_error(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_TRUE(FreeLibrary(library));
}

} // namespace
