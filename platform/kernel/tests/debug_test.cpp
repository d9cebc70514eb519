/*
 * Checks that debug text reaches the installed sink unchanged, and that the version query answers
 * only when the caller has filled in the structure size.
 */
#include "kernel_test.h"

#include "platform/kernel/debug.h"

#include <string>

namespace olza::test {
namespace {

using DebugTest = KernelTest;

TEST_F(DebugTest, OutputDebugStringReachesTheSink) {
    std::u16string got;
    set_debug_sink([&](std::u16string_view text) { got += text; });
    OutputDebugString(u"ThreadId=0x1A link up\r\n");
    // Null adds nothing; the result is the two real texts joined.
    OutputDebugString(nullptr);
    OutputDebugString(u"測量\n");
    EXPECT_EQ(got, u"ThreadId=0x1A link up\r\n測量\n");
}

TEST_F(DebugTest, GetVersionEx) {
    OSVERSIONINFO info{};
    info.dwOSVersionInfoSize = sizeof(info);
    ASSERT_TRUE(GetVersionEx(&info));
    EXPECT_EQ(info.dwMajorVersion, 5u);
    EXPECT_EQ(info.dwMinorVersion, 0u);
    EXPECT_EQ(info.dwPlatformId, static_cast<DWORD>(VER_PLATFORM_WIN32_CE));

    OSVERSIONINFO unsized{};
    // Preset so that an error left from earlier cannot pass for the expected one.
    SetLastError(0xdeadbeef);
    EXPECT_FALSE(GetVersionEx(&unsized));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
}

} // namespace
} // namespace olza::test
