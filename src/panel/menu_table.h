#pragma once

#include <array>
#include <span>
#include <string_view>

namespace corvane {

class FM_Brevid;

// The main window's menu bar as data; the view builds its menus from it.
// Each menu level is a control array: a click calls that array's handler
// with the item's index. Captions carry no '&' and no item has a shortcut key.
enum class MenuArray { File, New, Open, Close, SaveAs, Option, Help };

struct MenuItem {
    std::string_view caption;  // "-" is a separator
    MenuArray array;
    int index;
    bool enabled = true;
    std::span<const MenuItem> submenu = {};

    constexpr bool separator() const { return caption == "-"; }
};

// A menu of the bar: its control name (FileX ...), caption and items.
struct MenuTitle {
    std::string_view name;
    std::string_view caption;
    std::span<const MenuItem> items;
};

// The control array's name, as the handlers are named after it.
constexpr std::string_view menu_array_name(MenuArray array) {
    switch (array) {
    case MenuArray::File: return "File";
    case MenuArray::New: return "New";
    case MenuArray::Open: return "Open";
    case MenuArray::Close: return "Close";
    case MenuArray::SaveAs: return "SaveAs";
    case MenuArray::Option: return "Option";
    case MenuArray::Help: return "Help";
    }
    return {};
}

namespace menu_detail {
inline constexpr std::array<MenuItem, 3> kNew{{
    {"Setting", MenuArray::New, 0}, {"Parameter", MenuArray::New, 1}, {"Record", MenuArray::New, 2}}};
inline constexpr std::array<MenuItem, 3> kOpen{{
    {"Setting", MenuArray::Open, 0}, {"Parameter", MenuArray::Open, 1}, {"Record", MenuArray::Open, 2}}};
inline constexpr std::array<MenuItem, 1> kClose{{{"Record", MenuArray::Close, 0}}};
inline constexpr std::array<MenuItem, 3> kSaveAs{{
    {"Setting", MenuArray::SaveAs, 0}, {"Parameter", MenuArray::SaveAs, 1}, {"Record", MenuArray::SaveAs, 2}}};

// "New", "Open", "Close" and "Save As" are disabled and stay so: their
// submenus cannot be reached.
inline constexpr std::array<MenuItem, 7> kFile{{
    {"New", MenuArray::File, 0, false, kNew},
    {"Open", MenuArray::File, 1, false, kOpen},
    {"Close", MenuArray::File, 2, false, kClose},
    {"-", MenuArray::File, 3},
    {"Save As", MenuArray::File, 4, false, kSaveAs},
    {"-", MenuArray::File, 5},
    {"Exit", MenuArray::File, 6},
}};
inline constexpr std::array<MenuItem, 2> kOption{{{"Communication", MenuArray::Option, 0}, {"Panel", MenuArray::Option, 1}}};
inline constexpr std::array<MenuItem, 2> kHelp{{{"Help", MenuArray::Help, 0}, {"About", MenuArray::Help, 1}}};
}  // namespace menu_detail

inline constexpr std::array<MenuTitle, 3> kMenuBar{{{"FileX", "File", menu_detail::kFile},
                                                    {"OptionX", "Setting", menu_detail::kOption},
                                                    {"HelpX", "Help", menu_detail::kHelp}}};

// Runs the handler of `array` (File_Click, New_Click ...) with `index`.
void Menu_Click(FM_Brevid& form, MenuArray array, int index);

}  // namespace corvane
