#pragma once
// Help: the manual, a window of its own beside the main window (F1), and the
// About box with the version, the licence and where the library lies.

#include <QDialog>

#include <string>

class QTextBrowser;
class QWidget;

namespace orvanta {

// The program's version, as the build gives it.
QString ProgramVersion();

// The text of the About box: the program and its version, what it does, its
// licence and the library's file (LibraryPath, the file system's bytes).
QString AboutText(const std::string& LibraryPath);

// The manual: the README that the program carries, shown as a document the
// user can read while working in the main window.
class THelpForm : public QDialog {
    Q_OBJECT

public:
    explicit THelpForm(QWidget* Owner);

    QTextBrowser* ManualText;
};

}  // namespace orvanta
