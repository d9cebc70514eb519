#include "programs/coordcheck/check_texts.h"

#include "outside/charmap/charmap.h"

#include "libs/formkit/list_handlers.h"
#include "libs/pointstore/pointstore.h"
#include "platform/core/format.h"
#include "platform/core/handles.h"
#include "platform/files/file_api.h"

namespace olza::coordcheck {

namespace {

constexpr size_t kNameWidth = 16;
constexpr int kLineBytes = 260;

std::u16string Fixed(const char16_t* f, double v) {
    return format(f, v);
}

bool NeedsQuotes(const std::u16string& s) {
    return s.find_first_of(u",\"\r\n") != std::u16string::npos;
}

} // namespace

const std::array<const char16_t*, kResultColumns>& ResultColumnTitles() {
    static const std::array<const char16_t*, kResultColumns> titles = {
        u"状況",   u" 較差 ",   u" No  ",    u"  名称          ", u"目標高",           u"  DX  ",           u"  DY  ",
        u"  DZ  ", u" 水平角 ", u" 鉛直角 ", u" 斜距離 ",         u"     X      ", u"     Y      ", u"     Z      "};
    return titles;
}

bool ResultColumnRight(int column) {
    return column != 0 && column != 3;
}

std::u16string ResultColumnText(const CheckPointView& v, int column) {
    const CheckPointRecord& r = v.record;
    const bool measured = r.state == records::kCheckMeasured;
    switch (column) {
    case 0:
        return r.state == records::kCheckMeasured ? u" 済 " : r.state == records::kCheckFailed ? u" × " : u" 未 ";
    case 1:
        return v.reference ? Fixed(u"%6.3f", v.diff3D) : u"";
    case 2:
        return format(u"%5ld", long{r.pointNo});
    case 3:
        return GetPointName(r.pointNo);
    case 4:
        return Fixed(u"%6.3f", r.targetHeight);
    case 5:
        return v.reference ? Fixed(u"%6.3f", v.dX) : u"";
    case 6:
        return v.reference ? Fixed(u"%6.3f", v.dY) : u"";
    case 7:
        return v.reference ? Fixed(u"%6.3f", v.dZ) : u"";
    case 8:
        return measured ? Fixed(u"%.4f", r.horizontalAngle) : u"";
    case 9:
        return measured ? Fixed(u"%.4f", r.verticalAngle) : u"";
    case 10:
        return measured ? Fixed(u"%.3f", r.slopeDistance) : u"";
    case 11:
        return measured ? Fixed(u"%.3f", r.x) : u"";
    case 12:
        return measured ? Fixed(u"%.3f", r.y) : u"";
    case 13:
        return measured ? Fixed(u"%.3f", r.z) : u"";
    default:
        return u"";
    }
}

int GetPointName(int number, std::u16string* name) {
    name->clear();
    const int i = number > 0 ? JZaSearchNo(number) : -1;
    WCHAR text[64] = {};
    if (i < 0 || JZaGetName(i, text) != 0)
        return -1;
    *name = text;
    if (name->size() > kNameWidth)
        name->resize(kNameWidth);
    name->append(kNameWidth - name->size(), u' ');
    return 0;
}

int PointXYZMissing(int number) {
    const int i = number > 0 ? JZaSearchNo(number) : -1;
    return i >= 0 && JZaHasXY(i) == 0 && JZaHasZ(i) == 0 ? 0 : -1;
}

std::u16string CsvLine(const std::array<std::u16string, 13>& fields) {
    std::u16string line;
    for (const std::u16string& f : fields) {
        if (NeedsQuotes(f)) {
            line += u'"';
            for (char16_t c : f) {
                if (c == u'"')
                    line += u'"';
                line += c;
            }
            line += u'"';
        } else {
            line += f;
        }
        line += u',';
    }
    line += u"\r\n";
    return line;
}

std::u16string CsvTitleLine() {
    std::array<std::u16string, 13> fields;
    for (size_t c = 1; c < kResultColumns; ++c) {
        for (const char16_t* p = ResultColumnTitles()[c]; *p != 0; ++p)
            if (*p != u' ')
                fields[c - 1] += *p;
    }
    return CsvLine(fields);
}

std::u16string CsvPointLine(const CheckPointView& view) {
    std::array<std::u16string, 13> fields;
    for (int c = 1; c < kResultColumns; ++c)
        fields[size_t(c) - 1] = ResultColumnText(view, c);
    return CsvLine(fields);
}

int WriteCheckCsv(const std::u16string& path, const std::vector<CheckPointView>& views) {
    formkit::ReportsHeld held;
    CharmapTCharToChar_Open();
    int result = -1;
    HANDLE f = CreateFile(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f != INVALID_HANDLE_VALUE && f != nullptr) {
        // A refused write is a failure too: the surveyor must not take a short file for whole.
        auto put = [&](const std::u16string& line) {
            char buffer[kLineBytes] = {};
            const int n = CharmapTCharToChar(line.c_str(), buffer, kLineBytes);
            DWORD written = 0;
            return n >= 0 && WriteFile(f, buffer, static_cast<DWORD>(n), &written, nullptr) &&
                   written == static_cast<DWORD>(n);
        };
        bool ok = put(CsvTitleLine());
        for (size_t i = 0; ok && i < views.size(); ++i)
            ok = put(CsvPointLine(views[i]));
        const bool closed = CloseHandle(f) != 0;
        result = ok && closed ? 0 : -1;
    }
    CharmapTCharToChar_Close();
    return result;
}

std::u16string TimeEstimate(long elapsedMs, long turned, long toMeasure, long done) {
    const long perPoint = turned > 0 ? elapsedMs / turned : 0;
    const long remaining = perPoint * (toMeasure - done) / 1000;
    const long m = remaining / 60, s = remaining % 60;
    if (m >= 1) {
        if (s > 45)
            return format(u"推定残り %2ld分    ", m + 1);
        if (s > 30)
            return format(u"推定残り %2ld分30秒", m);
        if (s > 15)
            return format(u"推定残り %2ld分15秒", m);
        return format(u"推定残り %2ld分    ", m);
    }
    if (s > 10)
        return format(u"推定残り %ld0秒", s / 10);
    return format(u"推定残り %2ld秒", s);
}

} // namespace olza::coordcheck
