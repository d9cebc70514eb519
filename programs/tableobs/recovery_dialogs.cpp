/*
 * Rebuilds observations on the map from the safety records of a chosen period. The first window
 * checks the kinds and the period and stores them in the one record behind recovery_choice(); the
 * second reads that record when its timer fires, so the choice has to be confirmed before the run
 * window opens. The replay takes the records in the order they are read, since a sighting is
 * refused until a station set-up has gone before it. Rows and points already on the map are
 * recognised through replayed_rows, so a period can be replayed again without doubling its rows.
 */
#include "programs/tableobs/recovery_dialogs.h"

#include "programs/tableobs/map_to_disk.h"
#include "programs/tableobs/replayed_rows.h"
#include "programs/tableobs/table_state.h"
#include "programs/tableobs/tableobs_resource.h"

#include "common/records/table_records.h"
#include "libs/formkit/message_box.h"
#include "libs/formkit/recovery_period.h"
#include "libs/geopane/geopane.h"
#include "libs/geopane/geopane_window.h"
#include "libs/tablestore/gps_row.h"
#include "libs/tablestore/tablestore.h"
#include "outside/VIGILANC/vigilanc.h"
#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/mfc/wait_cursor.h"
#include "platform/user/controls/button.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace olza::tableobs {
namespace {

constexpr UINT_PTR kReplayTimer = 10;

// Opens the safety records; on an error its text is shown and false returned.
bool open_safety_records(CWnd* owner) {
    const PlaneTableState& s = PlaneTableState::Get();
    const int rc = VigilancyStt(owner->GetSafeHwnd(), records::kTableProgram, s.title.c_str(), s.workNo);
    if (rc == 0)
        return true;
    WCHAR text[101]{};
    VigilancyErrMsg(rc, text);
    TMessageBox(owner->GetSafeHwnd(), text, u"セーフティーデータエラー", MB_OK | MB_ICONHAND);
    return false;
}

// Called while the records are open. A return of 0 from VigilancyGetDate means nothing is
// recorded, and the zeroed dates are then not formatted.
std::u16string recorded_period() {
    uint16_t y1 = 0, y2 = 0;
    uint8_t mo1 = 0, d1 = 0, h1 = 0, mi1 = 0, mo2 = 0, d2 = 0, h2 = 0, mi2 = 0;
    if (VigilancyGetDate(&y1, &mo1, &d1, &h1, &mi1, &y2, &mo2, &d2, &h2, &mi2) == 0)
        return u"セーフティーデータは、\n記録されていません。";
    return format(u"セーフティーデータは、\n　%4d年%02d月%02d日 %02d時%02d分 から\n　%4d年%02d月%02d日 "
                  u"%02d時%02d分 まで\n記録されています。",
                  y1, mo1, d1, h1, mi1, y2, mo2, d2, h2, mi2);
}

// A station or backsight point of a set-up record, placed by number; a point already on the
// map keeps its name.
void put_setup_point(int32_t number, double x, double y, double z, int32_t zKnown, const char16_t* name) {
    MapPntRec p{};
    int32_t id = 0;
    MapPntRec existing{};
    // Both the lookup and the read must succeed for the old name to be kept. Otherwise at most 19
    // characters of the given name are copied; copy() writes no terminator, so the zeroed record
    // supplies it.
    if (MapdbPnt_GetId(number, &id) == 0 && MapdbPnt_Get(id, &existing) == 0)
        std::memcpy(p.name, existing.name, sizeof p.name);
    else
        std::u16string(name).copy(p.name, 19);
    p.number = number;
    p.x = x;
    p.y = y;
    p.z = z;
    p.zKnown = zKnown;
    p.mark = 81;
    p.colour = 32;
    // Cleared because the lookup above may have left the existing point's id here; the point is
    // placed by the number in p.
    id = 0;
    MapdbPnt_Put(&id, p);
}

} // namespace

// One instance for the whole program. It keeps the last confirmed choice, and a cancelled
// RecoveryDialog leaves it as it was.
RecoveryChoice& recovery_choice() {
    static RecoveryChoice c;
    return c;
}

RecoveryDialog::RecoveryDialog(CWnd* parent) : TDialog(IDD_TABLE_RECOVERY, parent) {}

BOOL RecoveryDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    CWaitCursor wait;
    CheckDlgButton(IDC_TABLE_RECOVERY_TS, BST_CHECKED);
    CheckDlgButton(IDC_TABLE_RECOVERY_GNSS, BST_CHECKED);
    // From 06:00 of the working day (the day before, before six) to this minute.
    const formkit::RecoveryPeriod period = formkit::DefaultRecoveryPeriod();
    struct Range {
        int min, max;
        short digits;
    };
    // One range per part, in the order of RecoveryTime. i % 5 picks the part and i < 5 the start,
    // so field 7 is the day of the end, with the range 1 to 31.
    constexpr Range kRanges[5] = {{0, 9999, 4}, {1, 12, 2}, {1, 31, 2}, {0, 23, 2}, {0, 59, 2}};
    for (int i = 0; i < 10; ++i) {
        const Range& r = kRanges[i % 5];
        const int initial = (i < 5 ? period.start : period.end)[static_cast<size_t>(i % 5)];
        LinkEdit(m_fields[static_cast<size_t>(i)], IDC_TABLE_RECOVERY_FROM_YEAR + i, initial, r.min, r.max,
                 r.digits);
    }
    // The records are opened here just to show which period they cover; the run window opens them
    // again for itself.
    if (open_safety_records(this))
        SetDlgItemText(IDC_TABLE_RECOVERY_PERIOD, recorded_period().c_str());
    else
        EndDialog(IDCANCEL);
    VigilancyEnd();
    ShowWindow(SW_SHOWMAXIMIZED);
    return TRUE;
}

