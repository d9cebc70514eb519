#include "programs/coordcheck/check_texts.h"

#include "outside/charmap/charmap.h"

#include "libs/formkit/list_handlers.h"
#include "libs/pointstore/point_list_hold.h"
#include "libs/pointstore/pointstore.h"
#include "platform/core/format.h"
#include "platform/core/handles.h"
#include "platform/files/file_ops.h"

#include <algorithm>

namespace olza::coordcheck {

namespace {

constexpr size_t kNameWidth = 16;

} // namespace

std::u16string ResultColumnText(const CheckPointView& view, int column) {
    return ResultCellText(view, column, column == 3 ? GetPointName(view.record.pointNo) : std::u16string());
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
    // Each line looks up its point's name: the coordinate list stays open for the whole file.
    const pointstore::PointListHold points;
    CharmapTCharToChar_Open();
    std::string bytes;
    // A line that cannot be converted fails the whole file: the surveyor must not take a short
    // file for whole.
    auto put = [&](const std::u16string& line) {
        std::string buffer(CsvLineBytes(line), '\0');
        const int n = CharmapTCharToChar(line.c_str(), buffer.data(), static_cast<int>(buffer.size()));
        if (n < 0)
            return false;
        bytes.append(buffer.data(), static_cast<size_t>(n));
        return true;
    };
    bool ok = put(CsvTitleLine());
    for (size_t i = 0; ok && i < views.size(); ++i)
        ok = put(CsvPointLine(views[i]));
    CharmapTCharToChar_Close();
    // Replaced whole, so that a power cut leaves the old results or the new, never a short file.
    return ok && write_device_file_atomically(path, bytes) ? 0 : -1;
}

} // namespace olza::coordcheck
