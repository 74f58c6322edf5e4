#pragma once
// The program's windows over the library of the window benchmarks, started
// as the program starts them and shown once.

#include <QApplication>

#include <memory>

#include "support/TempDir.h"
#include "ui/Forms.h"
#include "ui_library.h"

namespace orvanta {

class TUiBenchWindow {
public:
    TUiBenchWindow() {
        FillUiLibrary(FLibrary.DatabasePath());
        FForms = StartProgram(FLibrary.Library());
        QApplication::processEvents();
    }
    TMainForm& Main() const { return *FForms->MainForm; }

private:
    TempLibrary FLibrary;
    std::unique_ptr<TForms> FForms;
};

}  // namespace orvanta
