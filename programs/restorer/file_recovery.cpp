#include "programs/restorer/file_recovery.h"

#include "programs/restorer/file_points.h"
#include "programs/restorer/file_readers.h"

#include "outside/charmap/charmap.h"

namespace olza::restorer {

bool FileRecovery::NextLine(std::string* line) {
    if (m_file.ReadLine(line))
        return true;
    m_file.Close();
    return false;
}

RecoveryState LineFileRecovery::Step() {
    std::string line;
    if (!NextLine(&line))
        return RecoveryState::finished;
    return After(Read(line));
}

RecoveryState StdFileRecovery::Step() {
    std::string line;
    if (!NextLine(&line))
        return RecoveryState::finished;
    switch (const StandardMarkerKind kind = MarkerOf(line)) {
    case StandardMarkerKind::stationEnd:
        ShowStation(0);
        return RecoveryState::running;
    case StandardMarkerKind::workEnd:
        ShowPart(0, u"");
        return RecoveryState::running;
    case StandardMarkerKind::fileEnd:
    case StandardMarkerKind::none:
        return RecoveryState::running;
    default:
        return After(Block(kind, line) == Result::more);
    }
}

StdFileRecovery::SightLines StdFileRecovery::ReadSightLines(const std::string& marker) {
    SightLines s;
    StdFields m(marker);
    m.Skip();
    s.sequence = m.Int();
    StdFields l1(Line());
    for (int& v : s.head)
        v = l1.Int();
    s.text = l1.Take();
    StdFields l2(Line());
    s.point = l2.Int();
    s.name = l2.Name();
    StdFields l3(Line());
    for (double& v : s.values)
        v = l3.Real();
    StdFields l4(Line());
    for (int& v : s.tail)
        v = l4.Int();
    return s;
}

std::string FileRecovery::Line() {
    std::string line;
    m_file.ReadLine(&line);
    return line;
}

void FileRecovery::Skip(int lines) {
    for (int i = 0; i < lines; ++i)
        Line();
}

StationLines StdFileRecovery::ReadStationLines() {
    StationLines s;
    {
        const std::string l = Line();
        StdFields f(l);
        s.point = f.Int();
        s.name = f.Name();
        m_points.Put(s.point, s.name);
    }
    s.backsight = StdFields(Line()).Int();
    {
        const std::string l = Line();
        StdFields f(l);
        f.Skip();
        s.elevation = f.Real();
        s.instrumentHeight = f.Real();
        s.scale = f.Real();
        f.Skip();
        s.accuracy = f.Int();
    }
    Skip(1);
    {
        const std::string l = Line();
        StdFields f(l);
        s.date = f.Int();
        s.start = f.Int();
        s.end = f.Int();
    }
    const std::string l = Line();
    StdFields f(l);
    s.weatherCode = f.Int();
    f.Skip();
    s.temperature = f.Real();
    s.pressure = f.Real() * kHpaPerMmHg;
    s.carried = f.Int();
    s.ppm = f.Real();
    // The hectopascal field, where the file has it, holds the pressure as observed.
    if (const std::string hpa = f.Take(); !hpa.empty())
        s.pressure = LeadingReal(hpa);
    return s;
}

void FileRecovery::ShowPart(int number, const std::u16string& name) {
    m_view.ShowWork(number, name);
}

void StdFileRecovery::ShowStation(int number) {
    m_view.ShowExtra(number < 1 ? u"" : NumberText(number));
}

std::u16string CutName(std::u16string name, size_t chars) {
    if (name.size() > chars)
        name.resize(chars);
    while (!name.empty() && name.back() == u' ')
        name.pop_back();
    return name;
}

void SplitSix(int value, uint8_t* out) {
    out[0] = static_cast<uint8_t>(value / 10000);
    out[1] = static_cast<uint8_t>(value / 100 % 100);
    out[2] = static_cast<uint8_t>(value % 100);
}

void FillSetObsSight(const StdFileRecovery::SightLines& l, PointNames& points,
                     records::ObservationRecord* r) {
    r->sequence = l.sequence;
    r->setIndex = static_cast<uint8_t>(l.head[1]);
    r->prismConstant = l.head[2];
    WCHAR text[14] = {};
    CharmapCharToTChar(l.text.c_str(), text, 14);
    std::memcpy(static_cast<void*>(r->remark), text, sizeof text);
    r->pointNo = l.point;
    points.Put(l.point, l.name);
    r->ha = l.values[0];
    r->va = l.values[1];
    r->sd1 = l.values[2];
    r->sd2 = l.values[3];
    r->targetHeight = l.values[6];
    r->source = static_cast<uint8_t>(l.tail[0]);
    r->signClass = static_cast<uint8_t>(l.tail[1] / 100);
    r->materialClass = static_cast<uint8_t>(l.tail[1] % 100);
    r->distanceFlag = r->sd1 > 0 ? 1 : 0;
}

std::unique_ptr<FileRecovery> MakeFileRecovery(int kind, FileView& view) {
    switch (kind) {
    case 0:
        return MakePlaneFileReader(view);
    case 1:
        return MakeBoundFileReader(view);
    case 2:
        return MakeGrabFileReader(view);
    case 3:
        return MakeXsecFileReader(view);
    case 4:
        return MakeProfFileReader(view);
    case 5:
        return MakeKinFileReader(view, 330);
    case 6:
        return MakeKinFileReader(view, 320);
    case 7:
        return MakeCtrlFileReader(view);
    case 8:
        return MakeSpurFileReader(view, 351);
    case 9:
        return MakeSpurFileReader(view, 352);
    default:
        return nullptr;
    }
}

} // namespace olza::restorer
