#pragma once
// A window that takes no input for as long as the object lives; the control
// that had the focus has it again afterwards.

#include <QPointer>
#include <QWidget>

namespace orvanta {

class TWindowDisabler {
public:
    explicit TWindowDisabler(QWidget& Window) : FWindow(Window), FFocus(Window.focusWidget()) {
        FWindow.setEnabled(false);
    }
    ~TWindowDisabler() {
        FWindow.setEnabled(true);
        // Disabling took the focus away from it.
        if (FFocus != nullptr && FFocus->isEnabled()) FFocus->setFocus(Qt::OtherFocusReason);
    }
    TWindowDisabler(const TWindowDisabler&) = delete;
    TWindowDisabler& operator=(const TWindowDisabler&) = delete;

private:
    QWidget& FWindow;
    QPointer<QWidget> FFocus;
};

}  // namespace orvanta
