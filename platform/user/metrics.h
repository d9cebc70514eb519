#pragma once
// System metrics, system colours and the work area.
//
// The display (480 x 640 unless the screen says otherwise) and its work area are kept here,
// because GetSystemMetrics and SystemParametersInfo answer from them; platform/screen sets them.
// The work area is the screen minus what the suite docks (the taskbar, the instrument status
// bar); it starts as the whole screen.

#include "platform/core/types.h"

#include <string_view>
#include <vector>

#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
#define SM_CXVSCROLL 2
#define SM_CYHSCROLL 3
#define SM_CYCAPTION 4
#define SM_CXBORDER 5
#define SM_CYBORDER 6
#define SM_CXDLGFRAME 7
#define SM_CYDLGFRAME 8
#define SM_CYVTHUMB 9
#define SM_CXHTHUMB 10
#define SM_CXICON 11
#define SM_CYICON 12
#define SM_CXCURSOR 13
#define SM_CYCURSOR 14
#define SM_CYMENU 15
#define SM_CXFULLSCREEN 16
#define SM_CYFULLSCREEN 17
#define SM_CYVSCROLL 20
#define SM_CXHSCROLL 21
#define SM_DEBUG 22
#define SM_CXMIN 28
#define SM_CYMIN 29
#define SM_CXSIZE 30
#define SM_CYSIZE 31
#define SM_CXFRAME 32
#define SM_CYFRAME 33
#define SM_CXDOUBLECLK 36
#define SM_CYDOUBLECLK 37
#define SM_CXICONSPACING 38
#define SM_CYICONSPACING 39
#define SM_CMOUSEBUTTONS 43
#define SM_CXEDGE 45
#define SM_CYEDGE 46
#define SM_CXSMICON 49
#define SM_CYSMICON 50
#define SM_CXDRAG 68
#define SM_CYDRAG 69
#define SM_CXFIXEDFRAME SM_CXDLGFRAME
#define SM_CYFIXEDFRAME SM_CYDLGFRAME

#define SPI_SETWORKAREA 47
#define SPI_GETWORKAREA 48

// System colours; "(HBRUSH)(COLOR_x + 1)" stands for the colour's brush where a class or a fill
// takes a brush.
#define COLOR_SCROLLBAR 0
#define COLOR_BACKGROUND 1
#define COLOR_DESKTOP COLOR_BACKGROUND
#define COLOR_ACTIVECAPTION 2
#define COLOR_INACTIVECAPTION 3
#define COLOR_MENU 4
#define COLOR_WINDOW 5
#define COLOR_WINDOWFRAME 6
#define COLOR_MENUTEXT 7
#define COLOR_WINDOWTEXT 8
#define COLOR_CAPTIONTEXT 9
#define COLOR_ACTIVEBORDER 10
#define COLOR_INACTIVEBORDER 11
#define COLOR_APPWORKSPACE 12
#define COLOR_HIGHLIGHT 13
#define COLOR_HIGHLIGHTTEXT 14
#define COLOR_BTNFACE 15
#define COLOR_3DFACE COLOR_BTNFACE
#define COLOR_BTNSHADOW 16
#define COLOR_3DSHADOW COLOR_BTNSHADOW
#define COLOR_GRAYTEXT 17
#define COLOR_BTNTEXT 18
#define COLOR_INACTIVECAPTIONTEXT 19
#define COLOR_BTNHIGHLIGHT 20
#define COLOR_3DHIGHLIGHT COLOR_BTNHIGHLIGHT
#define COLOR_3DDKSHADOW 21
#define COLOR_3DLIGHT 22
#define COLOR_INFOTEXT 23
#define COLOR_INFOBK 24
#define COLOR_STATIC 25
#define COLOR_STATICTEXT 26
#define COLOR_GRADIENTACTIVECAPTION 27
#define COLOR_GRADIENTINACTIVECAPTION 28

// 0 for an unknown index.
int GetSystemMetrics(int index);
// SPI_GETWORKAREA (param: RECT*) and SPI_SETWORKAREA (param: const RECT*); FALSE with
// ERROR_INVALID_PARAMETER for anything else.
BOOL SystemParametersInfo(UINT action, UINT ui_param, PVOID param, UINT win_ini);
// 0 for an unknown index.
DWORD GetSysColor(int index);
// A brush of the system colour, owned by the system (never delete it); NULL for an unknown index.
HBRUSH GetSysColorBrush(int index);

namespace olza {

// Set by the screen. A new display size also resets the work area to the whole display.
void display_set_size(int width, int height);
SIZE display_size();
// The work area as SPI_SETWORKAREA sets it (the taskbar's reservation), clipped to the display;
// display_set_work_area_value() reads it back.
void display_set_work_area(const RECT& area);
RECT display_set_work_area_value();
// The work area a program's screens get (SPI_GETWORKAREA, a maximised window, a dialog kept on
// the screen): the one set, ending above the windows docked along the screen's foot while they
// are visible.
RECT display_work_area();
// Docks a window along the foot of the screen (the instrument's status strip, the GNSS status
// window): while it is visible, the work area ends above its top. A window docked within the band
// of another (lower down) changes nothing; a destroyed window no longer counts.
void display_dock_at_foot(HWND hwnd);
// The OK button of a window's caption (WS_EX_CAPTIONOKBTN), in screen coordinates; empty when the
// window shows none. A test or a script taps it here, wherever the caption's width puts it.
RECT caption_ok_button(HWND hwnd);
// Where a window's caption draws its title, in screen coordinates (empty without a caption), how
// wide a title is in the caption's font, and how wide the window must be for its caption to show
// the title whole (0 without a caption). The message box sizes itself by them and the screen's
// reading check measures captions by them.
RECT caption_title_room(HWND hwnd);
int caption_title_width(std::u16string_view title);
int caption_width_for(HWND hwnd, std::u16string_view title);
// The square, as high as the caption, that a screen draws its keypad input-mode label in ("12",
// "AB", "ab"), left of the caption's close and OK buttons (window coordinates, before the label
// is drawn 2 pixels inside it), and whether the screen says it shows one: a title that runs
// under it is cut, which the reading check says.
RECT caption_label_square(HWND hwnd);
void set_caption_label(HWND hwnd, bool shown);
bool caption_label_shown(HWND hwnd);
// The visible windows docked along the screen's foot (display_dock_at_foot): what lies under
// them is hidden from every screen they lie over.
std::vector<HWND> display_foot_docks();

} // namespace olza
