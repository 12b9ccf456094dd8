/*
 * Builds a program in a temporary folder on a fake port with a manual clock, and a parameter view
 * over that program's parameter form, so a test can drive the real window. The helpers find the
 * view's widgets by object name, built from a register or frame index. open() shows the form and
 * lets Qt handle the events this posts. press() delivers a key event straight to one widget. The
 * three fields depend on each other, so their order must stay as it is.
 */
#pragma once

#include "console/program.h"
#include "parameters/fm_parameter.h"
#include "parameters/views/parameter_view.h"
#include "support/fake_comm_port.h"
#include "support/temp_program_folder.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <memory>

namespace corvane {

// The parameter window of a program on a fake port, with a manual clock so
// that no engine runs on its own.
class ParameterWindowTest : public testing::Test {
protected:
    FM_Parameter& form() { return program_.parameter(); }
    ParameterView& view() { return view_; }

    template <class Widget>
    Widget* child(const QString& name) {
        // findChild searches every descendant, not just direct children, and returns null when no
        // widget has the name, so a wrong register fails at the first use of the pointer.
        return view_.findChild<Widget*>(name);
    }
    QLineEdit* text_field(int reg) { return child<QLineEdit>(QStringLiteral("Text_Para(%1)").arg(reg)); }
    QComboBox* list_field(int reg) { return child<QComboBox>(QStringLiteral("Combo_Para(%1)").arg(reg)); }
    QLabel* label(int reg) { return child<QLabel>(QStringLiteral("Label_Para(%1)").arg(reg)); }
    QGroupBox* frame(int index) { return child<QGroupBox>(QStringLiteral("Frame1(%1)").arg(index)); }
    QTabWidget* tabs() { return child<QTabWidget>(QStringLiteral("SSTab2")); }

    // A widget's place in the window's client area.
    QRect in_window(const QWidget* widget) {
        // mapTo needs view_ to be an ancestor of the widget; the result is the widget's top-left
        // corner in view_'s coordinates, with the widget's own size.
        return QRect(widget->mapTo(&view_, QPoint(0, 0)), widget->size());
    }

    void open() {
        form().Show();
        // Lets the show and layout events posted by Show() run before a test reads geometry or
        // text.
        QApplication::processEvents();
    }

    static void press(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                      const QString& text = {}) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
        // sendEvent delivers synchronously, so the widget's handlers have finished by the time
        // press returns, and the stack event can be used.
        QApplication::sendEvent(widget, &event);
    }

    TempProgramFolder folder_;
    // Members are built in declaration order: program_ needs folder_ to exist already.
    Program program_{folder_.folder(), std::make_unique<FakeCommPort>(), TimerClock::Manual};
    // Built after program_, because it wraps the parameter form that program_ owns.
    ParameterView view_{program_.parameter()};
};

}  // namespace corvane
