#pragma once
// The common frame of the program's dialogs: a fixed dialog border with a
// close box and no resizing, sized to their design or, where the desktop's
// font needs it, to what their controls ask for, and shown above the window
// they work for. Escape presses the dialog's Cancel button; the close box
// runs the dialog's own CloseBoxClick instead of rejecting.

#include <QDialog>

#include <initializer_list>

#include "ui/DialogOwner.h"

class QPushButton;
class QVBoxLayout;
class QWidget;

namespace orvanta {

class TDialogForm : public QDialog {
    Q_OBJECT

public:
    // A dialog of Owner, which must outlive it.
    TDialogForm(IDialogOwner& Owner, const QString& Caption, QSize ClientSize);

    // Shows the dialog without waiting for it, above its owner's window.
    void ShowAbove();

protected:
    virtual void CloseBoxClick() = 0;

    IDialogOwner& Owner() const { return FOwner; }

    // The button that Escape presses, as a click would.
    void SetEscapeButton(QPushButton* Button) { FEscapeButton = Button; }
    // Each showing centres the dialog on its owner's window (within the
    // screen), where the eye already is.
    void SetCentredOnOwner(bool Centred) { FCentredOnOwner = Centred; }
    // Fixes the size: the design's client size, or larger where the layout's
    // controls need more for their texts.
    void FitToContents();

    // The dialog's layout: its controls top to bottom, 8 pixels from the
    // border and Spacing apart.
    QVBoxLayout* ColumnLayout(int Spacing);
    // Buttons of at least 75 pixels at the bottom right of Layout, ButtonSpacing apart.
    static void AddButtonRow(QVBoxLayout& Layout, std::initializer_list<QPushButton*> Buttons, int ButtonSpacing);

    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // Sees the native window's Expose, to ask for the keyboard then.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    IDialogOwner& FOwner;
    QSize FDesignSize;
    QPushButton* FEscapeButton = nullptr;
    bool FCentredOnOwner = false;
    bool FActivateWhenExposed = false;
};

}  // namespace orvanta
