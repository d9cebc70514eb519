// olza-rc run as the build runs it, on broken scripts: each stops with "file:line: message" and
// exit status 1 and writes nothing. And the parser on every cut and damaged copy of the survey
// script: an error or a result, never a crash.

#include "platform/testkit/build_paths.h"
#include "platform/user/rc/codegen.h"
#include "platform/user/rc/parser.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

// Declared by hand, as POSIX asks; run passes it on so that the tool gets the test's own
// environment.
extern char** environ;

namespace olza::test {
namespace {

namespace fs = std::filesystem;

// Gives each test an empty folder of its own, where write puts the input and the tool leaves its
// output. run starts the built tool as a separate process, and compile is the short form for one
// script with out.cpp as output.
class ResourceCompilerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "olza-rc-tool-XXXXXX").string();
        // mkdtemp replaces the X characters in pattern itself, so the name of the folder is known
        // only after the call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }

    // Binary mode and a std::string with its own length bring every byte to the file unchanged,
    // also '\r', '\0' and invalid UTF-8. Truncating lets a loop write the same name again and
    // again.
    void write(const std::string& name, const std::string& text) {
        std::ofstream out(m_dir / name, std::ios::binary | std::ios::trunc);
        out << text;
    }

    // status is the exit status, 128 plus the signal number if the tool was killed, or -1 if it
    // could not be started.
    struct Run {
        int status;
        std::string errors;
    };

    // The tool as a child process, its stderr caught in a file.
    Run run(const std::vector<std::string>& args) {
        fs::path err = m_dir / "stderr.txt";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const std::string tool = olza::testkit::tools_dir() + "/olza-rc";
        std::vector<std::string> all{tool};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        // argv holds pointers into the strings of all, so all must not change between here and
        // posix_spawn.
        for (std::string& a : all)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        int spawned = posix_spawn(&pid, tool.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0)
            return {-1, "cannot start " + tool};
        int status = 0;
        // Waiting first makes sure that the tool has written all its messages before the file is
        // read.
        waitpid(pid, &status, 0);
        std::ifstream in(err);
        std::stringstream text;
        text << in.rdbuf();
        // A crash stays apart from the tool's own exits: signal 11 gives 139, which no test here
        // accepts.
        return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), text.str()};
    }

    Run compile(const std::string& script) {
        return run({"-o", (m_dir / "out.cpp").string(), (m_dir / script).string()});
    }

    const fs::path& dir() const { return m_dir; }

private:
    fs::path m_dir;
};

// One broken script and the single message it must give. The members with defaults come last, so a
// plain case can stop after message.
struct BadScript {
    const char* what;
    std::string_view script;
    int line;
    const char* message; // a part of the message
    // The file the message must name. It differs from bad.rc when the fault lies in a header, as
    // in guard.h, whose #ifndef stays open.
    const char* file = "bad.rc";
    std::map<std::string, std::string> extra_files = {};
};

