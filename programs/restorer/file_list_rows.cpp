/*
 * Turns an observation file into the cells of a list. ReadFileListRows takes one line at a time
 * and passes it to the row function for the file's kind. The plane, boundary and section functions
 * pull the further lines of a block through a callback on the same open file, so each branch must
 * take exactly the lines of its block, or data lines would be tested as markers. What has to last
 * from block to block, such as the backsight, the section name or the pending date, lives in
 * variables of ReadFileListRows that are passed by reference.
 */
#include "programs/restorer/file_list_rows.h"

#include "programs/restorer/file_line_kinds.h"
#include "programs/restorer/file_readers.h"
#include "programs/restorer/list_cells.h"
#include "programs/restorer/station_sets.h"
#include "programs/restorer/std_file_lines.h"

#include "outside/charmap/charmap.h"
#include "platform/core/format.h"

#include <cmath>
#include <functional>

namespace olza::restorer {
namespace {

// Cells are matched to columns by position, so the order and number of entries in these tables
// must agree with the rows pushed below.
constexpr ListColumn kPlaneColumns[] = {{u"器械No", 1, 8},  {u"方法", 2, 10},   {u"観測No", 1, 8},
                                        {u"水平角", 1, 11}, {u"鉛直角", 1, 11}, {u"斜距離", 1, 11}};
constexpr ListColumn kBoundColumns[] = {{u"A点No", 1, 8}, {u"B点No", 1, 8}, {u"方法", 2, 11}};
constexpr ListColumn kXsecColumns[] = {{u"測点名", 0, 12}, {u"方法", 0, 12}, {u"名称", 0, 8},
                                       {u"高さ", 1, 11},   {u"距離", 1, 11}, {u"水平角", 1, 11},
                                       {u"鉛直角", 1, 11}, {u"杭長", 1, 9},  {u"左右", 0, 6}};
constexpr ListColumn kKinColumns[] = {{u"点No", 1, 8},      {u"WGS84緯度", 1, 18}, {u"WGS84経度", 1, 18},
                                      {u"楕円体高", 1, 13}, {u"開始時刻", 0, 10},  {u"終了時刻", 0, 10}};
constexpr ListColumn kProfColumns[] = {{u"区分", 0, 12},   {u"名称", 0, 12},   {u"追加距離", 1, 13},
                                       {u"目標高", 1, 11}, {u"水平角", 1, 11}, {u"鉛直角", 1, 11},
                                       {u"斜距離", 1, 11}};

// The next line of the file, empty once it has ended.
using NextLine = std::function<std::string()>;

std::u16string number5(int n) {
    return olza::format(u"%5d", n);
}

// An optional field's cell: empty when nothing is left once its trailing blanks are gone.
std::u16string optional_cell(StdFields& f, const std::function<std::u16string(double)>& cell) {
    // Take uses up the field even when it is blank, so the next read starts at the right one. A
    // blank field gives an empty cell rather than a zero.
    std::string t = f.Take();
    while (!t.empty() && t.back() == ' ')
        t.pop_back();
    return t.empty() ? u"" : cell(LeadingReal(t));
}

// Fixes the call to one argument, so that it can be passed to optional_cell; DistanceCell itself
// takes further arguments.
std::u16string distance(double v) {
    return DistanceCell(v);
}

std::u16string angle(double v) {
    return AngleCell(v);
}

// The station's backsight and the second-face distances of its first-face sightings.
struct PlaneListState {
    int backsight = 0;
    FacePairs pairs;
};

void plane_rows(const std::string& line, const NextLine& next, PlaneListState& s,
                std::vector<ListRow>& rows) {
    switch (MarkerOf(line)) {
    case StandardMarkerKind::headRoute:
    case StandardMarkerKind::headStation:
        for (int i = 0; i < 3; ++i)
            next();
        return;
    case StandardMarkerKind::route:
        for (int i = 0; i < 9; ++i)
            next();
        return;
    // Seven lines follow: the first begins with the station number, the second with the backsight
    // number, and five are passed over. The kept distances are cleared, as they hold for one
    // station only.
    case StandardMarkerKind::station: {
        s.pairs.Clear();
        StdFields l1(next());
        // The station's number as it stands.
        WCHAR station[kStdNameChars + 1] = {};
        CharmapCharToTChar(l1.Take().c_str(), station, kStdNameChars + 1);
        s.backsight = LeadingInt(next());
        for (int i = 0; i < 5; ++i)
            next();
        rows.push_back({station, u"----", u"-----", u"---------", u"---------", u"---------"});
        return;
    }
    case StandardMarkerKind::sight: {
        StdFields l1(next());
        // The file counts classes from 1, the table of names below from 0.
        const int pointClass = l1.Int() - 1;
        const int set = l1.Int();
        const int point = LeadingInt(next());
        StdFields l3(next());
        // The initializers of a declaration run from left to right, so the fields are read in file
        // order. As arguments of one call their order would not be fixed.
        const double ha = l3.Real(), va = l3.Real();
        double d1 = l3.Real();
        l3.Skip();
        const double second1 = l3.Real(), second2 = l3.Real();
        const bool old = LeadingInt(next()) == 2;
        const bool backsight = point == s.backsight;
        // Gives 3 for a backsight and 4 for another point, plus 2 when the fourth line holds 2, so
        // an old backsight is 5. The kind is part of the key for the pairs.
        const int kind = (backsight ? 3 : 4) + (old ? 2 : 0);
        // Set 0 carries the distances for the second face as well. They are kept under kind, class
        // and point, and when set 1 of the same sighting comes, the first of them replaces the
        // distance on its own line. If no pair is found, that line's distance stays.
        if (set == 0)
            s.pairs.Keep({kind, static_cast<int8_t>(pointClass), point, second1, second2});
        else if (double k1 = 0, k2 = 0; set == 1 && s.pairs.Find(kind, pointClass, point, &k1, &k2) == 0)
            d1 = k1;
        static constexpr const char16_t* classes[] = {u"多角", u"境界", u"突出", u"現況"};
        static constexpr const char16_t* faces[] = {u"(1r)", u"(1L)", u"(2L)", u"(2r)", u"(3r)", u"(3L)"};
        std::u16string method = backsight                           ? u"後視"
                                : pointClass >= 0 && pointClass < 4 ? classes[pointClass]
                                                                    : u"";
        if (set >= 0 && set < 6)
            method += faces[set];
        // A distance of zero or less is shown as dashes.
        rows.push_back(
            {u"", method, number5(point), angle(ha), angle(va), d1 > 0 ? distance(d1) : u"---------"});
        return;
    }
    default:
        return;
    }
}

void bound_rows(const std::string& line, const NextLine& next, std::vector<ListRow>& rows) {
    const TenkenLine kind = TenkenMarkerKind(line);
    switch (kind) {
    case TenkenLine::head:
        for (int i = 0; i < 3; ++i)
            next();
        return;
    case TenkenLine::conditions:
        for (int i = 0; i < 3; ++i)
            next();
        rows.push_back({u"-----", u"-----", u"観測条件"});
        return;
    case TenkenLine::twoSides:
    case TenkenLine::direct:
    case TenkenLine::eccentric: {
        next();
        const int a = LeadingInt(next());
        const int b = LeadingInt(next());
        // The eccentric block has one line more than the other two, four instead of three.
        if (kind == TenkenLine::eccentric)
            next();
        const char16_t* method = kind == TenkenLine::twoSides ? u"２辺夾角"
                                 : kind == TenkenLine::direct ? u"直接観測"
                                                              : u"相互偏心";
        rows.push_back({number5(a), number5(b), method});
        return;
    }
    case TenkenLine::tape: {
        next();
        // Both point numbers stand on one line here, as its first and fourth fields.
        StdFields f(next());
        const int a = f.Int();
        f.Skip(2);
        const int b = f.Int();
        next();
        rows.push_back({number5(a), number5(b), u"テープ　"});
        return;
    }
    default:
        return;
    }
}

void xsec_rows(const std::string& line, const NextLine& next, std::u16string& section,
               std::vector<ListRow>& rows) {
    const XsecLine kind = SectionLineKind(line);
    if (kind == XsecLine::head2) {
        next();
        return;
    }
    if (kind != XsecLine::head && kind != XsecLine::oset1 && kind != XsecLine::oset2 &&
        kind != XsecLine::oset3 && kind != XsecLine::takio && kind != XsecLine::lebel &&
        kind != XsecLine::poll)
        return;
    // A head block has two lines. The first gives the section name, which is kept for the rows of
    // the blocks that follow until the next head; the second is read below like the single line of
    // the other kinds.
    if (kind == XsecLine::head) {
        StdFields h(next());
        h.Skip();
        section = CutName(h.Name(), 30);
    }
    StdFields f(next());
    ListRow row(9);
    row[0] = section;
    row[2] = CutName(f.Name(), 6);
    auto side = [&](double v) { return v < 0 ? u"左" : u"右"; };
    switch (kind) {
    case XsecLine::head: {
        // The sign of b tells the side and its size the distance. With a 12.5, b -3.2 and c 0.1
        // the row shows height 12.4, distance 3.2, stake 0.1 and left; a b of 0 counts as right.
        const double a = f.Real(), b = f.Real(), c = f.Real();
        row[1] = u"既知点";
        row[3] = distance(a - c);
        row[4] = distance(std::fabs(b));
        row[7] = DistanceCell(c, 2, 3);
        row[8] = side(b);
        break;
    }
    case XsecLine::oset1:
    case XsecLine::oset2:
        row[1] = kind == XsecLine::oset1 ? u"レベル設置" : u"ＴＳ直接設置";
        row[3] = distance(f.Real());
        break;
    case XsecLine::oset3: {
        // The file has the horizontal angle before the distance, the list after it, hence the
        // crossed cells.
        const double v2 = f.Real(), v3 = f.Real(), v4 = f.Real(), v5 = f.Real();
        row[1] = u"ＴＳ間接設置";
        row[3] = distance(v2);
        row[4] = distance(v4);
        row[5] = angle(v3);
        row[6] = angle(v5);
        break;
    }
    default: {
        // Field 2 the side (1 left), field 3 the second name, then the values.
        const bool left = f.Int() == 1;
        f.Skip();
        // The kinds share three values but use them differently. v4 is the height in each; v5 is
        // the stake length for takio and lebel but the distance for poll. v6 is an angle for takio
        // and the distance for lebel, and poll leaves it out.
        const double v4 = f.Real(), v5 = f.Real(), v6 = f.Real();
        row[8] = left ? u"左" : u"右";
        if (kind == XsecLine::takio) {
            const double v7 = f.Real(), v8 = f.Real();
            row[1] = u"ＴＳ観測";
            row[3] = distance(v4);
            row[4] = distance(v7);
            row[5] = angle(v6);
            row[6] = angle(v8);
            row[7] = DistanceCell(v5, 2, 3);
        } else if (kind == XsecLine::lebel) {
            row[1] = u"レベル観測";
            row[3] = distance(v4);
            row[4] = distance(v6);
            row[7] = DistanceCell(v5, 2, 3);
        } else {
            row[1] = u"ポール観測";
            row[3] = distance(v4);
            row[4] = distance(v5);
        }
        break;
    }
    }
    rows.push_back(std::move(row));
}

void prof_rows(const std::string& line, std::vector<ListRow>& rows) {
    const ProfLine kind = ProfileLineKind(line);
    if (kind == ProfLine::none)
        return;
    // The block is this one line, so no further lines are pulled in; the first Skip passes over
    // the line code.
    StdFields f(line);
    f.Skip();
    ListRow row(7);
    switch (kind) {
    case ProfLine::name:
        f.Skip();
        row[0] = u"縦断開始";
        row[1] = f.Name();
        break;
    case ProfLine::date:
        row[0] = u"観測情報";
        break;
    case ProfLine::info2:
        row[0] = u"気象情報";
        break;
    case ProfLine::info3:
        row[0] = u"路線情報";
        break;
    case ProfLine::header:
        f.Skip(3);
        row[0] = u"縦断情報";
        row[1] = f.Name();
        break;
    case ProfLine::outward:
    case ProfLine::back: {
        f.Skip();
        // 1 means the first run, and another number a repeated one.
        const bool first = f.Int() == 1;
        row[0] = kind == ProfLine::outward ? (first ? u"往路開始" : u"往路再測開始")
                                           : (first ? u"復路開始" : u"復路再測開始");
        break;
    }
    case ProfLine::level:
    case ProfLine::instrument:
        f.Skip();
        row[0] = kind == ProfLine::level ? u"レベル観測" : u"ＴＳ観測";
        row[1] = f.Name();
        row[2] = optional_cell(f, [](double v) { return DistanceCell(v, 6, 4); });
        row[3] = distance(f.Real());
        if (kind == ProfLine::instrument) {
            row[4] = optional_cell(f, angle);
            row[5] = optional_cell(f, angle);
            row[6] = optional_cell(f, distance);
        }
        break;
    // Just the end line gets here, as none has returned above.
    default:
        row[0] = u"縦断終了";
        break;
    }
    rows.push_back(std::move(row));
}

std::u16string date_text(int32_t d) {
    // The year is cut to two digits: for 20240510, 2024 less 20 times 100 leaves 24, shown as
    // 24/05/10.
    return olza::format(u"観測日[%02d/%02d/%02d]", d / 10000 - d / 1000000 * 100, d / 100 % 100, d % 100);
}

// The RTK list's filling state.
struct KinListState {
    // The date of the last GA line, set to 0 once it has been moved back a day.
    int32_t pendingDate = 0;
    std::u16string classText;
    bool inObservation = false, hidden = false;
    std::u16string point, start, end;
};

// A time text less its last four characters.
std::u16string clipped(const std::u16string& t) {
    return t.size() <= 4 ? u"" : t.substr(0, t.size() - 4);
}

void kin_rows(const std::string& line, KinListState& s, FileList& list) {
    const RtkTokens t(line);
    const std::u16string tag = t.Text(1);
    if (tag == u"GA") {
        s.pendingDate = t.Int(3);
        list.dateText = date_text(s.pendingDate);
    } else if (tag == u"GA2") {
        static constexpr const char16_t* classes[] = {u"観測", u"検測", u"再測", u"点検"};
        const int c = t.Int(2);
        // A number outside the table leaves the earlier text. GC1 puts this text into the base
        // line, so GA2 has to come before it.
        if (c >= 0 && c < 4)
            s.classText = classes[c];
    } else if (tag == u"GC1") {
        list.baseText = u"基準点[" + t.Text(6) + u":" + t.Text(7) + u"]  タイプ[" + s.classText + u"]";
    } else if (tag == u"GG1") {
        s.inObservation = true;
        s.point = t.Text(3);
        s.start = clipped(t.Text(5));
        s.end = clipped(t.Text(6));
        // An observation marked 1st gets no row unless a GG0 line with 1 in field 4 comes before
        // its GG4 line, where the row is made.
        s.hidden = t.Text(11) == u"1st";
        std::string start;
        for (char16_t c : s.start)
            start.push_back(c < 0x80 ? static_cast<char>(c) : '?');
        // The hour is tested here, so the call passes time 0 to force the step back. It works on a
        // copy, and clearing pendingDate keeps a later observation from moving the date again.
        if (s.pendingDate != 0 && LeadingInt(start) < 9) {
            int32_t d = s.pendingDate;
            AdjustObservationDate(&d, 0);
            list.dateText = date_text(d);
            s.pendingDate = 0;
        }
    } else if (tag == u"GG0") {
        if (s.inObservation && t.Int(4) == 1)
            s.hidden = false;
    } else if (tag == u"GG4") {
        if (s.inObservation && !s.hidden)
            list.rows.push_back({s.point, t.Text(5), t.Text(6), t.Text(7), s.start, s.end});
        s.inObservation = s.hidden = false;
    }
}

} // namespace

bool HasFileList(int kind) {
    return kind >= 0 && kind <= 9;
}

std::span<const ListColumn> FileListColumns(int kind) {
    switch (kind) {
    case 0:
    case 2:
    case 7:
    case 8:
    case 9:
        return kPlaneColumns;
    case 1:
        return kBoundColumns;
    case 3:
        return kXsecColumns;
    case 4:
        return kProfColumns;
    case 5:
    case 6:
        return kKinColumns;
    default:
        return {};
    }
}

std::optional<FileList> ReadFileListRows(int kind, const std::u16string& path) {
    StdFile file(kListLineBytes);
    // The kind is tested first, so a file of a kind without a list is not opened.
    if (!HasFileList(kind) || !file.Open(path))
        return std::nullopt;
    // The result of ReadLine is ignored: when the file ends inside a block, the row function works
    // on empty lines and still finishes its row. The callback refers to file and must not outlive
    // this call.
    const NextLine next = [&file] {
        std::string l;
        file.ReadLine(&l);
        return l;
    };
    FileList list;
    std::u16string section;
    KinListState kin;
    PlaneListState plane;
    std::string line;
    while (file.ReadLine(&line)) {
        // After the check above, 7 and up means 7 to 9, and the last branch is left with kinds 5
        // and 6.
        if (kind == 0 || kind == 2 || kind >= 7)
            plane_rows(line, next, plane, list.rows);
        else if (kind == 1)
            bound_rows(line, next, list.rows);
        else if (kind == 3)
            xsec_rows(line, next, section, list.rows);
        else if (kind == 4)
            prof_rows(line, list.rows);
        else
            kin_rows(line, kin, list);
    }
    return list;
}

} // namespace olza::restorer
