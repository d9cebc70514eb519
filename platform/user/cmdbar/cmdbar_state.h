#pragma once
// Private to the command bar: its state behind the HWND, where its parts lie and the tooltip
// window.

#include "platform/user/cmdbar/cmdbar.h"
#include "platform/user/state_slot.h"

#include <memory>
#include <string>
#include <vector>

namespace olza::cmdbar {

enum class Kind { menubar, button, separator };

struct Item {
    Kind kind = Kind::button;
    TBBUTTON info{};
};

// Something the stylus can hit.
enum class Part { none, title, button, ok, close };

struct Target {
    Part part = Part::none;
    int index = -1; // the title's position in the menu, or the button's item index
    RECT rect{};    // client coordinates
};

struct Bar {
    HINSTANCE instance = nullptr;
    HMENU menu = nullptr; // the menu bar's, owned
    std::vector<Item> items;
    std::vector<std::u16string> tips; // of the tool buttons in order
    HIMAGELIST images = nullptr;      // owned
    SIZE image_size{};
    bool ok = false;
    bool close = false;

    // A press in progress on a button or an adornment.
    Target pressed;
    bool inside = false;
    bool releasing = false;
    HWND tip = nullptr;
    int open_title = -1;

    ~Bar();
};
using Slot = StateSlot<Bar>;

// Every part of the bar, left to right, for the bar's current width.
std::vector<Target> layout(HWND hwnd, const Bar& bar);
Target target_at(HWND hwnd, const Bar& bar, POINT pt);
// The tooltip of button item `index`, empty for none.
std::u16string tip_of(const Bar& bar, int index);

void register_bar_classes();
LRESULT CALLBACK bar_procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
void paint_bar(HWND hwnd, HDC dc, const Bar& bar);

// The tooltip window: shown below `around` (screen coordinates), owned by `owner`'s top-level
// window; hide_tip destroys it.
HWND show_tip(HWND owner, const std::u16string& text, const RECT& around);
void hide_tip(Bar& bar);

} // namespace olza::cmdbar
