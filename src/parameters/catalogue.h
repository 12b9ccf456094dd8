#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace corvane {

// The controller's 109 parameters (holding registers 0..108) and the monitor
// boxes of the parameter window, as constant data: the one place that says
// what each register is called, how it is shown and encoded, which list it
// uses and where it sits on the window.

inline constexpr int kParameterCount = 109;

// How a register's value is shown; the encoding for writing follows from it
// (scaled: × decimal factor, tenths: × 10, unsigned and signed: × 1, list:
// item position + first code).
enum class DisplayKind {
    Scaled,    // Show_Dp_Value with the slot's decimal-point code
    Tenths,    // Show_Tenth
    Unsigned,  // Show_Word
    Signed,    // Show_Int
    List,      // Show_List_Item
};

// A kind of drop-down list: its range of the shared code space and its items.
// A list may hold fewer items than its range has codes (A1FU and A2FU).
struct ParameterList {
    int first_code;
    int last_code;
    std::span<const std::string_view> items;
};

struct ParameterEntry {
    int reg;
    std::string_view caption;
    DisplayKind block_display;   // after a read of all 109 registers
    DisplayKind single_display;  // after a read of this one register
    const ParameterList* list;   // the drop-down list; nullptr for a text box
    std::string_view design_text;  // what a text box shows before the first read

    bool is_list() const { return list != nullptr; }
};

// The entry of register `reg`, nullopt outside 0..108.
const ParameterEntry* find_parameter(int reg);
// All 109 entries, by register.
std::span<const ParameterEntry> parameters();

// The read-only monitor boxes (registers 4096..4125 without 4100, 4102 and
// 4104) as the parameter window shows them.
struct MonitorEntry {
    int reg;
    std::string_view caption;
    std::string_view design_text;
    bool red;  // drawn in RGB(192, 0, 0) instead of the labels' colour
};
std::span<const MonitorEntry> monitor_entries();
const MonitorEntry* find_monitor(int reg);

// --- The window's layout, in twips ---------------------------------------

inline constexpr int kTabCount = 6;
// Each caption with its blanks.
extern const std::array<std::string_view, kTabCount> kTabCaptions;
inline constexpr int kOpeningTab = 2;  // " Option  "
// A group on no tab: it stands in the window's left column over every tab.
inline constexpr int kLeftColumn = -1;

struct TwipsRect {
    int left, top, width, height;
};

// One row of a group: the register's label and its value control, placed
// relative to the group's frame.
struct GroupRow {
    int reg;  // a parameter 0..108 or a monitor register 4096..4125
    TwipsRect label;
    TwipsRect value;
};

struct ParameterGroup {
    std::string_view caption;
    int frame_index;  // the element of the frame array Frame1
    int tab;          // 0..5, or kLeftColumn (placed in the window's coordinates)
    TwipsRect frame;  // relative to the tab control, or to the window for kLeftColumn
    std::span<const GroupRow> rows;
};

std::span<const ParameterGroup> parameter_groups();

}  // namespace corvane
