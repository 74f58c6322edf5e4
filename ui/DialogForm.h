#pragma once
// The common frame of the program's three dialogs: a fixed dialog border with
// a close box and no resizing. No button answers Escape; the close box runs
// the dialog's own CloseBoxClick instead of rejecting.

#include <QDialog>

class QWidget;

class TDialogForm : public QDialog {
    Q_OBJECT

public:
    TDialogForm(const QString& Caption, QSize ClientSize);

    // Shows the dialog without waiting for it, above Owner.
    void ShowAbove(QWidget& Owner);

protected:
    virtual void CloseBoxClick() = 0;

    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;
};
