#pragma once
// The program's windows over the library of the window benchmarks, started
// as the program starts them and shown once, with every song read.

#include <QApplication>

#include <memory>

#include "support/TempDir.h"
#include "ui/Forms.h"
#include "ui/SongListModel.h"
#include "ui_library.h"

namespace orvanta {

class TUiBenchWindow {
public:
    explicit TUiBenchWindow(int Songs = kUiSongs) {
        FillUiLibrary(FLibrary.DatabasePath(), Songs);
        FForms = StartProgram(FLibrary.Library());
        FForms->MainForm->Songs().FinishLoading();
        QApplication::processEvents();
    }
    TMainForm& Main() const { return *FForms->MainForm; }

private:
    TempLibrary FLibrary;
    std::unique_ptr<TForms> FForms;
};

}  // namespace orvanta
