#include "ui/OpenDialog.h"

#include <QFileSystemModel>
#include <QHideEvent>

#include "ui/Application.h"

namespace orvanta {

TOpenDialog::TOpenDialog(QWidget* Owner) : QFileDialog(Owner) {
    // Qt's own dialog, not the desktop's: only this one lets the import run
    // while the dialog is still open.
    setOption(QFileDialog::DontUseNativeDialog, true);
    setOption(QFileDialog::ReadOnly, false);
    setFileMode(QFileDialog::ExistingFiles);
    setAcceptMode(QFileDialog::AcceptOpen);
    setNameFilters({QStringLiteral("MPEG3 Files (*.mp3)"), QStringLiteral("All Files (*)")});
    selectNameFilter(QStringLiteral("MPEG3 Files (*.mp3)"));
    setSizeGripEnabled(true);
}

void TOpenDialog::done(int result) {
    if (result == QDialog::Accepted && OnCanClose) {
        bool can_close = true;
        RunHandler([&] { OnCanClose(can_close); });
        if (!can_close) return;
    }
    QFileDialog::done(result);
}

void TOpenDialog::hideEvent(QHideEvent* event) {
    QFileDialog::hideEvent(event);
    if (event->spontaneous()) return;
    // The dialog's own model watches every folder it listed; once it is
    // closed, a change on the disk must cost nothing.
    for (QFileSystemModel* model : findChildren<QFileSystemModel*>())
        model->setOption(QFileSystemModel::DontWatchForChanges, true);
}

}  // namespace orvanta
