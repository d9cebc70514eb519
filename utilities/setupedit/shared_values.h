#pragma once
// The shared conditions as the screens read and write them, and the fixed lists they show.

#include "platform/mfc/combo_box.h"
#include "platform/mfc/gdi_objects.h"
#include "platform/mfc/spin_button_ctrl.h"

class TEditInt;

#include <functional>
#include <initializer_list>
#include <span>
#include <string>

namespace olza::setupedit {

// Runs a screen's writes to the GNSS settings file: true when the file took every one, else the
// write error box is shown over the screen, which then stays open with its values.
bool StoreGnssSettings(HWND screen, const std::function<void()>& writes);

// A text value under the shared conditions; empty when missing.
std::u16string ReadText(const char16_t* key);
void WriteText(const char16_t* key, const std::u16string& text);

// Fills a selector with the entries and selects the index; an index outside the list leaves no
// selection.
void FillList(CComboBox& list, std::span<const char16_t* const> entries, int selected);
void FillList(CComboBox& list, std::initializer_list<const char16_t*> entries, int selected);

// The selector lists of the GNSS screens; the stored value is the index, the port's index + 1.
inline constexpr const char16_t* kPortList[] = {u"ポート1", u"ポート2", u"ポート3"};
inline constexpr const char16_t* kSpeedList[] = {u"1200 bps",  u"2400 bps",  u"4800 bps",  u"9600 bps",
                                                 u"19200 bps", u"38400 bps", u"57600 bps", u"115200 bps"};
inline constexpr const char16_t* kParityList[] = {u"偶数", u"奇数", u"なし"};
inline constexpr const char16_t* kLengthList[] = {u"7 bit", u"8 bit"};
inline constexpr const char16_t* kStopList[] = {u"1 bit", u"2 bit"};
inline constexpr const char16_t* kCtsList[] = {u"しない", u"する"};

// An up-down step: added to the field's own value, so that a typed value is where it starts
// from; the field refuses a result outside its range, and an empty field is not stepped.
void StepField(TEditInt& field, CSpinButtonCtrl& spin, int delta);

// The dialog's font in bold (weight 700), for the screens' emphasised notes.
void CreateBoldFont(CWnd& dialog, CFont& bold);

} // namespace olza::setupedit
