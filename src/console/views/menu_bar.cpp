/*
 * Builds the Qt menus recursively from the menu table. Each title becomes a top-level menu, and
 * each item becomes an action, a separator or a submenu. Each entry gets an object name built from
 * its array and index, so it can be found by name. Clicks on leaf actions go to Menu_Click with
 * that array and index.
 */
#include "console/views/menu_bar.h"

#include "console/fm_brevid.h"
#include "panel/menu_table.h"

#include <QMenu>
#include <QMenuBar>

namespace corvane {
namespace {

QString text_of(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

QString object_name(const MenuItem& item) {
    // An item of the File array at index 6 is named "File.6".
    return text_of(menu_array_name(item.array)) + QLatin1Char('.') + QString::number(item.index);
}

void add_items(QMenu& menu, std::span<const MenuItem> items, FM_Brevid& form) {
    for (const MenuItem& item : items) {
        if (item.separator()) {
            menu.addSeparator()->setObjectName(object_name(item));
            continue;
        }
        QAction* action = nullptr;
        // An item with children becomes a submenu and gets no click handler; its menuAction
        // carries the name and the enabled state.
        if (!item.submenu.empty()) {
            QMenu* submenu = menu.addMenu(text_of(item.caption));
            submenu->setObjectName(object_name(item));
            add_items(*submenu, item.submenu, form);
            action = submenu->menuAction();
        } else {
            action = menu.addAction(text_of(item.caption));
            QObject::connect(action, &QAction::triggered, &form,
                             [&form, array = item.array, index = item.index] { Menu_Click(form, array, index); });
        }
        action->setObjectName(object_name(item));
        action->setEnabled(item.enabled);
    }
}

}  // namespace

void build_menu_bar(QMenuBar& bar, FM_Brevid& form) {
    for (const MenuTitle& title : kMenuBar) {
        QMenu* menu = bar.addMenu(text_of(title.caption));
        menu->setObjectName(text_of(title.name));
        // The menu and its menuAction both carry the title's name.
        menu->menuAction()->setObjectName(text_of(title.name));
        add_items(*menu, title.items, form);
    }
}

}  // namespace corvane
