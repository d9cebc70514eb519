/*
 * Turns the Shift-JIS prism file into name and constant pairs. ReadPrismList loads the file with a
 * single read and hands the bytes to ParsePrismList, which cuts them into lines, converts each
 * line to UTF-16 and then splits it at its commas. A file that fails to open or read gives the
 * same empty list as one without usable lines.
 */
#include "programs/planeobs/prism_list.h"

#include "platform/core/codepage.h"
#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/core/handles.h"
#include "platform/files/file_api.h"

#include <algorithm>

namespace olza::planeobs {

namespace {

constexpr size_t kNameMax = 20;
constexpr size_t kFileMax = 64 * 1024; // far more than ten lines

std::u16string FromSjis(std::string_view bytes) {
    if (bytes.empty())
        return {};
    // A Shift-JIS byte never yields more than one UTF-16 unit, so the byte count is room enough; a
    // failed conversion ends as an empty string.
    std::u16string out(bytes.size(), u'\0');
    const int n = MultiByteToWideChar(932, 0, bytes.data(), static_cast<int>(bytes.size()), out.data(),
                                      static_cast<int>(out.size()));
    out.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return out;
}

// The integer at the start of the text: blanks, a sign, digits.
long long LeadingInteger(std::u16string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    long long v = 0;
    // The cap at each digit stops a long number from overflowing and is still far outside the
    // range the caller clamps to. Text without digits gives 0.
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        v = std::min(v * 10 + (text[i] - u'0'), 1000000LL);
    return negative ? -v : v;
}

} // namespace

std::vector<PrismItem> ParsePrismList(std::string_view bytes) {
    std::vector<PrismItem> items;
    size_t start = 0;
    while (items.size() < kPrismItemsMax && start < bytes.size()) {
        // No Shift-JIS trail byte equals a line feed, so cutting before the conversion cannot
        // split a character.
        size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos)
            end = bytes.size();
        std::string_view raw = bytes.substr(start, end - start);
        start = end + 1;
        if (!raw.empty() && raw.back() == '\r')
            raw.remove_suffix(1);
        if (raw.empty())
            break;
        const std::u16string line = FromSjis(raw);
        const size_t first = line.find(u',');
        // Without a first comma this is npos as well, so one test below covers both cases.
        const size_t second = first == std::u16string::npos ? first : line.find(u',', first + 1);
        if (second == std::u16string::npos)
            continue;
        PrismItem item;
        item.name = line.substr(0, std::min(first, kNameMax));
        // For "A,-30,x" the commas are at 1 and 5, so the three characters from 2 are read as -30.
        const long long c = LeadingInteger(std::u16string_view(line).substr(first + 1, second - first - 1));
        // Out-of-range values are clamped, not rejected: 1200 becomes 999.
        item.constant = c < -998 ? -999 : c > 998 ? 999 : static_cast<int>(c);
        items.push_back(std::move(item));
    }
    return items;
}

std::vector<PrismItem> ReadPrismList() {
    HANDLE file = CreateFile(u"\\Disk\\olzadata\\prism.prm", GENERIC_READ, FILE_SHARE_READ, nullptr,
                             OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return {};
    std::string bytes(kFileMax, '\0');
    DWORD read = 0;
    const bool ok = ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) != FALSE;
    CloseHandle(file);
    if (!ok)
        return {};
    bytes.resize(read);
    return ParsePrismList(bytes);
}

std::u16string PrismItemText(const PrismItem& item) {
    return item.name + format(u" (%dmm)", item.constant);
}

} // namespace olza::planeobs
