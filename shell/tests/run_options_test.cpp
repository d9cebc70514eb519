// The main program's command line: the options it takes and the errors it gives.

#include "shell/run_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace olza::shell::test {
namespace {

// Runs the command line parser on argument lists built in the test and checks both outcomes: the
// options it fills in, or the error text it returns when it refuses. Each case goes through one
// helper, which gives the parser a program name and a fresh result, so nothing carries over from
// one command line to the next. The usage text is checked as well, to keep it in step with the
// options.
struct Parsed {
    bool ok;
    RunOptions options;
    std::string error;
};

// The program name goes in before any pointer is taken: inserting moves the strings, and pointers
// collected earlier would dangle. They point into the by-value copy, so they hold only until this
// returns.
Parsed parse(std::vector<std::string> args) {
    args.insert(args.begin(), "olza");
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    Parsed p;
    p.ok = parse_run_options(static_cast<int>(argv.size()), argv.data(), p.options, p.error);
    return p;
}

TEST(RunOptions, TheOptionsAndTheirValues) {
    Parsed p = parse({"--headless", "--script", "demo.txt", "--shot", "out/last.png", "--instrument",
                      "tcp:localhost:7001", "--screen", "240x320", "--zoom", "2", "logconventional"});
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_TRUE(p.options.headless);
    EXPECT_EQ(p.options.script, "demo.txt");
    EXPECT_EQ(p.options.shot, "out/last.png");
    // The folder is worked out from the shot's path: "out/last.png" gives "out".
    EXPECT_EQ(p.options.shot_folder, "out");
    EXPECT_EQ(p.options.tcp_address, "localhost:7001");
    EXPECT_EQ(p.options.width, 240);
    EXPECT_EQ(p.options.height, 320);
    EXPECT_EQ(p.options.zoom, 2);
    // A script alone runs headless; sim is the instrument in the process.
    p = parse({"--script", "x.txt", "--instrument", "sim"});
    ASSERT_TRUE(p.ok);
    EXPECT_TRUE(p.options.headless);
    EXPECT_TRUE(p.options.tcp_address.empty());
    EXPECT_FALSE(p.options.open_programs);
    EXPECT_FALSE(p.options.layout_strict);
    EXPECT_TRUE(p.options.splash);
    EXPECT_TRUE(parse({"--script", "x.txt", "--layout-strict"}).options.layout_strict);
    EXPECT_FALSE(parse({"--script", "x.txt", "--no-splash"}).options.splash);
    // Opening the menu's libraries is a headless run.
    p = parse({"--open-programs"});
    ASSERT_TRUE(p.ok);
    EXPECT_TRUE(p.options.open_programs);
    EXPECT_TRUE(p.options.headless);
    EXPECT_TRUE(parse({"--help"}).options.help);
}

TEST(RunOptions, TheUsageListsEveryOption) {
    const std::string usage = run_usage();
    // A plain substring search, so an option passes wherever the usage mentions it; the instrument
    // entry also pins the form of its values.
    for (const char* option :
         {"--help", "--headless", "--script", "--shot", "--instrument sim|tcp:HOST:PORT", "--device-root",
          "--screen", "--zoom", "--open-programs", "--layout-strict", "--no-splash"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
}

TEST(RunOptions, BadValuesAreRefusedWithAReason) {
    const struct {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"--script"}, "--script needs a value"},
        {{"--zoom", "9"}, "--zoom wants 1 to 8"},
        {{"--screen", "100x640"}, "--screen wants WIDTHxHEIGHT, each 240 to 2000"},
        {{"--screen", "480"}, "--screen wants WIDTHxHEIGHT, each 240 to 2000"},
        {{"--instrument", "serial"}, "--instrument wants sim or tcp:HOST:PORT"},
        {{"--instrument", "tcp:host"}, "--instrument wants sim or tcp:HOST:PORT"},
        {{"--instrument", "tcp:host:"}, "--instrument wants sim or tcp:HOST:PORT"},
        {{"--instrument", "tcp::7001"}, "--instrument wants sim or tcp:HOST:PORT"},
        {{"--instrument", "tcp:host:70000"}, "--instrument wants sim or tcp:HOST:PORT"},
        {{"--instrument", "tcp:host:7x"}, "--instrument wants sim or tcp:HOST:PORT"},
    };
    // The error must match to the letter, so rewording a message in the parser means changing this
    // table too. The trace names the failing arguments, the second only when there is one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : ""));
        Parsed p = parse(c.args);
        EXPECT_FALSE(p.ok);
        EXPECT_EQ(p.error, c.error);
    }
}

} // namespace
} // namespace olza::shell::test
