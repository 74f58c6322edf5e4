#pragma once
// The open-file dialog of Add File, which takes one or several files at once.
// OnCanClose runs when the user confirms files that exist, before the dialog
// closes. Closed, it stops watching the folders it listed, which Qt's dialog
// would otherwise do for as long as it lives; it is used once (the main
// window makes a new one for each Add File, in the folder of the last).

#include <QFileDialog>

#include <functional>

namespace orvanta {

// The dialog's filters: "Audio Files" with every format's patterns, then one
// for each format ("MPEG3 Files (*.mp3)", "FLAC Files (*.flac)", ...), then
// "All Files (*)". Qt's filters take the patterns in any letter case.
QStringList AddFileFilters();

class TOpenDialog : public QFileDialog {
    Q_OBJECT

public:
    explicit TOpenDialog(QWidget* Owner);

    // CanClose is true on entry; a handler that leaves it false keeps the
    // dialog open. An error that leaves the handler is shown, and the dialog
    // closes all the same.
    std::function<void(bool& CanClose)> OnCanClose;

    // The full paths of the confirmed files, in the order chosen.
    QStringList FileNames() const { return selectedFiles(); }

    void done(int result) override;

protected:
    void hideEvent(QHideEvent* event) override;
};

}  // namespace orvanta
