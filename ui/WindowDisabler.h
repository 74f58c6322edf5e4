#pragma once
// A window that takes no input for as long as the object lives. Where the
// keyboard goes afterwards is the window's own business (TMainForm gives it
// back to the control that had it).

#include <QWidget>

namespace orvanta {

class TWindowDisabler {
public:
    explicit TWindowDisabler(QWidget& Window) : FWindow(Window) { FWindow.setEnabled(false); }
    ~TWindowDisabler() { FWindow.setEnabled(true); }
    TWindowDisabler(const TWindowDisabler&) = delete;
    TWindowDisabler& operator=(const TWindowDisabler&) = delete;

private:
    QWidget& FWindow;
};

}  // namespace orvanta
