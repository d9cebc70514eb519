/*
 * Checks how a command line is split into arguments, how arguments are joined into one, and what
 * the program sees as its own command line. Splitting is pinned down by a table; joining is mostly
 * tested through splitting, because several texts can stand for the same list.
 */
#include "kernel_test.h"

#include "platform/kernel/cmdline.h"

#include <string>
#include <vector>

namespace olza::test {
namespace {

using CommandLineTest = KernelTest;

struct SplitCase {
    const char16_t* text;
    std::vector<std::u16string> arguments;
};

// The device's splitting rules, one row each.
const SplitCase kSplitCases[] = {
    {u"", {}},
    {u"   \t ", {}},
    {u"a b\tc", {u"a", u"b", u"c"}},
    {u"  lead and trail  ", {u"lead", u"and", u"trail"}},
    {u"\"a b\" c", {u"a b", u"c"}},
    {u"pre\"fix mid\"post", {u"prefix midpost"}},
    {u"\"\"", {u""}},
    {u"a \"\" b", {u"a", u"", u"b"}},
    {u"\\Disk\\x", {u"\\Disk\\x"}},                           // backslashes without a quote are literal
    {u"a\\\\b", {u"a\\\\b"}},                                 // even without a quote
    {u"\\\"q", {u"\"q"}},                                     // 1 backslash + quote: a literal quote
    {u"\\\\\"a b\"", {u"\\a b"}},                             // 2 + quote: one backslash, quoting starts
    {u"\\\\\\\"x", {u"\\\"x"}},                               // 3 + quote: one backslash and a quote
    {u"\"in \"\"quoted\"\" text\"", {u"in \"quoted\" text"}}, // "" inside quotes
    {u"\"C:\\dir\\\\\" next", {u"C:\\dir\\", u"next"}},
    {u"\"unterminated arg", {u"unterminated arg"}},
};

// In the row with "C:\dir\\" the two backslashes before the quote give one, and the quote still
// closes the argument, so "next" stands alone.
TEST_F(CommandLineTest, SplitsByTheDevicesRules) {
    for (const auto& c : kSplitCases) {
        SCOPED_TRACE(testing::PrintToString(std::u16string(c.text)));
        EXPECT_EQ(split_command_line(c.text), c.arguments);
    }
}

TEST_F(CommandLineTest, JoinRoundTrips) {
    // These lists hold what a careless join would lose: empty arguments, spaces and tabs, quotes,
    // and backslashes at the end, which could swallow a closing quote.
    std::vector<std::vector<std::u16string>> lists = {
        {u"plain", u"two words", u""},
        {u"say \"hi\"", u"trailing\\", u"C:\\dir\\", u"\\\\server\\share"},
        {u"tab\there", u"back\\\"slash"},
    };
    for (const auto& list : lists) {
        std::u16string joined = join_command_line(list);
        SCOPED_TRACE(testing::PrintToString(joined));
        EXPECT_EQ(split_command_line(joined), list);
    }
    // The exact text matters here: only the argument that needs quotes gets them.
    EXPECT_EQ(join_command_line({u"a", u"b c"}), u"a \"b c\"");
}

TEST_F(CommandLineTest, GetCommandLineShowsDeviceArguments) {
    // Lies under the device root, so it is shown as a device path, quoted for its space;
    // "/etc/hosts" lies outside and stays as it is.
    std::string inside = (root() / "Disk" / "a b.txt").string();
    std::string program = "olza";
    std::string word = "LogConventional";
    std::string outside = "/etc/hosts";
    char* argv[] = {program.data(), word.data(), inside.data(), outside.data(), nullptr};
    set_command_line(4, argv);
    EXPECT_EQ(std::u16string(GetCommandLine()), u"LogConventional \"\\Disk\\a b.txt\" /etc/hosts");
    EXPECT_TRUE(command_line_has_word(u"logconventional"));
    // Only whole arguments match, so a leading part of one is not enough.
    EXPECT_FALSE(command_line_has_word(u"logconv"));
    EXPECT_FALSE(command_line_has_word(u"olza")); // the program is not an argument

    // A second call replaces the earlier arguments completely, even with none.
    char* none[] = {program.data(), nullptr};
    set_command_line(1, none);
    EXPECT_EQ(std::u16string(GetCommandLine()), u"");
    EXPECT_FALSE(command_line_has_word(u"logconventional"));
}

} // namespace
} // namespace olza::test