const BadScript k_bad_scripts[] = {
    {"unterminated string", "1 DIALOG 0, 0, 100, 50\nCAPTION \"Station\nBEGIN\nEND\n", 2,
     "string has no closing quote"},
    {"unknown control statement",
     "1 DIALOG 0, 0, 100, 50\nBEGIN\n    LTEXT \"a\", -1, 0, 0, 10, 10\n    BUTTONX \"b\", 2, 0, 12, 10, "
     "10\nEND\n",
     4, "unknown control statement 'BUTTONX'"},
    {"unknown resource type", "// one\n1 DIALOGG 0, 0, 100, 50\nBEGIN\nEND\n", 2,
     "unknown resource type 'DIALOGG'"},
    {"unsupported resource type", "1 ACCELERATORS\nBEGIN\nEND\n", 1,
     "ACCELERATORS resources are not supported"},
    {"missing BEGIN", "1 DIALOG 0, 0, 100, 50\nCAPTION \"x\"\n    LTEXT \"a\", -1, 0, 0, 10, 10\nEND\n", 3,
     "expected BEGIN or a dialog option"},
    {"missing BEGIN of a menu", "1 MENU\n    MENUITEM \"Open\", 100\nEND\n", 2, "expected BEGIN after MENU"},
    {"missing END at the end of the file", "STRINGTABLE\nBEGIN\n    1 \"one\"\n", 2, "this BEGIN has no END"},
    {"missing END before the next resource",
     "1 DIALOG 0, 0, 100, 50\nBEGIN\n    LTEXT \"a\", -1, 0, 0, 10, 10\n\n2 DIALOG 0, 0, 100, "
     "50\nBEGIN\nEND\n",
     5, "found '2' (is the END of the BEGIN at line 2 missing?)"},
    {"missing END in a menu",
     "1 MENU\nBEGIN\n    POPUP \"File\"\n    BEGIN\n        MENUITEM \"Open\", 100\nEND\n", 2,
     "this BEGIN has no END"},
    {"bad number", "1 DIALOG 0, 0, 1OO, 50\nBEGIN\nEND\n", 1, "bad number '1OO'"},
    {"hex number without digits", "1 DIALOG 0, 0, 100, 50\nBEGIN\n    LTEXT \"a\", -1, 0x, 0, 10, 10\nEND\n",
     3, "bad number '0x'"},
    {"number too large", "1 DIALOG 0, 0, 100, 50\nSTYLE 0x123456789\nBEGIN\nEND\n", 2,
     "does not fit in 32 bits"},
    {"unknown symbol", "1 DIALOG 0, 0, 100, 50\nBEGIN\n    PUSHBUTTON \"OK\", IDOOK, 0, 0, 40, 12\nEND\n", 3,
     "unknown symbol 'IDOOK'"},
    {"unknown symbol in a definition",
     "#define IDC_X (IDC_BASE + 1)\n1 DIALOG 0, 0, 100, 50\nBEGIN\n    EDITTEXT IDC_X, 0, 0, 40, 12\nEND\n",
     4, "unknown symbol 'IDC_BASE' (in IDC_X)"},
    {"unknown style", "1 DIALOG 0, 0, 100, 50\nSTYLE WS_POPUP | WS_CAPTON\nBEGIN\nEND\n", 2,
     "unknown symbol 'WS_CAPTON'"},
    {"missing file", "// logo\n1 BITMAP \"nothere.bmp\"\n", 2, "cannot find file 'nothere.bmp'"},
    {"not a bitmap",
     "1 BITMAP \"fake.bmp\"\n",
     1,
     "'fake.bmp' is not a BMP file",
     "bad.rc",
     {{"fake.bmp", "this is text, not a bitmap"}}},
    {"not an icon",
     "1 ICON \"fake.ico\"\n",
     1,
     "'fake.ico' is not an icon file",
     "bad.rc",
     {{"fake.ico", "BM not an icon either...."}}},
    {"not a sound",
     "1 WAVE \"fake.wav\"\n",
     1,
     "'fake.wav' is not a WAVE file",
     "bad.rc",
     {{"fake.wav", "RIFF"}}},
    {"missing include",
     "#include \"resource.h\"\n#include \"nothere.h\"\n",
     2,
     "cannot find include file 'nothere.h'",
     "bad.rc",
     {{"resource.h", "#define IDD_A 1\n"}}},
    {"#if without #endif in a header",
     "#include \"guard.h\"\n",
     1,
     "#if without #endif",
     "guard.h",
     {{"guard.h", "#ifndef GUARD_H\n#define GUARD_H\n#define IDD_A 1\n"}}},
    {"#endif without #if", "#define A 1\n#endif\n", 2, "#endif without #if"},
    {"#else after #else", "#if 1\n#else\n#else\n#endif\n", 3, "#else after #else"},
    {"unknown directive", "#defne A 1\n", 1, "unknown directive '#defne'"},
    {"a line continued into the end of a skipped region", "#if 0\nskipped \\\r", 1, "#if without #endif"},
    {"not a directive", "#if 0\n#\xe3\x80\x80 skipped\n#endif\n# 12\n", 4, "unknown directive '#12'"},
    {"#error", "#ifndef RC_INVOKED\n#else\n#error not for this device\n#endif\n", 3,
     "#error not for this device"},
    {"dialog defined twice", "1 DIALOG 0, 0, 10, 10\nBEGIN\nEND\n1 DIALOG 0, 0, 20, 20\nBEGIN\nEND\n", 4,
     "defined twice (first at line 1)"},
    {"string defined twice", "STRINGTABLE\nBEGIN\n    5 \"a\"\n    5 \"b\"\nEND\n", 4,
     "string 5 is defined twice (first at line 3)"},
    {"coordinate out of range", "1 DIALOG 0, 0, 100, 50\nBEGIN\n    LTEXT \"a\", -1, 40000, 0, 10, 10\nEND\n",
     3, "the x 40000 is out of range"},
    {"id out of range", "1 DIALOG 0, 0, 100, 50\nBEGIN\n    LTEXT \"a\", 70000, 0, 0, 10, 10\nEND\n", 3,
     "out of range"},
    {"resource id 0", "0 DIALOG 0, 0, 100, 50\nBEGIN\nEND\n", 1, "resource id 0 is out of range"},
    {"division by zero", "1 DIALOG 0, 0, 100 / 0, 50\nBEGIN\nEND\n", 1, "division by zero"},
    {"string where a number belongs", "1 DIALOG \"0\", 0, 100, 50\nBEGIN\nEND\n", 1, "expected a number"},
    {"text without quotes", "1 DIALOG 0, 0, 100, 50\nBEGIN\n    LTEXT abc, -1, 0, 0, 10, 10\nEND\n", 3,
     "expected the control's text in quotes"},
    {"missing comma", "1 DIALOG 0, 0, 100, 50\nBEGIN\n    LTEXT \"a\" -1, 0, 0, 10, 10\nEND\n", 3,
     "expected ',' after the control's text"},
    {"unclosed parenthesis", "1 DIALOG 0, 0, (100 + 4, 50\nBEGIN\nEND\n", 1, "expected ')'"},
    {"unknown menu option", "1 MENU\nBEGIN\n    MENUITEM \"Open\", 100, BOLD\nEND\n", 3,
     "expected a menu option"},
    {"font weight in a DIALOG", "1 DIALOG 0, 0, 100, 50\nFONT 9, \"Tahoma\", 700\nBEGIN\nEND\n", 2,
     "only in DIALOGEX"},
    {"function-like macro", "#define MAKE(x) (x)\n1 DIALOG 0, 0, MAKE(100), 50\nBEGIN\nEND\n", 2,
     "macro 'MAKE' takes arguments"},
    {"invalid UTF-8 in a string", "1 DIALOG 0, 0, 100, 50\nCAPTION \"\x8a\xed\x8a\x42\"\nBEGIN\nEND\n", 2,
     "string is not valid UTF-8"},
    {"full-width space outside a string",
     "1 DIALOG 0, 0, 100, 50\nBEGIN\n    LTEXT\xe3\x80\x80\"a\", -1, 0, 0, 10, 10\nEND\n", 3,
     "unexpected character U+3000 outside a string"},
    {"stray character", "1 DIALOG 0, 0, 100, 50 @\nBEGIN\nEND\n", 1, "found '@'"},
    {"unterminated comment", "/* the dialogs\n1 DIALOG 0, 0, 100, 50\nBEGIN\nEND\n", 1, "comment has no end"},
    {"unknown escape", "STRINGTABLE\nBEGIN\n    1 \"C:\\data\"\nEND\n", 3, "unknown escape sequence '\\d'"},
    {"UTF-16 script",
     std::string_view("\xff\xfe"
                      "1\0 \0",
                      6),
     1, "the file is UTF-16"},
    {"VERSIONINFO without END", "1 VERSIONINFO\nFILEVERSION 1,0,0,1\nBEGIN\n  BLOCK \"x\"\n  BEGIN\n  END\n",
     3, "this BEGIN has no END"},
};

