// The recording side of the observation screen: the checks of a record request, storing the
// observation the link collected, the observation types and their point list, UNDO and the
// search for a point at the current position.

#include "programs/kinobs/obs_screen.h"

#include "programs/kinobs/delete_refused.h"
#include "programs/kinobs/differences_dialog.h"
#include "programs/kinobs/gnss_link.h"
#include "programs/kinobs/init_check_dialog.h"
#include "programs/kinobs/kinobs_resource.h"
#include "programs/kinobs/obs_store.h"
#include "programs/kinobs/observation_record.h"
#include "programs/kinobs/program.h"
#include "programs/kinobs/settings.h"
#include "programs/kinobs/work_record.h"

#include "programs/gnss-common/formats.h"
#include "programs/gnss-common/point_helpers.h"

#include "libs/prefstore/prefstore.h"
#include "platform/core/format.h"
#include "platform/mfc/wait_cursor.h"
#include "platform/user/controls/button.h"

#include <cstdlib>
#include <string>

namespace olza::kinobs {

namespace {

// Both marks are a single UTF-16 unit. Marked replaces exactly one unit and the number parsers
// skip a fixed count, so a longer mark would break them.
constexpr char16_t kDone[] = u"○";
constexpr char16_t kOpen[] = u"　";

// The point number of a list item: after its two-character mark.
int32_t NumberOfItem(const std::u16string& item) {
    if (item.size() < 3)
        return 0;
    // Narrowing each unit to char is enough because digits survive it and atoi stops at the colon
    // before the name. "○    12 : A" leaves "   12 : A", which gives 12.
    const std::u16string rest = item.substr(2);
    return std::atoi(std::string(rest.begin(), rest.end()).c_str());
}

// Returns 0 when nothing follows the given position, the same result as for text without a number.
int32_t NumberAfter(const std::u16string& text, size_t from) {
    if (from >= text.size())
        return 0;
    const std::u16string rest = text.substr(from);
    return std::atoi(std::string(rest.begin(), rest.end()).c_str());
}

// The start and end numbers of a baseline item: after its one-character mark and after "→".
int32_t StartOfBaselineItem(const std::u16string& item) {
    return NumberAfter(item, 1);
}

int32_t EndOfBaselineItem(const std::u16string& item) {
    // The item must contain the arrow written by BuildBaselineList; without it the end number is
    // 0.
    const size_t arrow = item.find(u'→');
    return arrow == std::u16string::npos ? 0 : NumberAfter(item, arrow + 1);
}

// The mark of a list item changed, the rest kept.
std::u16string Marked(const std::u16string& item, bool done) {
    // An empty item yields just the mark, since substr then starts at 0.
    return (done ? kDone : kOpen) + item.substr(item.empty() ? 0 : 1);
}

// The blank after the mark belongs to the format NumberOfItem expects. Baseline items have no such
// blank, so NumberOfItem would cut the first digit of a five-digit number there: "○12345:" would
// give 2345.
std::u16string ItemText(bool done, int32_t number, const std::u16string& name) {
    return (done ? kDone : kOpen) + format(u" %5d : ", static_cast<int>(number)) + name;
}

// A row out of range, including the -1 of an empty selection, gives an empty string, which the
// callers read as number 0 and not done.
std::u16string ListItem(const CComboBox& list, int row) {
    CString text;
    if (row < 0 || row >= list.GetCount())
        return {};
    list.GetLBText(row, text);
    return std::u16string(text.GetString());
}

} // namespace

int ObsScreen::SelectedListNumber() const {
    return NumberOfItem(ListItem(m_points, m_points.GetCurSel()));
}

// The list text itself holds the done state, so whatever changes an item must keep its mark right.
bool ObsScreen::SelectedItemDone() const {
    return ListItem(m_points, m_points.GetCurSel()).starts_with(kDone);
}

// Runs the refusals in order and switches recording on only when none applies. Nothing is stored
// here; StoreObservation does that once the link has a position.
void ObsScreen::AcceptRecordRequest() {
    RoverWork& w = Work();
    CString baseText;
    GetDlgItemText(IDC_OBS_BASE, baseText);
    // The base text shown on the screen serves as the sign that a base station is settled.
    if (baseText.IsEmpty()) {
        Box(u"基準点が確定してないため登録できません。", u"エラー", MB_ICONHAND);
        return;
    }
    const int type = m_types.GetCurSel();
    // Only type 0 takes a typed number; the other types take theirs from the list and need no
    // entry check.
    if (type == 0) {
        const int number = m_no.GetPno();
        const char16_t* refusal = nullptr;
        if (number == kNoValue || number < 1)
            refusal = u"観測点Noを入力してください。";
        else if (number == BaseNumber())
            refusal = u"基準局と同一Noです。";
        if (refusal) {
            Box(refusal, u"入力エラー", MB_ICONHAND);
            m_no.SetFocusPnonm();
            return;
        }
    }
    // A full work file ends the screen as well as the request, as AfterStored does when it stores
    // the last permitted observation.
    if (w.ObservationCount() >= kObservationLimit) {
        Link().recOff();
        Box(u"制限登録点数を超えるため登録できません。", u"エラー", MB_ICONHAND);
        EndScreen();
        return;
    }
    // In quasi-simultaneous mode the baseline decides, not the point. PointObserved is not asked,
    // so a point already stored can be occupied again as part of another baseline.
    if (Quasi()) {
        if (!AcceptBaseline(type, m_no.GetPno()))
            return;
    } else if (type == 0 && w.PointObserved(m_no.GetPno())) {
        Box(u"観測済みです。", u"入力エラー", MB_ICONHAND);
        m_no.SetFocusPnonm();
        return;
    } else if (type != 0 && SelectedItemDone()) {
        Box(u"観測済みです。", u"エラー", MB_ICONHAND);
        return;
    }
    Link().recOn();
}

// The baseline checks of a request in quasi-simultaneous mode; false when refused.
bool ObsScreen::AcceptBaseline(int type, int32_t number) {
    const Baselines& lines = Work().Lines();
    if (type == 0) {
        // A start point has no partner yet, so there is no baseline to check until the end point
        // is due.
        if (!m_endPointNext)
            return true;
        switch (lines.Check(0, 0, lines.PendingPoint(), number)) {
        case 1:
            Box(u"始点から観測を行ってください。", u"エラー", MB_ICONHAND);
            return false;
        case 2:
            Box(u"始点と同一点Noです。", u"入力エラー", MB_ICONHAND);
            return false;
        case 4:
            Box(u"観測済み基線です。", u"入力エラー", MB_ICONHAND);
            return false;
        default:
            return true;
        }
    }
    if (SelectedItemDone()) {
        Box(u"観測済み基線です。", u"エラー", MB_ICONHAND);
        return false;
    }
    // For a listed baseline too, only the end point is compared with the pending start.
    if (!m_endPointNext)
        return true;
    const std::u16string item = ListItem(m_points, m_points.GetCurSel());
    const ObservationType t = TypeOfIndex(type);
    // The selected item supplies both ends, so a selection moved to another baseline after the
    // start was stored is compared with the pending start here.
    const int result = lines.Check(t.kind, t.remeasure, StartOfBaselineItem(item), EndOfBaselineItem(item));
    if (result == 3) {
        Box(u"基線の始終点が合いません。\n始点から観測を行ってください。", u"エラー", MB_ICONHAND);
        return false;
    }
    if (result != 0) {
        Box(u"始点から観測を行ってください。", u"エラー", MB_ICONHAND);
        return false;
    }
    return true;
}

// The initialisation check of a stored pair; false when the measurement is dropped.
bool ObsScreen::ConfirmCheckPair(const records::RtkObsRec& rec) {
    // The link is paused while the dialog is open and resumed before the answer is looked at, so
    // cancelling resumes it as well.
    Link().pauseWin(1);
    // In the first stage the record is also its own comparison partner, so the dialog receives the
    // same measurement twice.
    if (!m_checkSecond)
        m_checkFirst = rec;
    InitCheckDialog dialog(m_checkSecond, m_checkFirst, rec, this);
    const INT_PTR answer = dialog.DoModal();
    Link().pauseWin(0);
    // Cancelling leaves m_checkSecond as it was, so the same stage is measured again; in the first
    // stage the next record then replaces m_checkFirst.
    if (answer == IDCANCEL)
        return false;
    if (!m_checkSecond) {
        // The first half is accepted: the receiver is restarted so that the second half rests on a
        // new initialisation.
        m_checkSecond = true;
        m_checkArmed = false; // armed again by the fix after the re-initialisation
        ShowCheckProgress();
        Link().roverRestart(0);
    } else {
        OnAbandonCheck(); // the pair is complete: the check is disarmed and hidden
        ShowCheckProgress();
    }
    return true;
}

// Builds a record from the link's position and the screen's settings, lets the user confirm it
// where a check asks for that, appends it and hands over to AfterStored. m_recordBusy is set for
// the whole run, and each early return must clear it; on the full path AfterStored does so.
void ObsScreen::StoreObservation() {
    m_recordBusy = true;
    RoverWork& w = Work();
    gnss::GpsPosRec pos{};
    if (Link().getPosRec(&pos) != 0) {
        m_recordBusy = false;
        return;
    }
    const int type = m_types.GetCurSel();
    int32_t number = 0;
    std::u16string name;
    if (type == 0) {
        number = m_no.GetPno();
        name = m_name.GetPnm().GetString();
    } else if (Quasi()) {
        // One list item serves two recordings. For the baseline 12→15 the first stores point 12
        // and the second, with m_endPointNext set, point 15.
        const std::u16string item = ListItem(m_points, m_points.GetCurSel());
        number = m_endPointNext ? EndOfBaselineItem(item) : StartOfBaselineItem(item);
        gnsscommon::GetPointName(number, &name);
    } else {
        number = SelectedListNumber();
        gnsscommon::GetPointName(number, &name);
    }
    ObservationInputs in;
    in.runId = static_cast<int16_t>(w.LastId());
    WCHAR model[64] = {}, serial[64] = {};
    Link().getRecvInfo(model, serial);
    in.receiverModel = model;
    in.receiverSerial = serial;
    in.antennaMm = RoverAntennaSetting(u"RovAntenaHigt");
    in.typeIndex = type;
    in.point = number;
    const bool checking = m_checkArmed && Settings().check.initCheck;
    // The stage goes into the inputs before ConfirmCheckPair advances m_checkSecond, so the record
    // describes the half it was measured in: 1 first, 2 second, 0 no check.
    in.checkStage = checking ? (m_checkSecond ? 2 : 1) : 0;
    // A hidden box counts as unticked even if its check state is still set, as after OnTypeChanged
    // has hidden it.
    const bool saveVisible = GetDlgItem(IDC_OBS_SAVE_POINTS)->IsWindowVisible() != FALSE;
    in.inPointList = saveVisible && IsDlgButtonChecked(IDC_OBS_SAVE_POINTS) == BST_CHECKED;
    in.baselineStart = Quasi() && !m_endPointNext;
    in.fixCount = m_fixCount;
    const auto geo = Settings().Geo();
    const bool geoid = Settings().geoid == 1;
    // Gives the "none" value when geoid correction is off or the height cannot be computed.
    in.geoid = RecordGeoidHeight(geo, geoid, pos.latitude, pos.longitude, pos.height);
    in.initSats = GetIntJkn(u"InitEisei");
    in.initElevation = GetIntJkn(u"InitGyokaku");
    in.saveEpochs = GetIntJkn(u"SaveEpoc");
    in.saveEpochsOn = GetIntJkn(u"SaveEpocFlg") == 1;
    in.date = gnsscommon::TodayYmd();
    const int attribute = m_attribute.GetVal();
    in.attribute = attribute == kNoValue ? 0 : attribute;
    records::RtkObsRec rec = BuildObservation(pos, in);

    // The initialisation check takes precedence: while it runs, the differences dialog is not
    // shown. Type 0 does not get the differences dialog either.
    if (checking) {
        if (!ConfirmCheckPair(rec)) {
            m_recordBusy = false;
            return;
        }
    } else if (Settings().check.showDiff && type != 0) {
        Link().pauseWin(1);
        DifferencesDialog dialog(rec, this);
        const INT_PTR answer = dialog.DoModal();
        Link().pauseWin(0);
        // Any answer but OK drops the measurement before it reaches the work file.
        if (answer != IDOK) {
            m_recordBusy = false;
            return;
        }
    }

    if (!AppendObservation(*this, w, rec, &m_lastDate)) {
        // Nothing stored: the number is kept for another try.
        m_recordBusy = false;
        return;
    }
    // The first half of a check pair is stored but leaves diagram, lists and entry fields
    // untouched, so the same point stays set for the second half.
    if (rec.checkStage == 1) {
        m_recordBusy = false;
        return;
    }
    AfterStored(rec, name);
}

// Brings the screen into line with a record already stored. m_endPointNext still describes the
// point just recorded until SetEndPointNext flips it near the end, so the steps that test it must
// come before that.
void ObsScreen::AfterStored(const records::RtkObsRec& rec, const std::u16string& name) {
    RoverWork& w = Work();
    if (Quasi())
        w.Lines().Pair(rec);
    const PlanePoint p = StoredPlanePoint(Settings().Geo(), Settings().geoid == 1, rec.latitude,
                                          rec.longitude, rec.height, GetIntJkn(u"ZhyHoho"));
    // With the box visible, a tick registers the coordinates and no tick just the name; with it
    // hidden, neither is written.
    if (GetDlgItem(IDC_OBS_SAVE_POINTS)->IsWindowVisible()) {
        if (IsDlgButtonChecked(IDC_OBS_SAVE_POINTS) == BST_CHECKED)
            TellNotStored(rec.point, gnsscommon::PutPointXYZ(rec.point, name, p.x, p.y, p.elevation));
        else
            gnsscommon::PutPointName(rec.point, name);
    }
    // Only kind 0 adds to the diagram; other kinds measure points that Undo must not remove from
    // it either.
    if (rec.kind == 0) {
        if (Quasi())
            m_diagram.AddBaselinePoint(rec.point, name, p.x, p.y, rec.baselineStart == 1);
        else
            m_diagram.AddPoint(rec.point, name, p.x, p.y, rec.attribute);
    }
    // Remeasuring with the last remeasurement offered opens the next one, up to the fifth.
    const int type = m_types.GetCurSel();
    // After remeasurement 1 this adds TypeText(4), after remeasurement 4 TypeText(7), and after
    // the fifth nothing. Requiring the last list entry keeps a repeat of an earlier remeasurement
    // from adding a duplicate.
    if (rec.kind == 2 && type == m_types.GetCount() - 1 && rec.remeasure >= 1 && rec.remeasure <= 4)
        m_types.AddString(TypeText(rec.remeasure + 3).c_str());
    m_prevKnown = true;
    m_prevLat = rec.latitude;
    m_prevLon = rec.longitude;
    m_prevHeight = rec.height;
    const int row = m_points.GetCurSel();
    auto markSelected = [&](const std::u16string& item) {
        // A combo box item's text cannot be changed in place, so it is deleted and inserted at the
        // same row. The selection then moves on one row but stays on the last: of five rows, 1
        // leads to 2 and 4 stays 4.
        m_points.DeleteString(row);
        m_points.InsertString(row, item.c_str());
        m_points.SetCurSel(row + 1 < m_points.GetCount() ? row + 1 : row);
    };
    if (!m_endPointNext) {
        // A new point prepares the next number. In quasi-simultaneous mode a listed start point
        // changes nothing in the list, because its baseline is not finished until the end is
        // stored.
        if (rec.kind == 0) {
            PutNextPoint(0, rec.point, name);
            LoadNextPoint();
        } else if (!Quasi()) {
            markSelected(ItemText(true, rec.point, name));
        }
    } else if (rec.kind != 0) {
        markSelected(Marked(ListItem(m_points, row), true));
    }
    // A used attribute goes into the saved history and the field is emptied, so the next
    // observation does not inherit it.
    if (m_attribute.GetVal() != kNoValue) {
        m_history.Add(format(u"%4d", m_attribute.GetVal()));
        m_history.Save(u"ZokuseiHist");
        m_attribute.SetVal(kNoValue);
    }
    // The busy flag is cleared and recording stopped before the message opens, and the return
    // skips the steps that prepare another observation.
    if (w.ObservationCount() == kObservationLimit) {
        m_recordBusy = false;
        Link().recOff();
        Box(u"制限登録点数まで登録しました。\n観測を終了します。", u"確認", MB_ICONINFORMATION);
        EndScreen();
        return;
    }
    // Start and end points alternate, so each stored observation flips which one is expected.
    if (Quasi())
        SetEndPointNext(!m_endPointNext);
    // The second half of a check pair cannot be undone from here, as UNDO would remove just one of
    // the two records.
    EnableUndo(rec.checkStage == 0);
    m_recordBusy = false;
}

// m_currentType holds the type in force and changes only after the checks pass. Those checks run
// only when leaving type 0, so resetting the selection to 0 on refusal brings both back into
// agreement.
void ObsScreen::OnTypeChanged() {
    const int k = m_types.GetCurSel();
    if (k == m_currentType)
        return;
    Link().recOff();
    RoverWork& w = Work();
    if (Quasi() && m_currentType == 0 && w.Lines().OutboundCount() == 0) {
        Box(u"登録基線がありません。", u"エラー", MB_ICONHAND);
        m_types.SetCurSel(0);
        return;
    }
    if (!Quasi() && m_currentType == 0) {
        bool any = false;
        // First halves of check pairs do not count, matching BuildPointList, which leaves them
        // out; otherwise the list could come up empty.
        for (int i = 0; i < w.ObservationCount() && !any; ++i)
            any = w.IndexEntry(i).checkStage != 1;
        if (!any) {
            Box(u"登録点がありません。", u"エラー", MB_ICONHAND);
            m_types.SetCurSel(0);
            GetDlgItem(IDC_OBS_SAVE_POINTS)->ShowWindow(SW_SHOW);
            return;
        }
    }
    if (!Quasi())
        GetDlgItem(IDC_OBS_SAVE_POINTS)->ShowWindow(k == 1 || k == 2 ? SW_HIDE : SW_SHOW);
    EnableUndo(false);
    // The question appears only with initMsg set. A yes restarts the receiver and, if the
    // initialisation check is in use, starts that again too.
    if (Settings().check.initMsg && Box(u"観測ﾀｲﾌﾟの変更が行なわれました。\n\n再初期化を行いますか？",
                                        u"確認", MB_YESNO | MB_ICONQUESTION) == IDYES) {
        Link().roverRestart(0);
        if (Settings().check.initCheck)
            ResetInitCheck();
    }
    // Must be set before the lists are built, since both builders take the type from
    // m_currentType.
    m_currentType = k;
    if (Quasi()) {
        // A new type begins with a start point, whatever was expected before.
        SetEndPointNext(false);
        if (k >= 1)
            BuildBaselineList();
    } else if (k >= 1) {
        BuildPointList(0);
    }
    ShowPointEntry(k == 0);
}

void ObsScreen::BuildBaselineList() {
    const Baselines& lines = Work().Lines();
    const ObservationType t = TypeOfIndex(m_currentType);
    m_points.ResetContent();
    const int n = lines.OutboundCount();
    // A missing name becomes a blank, so the text between the colon and the arrow is never empty.
    auto nameOf = [](int32_t number) {
        std::u16string name;
        gnsscommon::GetPointName(number, &name);
        return name.empty() ? std::u16string(u" ") : name;
    };
    // With three baselines the return run lists indexes 2, 1, 0 and the other kinds 0, 1, 2.
    for (int j = 0; j < n; ++j) {
        // The return run goes from the last baseline back, each from its end to its start.
        const int i = t.kind == 1 ? n - 1 - j : j;
        Baseline b;
        bool found = false;
        if (lines.Get(t.kind, t.remeasure, i, &b, &found) != 0)
            continue;
        // The layout is what StartOfBaselineItem and EndOfBaselineItem parse: mark, number, colon,
        // name, arrow, number. It must change together with them.
        const std::u16string item = (found ? kDone : kOpen) +
                                    format(u"%5d:", static_cast<int>(b.start.point)) + nameOf(b.start.point) +
                                    u"→" + format(u"%5d:", static_cast<int>(b.end.point)) +
                                    nameOf(b.end.point);
        m_points.AddString(item.c_str());
    }
    m_points.SetCurSel(0);
}

// Steps the baseline state back by one point; Undo has already deleted the record.
void ObsScreen::UndoBaseline(const records::RtkObsRec& rec, const std::u16string& name) {
    Baselines& lines = Work().Lines();
    const bool start = rec.baselineStart == 1;
    // The undone point is the one to measure next: after a start a start is expected again, after
    // an end an end.
    SetEndPointNext(!start);
    lines.Undo(rec.kind, rec.remeasure, start);
    if (rec.kind == 0) {
        m_no.SetPnonm(rec.point, name.c_str());
        m_no.SetFocusPnonm();
        return;
    }
    // A start point left no mark in the list, so there is nothing to take back.
    if (start)
        return;
    for (int row = 0; row < m_points.GetCount(); ++row) {
        const std::u16string item = ListItem(m_points, row);
        // The pending point is read after lines.Undo, and both ends must match because several
        // baselines can share one point.
        if (StartOfBaselineItem(item) == lines.PendingPoint() && EndOfBaselineItem(item) == rec.point) {
            m_points.DeleteString(row);
            m_points.InsertString(row, Marked(item, false).c_str());
            m_points.SetCurSel(row);
            break;
        }
    }
}

// Lists the points of kind 0 and marks those already measured under the current type. It works in
// stored order, so a later measurement finds the entry made by its original; one without an
// original is ignored.
void ObsScreen::BuildPointList(int select) {
    RoverWork& w = Work();
    const ObservationType type = TypeOfIndex(m_currentType);
    struct Entry {
        int32_t number;
        bool done;
    };
    std::vector<Entry> entries;
    for (int i = 0; i < w.ObservationCount(); ++i) {
        const ObsIndexEntry& e = w.IndexEntry(i);
        if (e.checkStage == 1)
            continue; // the first half of a check pair
        if (e.kind == 0)
            entries.push_back({e.point, false});
        else if (e.kind == type.kind && e.remeasure == type.remeasure)
            for (Entry& earlier : entries)
                if (earlier.number == e.point) {
                    // The first entry with the number takes the mark, and the search ends there.
                    earlier.done = true;
                    break;
                }
    }
    m_points.ResetContent();
    for (const Entry& e : entries) {
        std::u16string name;
        gnsscommon::GetPointName(e.number, &name);
        m_points.AddString(ItemText(e.done, e.number, name).c_str());
    }
    m_points.SetCurSel(select);
}

void ObsScreen::Undo() {
    Link().recOff();
    if (Box(u"UNDOを行います。\n\nよろしいですか？", u"確認", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    RoverWork& w = Work();
    const int last = w.ObservationCount() - 1;
    records::RtkObsRec rec;
    if (last < 0)
        return;
    // The record is read before it is deleted because the steps below need its point, kind and
    // baseline end. If the read fails, the deletion is not attempted.
    if (w.GetObservation(last, &rec) != 0 || w.DeleteObservation(last) != 0) {
        // Silence would look like an UNDO that left the screen behind: the point is still stored.
        Box(kDeleteFailed, kDeleteTitle, MB_ICONHAND);
        return;
    }
    std::u16string name;
    gnsscommon::GetPointName(rec.point, &name);
    // Mirrors AfterStored, which puts only kind 0 on the diagram.
    if (rec.kind == 0)
        m_diagram.RemovePoint(rec.point);
    if (Quasi()) {
        UndoBaseline(rec, name);
    } else if (rec.kind == 0) {
        m_no.SetPnonm(rec.point, name.c_str());
        m_no.SetFocusPnonm();
    } else {
        for (int row = 0; row < m_points.GetCount(); ++row) {
            const std::u16string item = ListItem(m_points, row);
            // Only a marked item is reset; its text is built anew with the open mark and it is
            // selected for measuring again.
            if (NumberOfItem(item) == rec.point && item.starts_with(kDone)) {
                m_points.DeleteString(row);
                m_points.InsertString(row, ItemText(false, rec.point, name).c_str());
                m_points.SetCurSel(row);
                break;
            }
        }
    }
    // UNDO goes back one observation; the next stored one enables it again.
    EnableUndo(false);
}

void ObsScreen::SearchPoint() {
    double lat = 0, lon = 0, h = 0;
    if (Link().getPos3(&lat, &lon, &h) != 0)
        return;
    Link().recOff();
    const int type = m_types.GetCurSel();
    // With a start point stored, the selected baseline must stay until its end is measured, and a
    // search could move the selection.
    if (Quasi() && type != 0 && m_endPointNext) {
        Box(u"終点観測前には検索は行えません。", u"エラー", MB_ICONHAND);
        return;
    }
    if (Box(u"現在の測位値より点を検索します。\n\nよろしいですか？", u"確認", MB_YESNO | MB_ICONQUESTION) !=
        IDYES)
        return;
    int32_t found = 0;
    bool shown = false;
    {
        CWaitCursor wait; // the search reads the stored observations
        // Type 0 fills the number field with the point found; the other types only select its row.
        if (Work().Nearest(lat, lon, h, type == 0, &found) == 0) {
            if (type == 0) {
                std::u16string name;
                gnsscommon::GetPointName(found, &name);
                m_no.SetPnonm(found, name.c_str());
                shown = true;
            } else {
                // Baseline items are matched by their start point. A point found but absent from
                // the list leaves shown false and gets the same message as no point at all.
                for (int row = 0; row < m_points.GetCount(); ++row)
                    if ((Quasi() ? StartOfBaselineItem(ListItem(m_points, row))
                                 : NumberOfItem(ListItem(m_points, row))) == found) {
                        m_points.SetCurSel(row);
                        shown = true;
                        break;
                    }
            }
        }
    }
    if (!shown)
        Box(u"現在位置から半径２ｍ以内に観測点は存在しませんでした。", u"確認", MB_ICONSTOP);
}

} // namespace olza::kinobs
