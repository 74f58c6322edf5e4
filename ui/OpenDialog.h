#pragma once
// The open-file dialog of Add File. OnCanClose runs when the user confirms a
// file that exists, before the dialog closes.

#include <QFileDialog>

#include <functional>

class TOpenDialog : public QFileDialog {
    Q_OBJECT

public:
    explicit TOpenDialog(QWidget* Owner);

    // CanClose is true on entry; a handler that leaves it false keeps the
    // dialog open. An error that leaves the handler is shown, and the dialog
    // closes all the same.
    std::function<void(bool& CanClose)> OnCanClose;

    // The full path of the confirmed file.
    QString FileName() const;

    void done(int result) override;
};