// The cases share one folder, and the extra files of earlier cases stay in it. A case for a
// missing file therefore needs a name that no other case writes, such as nothere.h.
TEST_F(ResourceCompilerTest, BrokenScriptsStopWithFileAndLine) {
    for (const BadScript& c : k_bad_scripts) {
        SCOPED_TRACE(c.what);
        for (const auto& [name, text] : c.extra_files)
            write(name, text);
        write("bad.rc", std::string(c.script));
        fs::remove(dir() / "out.cpp");

        Run r = compile("bad.rc");
        EXPECT_EQ(r.status, 1) << r.errors;
        std::string where = (dir() / c.file).string() + ":" + std::to_string(c.line) + ": ";
        // rfind from position 0 can match only at the very start, so nothing may come before the
        // place.
        EXPECT_EQ(r.errors.rfind(where, 0), 0u) << "want " << where << "\n got " << r.errors;
        EXPECT_NE(r.errors.find(c.message), std::string::npos)
            << "want " << c.message << "\n got " << r.errors;
        // One line end means one message: the tool must stop at the first error and not go on to
        // report others.
        EXPECT_EQ(std::count(r.errors.begin(), r.errors.end(), '\n'), 1) << r.errors;
        EXPECT_FALSE(fs::exists(dir() / "out.cpp"));
    }
}

