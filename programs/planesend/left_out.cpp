/*
 * Collects what the writers leave out and turns it into the closing message. The current work
 * record is stamped on each note, so it has to be set before the notes that belong to it; after a
 * clear it is 0. Counts of zero or less are dropped, so an empty list gives an empty text.
 */
#include "programs/planesend/left_out.h"

#include <cstdio>

namespace olza::planesend {

namespace {

std::vector<LeftOut> g_list;
int g_workRecord = 0;

std::u16string widen(const char* text) {
    std::u16string out;
    // Goes through unsigned char so that a byte above 127 is not sign-extended.
    for (const char* p = text; *p; ++p)
        out.push_back(static_cast<char16_t>(static_cast<unsigned char>(*p)));
    return out;
}

std::u16string number(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return widen(text);
}

// The box has room for a few lines; the rest are counted.
constexpr size_t kShownLines = 5;

} // namespace

void ClearLeftOut() {
    g_list.clear();
    g_workRecord = 0;
}

void SetLeftOutWorkRecord(int workRecord) {
    g_workRecord = workRecord;
}

void NoteLeftOutSights(int station, int count) {
    if (count > 0)
        g_list.push_back({g_workRecord, station, count, 0});
}

void NoteLeftOutStations(int firstStation, int count) {
    if (count > 0)
        g_list.push_back({g_workRecord, firstStation, 0, count});
}

const std::vector<LeftOut>& LeftOutList() {
    return g_list;
}

std::u16string LeftOutText() {
    if (g_list.empty())
        return {};
    std::u16string text = u"送信が終了しましたが、次のデータは送信されていません。";
    for (size_t i = 0; i < g_list.size() && i < kShownLines; ++i) {
        const LeftOut& l = g_list[i];
        text += u"\n作業" + number(l.workRecord);
        // An entry has just one of its two counts above zero, so sights alone tells the sorts
        // apart. Three stations from 12 on read "器械点12 ほか 計3点".
        if (l.sights > 0)
            text += u" 器械点" + number(l.station) + u": 視準" + number(l.sights) + u"件";
        else
            text += u": 器械点" + number(l.station) +
                    (l.stations > 1 ? u" ほか 計" + number(l.stations) + u"点" : std::u16string());
    }
    // Seven entries give five lines and then "ほか2件".
    if (g_list.size() > kShownLines)
        text += u"\nほか" + number(static_cast<int>(g_list.size() - kShownLines)) + u"件";
    return text;
}

} // namespace olza::planesend
