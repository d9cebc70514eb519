// The diagnostic log of a library opened and closed as the program does it, with
// "logconventional" on the command line: the window's destruction is written at its start and
// at its end.

#include "libs/tslinkT/tests/statusbar/statusbar_kit.h"

#include "platform/kernel/cmdline.h"

#include <fstream>
#include <iterator>

namespace tsbar_test {
namespace {

class ShutdownLog : public StatusBarTest {
protected:
    void SetUp() override {
        StatusBarTest::SetUp();
        char program[] = "olza", word[] = "logconventional";
        char* argv[] = {program, word};
        olza::set_command_line(2, argv);
    }
    void TearDown() override {
        char program[] = "olza";
        char* argv[] = {program};
        olza::set_command_line(1, argv);
        StatusBarTest::TearDown();
    }
    // The lines of the one log file of the data folder.
    std::vector<std::string> log_lines() const {
        std::vector<std::string> lines;
        for (const auto& e : std::filesystem::directory_iterator(root() / "Disk/olzadata")) {
            const std::string name = e.path().filename().string();
            if (name.rfind("tslink", 0) != 0 || e.path().extension() != ".log")
                continue;
            std::ifstream in(e.path(), std::ios::binary);
            std::string line;
            while (std::getline(in, line))
                lines.push_back(line);
        }
        return lines;
    }
};

// The text of a log line without its time stamp and line end.
std::string text_of_line(const std::string& line) {
    const size_t space = line.find(' ');
    std::string text = space == std::string::npos ? line : line.substr(space + 1);
    if (!text.empty() && text.back() == '\r')
        text.pop_back();
    return text;
}

TEST_F(ShutdownLog, DestroyThenFinishWrittenOnce) {
    ASSERT_TRUE(ready());
    close_library();
    std::vector<std::string> texts;
    for (const std::string& l : log_lines())
        texts.push_back(text_of_line(l));
    const auto destroy = std::find(texts.begin(), texts.end(), "<Destroy>");
    const auto finish = std::find(texts.begin(), texts.end(), "<Finish>");
    ASSERT_NE(destroy, texts.end());
    ASSERT_NE(finish, texts.end());
    EXPECT_LT(destroy, finish);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "<Destroy>"), 1);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "<Finish>"), 1);
}

} // namespace
} // namespace tsbar_test
