#pragma once
// The window that the dialogs work for, as they see it: each is shown above
// it, it takes no input while a dialog of its own is open or a dialog's job
// runs, and its status bar tells how a job went. The main window is one; a
// dialog knows nothing else of it, so that each can be built, and tested,
// without the whole program.

#include <string>

class QWidget;

namespace orvanta {

class IDialogOwner {
public:
    virtual ~IDialogOwner() = default;

    // The window the dialogs are shown above.
    virtual QWidget& OwnerWindow() = 0;
    // A dialog is done (its Cancel, or the end of its job): the window takes
    // input again.
    virtual void EndBusy() = 0;
    // How the last import or export went (UTF-8).
    virtual void ShowOutcome(const std::string& Text) = 0;
};

}  // namespace orvanta
