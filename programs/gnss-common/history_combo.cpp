/*
 * Keeps a newest-first list of recent texts in numbered settings keys and shows it in a combo box.
 * HistoryCombo holds the list in m_items and rebuilds its rows after each change, so a row number
 * is an index into m_items. Changes reach the settings only through Save.
 */
#include "programs/gnss-common/history_combo.h"

#include "libs/prefstore/prefstore.h"

#include <algorithm>

namespace olza::gnsscommon {

namespace {

std::u16string Key(const std::u16string& key, int i) {
    // One character is added, so i must stay within 0 to 9.
    return key + static_cast<char16_t>(u'0' + i);
}

} // namespace

std::vector<std::u16string> LoadHistory(const std::u16string& key) {
    std::vector<std::u16string> items;
    for (int i = 0; i < kHistoryLength; ++i) {
        WCHAR text[260] = {};
        GetStrJkn(Key(key, i).c_str(), text);
        if (text[0] == 0)
            break;
        items.emplace_back(text);
    }
    return items;
}

void AddToHistory(std::vector<std::u16string>& items, const std::u16string& text) {
    // A repeated text moves to the front: A, B, C with C added becomes C, A, B. The text must not
    // be a reference into items, which this erase shifts.
    items.erase(std::remove(items.begin(), items.end(), text), items.end());
    items.insert(items.begin(), text);
    if (items.size() > kHistoryLength)
        items.resize(kHistoryLength);
}

// Only the entries held are written: keys past them keep what they had.
void SaveHistory(const std::u16string& key, const std::vector<std::u16string>& items) {
    const size_t n = std::min(items.size(), static_cast<size_t>(kHistoryLength));
    for (size_t i = 0; i < n; ++i)
        SetStrJkn(Key(key, static_cast<int>(i)).c_str(), items[i].c_str());
}

void HistoryCombo::Load(const std::u16string& key) {
    m_items = LoadHistory(key);
    Refill();
}

void HistoryCombo::Add(const std::u16string& text) {
    AddToHistory(m_items, text);
    Refill();
}

void HistoryCombo::Save(const std::u16string& key) const {
    SaveHistory(key, m_items);
}

void HistoryCombo::DropFor(const std::u16string& fieldText) {
    // No exact match also yields -1, which clears the selection.
    SetCurSel(fieldText.empty() ? -1 : FindStringExact(-1, fieldText.c_str()));
    ShowDropDown(TRUE);
}

const std::u16string* HistoryCombo::Chosen() const {
    const int sel = GetCurSel();
    if (sel < 0 || static_cast<size_t>(sel) >= m_items.size())
        return nullptr;
    // The pointer lasts until the next Load or Add changes m_items.
    return &m_items[static_cast<size_t>(sel)];
}

void HistoryCombo::Refill() {
    // Without a window the items are kept but not shown, so attach the control before Load.
    if (!GetSafeHwnd())
        return;
    ResetContent();
    for (const std::u16string& s : m_items)
        AddString(s.c_str());
}

} // namespace olza::gnsscommon
