#include "programs/tableobs/save_map.h"

#include "programs/tableobs/part_name_dialog.h"
#include "programs/tableobs/table_state.h"

#include "libs/formkit/message_box.h"
#include "libs/geopane/geopane.h"
#include "libs/pointstore/pointstore.h"
#include "libs/pointstore/work_aside.h"
#include "libs/tslink/tslink.h"
#include "platform/mfc/wnd.h"
#include "platform/user/cursor.h"

#include <string>

namespace olza::tableobs {
namespace {

constexpr char16_t kAutoSaveName[] = u"自動保存";
constexpr char16_t kWriteFailed[] =
    u"データを書き込む事ができませんでした。\n本機のメモリ残量を確認してください。\n";
constexpr char16_t kWriteFailedAtExit[] =
    u"データを書き込む事ができませんでした。\n本機のメモリ残量を確認してください。\n"
    u"平板データは一時的に退避しますのでメモリ残量を増やした上で平板観測を再度起動してください。";

// Instrument processing held and the wait cursor shown while the map is written.
class SavingHold {
public:
    SavingHold() : m_cursor(SetCursor(LoadCursor(nullptr, IDC_WAIT))) { TSLINKProcessEnable(0); }
    ~SavingHold() {
        SetCursor(m_cursor);
        TSLINKProcessEnable(1);
    }
    SavingHold(const SavingHold&) = delete;
    SavingHold& operator=(const SavingHold&) = delete;

private:
    HCURSOR m_cursor;
};

bool asks_name(SaveMode mode, int current) {
    return mode == SaveMode::AtExit || mode == SaveMode::SaveAs ||
           (mode == SaveMode::Overwrite && current == 0);
}

bool register_work(int work, const std::u16string& name) {
    const PlaneTableState& s = PlaneTableState::Get();
    return JDbPart0add(0, work, name.c_str(), s.programNo, s.title.c_str(), 1) == 0;
}

bool write_map(int work) {
    WCHAR index[MAX_PATH]{}, data[MAX_PATH]{};
    return JDbPart0fil(work, index, data) == 0 && MapWin_SavDat(data) == 0;
}

// A new work record's map is written before the work record is listed, so that a save cut short
// (a kill, a failed write) never leaves a listed work record without its map. Nothing is left of
// one that could not be made.
bool save_into_new(int work, const std::u16string& name) {
    const PlaneTableState& s = PlaneTableState::Get();
    JDbNodeLoc root{};
    if (pointstore::make_part_aside(0, work, s.programNo, 1, &root) == 0 && write_map(work) &&
        pointstore::list_part_aside(work, name.c_str(), s.programNo, s.title.c_str(), 1) == 0)
        return true;
    pointstore::drop_part_aside(work);
    return false;
}

// The program ends after a save at exit whatever came of it: a map not written into its work
// record stays in the store's tables (as a failed write leaves them), for the next start.
void keep_map_if_ending(SaveMode mode) {
    if (mode == SaveMode::AtExit)
        Mapdb_Lck();
}

} // namespace

int SaveMap(CWnd* owner, SaveMode mode, int* autoSaveWork) {
    PlaneTableState& s = PlaneTableState::Get();
    const HWND box = owner != nullptr ? owner->GetSafeHwnd() : nullptr;
    if (asks_name(mode, s.workNo)) {
        PartNameDialog dialog(mode == SaveMode::SaveAs || s.workNo == 0, owner);
        TSLINKKeybdEnable(0);
        const int answer = static_cast<int>(dialog.DoModal());
        TSLINKKeybdEnable(1);
        if (answer != IDOK)
            return -1;
    }

    bool written = false;
    {
        SavingHold hold;
        int work = s.workNo;
        if (mode == SaveMode::Automatic)
            work = *autoSaveWork;
        else if (mode == SaveMode::SaveAs)
            work = 0;
        const bool fresh = work == 0;
        if (fresh && JDbNext0partno(&work, 1) != 0)
            work = 0;
        if (work <= 0) {
            keep_map_if_ending(mode);
            TMessageBox(box, u"新しいパートが作成できません。",
                        mode == SaveMode::Automatic ? u"自動保存エラー" : u"保存エラー", MB_ICONHAND);
            return 0;
        }
        const std::u16string name = mode == SaveMode::Automatic ? kAutoSaveName : s.workName;
        // A work record that held a map keeps it whole: the map file is replaced only by a whole
        // new one.
        written = fresh ? save_into_new(work, name) : register_work(work, name) && write_map(work);
        if (written && mode == SaveMode::Automatic)
            *autoSaveWork = work;
        else if (written)
            s.workNo = work;
    }
    if (!written) {
        keep_map_if_ending(mode);
        TMessageBox(box, mode == SaveMode::AtExit ? kWriteFailedAtExit : kWriteFailed, u"書き込みエラー",
                    MB_ICONHAND);
    }
    return 0;
}

} // namespace olza::tableobs