// Nothing is stored until every check has passed. An empty field, or neither kind ticked, leaves
// the window open without a message.
void RecoveryDialog::OnOK() {
    for (TEditInt& f : m_fields)
        if (f.IsNull())
            return;
    const bool ts = IsDlgButtonChecked(IDC_TABLE_RECOVERY_TS) == BST_CHECKED;
    const bool gnss = IsDlgButtonChecked(IDC_TABLE_RECOVERY_GNSS) == BST_CHECKED;
    if (!ts && !gnss)
        return;
    // An end before the start selects nothing: said, the focus where the two first differ.
    formkit::RecoveryTime from{}, to{};
    for (size_t i = 0; i < 5; ++i) {
        from[i] = m_fields[i].GetVal();
        to[i] = m_fields[i + 5].GetVal();
    }
    // A negative result means the period is in order. When year and month agree and the end has
    // the smaller day, first is 2 and the focus goes to m_fields[2], the day of the start.
    if (const int first = formkit::EndBeforeStart(from, to); first >= 0) {
        formkit::EndBeforeStartBox(m_hWnd);
        m_fields[static_cast<size_t>(first)].SetFocus();
        return;
    }
    if (TMessageBox(u"観測データの復旧を\n開始します。\nよろしいですか？", u"確認",
                    MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    RecoveryChoice& c = recovery_choice();
    c.ts = ts ? 1 : 0;
    c.gnss = gnss ? 1 : 0;
    std::copy(from.begin(), from.end(), c.from.begin());
    std::copy(to.begin(), to.end(), c.to.begin());
    EndDialog(IDOK);
}

BEGIN_MESSAGE_MAP(RecoveryRunDialog, TDialog)
ON_WM_TIMER()
END_MESSAGE_MAP()

RecoveryRunDialog::RecoveryRunDialog(CWnd* parent) : TDialog(IDD_TABLE_RECOVERY_RUN, parent) {}

BOOL RecoveryRunDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    // On success the records stay open until OnTimer has replayed them; on failure no timer is
    // started, so no replay runs.
    if (!open_safety_records(this)) {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    ShowWindow(SW_SHOW);
    // The window is painted before the replay holds the thread.
    SetTimer(kReplayTimer, 60, nullptr);
    return TRUE;
}

void RecoveryRunDialog::OnTimer(UINT_PTR id) {
    if (id != kReplayTimer)
        return;
    // The timer serves once. It is stopped before the replay because the message box further down
    // runs a message loop, in which another tick would start a second replay.
    KillTimer(kReplayTimer);
    const RecoveryCounts counts = replay_safety_records(recovery_choice());
    VigilancyEnd();
    // The replay writes without a flush per observation: what the box reports is on the disk first.
    if (!MapToDisk(m_hWnd)) {
        // The replay has already changed the map by now, so it is redrawn on this path too.
        MapWin_DrwAll();
        EndDialog(IDCANCEL);
        return;
    }
    // A period that held nothing of the chosen kinds is said so, not reported as a recovery.
    std::u16string text =
        counts.found == 0 ? formkit::kNothingInPeriod : u"観測データの復旧を\n終了しました。";
    // found also counts station set-ups, including those already on the map, which present leaves
    // out. Found less refused and present is therefore not the number of rows added.
    if (counts.refused > 0)
        text += format(u"\n復旧できなかったデータ：%d件", counts.refused);
    if (counts.present > 0)
        text += format(u"\n既に地図にあったデータ：%d件", counts.present);
    TMessageBox(text.c_str(), u"確認", MB_OK | MB_ICONINFORMATION);
    MapWin_DrwAll();
    EndDialog(IDOK);
}

// The caller opens the safety records before this and closes them after it, and brings the map to
// the disk. A record of a kind not chosen is skipped before it is counted.
RecoveryCounts replay_safety_records(const RecoveryChoice& c) {
    const auto u16 = [](int32_t v) { return static_cast<uint16_t>(v); };
    const auto u8 = [](int32_t v) { return static_cast<uint8_t>(v); };
    VigilancyReadInit(u16(c.from[0]), u8(c.from[1]), u8(c.from[2]), u8(c.from[3]), u8(c.from[4]),
                      u16(c.to[0]), u8(c.to[1]), u8(c.to[2]), u8(c.to[3]), u8(c.to[4]),
                      records::kTableProgram);
    HeiDbInit();
    RecoveryCounts counts;
    bool stationSeen = false;
    uint8_t block[records::kTableRecoveryBlockSize + 6]{};
    // A zero or negative return ends the replay; the counts gathered so far are returned.
    while (VigilancyRead(nullptr, nullptr, nullptr, nullptr, nullptr, block) > 0) {
        switch (block[0]) {
        case records::kTableKindStation: {
            if (c.ts == 0)
                break;
            ++counts.found;
            records::TableStationSetup r{};
            // Copied out rather than cast, because a byte array need not be aligned for the
            // record's type.
            std::memcpy(&r, block, sizeof r);
            // This record gives just the two points. The set-up's observation row comes from a
            // total-station record of kind 0.
            put_setup_point(r.stationNo, r.stationX, r.stationY, r.stationZ, r.stationZKnown, u"器械点");
            put_setup_point(r.backsightNo, r.backsightX, r.backsightY, r.backsightZ, r.backsightZKnown,
                            u"後視点");
            break;
        }
        case records::kTableKindTs: {
            if (c.ts == 0)
                break;
            ++counts.found;
            records::TableTsObservation r{};
            std::memcpy(&r, block, sizeof r);
            // Folded to two values: 0 is a station set-up, and anything else, such as 3, becomes
            // sighting 1.
            const char kind = r.observationKind == 0 ? 0 : 1;
            if (kind == 0) {
                stationSeen = true;
                HeiDbInit();
            } else if (!stationSeen) {
                ++counts.refused; // its station lies before the period: it cannot be placed
                break;
            }
            // Built to be compared with the stored rows; it is not itself written to the map.
            HvdRec row{};
            row.kind = kind;
            row.instrumentPoint = r.stationNo;
            row.targetPoint = r.pointNo;
            row.horizontal = r.horizontal;
            row.vertical = r.vertical;
            row.hasDistance = r.hasDistance;
            row.distance = r.slopeDistance;
            row.targetHeight = r.targetHeight;
            row.instrumentHeight = r.instrumentHeight;
            row.attribute = r.attribute;
            // Three cases follow. A stored row whose point is on the map is not put again; a
            // stored row whose point is gone is put again to rebuild the point, and the second row
            // is then dropped; an unknown row is simply put. For a set-up the row alone decides.
            const bool stored = find_hvd_row(row) >= 0;
            if (stored && (kind == 0 || point_on_map(r.pointNo))) {
                // Already on the map: a station is set up again without a second row.
                if (kind == 0)
                    HeiDbCmpTs(0, kind, r.stationNo, r.pointNo, r.pointNo, r.instrumentHeight, r.targetHeight,
                               static_cast<char>(r.hasDistance), r.attribute, r.horizontal, r.vertical,
                               r.slopeDistance);
                else
                    ++counts.present;
                break;
            }
            // Taken before the put, so that the drop below can tell whether a row was really
            // added; after a refused put that added none, nothing is removed.
            const int32_t rowsBefore = hvd_rows();
            // The last argument packs two settings, connect in the low byte and radial above it:
            // connect 1 and radial 2 give 1 | 512 = 513.
            if (HeiDbPutTs(0, kind, r.stationNo, r.pointNo, r.pointNo, r.instrumentHeight, r.targetHeight,
                           static_cast<char>(r.hasDistance), r.attribute, r.horizontal, r.vertical,
                           r.slopeDistance, r.connectSetting | (r.radialSetting << 8)) != 0)
                ++counts.refused;
            if (stored)
                drop_newest_hvd_row_if_twice(rowsBefore); // the point and its lines rebuilt, the row once
            break;
        }
        case records::kTableKindGnss: {
            if (c.gnss == 0)
                break;
            ++counts.found;
            records::TableGnssObservation r{};
            std::memcpy(&r, block, sizeof r);
            // A record with chainCount 0 begins afresh; one with another count goes on from the
            // state the records before it left.
            if (r.chainCount == 0)
                HeiDbInit();
            const bool stored = find_gps_row(tablestore::GpsRowOf(r)) >= 0;
            // No station is needed here, so a GNSS record is not refused for lying before the
            // first set-up.
            if (stored && point_on_map(r.pointNo)) {
                ++counts.present;
                break;
            }
            records::GnssObservation o{};
            o.solution = r.solution;
            o.floatFlag = r.floatFlag;
            o.pointNo = r.pointNo;
            o.latitude = r.latitude;
            o.longitude = r.longitude;
            o.height = r.height;
            o.antennaHeight = r.antennaHeight;
            o.attribute = r.attribute;
            o.connect = static_cast<int8_t>(r.connectSetting);
            const int32_t rowsBefore = gps_rows();
            if (HeiDbPutGps(0, o) != 0)
                ++counts.refused;
            if (stored)
                drop_newest_gps_row_if_twice(rowsBefore);
            break;
        }
        // Other kinds are passed over uncounted, so a period holding nothing else is reported as
        // empty.
        default:
            break;
        }
    }
    return counts;
}

} // namespace olza::tableobs
