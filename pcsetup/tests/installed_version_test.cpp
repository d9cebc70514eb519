/*
 * Checks how an installed version is cut out of its file's text, judged against the carried
 * version and put into the error boxes. The functions are called directly with fixed strings, so
 * no device or worker is needed and the tests share no state. Judging accepts only an exact form,
 * so a raw line has to lose its line end first.
 */
#include "pcsetup/install_errors.h"
#include "pcsetup/installed_version.h"

#include <gtest/gtest.h>

using namespace olza::pcsetup;

// Versions compare field by field as numbers: 1.3.2.0 is older than the carried 1.3.11.0.
TEST(InstalledVersion, JudgedFieldByField) {
    struct Case {
        const char* text;
        VersionVerdict verdict;
    } cases[] = {
        {"Version 1.3.11.0", VersionVerdict::Update},
        {"Version 1.3.2.0", VersionVerdict::Update},
        {"Version 1.3.9.0", VersionVerdict::Update},
        {"Version 1.3.1.0", VersionVerdict::Update},
        {"Version 1.3.0.0", VersionVerdict::Update},
        {"Version 1.3.10.99", VersionVerdict::Update},
        {"Version 1.3.12.0", VersionVerdict::AskDowngrade},
        {"Version 1.3.11.1", VersionVerdict::AskDowngrade},
        {"Version 2.0.0.0", VersionVerdict::AskDowngrade},
        {"Version 1.2.9.0", VersionVerdict::TooOld},
        {"Version 0.9.99.99", VersionVerdict::TooOld},
        // Not of the form: below every version.
        {"", VersionVerdict::TooOld},
        {"Version 1.3.11", VersionVerdict::TooOld},
        {"Version 1.3.11.0.0", VersionVerdict::TooOld},
        {"version 1.3.11.0", VersionVerdict::TooOld},
        {"Version 1.3.11.0 ", VersionVerdict::TooOld},
        {"Version 1.3.x.0", VersionVerdict::TooOld},
        {"Version 1..11.0", VersionVerdict::TooOld},
        {"Version 1.3.99999999999.0", VersionVerdict::TooOld},
        {"Version -1.3.11.0", VersionVerdict::TooOld},
    };
    for (const auto& c : cases)
        EXPECT_EQ(judge_installed(c.text), c.verdict) << c.text;
}

// Neither the carriage return nor the line feed is kept, and text without a line end is returned
// whole up to the limit.
TEST(InstalledVersion, LineIsCutAtTheFirstLineEndOrAt260Bytes) {
    EXPECT_EQ(version_line("Version 1.3.5.0\r\nmore"), "Version 1.3.5.0");
    EXPECT_EQ(version_line("Version 1.3.5.0\nmore"), "Version 1.3.5.0");
    EXPECT_EQ(version_line("Version 1.3.5.0"), "Version 1.3.5.0");
    EXPECT_EQ(version_line(""), "");
    std::string long_line(300, 'x');
    EXPECT_EQ(version_line(long_line).size(), 260u);
}

TEST(InstalledVersion, ErrorBoxesCarryTheTextsAndCaptions) {
    auto seven = error_box(kErrTooOld, "Version 1.2.9.0");
    // A code without a box gives an empty result, as 9 and 10 do below, so this is checked before
    // the text is read.
    ASSERT_TRUE(seven);
    EXPECT_EQ(seven->text,
              u"インストールされているバージョンは[Version 1.2.9.0]です。\n\nリビジョンアップを行うには、"
              u"[Version 1.3.0.0]以降が必要です。");
    EXPECT_EQ(seven->caption, u"バージョンチェック");
    // With no version text the brackets stay, empty, and the sentence around them is unchanged.
    auto empty = error_box(kErrTooOld, "");
    EXPECT_TRUE(empty->text.starts_with(u"インストールされているバージョンは[]です。"));
    auto eight = error_box(kErrNewer, "Version 1.3.12.0");
    EXPECT_EQ(
        eight->text,
        u"インストールされているバージョンは[Version 1.3.12.0]です。\n\nリビジョンアップを行いますか？");
    EXPECT_EQ(error_box(kErrInstallerStart, "")->text, u"インストーラーを起動できませんでした。");
    EXPECT_EQ(error_box(kErrInstallerStart, "")->caption, u"データ転送");
    EXPECT_EQ(error_box(kErrNoAnswer, "")->caption, u"デバイス接続");
    EXPECT_FALSE(error_box(9, ""));
    EXPECT_FALSE(error_box(10, ""));
}
