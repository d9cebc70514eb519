// The main screen's "*.age" import and export.

#include "programs/Ageing/age_file.h"
#include "programs/Ageing/ageing_resource.h"
#include "programs/Ageing/ageing_state.h"
#include "programs/Ageing/main_screen.h"

#include "libs/filepick/filepick.h"
#include "platform/core/format.h"
#include "platform/core/handles.h"
#include "platform/files/file_api.h"
#include "platform/files/file_ops.h"

#include <optional>
#include <string>

namespace olza::ageing {
namespace {

constexpr char16_t kPattern[] = u"*.age";
constexpr char16_t kFolder[] = u"\\Windows\\Desktop";
constexpr char16_t kFilter[] = u"ｴｰｼﾞﾝｸﾞﾌｧｲﾙ(*.age)";

// Both buffers go to the file picker, which starts from their contents and leaves the choice in
// them; path() is meaningful only after that.
struct Choice {
    WCHAR name[MAX_PATH] = {};
    WCHAR folder[MAX_PATH] = {};
    std::u16string path() const { return std::u16string(folder) + u"\\" + name; }
};

Choice initial_choice() {
    Choice c;
    // std::size counts the terminating null as well, so the pattern copies six characters and the
    // name stays a proper string.
    std::char_traits<char16_t>::copy(c.name, kPattern, std::size(kPattern));
    std::char_traits<char16_t>::copy(c.folder, kFolder, std::size(kFolder));
    return c;
}

// An empty file gives an empty string, while a failed open or read gives no value. A read that
// breaks off halfway discards what it had, so a partial list is never handed to the parser.
std::optional<std::string> read_file(const std::u16string& path) {
    HANDLE f = CreateFile(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE)
        return std::nullopt;
    std::string bytes;
    char buffer[4096];
    DWORD got = 0;
    bool ok = true;
    // ReadFile reports the end of the file as success with zero bytes; ok tells that apart from an
    // error after the loop.
    while ((ok = ReadFile(f, buffer, sizeof buffer, &got, nullptr) != FALSE) && got > 0)
        bytes.append(buffer, got);
    CloseHandle(f);
    if (!ok)
        return std::nullopt;
    return bytes;
}

} // namespace

void MainScreen::OnExport() {
    // Both counts are taken before the picker opens, so the file holds the values as they were
    // when the export began.
    const int p = ValueOf(m_perPoint);
    const int s = ValueOf(m_sets);
    Choice c = initial_choice();
    if (JFileListSave(1, c.name, c.folder, kFilter) != 0)
        return;
    if (TMessageBox(u"エクスポートを開始します。\nよろしいですか？", u"確認", MB_YESNO | MB_ICONQUESTION) !=
        IDYES)
        return;
    // Replaced whole: a power cut leaves the old list or the new, never one cut short.
    if (!write_device_file_atomically(c.path(), FormatAgeFile(p, s, State().points)))
        return;
    TMessageBox(u"エクスポートを終了しました。", u"確認", MB_ICONINFORMATION);
}

void MainScreen::OnImport() {
    Choice c = initial_choice();
    if (JFileListOpen(c.name, c.folder, kFilter) != 0)
        return;
    const std::u16string question = format(
        u"[%s]\nのファイルをインポートします。\n現在のデータは破棄されます。\nよろしいですか？", c.name);
    if (TMessageBox(question.c_str(), u"確認", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    const std::optional<std::string> bytes = read_file(c.path());
    if (!bytes)
        return;
    // The current points are cleared only after the new file has been read and parsed in full, so
    // cancelling or a failed read leaves the list alone. The parser caps the entries at
    // kMaxEntries.
    if (const std::optional<AgeContents> contents = ParseAgeFile(*bytes)) {
        TakeCount(m_perPoint, IDC_AGE_PER_POINT_SPIN, contents->perPoint);
        TakeCount(m_sets, IDC_AGE_SETS_SPIN, contents->sets);
        PointList& points = State().points;
        points.Clear();
        for (const AgeingPoint& point : contents->points)
            points.Append(point);
    }
    ShowCount();
    ShowEstimate();
    TMessageBox(u"インポートを終了しました。", u"確認", MB_ICONINFORMATION);
}

} // namespace olza::ageing
