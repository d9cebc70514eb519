// The phone book imported from a file as a surveyor meets it: the real olza program, headless,
// played by a script. GPS設定 → 電話帳登録 imports a "*.TEL" file through the file chooser; its
// entries come in whole, a name and a number longer than the fields take among them. The long
// entry is ticked through its fields (変更); OK names the entry the store could not give back
// whole, the surveyor deletes it, and OK stores the book. Screenshots in the build's
// screenshots/setupedit_phone_book_e2e/.

#include "platform/testkit/build_paths.h"
#include "platform/testkit/device_test.h"
#include "platform/testkit/spawn_program.h"
#include "shell/tests/e2e/scripted_olza.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// ASCII text as UTF-16LE bytes, as the phone book files hold it.
std::string le(const std::string& ascii) {
    std::string bytes;
    for (char c : ascii) {
        bytes.push_back(c);
        bytes.push_back('\0');
    }
    return bytes;
}

std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

const std::string kLongName(60, 'N');
const std::string kLongNumber(100, '9');
// Stored as "1,B," and this number, the line would be 201 characters: one more than the store
// reads back whole.
const std::string kTooLong(197, '8');

std::string Script() {
    return olza::shell::test::olza_start_up("平面観測") +
           R"(# The utility tab, its category GPS設定 and its item 電話帳登録 by their rows.
tap-tab 59648 3
wait-for-id 1018 30000
tap-row 1018 6
tap-row 1019 1
wait-for 電話帳登録 30000
shot 01-phone-book.png
# ｲﾝﾎﾟｰﾄ: the file LONG.TEL of the chooser's folder, its name typed over the pattern.
tap-id 1031
wait-for ファイルを開く 30000
tap-id 1007
type LONG
shot 02-chooser.png
tap-id 1
wait-for 取り込みが終了しました。 30000
# The columns are as wide as sixteen capital O: the long entries run past them.
allow-cut list 1026 column
shot 03-imported.png
tap-id 1006
wait-gone 取り込みが終了しました。 10000
# The long entry ticked through its fields.
tap-row 1026 2
expect-text 1027 )" +
           kLongName +
           R"(
expect-text 1028 )" +
           kLongNumber +
           R"(
tap-id 1025
tap-id 1029
wait-for 追加 10000
shot 04-ticked.png
# OK names the entry the store would cut, and selects it.
tap-ok
wait-for 名前と電話番号が長すぎるため、\n登録できない行があります。\n選択した行を短くするか、\n削除して下さい。 10000
shot 05-too-long.png
tap-id 1006
expect-text 1028 )" +
           kTooLong +
           R"(
tap-id 1024
wait-for 選択されている項目を削除します。\nよろしいですか？ 10000
tap-id 1007
wait-gone 選択されている項目を削除します。\nよろしいですか？ 10000
shot 06-deleted.png
tap-ok
wait-gone 電話帳登録 30000
shot 07-stored.png
)";
}

TEST(PhoneBookImport, LongEntriesComeInAndAreStoredWhole) {
    olza::testkit::TempDevice device({.manual_clock = false});
    std::filesystem::create_directories(device.root() / "My Documents");
    std::ofstream(device.root() / "My Documents" / "LONG.TEL", std::ios::binary)
        << le("//olza-Tel-Book\nA,0312\n" + kLongName + "," + kLongNumber + "\nB," + kTooLong + "\n");
    const std::filesystem::path shots = olza::shell::test::screenshot_folder("setupedit_phone_book_e2e");
    std::filesystem::remove_all(shots);
    const auto script = device.outside() / "phone_book.txt";
    std::ofstream(script) << Script();
    const auto output = device.outside() / "olza.log";
    const pid_t pid =
        olza::testkit::spawn_program({olza::testkit::bin_dir() + "/olza", "--headless", "--device-root",
                                      device.root().string(), "--no-splash", "--layout-strict", "--script",
                                      script.string(), "--shot", (shots / "last.png").string()},
                                     output);
    ASSERT_GT(pid, 0);
    ASSERT_EQ(olza::testkit::wait_program_end(pid, std::chrono::seconds(300)), 0)
        << olza::testkit::read_output(output);
    EXPECT_TRUE(std::filesystem::exists(shots / "07-stored.png"));
    // The book as the GNSS link loads it: the typed order, the long entry whole and ticked.
    EXPECT_EQ(read_file(device.root() / "Disk" / "olzadata" / "TELPHONE.DAT"),
              le("1,A,0312\n2," + kLongName + "," + kLongNumber + "\n"));
}

} // namespace
