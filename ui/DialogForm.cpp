#include "ui/DialogForm.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

#include <algorithm>

#include "ui/Application.h"

namespace orvanta {

TDialogForm::TDialogForm(IDialogOwner& Owner, const QString& Caption, QSize ClientSize)
    // No parent: a disabled main window would disable its child windows too,
    // and the dialogs must work while it is disabled.
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                           Qt::MSWindowsFixedSizeDialogHint),
      FOwner(Owner),
      FDesignSize(ClientSize) {
    setWindowTitle(Caption);
    setFixedSize(ClientSize);
    setModal(false);
}

void TDialogForm::FitToContents() {
    QSize size = FDesignSize;
    if (layout() != nullptr) {
        layout()->activate();
        size = size.expandedTo(layout()->totalMinimumSize());
        if (layout()->hasHeightForWidth())
            size.setHeight(std::max(size.height(), layout()->totalHeightForWidth(size.width())));
    }
    setFixedSize(size);
}

void TDialogForm::ShowAbove() {
    QWidget& owner_window = FOwner.OwnerWindow();
    winId();  // creates the native window, so that it can be tied to its owner
    windowHandle()->removeEventFilter(this);
    windowHandle()->installEventFilter(this);
    if (QWindow* owner = owner_window.windowHandle()) windowHandle()->setTransientParent(owner);
    if (FCentredOnOwner && owner_window.isVisible()) {
        QRect place(QPoint(0, 0), frameGeometry().size());
        place.moveCenter(owner_window.frameGeometry().center());
        move(place.topLeft());
    }
    // A place of the design beyond a small screen's edge moves onto it; a
    // dialog without one is centred by the window system.
    const QScreen* screen = owner_window.screen();
    if (testAttribute(Qt::WA_Moved) && screen != nullptr) {
        const QRect area = screen->availableGeometry();
        QRect place = frameGeometry();
        if (place.right() > area.right()) place.moveRight(area.right());
        if (place.bottom() > area.bottom()) place.moveBottom(area.bottom());
        if (place.left() < area.left()) place.moveLeft(area.left());
        if (place.top() < area.top()) place.moveTop(area.top());
        move(place.topLeft());
    }
    show();
    raise();
    // The keyboard is asked for once the window system has put the dialog on
    // the screen, and only while it is still there: asked for before, the
    // request is sent when the window appears, even when it has hidden
    // meanwhile (the progress of a short job), and the toolkit then takes
    // the hidden dialog for the window with the keyboard and sends it every
    // key.
    if (windowHandle()->isExposed())
        activateWindow();
    else
        FActivateWhenExposed = true;
}

bool TDialogForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == windowHandle() && event->type() == QEvent::Expose && FActivateWhenExposed &&
        windowHandle()->isExposed()) {
        FActivateWhenExposed = false;
        if (isVisible()) activateWindow();
    }
    return QDialog::eventFilter(watched, event);
}

void TDialogForm::hideEvent(QHideEvent* event) {
    FActivateWhenExposed = false;
    QDialog::hideEvent(event);
}

void TDialogForm::closeEvent(QCloseEvent* event) {
    // The dialog decides itself whether and how it goes; Qt only learns that
    // the close box was pressed.
    event->ignore();
    RunHandler([this] { CloseBoxClick(); });
}

void TDialogForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        if (FEscapeButton != nullptr && FEscapeButton->isEnabled()) FEscapeButton->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TDialogForm::reject() {
    // Neither Escape (which presses Cancel) nor the window system's close
    // request rejects a dialog here; each dialog handles its close box itself.
}

QVBoxLayout* TDialogForm::ColumnLayout(int Spacing) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(Spacing);
    return layout;
}

void TDialogForm::AddButtonRow(QVBoxLayout& Layout, std::initializer_list<QPushButton*> Buttons, int ButtonSpacing) {
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(ButtonSpacing);
    buttons->addStretch(1);
    for (QPushButton* button : Buttons) {
        button->setMinimumWidth(75);
        buttons->addWidget(button);
    }
    Layout.addLayout(buttons);
}

}  // namespace orvanta
