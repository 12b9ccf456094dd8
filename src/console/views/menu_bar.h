#pragma once

class QMenuBar;

namespace corvane {

class FM_Brevid;

// Fills the main window's menu bar from the menu table (panel/menu_table.h):
// menus named after their controls ("FileX"), items after their array and
// index ("File.6"), separators where the caption is "-". A click runs the
// form's handler for that array and index.
void build_menu_bar(QMenuBar& bar, FM_Brevid& form);

}  // namespace corvane
