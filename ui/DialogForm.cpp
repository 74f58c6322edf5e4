#include "ui/DialogForm.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QWindow>

#include "ui/Application.h"

TDialogForm::TDialogForm(const QString& Caption, QSize ClientSize)
    // No parent: a disabled main window would disable its child windows too,
    // and the dialogs must work while it is disabled.
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                           Qt::MSWindowsFixedSizeDialogHint) {
    setWindowTitle(Caption);
    setFixedSize(ClientSize);
    setModal(false);
}

void TDialogForm::ShowAbove(QWidget& Owner) {
    winId();  // creates the native window, so that it can be tied to its owner
    if (QWindow* owner = Owner.windowHandle()) windowHandle()->setTransientParent(owner);
    show();
    raise();
    activateWindow();
}

void TDialogForm::closeEvent(QCloseEvent* event) {
    // The dialog decides itself whether and how it goes; Qt only learns that
    // the close box was pressed.
    event->ignore();
    RunHandler([this] { CloseBoxClick(); });
}

void TDialogForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TDialogForm::reject() {
    // Neither Escape nor the window system's close request rejects a dialog
    // here; each dialog handles its close box itself.
}
