#pragma once
// HistoryCombo: a combo box of recent texts kept in ten numbered text settings ("%s0" to
// "%s9"), newest first, without duplicates.

#include "platform/mfc/combo_box.h"

#include <string>
#include <vector>

namespace olza::gnsscommon {

inline constexpr int kHistoryLength = 10;

// The texts under key0 .. key9 up to the first empty one.
std::vector<std::u16string> LoadHistory(const std::u16string& key);
// `text` at the top, an equal older entry dropped, at most ten kept.
void AddToHistory(std::vector<std::u16string>& items, const std::u16string& text);
// Writes the first ten under key0 .. key9 (an emptied tail written empty).
void SaveHistory(const std::u16string& key, const std::vector<std::u16string>& items);

class HistoryCombo : public CComboBox {
public:
    void Load(const std::u16string& key);
    void Add(const std::u16string& text);
    void Save(const std::u16string& key) const;
    const std::vector<std::u16string>& Items() const { return m_items; }
    // Opens the list ("▼") with the entry equal to the field's text selected, if any.
    void DropFor(const std::u16string& fieldText);
    // The entry chosen in the list; null when none.
    const std::u16string* Chosen() const;

private:
    void Refill();
    std::vector<std::u16string> m_items;
};

} // namespace olza::gnsscommon
