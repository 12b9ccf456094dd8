/*
 * Routes menu clicks to the form's handlers. Menu_Click picks the handler by the menu array and
 * passes the item index on unchanged. The File handler calls Unload on item 6, Option shows the
 * serial settings window for item 0 and the table settings window for item 1, and Help shows the
 * about window for item 1. New, Open, Close and Save As ignore their index.
 */
#include "console/fm_brevid.h"
#include "console/program.h"
#include "panel/menu_table.h"
#include "settings/about.h"
#include "settings/fm_serial_setting.h"
#include "settings/fm_table_setting.h"

namespace corvane {

namespace {
constexpr int kExit = 6;
constexpr int kCommunication = 0;
constexpr int kPanel = 1;
// kPanel and kAbout share the value 1 but are checked in different menus' handlers, so they never
// meet.
constexpr int kAbout = 1;
}  // namespace

void FM_Brevid::File_Click(int index) {
    if (index == kExit) Unload();
}

// "New", "Open", "Close" and "Save As" are disabled and lead nowhere.
void FM_Brevid::New_Click(int) {}
void FM_Brevid::Open_Click(int) {}
void FM_Brevid::Close_Click(int) {}
void FM_Brevid::SaveAs_Click(int) {}

void FM_Brevid::Option_Click(int index) {
    if (index == kCommunication) program_.serial_setting().Show();
    else if (index == kPanel) program_.table_setting().Show();
}

void FM_Brevid::Help_Click(int index) {
    if (index == kAbout) program_.about().Show();
}

// The switch has no default, so an array value not listed here reaches no handler.
void Menu_Click(FM_Brevid& form, MenuArray array, int index) {
    switch (array) {
    case MenuArray::File: form.File_Click(index); break;
    case MenuArray::New: form.New_Click(index); break;
    case MenuArray::Open: form.Open_Click(index); break;
    case MenuArray::Close: form.Close_Click(index); break;
    case MenuArray::SaveAs: form.SaveAs_Click(index); break;
    case MenuArray::Option: form.Option_Click(index); break;
    case MenuArray::Help: form.Help_Click(index); break;
    }
}

}  // namespace corvane
