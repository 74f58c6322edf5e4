#pragma once
// A window that takes no input for as long as the object lives.

#include <QWidget>

class TWindowDisabler {
public:
    explicit TWindowDisabler(QWidget& Window) : FWindow(Window) { FWindow.setEnabled(false); }
    ~TWindowDisabler() { FWindow.setEnabled(true); }
    TWindowDisabler(const TWindowDisabler&) = delete;
    TWindowDisabler& operator=(const TWindowDisabler&) = delete;

private:
    QWidget& FWindow;
};
