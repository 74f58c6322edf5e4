#include "ui/Application.h"

#include <QDir>
#include <QIcon>
#include <QMessageBox>
#include <QWidget>

#include "common/ErrorText.h"
#include "database/LibraryFailure.h"
#include "ui/QtText.h"

namespace orvanta {

QString ApplicationTitle() { return QStringLiteral("Orvanta Database Manager"); }

namespace {

// Details, when given, wait behind the box's "Show Details..." button.
void ShowErrorBox(const std::string& message, const std::string& details = {}) {
    QMessageBox box(QMessageBox::Critical, ApplicationTitle(), ErrorBoxText(message), QMessageBox::Ok,
                    QApplication::activeWindow());
    // File names and tag texts are shown as they are, never as markup.
    box.setTextFormat(Qt::PlainText);
    if (!details.empty()) box.setDetailedText(MessageText(details));
    box.exec();
}

}  // namespace

QString ErrorBoxText(const std::string& Message) { return MessageText(ErrorMessageText(Message)); }

void ReportError(const std::string& Message) {
    try {
        ShowErrorBox(Message);
    } catch (...) {}
}

void ReportCurrentException() {
    // The error box must never let an exception out of its own: it is shown
    // from places that Qt calls and that must not unwind.
    try {
        try {
            throw;
        } catch (const ELibraryFailure& failure) {
            // What is wrong and what was done; the database's own words below.
            ShowErrorBox(failure.Text(CountText), failure.Detail());
        } catch (const std::exception& error) {
            ShowErrorBox(error.what());
        } catch (...) {
            ShowErrorBox("Unknown error");
        }
    } catch (...) {}
}

TOrvantaApplication::TOrvantaApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("orvanta"));
    // Every window carries the program's icon, at each size it is rendered in;
    // the desktop file's name lets the window manager match the windows to
    // the menu entry.
    QIcon icon;
    const QString sizes = QStringLiteral(":/icons/hicolor");
    for (const QString& size : QDir(sizes).entryList(QDir::Dirs))
        icon.addFile(sizes + "/" + size + "/apps/orvanta.png");
    setWindowIcon(icon);
    setDesktopFileName(QStringLiteral("orvanta"));
}

bool TOrvantaApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ReportCurrentException();
        return false;
    }
}

}  // namespace orvanta
