#pragma once
// What a script defines, as the parser leaves it for the code generator.

#include "rc_error.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace olza::rc {

// A resource named by number (ordinal) or by name, as in the run-time olza::ResourceName.
struct Name {
    std::u16string name; // empty when named by number
    uint16_t id = 0;
    bool empty() const { return name.empty() && id == 0; }
    bool operator<(const Name& other) const { return name != other.name ? name < other.name : id < other.id; }
    bool operator==(const Name& other) const { return name == other.name && id == other.id; }
};

struct Control {
    std::u16string class_name;
    Name text;
    uint16_t id = 0;
    uint32_t style = 0;
    uint32_t exstyle = 0;
    uint32_t help_id = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0;
};

struct Dialog {
    Name name;
    Location where;
    bool extended = false;
    uint32_t style = 0;
    uint32_t exstyle = 0;
    uint32_t help_id = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0;
    std::u16string caption;
    Name menu;
    Name window_class;
    uint16_t font_size = 0;
    std::u16string font_face;
    uint16_t font_weight = 0;
    uint8_t font_italic = 0;
    uint8_t font_charset = 1;
    std::vector<Control> controls;
};

struct MenuItem {
    std::u16string text;
    uint16_t id = 0;
    uint32_t flags = 0;
    std::vector<MenuItem> items; // of a popup
};

struct Menu {
    Name name;
    Location where;
    std::vector<MenuItem> items;
};

struct StringEntry {
    std::u16string text;
    Location where;
};

// Bytes as they go into the library: a file's (a bitmap without its file header) or inline RCDATA.
struct DataResource {
    Name type; // RT_BITMAP, RT_GROUP_ICON, RT_RCDATA by number, or "WAVE"
    Name name;
    Location where;
    std::vector<unsigned char> bytes;
};

struct Script {
    std::vector<Dialog> dialogs;
    std::vector<Menu> menus;
    std::map<uint16_t, StringEntry> strings;
    std::vector<DataResource> data;
    std::vector<std::filesystem::path> dependencies; // every file read: the script, headers, resources
};

// Resource type numbers, as RT_* names them.
constexpr uint16_t k_rt_bitmap = 2;
constexpr uint16_t k_rt_icon = 3;
constexpr uint16_t k_rt_menu = 4;
constexpr uint16_t k_rt_dialog = 5;
constexpr uint16_t k_rt_string = 6;
constexpr uint16_t k_rt_rcdata = 10;
constexpr uint16_t k_rt_group_icon = 14;

} // namespace olza::rc
