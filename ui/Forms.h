#pragma once
// The program's windows, created once in their fixed order and alive until
// the program ends: the main window, then the Select Folder, Select Drive and
// progress dialogs, then the progress dialog of the jobs over many songs and
// the Edit Tags dialog; the dialogs stay hidden until they are needed.

#include <memory>

#include "ui/DriveSelect.h"
#include "ui/EditTags.h"
#include "ui/Main.h"
#include "ui/ProgressForm.h"
#include "ui/SelectFolder.h"
#include "ui/SongJobForm.h"

namespace orvanta {

struct TForms {
    // The windows over the library at Library.
    explicit TForms(const TLibraryLocation& Library);
    // The dialogs go before the main window they refer to; the progress
    // dialogs first, so that a running job is stopped before anything else.
    ~TForms();

    std::unique_ptr<TMainForm> MainForm;
    std::unique_ptr<TForm1> Form1;
    std::unique_ptr<TForm2> Form2;
    std::unique_ptr<TForm3> Form3;
    std::unique_ptr<TSongJobForm> SongJobs;
    std::unique_ptr<TEditTagsForm> EditTags;
};

// Program start after the application object: the library's database created
// with its tables when there is none, the six windows, and the main window
// shown (whose show handler fills the lists).
std::unique_ptr<TForms> StartProgram(const TLibraryLocation& Library);

}  // namespace orvanta
