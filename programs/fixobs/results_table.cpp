/*
 * Turns the records of a data set into display texts and into the bytes of a CSV file.
 * FixResultCells is the common source for the list and for the point lines of the file, which
 * differ only in the form of the angles and in the quoting. FixResultsCsv builds the whole file in
 * memory, converting line by line through Append, and FixWriteResultsCsv then hands the finished
 * bytes over for writing.
 */
#include "programs/fixobs/results_table.h"

#include "programs/fixobs/reductions.h"
#include "programs/fixobs/work_record.h"

#include "outside/charmap/charmap.h"
#include "platform/core/format.h"
#include "platform/files/file_ops.h"

#include <vector>

namespace olza::fixobs {

namespace {

using records::FixPointRecord;

// Names the columns in the order of the cells from FixResultCells. It ends in a comma, as the
// point lines do, so both have the same number of fields.
constexpr const char16_t* kHeader = u"状況,3D較差,No,名称,目標高,dX,dY,dZ,水平角,鉛直角,斜距離,X,Y,Z,"
                                    u"観測時刻(正),観測時刻(反),観測,基準X,基準Y,基準Z,";
constexpr size_t kNameColumn = 3; // 名称

// Decides whether the reduced values mean anything: only with the left face done or the point
// complete.
bool Observed(const FixPointRecord& r) {
    return r.status == records::kFixStatusLeft || r.status == records::kFixStatusComplete;
}

std::u16string Time(const records::FixFaceBlock& f) {
    return format(u"%02d:%02d:%02d", f.hour, f.minute, f.second);
}

std::u16string TrimmedName(int number) {
    std::u16string name;
    FixPointName(number, &name);
    FixTrimRight(&name);
    return name;
}

std::u16string Coord(double v) {
    return FixFmtCoord(v, 1);
}

// Shift-JIS bytes of one line; the buffer fits any text, so nothing is cut.
void Append(std::string* out, const std::u16string& line) {
    // A UTF-16 unit takes at most two bytes in Shift-JIS, and one more is kept for the terminator:
    // a line of 10 units gets 21 bytes.
    std::vector<char> bytes(line.size() * 2 + 1);
    const int n = CharmapTCharToChar(line.c_str(), bytes.data(), static_cast<int>(bytes.size()));
    if (n > 0)
        out->append(bytes.data(), static_cast<size_t>(n));
}

} // namespace

FixResultRow FixResultCells(const FixPointRecord& r) {
    static constexpr const char16_t* kMarks[] = {u"未", u"正", u"済", u"×"};
    FixResultRow c;
    // The mark table has four entries; a status outside it leaves the cell empty instead of
    // reading past the end.
    if (r.status < 4)
        c[0] = kMarks[r.status];
    c[2] = format(u"%ld", static_cast<long>(r.pointNo));
    c[3] = TrimmedName(r.pointNo);
    c[4] = FixFmtHeight(r.targetHeight, 1);
    // A record in another state still shows its mark, number, name and target height, but its
    // differences, mean values and observed coordinates stay blank.
    if (Observed(r)) {
        c[1] = FixFmtDist(r.difference3d, 1);
        c[5] = Coord(r.dx);
        c[6] = Coord(r.dy);
        c[7] = Coord(r.dz);
        c[8] = FixFmtAngle(r.meanHorizontal);
        c[9] = FixFmtAngle(r.meanVertical);
        c[10] = FixFmtDist(r.meanSlope, 1);
        if (r.observed.valid != 0) {
            c[11] = Coord(r.observed.x);
            c[12] = Coord(r.observed.y);
            c[13] = Coord(r.observed.z);
        }
    }
    // The times depend on each face's own flag and not on the status, so one can appear without
    // the other.
    if (r.face[0].observed != 0)
        c[14] = Time(r.face[0]);
    if (r.face[1].observed != 0)
        c[15] = Time(r.face[1]);
    // A point never observed has no method to show.
    if (r.status != records::kFixStatusNone)
        c[16] = r.method == 0 ? u"全自動" : u"半自動";
    if (r.reference.valid != 0) {
        c[17] = Coord(r.reference.x);
        c[18] = Coord(r.reference.y);
        c[19] = Coord(r.reference.z);
    }
    return c;
}

// For example, 5,5 becomes "5,5" and a"b becomes "a""b"; text without special characters is
// returned unchanged.
std::u16string FixCsvField(std::u16string_view text) {
    if (text.find_first_of(u",\"\r\n") == std::u16string_view::npos)
        return std::u16string(text);
    std::u16string out = u"\"";
    for (char16_t ch : text) {
        if (ch == u'"')
            out += u'"';
        out += ch;
    }
    return out + u"\"";
}

std::u16string FixCsvName(std::u16string_view name) {
    // The mark is added before the quoting so that it ends up inside the quotes: =A,1 becomes
    // "'=A,1".
    if (!name.empty() && std::u16string_view(u"=+-@\t\r").find(name.front()) != std::u16string_view::npos)
        return FixCsvField(u"'" + std::u16string(name));
    return FixCsvField(name);
}

std::string FixResultsCsv(FixState& s) {
    std::string out;
    // The conversion has to be open for each Append below, so the matching close comes after the
    // last line and nothing may return in between.
    CharmapTCharToChar_Open();
    Append(&out, std::u16string(kHeader) + u"\r\n");

    records::FixStationRecord st;
    FixReadStation(s, &st);
    // The station has one height cell: the elevation when the record is set to use it, otherwise
    // the instrument height.
    const double height = st.useElevation != 0 ? st.elevation : st.instrumentHeight;
    double x = 0, y = 0, z = 0;
    std::u16string xyz;
    if (FixPointXYZ(st.stationPoint, &x, &y, &z) == 0)
        xyz = Coord(x) + u"," + Coord(y) + u"," + Coord(z);
    // The height is column 4, counting from 0, and the seven commas after it lead to column 11,
    // where X, Y and Z start.
    Append(&out, format(u"器械点,,%ld,%s,%s,,,,,,,%s,,,,\r\n", static_cast<long>(st.stationPoint),
                        FixCsvName(TrimmedName(st.stationPoint)).c_str(), FixFmtHeight(height, 1).c_str(),
                        xyz.c_str()));

    FixPointRecord b;
    FixReadBacksight(s, &b);
    std::u16string xy;
    if (FixPointXY(b.pointNo, &x, &y) == 0)
        xy = Coord(x) + u"," + Coord(y);
    // Four commas after the height lead to column 8 for the two angles and the slope distance; X
    // and Y follow in columns 11 and 12, and Z stays empty.
    Append(&out, format(u"後視点,,%ld,%s,%s,,,,%s,%s,%s,%s,,,,\r\n", static_cast<long>(b.pointNo),
                        FixCsvName(TrimmedName(b.pointNo)).c_str(), FixFmtHeight(b.targetHeight, 1).c_str(),
                        FixFmtAngleCsv(b.meanHorizontal).c_str(), FixFmtAngleCsv(b.meanVertical).c_str(),
                        FixFmtDist(b.meanSlope, 1).c_str(), xy.c_str()));

    const int count = FixPointCount(s);
    for (int i = 0; i < count; ++i) {
        FixPointRecord r;
        if (FixReadPoint(s, i, &r) != 0)
            continue;
        FixResultRow cells = FixResultCells(r);
        // Replaces the list form of the angles with the CSV form, only where FixResultCells filled
        // them; otherwise blank cells would gain values.
        if (Observed(r)) {
            cells[8] = FixFmtAngleCsv(r.meanHorizontal);
            cells[9] = FixFmtAngleCsv(r.meanVertical);
        }
        std::u16string line;
        // Only the name gets the spreadsheet guard. A negative difference such as -0.003 goes
        // through FixCsvField and stays a number.
        for (size_t c = 0; c < cells.size(); ++c)
            line += (c == kNameColumn ? FixCsvName(cells[c]) : FixCsvField(cells[c])) + u",";
        Append(&out, line + u"\r\n");
    }
    CharmapTCharToChar_Close();
    return out;
}

bool FixWriteResultsCsv(FixState& s, std::u16string_view path) {
    return write_device_file_atomically(path, FixResultsCsv(s));
}

} // namespace olza::fixobs
