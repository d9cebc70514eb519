#pragma once
// The phone book screen's list view: one row per entry with the name in column 0, the number in
// column 1, a state image (1 an empty box, 2 the ticked number normally used) and a row id as
// item data.

#include "libs/gnssprefs/tel_book_file.h"
#include "platform/mfc/list_ctrl.h"

namespace olza::gnssprefs {

inline constexpr int kUnticked = 1;
inline constexpr int kTicked = 2;

class PhoneList : public CListCtrl {
public:
    // A new row at the end with an empty text, state image 1 and the id; its position.
    int append(LPARAM id);
    // Sets the row's state image and texts and clears its selected and focused states.
    void put(int row, const TelEntry& entry, int image);

    TelEntry entry(int row) const;
    int image(int row) const;
    void set_image(int row, int image);
    // The row alone selected and shown, as a tap on it leaves it: its texts go to the fields.
    void select(int row);
    // Every row unticked.
    void untick_all();
    bool any_ticked() const;
    LPARAM id(int row) const { return static_cast<LPARAM>(GetItemData(row)); }
    // The row with the id, -1 when none.
    int find(LPARAM id) const;
    // The row whose state image is under a client point, -1 when none.
    int state_image_at(POINT point) const;
};

} // namespace olza::gnssprefs
