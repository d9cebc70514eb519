#pragma once
// Where the frame goes when a page reports a button: the page ids, the messages between the GNSS
// link, the frame and its pages, and the table from (page, button) to the next page.

namespace olza::refstation {

inline constexpr unsigned kWmGpsNotify = 1525; // WM_USER + 501: wParam the notification code
inline constexpr unsigned kWmBasePage = 1526;  // WM_USER + 502: wParam the page, lParam the button

enum PageButton : int { kButtonEnd = 1000, kButtonExtra = 1001, kButtonBack = 1004, kButtonNext = 1005 };

inline constexpr int kPageMain = 130;
inline constexpr int kPageRegister = 133;
inline constexpr int kPageCheck = 141;
inline constexpr int kPageConfirm = 142; // stands alone, without the frame
inline constexpr int kPageBasePoint = 143;
inline constexpr int kPageReceiver = 144;
inline constexpr int kPageAntenna = 145;
inline constexpr int kPageCoordinates = 146;
inline constexpr int kPageSettingsFirst = 147;
inline constexpr int kPageSettingsLast = 153;

inline constexpr int kStay = 0;        // the pair means nothing
inline constexpr int kEndProgram = -1; // close the frame

// The page to show next, kEndProgram or kStay.
int NextPage(int page, int button, bool rtk);

} // namespace olza::refstation