// Wrong use of the command line gives status 2, while a script that cannot be opened gives 1, like
// an error in a script.
TEST_F(ResourceCompilerTest, UsageAndMissingScript) {
    EXPECT_EQ(run({}).status, 2);
    EXPECT_EQ(run({"-o", (dir() / "out.cpp").string()}).status, 2);
    EXPECT_EQ(run({"--bogus", "-o", "x.cpp", "y.rc"}).status, 2);
    Run r = compile("missing.rc");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.errors.find("missing.rc: cannot open the script"), std::string::npos) << r.errors;
}

// The depfile names the script, what it includes and the files it names, so that the build
// compiles again when any of them changes.
TEST_F(ResourceCompilerTest, GoodScriptWritesSourceAndDepfile) {
    write("ids.h", "#define IDB_A 5\n#define IDS_A 7\n");
    write("a.bin", "data");
    write("good.rc", "#include \"ids.h\"\nIDB_A RCDATA \"a.bin\"\nSTRINGTABLE\nBEGIN\n IDS_A \"a\"\nEND\n");
    Run r = run({"--depfile", (dir() / "out.d").string(), "-o", (dir() / "out.cpp").string(),
                 (dir() / "good.rc").string()});
    // Stops here on failure, as the checks below read the files that a successful run writes.
    ASSERT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(r.errors, "");

    std::ifstream source(dir() / "out.cpp");
    std::stringstream code;
    code << source.rdbuf();
    EXPECT_NE(code.str().find("olza::ResourceRegistration registration(&table);"), std::string::npos);
    // The script is named without its folder, though the command line gave the full path.
    EXPECT_NE(code.str().find(".script = \"good.rc\""), std::string::npos);

    std::ifstream deps(dir() / "out.d");
    std::stringstream text;
    text << deps.rdbuf();
    // A make rule: the output, then one file to a line in the order script, header, data file. The
    // whole text is compared, so a change of order or spacing fails too.
    std::string expected = (dir() / "out.cpp").string() + ": \\\n  " + (dir() / "good.rc").string() +
                           " \\\n  " + (dir() / "ids.h").string() + " \\\n  " + (dir() / "a.bin").string() +
                           "\n";
    EXPECT_EQ(text.str(), expected);
    EXPECT_FALSE(fs::exists(dir() / "out.cpp.tmp"));
}

// Every third prefix of the survey script, and copies with a byte replaced by a quote, a
// parenthesis, a '#', a BEGIN-like brace, a backslash, a carriage return or an invalid UTF-8 byte: the parser
// either reads them or stops with an Error, and never crashes.
TEST_F(ResourceCompilerTest, CutAndDamagedScriptsNeverCrash) {
    fs::path survey = fs::path(olza::testkit::source_dir()) / "platform/user/rc/tests/survey";
    // Copied beside the script, so that a variant that names them correctly can get as far as
    // reading them.
    for (const char* file : {"resource.h", "logo.bmp", "app.ico", "click.wav", "ce5.bin"})
        fs::copy_file(survey / file, dir() / file);
    std::ifstream in(survey / "survey.rc", std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string original = buffer.str();

    std::vector<std::string> variants;
    // Starts with an empty text. A script of 1700 bytes would give 567 prefixes here and 700
    // damaged copies below, seven for each of 100 places.
    for (size_t cut = 0; cut < original.size(); cut += 3)
        variants.push_back(original.substr(0, cut));
    for (size_t at = 0; at < original.size(); at += 17)
        for (char c : {'"', '(', '#', '{', '\\', '\r', '\xff'}) {
            std::string damaged = original;
            damaged[at] = c;
            variants.push_back(damaged);
        }

    int parsed = 0;
    // The parser is called inside the test process here, without run, so a crash would end the
    // test program itself.
    for (const std::string& text : variants) {
        write("survey.rc", text);
        try {
            rc::Script script = rc::parse_script(dir() / "survey.rc", {});
            // The result is not looked at: the generator only has to cope with whatever the parser
            // accepted.
            rc::generate_source(script, "survey.rc");
            ++parsed;
        } catch (const rc::Error& e) {
            // Only rc::Error is caught; another exception, such as std::out_of_range, would leave
            // the loop and fail the test.
            std::string message = e.what();
            // Error writes olza-rc in place of the file when its location has none, so this also
            // checks that each error carries a place in the folder. The assertion ends the test at
            // the first message that does not.
            ASSERT_EQ(message.find(dir().string()), 0u) << message;
        }
    }
    // The full script is among those that parse.
    EXPECT_GT(parsed, 0);
}

} // namespace
} // namespace olza::test
