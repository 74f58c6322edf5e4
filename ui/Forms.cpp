/*
 * Creates the windows, wires them together and destroys them in a set order. The main window comes
 * first because the others take a reference to it.
 */
#include "ui/Forms.h"

#include "database/LibrarySchema.h"
#include "ui/Application.h"

namespace orvanta {

TForms::TForms(const TLibraryLocation& Library) {
    MainForm = std::make_unique<TMainForm>(Library);
    Form1 = std::make_unique<TForm1>(*MainForm);
    Form2 = std::make_unique<TForm2>(*MainForm);
    Form3 = std::make_unique<TForm3>(*MainForm, Library);
    SongJobs = std::make_unique<TSongJobForm>(*MainForm);
    EditTags = std::make_unique<TEditTagsForm>(*MainForm);
    // These are plain pointers; TForms keeps the ownership, so the windows must outlive their use
    // by one another.
    MainForm->SetDialogs(Form1.get(), Form2.get(), SongJobs.get(), EditTags.get());
    Form2->SetProgressDialog(Form3.get());
    Form2->SetLibrary(Library);
}

// Default destruction, in reverse order of declaration, would take EditTags before SongJobs.
TForms::~TForms() {
    SongJobs.reset();
    EditTags.reset();
    Form3.reset();
    Form2.reset();
    Form1.reset();
    MainForm.reset();
}

std::unique_ptr<TForms> StartProgram(const TLibraryLocation& Library) {
    try {
        EnsureLibraryDatabase(Library.DatabasePath());
    } catch (...) {
        // The main window still opens; its first refresh names the problem.
        ReportCurrentException();
    }
    auto forms = std::make_unique<TForms>(Library);
    forms->MainForm->show();
    return forms;
}

}  // namespace orvanta
