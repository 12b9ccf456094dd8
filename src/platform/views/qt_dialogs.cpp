/*
 * Turns the program's dialog requests into Qt dialogs. icon_of and buttons_of map the request's
 * enums onto QMessageBox values, qt_filter rewrites a file filter into the form Qt reads, and
 * chosen turns the path a file dialog returns into the program's answer. Message boxes run through
 * exec() over the active window and return the button pressed. Notices are shown modeless and kept
 * alive in notices_ until they are hidden and the next notice removes them.
 */
#include "platform/views/qt_dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace corvane {
namespace {

// MessageIcon::None, and any value not listed, falls through to NoIcon.
QMessageBox::Icon icon_of(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Critical: return QMessageBox::Critical;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::Exclamation: return QMessageBox::Warning;
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

// MessageButtons::Ok, and any value not listed, gives a lone Ok button.
QMessageBox::StandardButtons buttons_of(MessageButtons buttons) {
    switch (buttons) {
    case MessageButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MessageButtons::Ok: break;
    }
    return QMessageBox::Ok;
}

// "description|pattern" as Qt writes a filter: the patterns in parentheses
// after the description (a description that already shows them stays as it is).
QString qt_filter(const std::string& filter) {
    const QString text = QString::fromStdString(filter);
    const auto bar = text.indexOf(u'|');
    // With no bar, the filter is taken to be in Qt's form already.
    if (bar < 0) return text;
    const QString description = text.left(bar);
    // For "Text files|*.txt;*.log" the patterns become "*.txt *.log" and the result "Text files
    // (*.txt *.log)"; the description "Text files (*.txt *.log)" matches its own patterns and is
    // returned unchanged.
    const QString patterns = text.mid(bar + 1).replace(u';', u' ');
    if (description.contains(u'(' + patterns + u')')) return description;
    return description + QStringLiteral(" (") + patterns + u')';
}

std::optional<std::string> chosen(const QString& path) {
    // Qt returns an empty path when the dialog is cancelled, which becomes no answer; a chosen
    // path is encoded as a local file name, the form that decodeName reads back for the starting
    // file name.
    if (path.isEmpty()) return std::nullopt;
    return QFile::encodeName(path).toStdString();
}

}  // namespace

MessageAnswer QtDialogs::message_box(const MessageBoxRequest& request) {
    QMessageBox box(icon_of(request.icon), QString::fromStdString(request.title),
                    QString::fromStdString(request.prompt), buttons_of(request.buttons),
                    QApplication::activeWindow());
    // Prompts carry texts the user typed (slot names among them): never
    // read them as markup.
    box.setTextFormat(Qt::PlainText);
    // Only Cancel, Yes and No are told apart; any other result of exec() counts as Ok.
    switch (box.exec()) {
    case QMessageBox::Cancel: return MessageAnswer::Cancel;
    case QMessageBox::Yes: return MessageAnswer::Yes;
    case QMessageBox::No: return MessageAnswer::No;
    default: return MessageAnswer::Ok;
    }
}

void QtDialogs::show_notice(const MessageBoxRequest& request) {
    // A notice the user has closed is no longer visible and is deleted here, at the next notice,
    // rather than at once.
    std::erase_if(notices_, [](const auto& box) { return !box->isVisible(); });
    auto box = std::make_unique<QMessageBox>(icon_of(request.icon), QString::fromStdString(request.title),
                                             QString::fromStdString(request.prompt), QMessageBox::Ok);
    box->setTextFormat(Qt::PlainText);
    // Modeless, so show() returns at once; the unique_ptr in notices_ keeps the box alive while it
    // stays up.
    box->setModal(false);
    box->show();
    notices_.push_back(std::move(box));
}

std::optional<std::string> QtDialogs::open_file(const FileDialogRequest& request) {
    return chosen(QFileDialog::getOpenFileName(QApplication::activeWindow(), QString::fromStdString(request.title),
                                               QFile::decodeName(request.file_name.c_str()),
                                               qt_filter(request.filter)));
}

std::optional<std::string> QtDialogs::save_file(const FileDialogRequest& request) {
    // The program asks its own overwrite question.
    return chosen(QFileDialog::getSaveFileName(QApplication::activeWindow(), QString::fromStdString(request.title),
                                               QFile::decodeName(request.file_name.c_str()),
                                               qt_filter(request.filter), nullptr,
                                               QFileDialog::DontConfirmOverwrite));
}

}  // namespace corvane
