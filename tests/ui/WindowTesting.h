#pragma once
// What the window tests share: the program started over a temporary library,
// a watcher that reads and closes every error box, list contents as texts,
// and songs written straight into the library.

#include <gtest/gtest.h>

#include <QMessageBox>
#include <QString>
#include <QTimer>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/SongRows.h"
#include "support/TempDir.h"
#include "ui/Forms.h"

class QLabel;

namespace orvanta {

class TReportListView;

// A message box or a report box as the user saw it. Text is everything it
// says: a report box's summary and then its details, a line each.
struct TErrorBox {
    QString Caption;
    QString Text;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    QString Details;      // a report box's details, a message box's detailed text
    QString FullReasons;  // a report box's whole messages behind Show Details
};

// Closes every message box and report box as soon as it shows and keeps what
// it said. A question is answered with the button Answer names (Ok by
// default, which no question has: those are cancelled).
class TErrorBoxWatcher {
public:
    TErrorBoxWatcher();
    const std::vector<TErrorBox>& Boxes() const { return FBoxes; }
    void Clear() { FBoxes.clear(); }
    void Answer(QMessageBox::StandardButton Button) { FAnswer = Button; }

private:
    void CloseOpenBoxes();

    QTimer FTimer;
    std::vector<TErrorBox> FBoxes;
    QMessageBox::StandardButton FAnswer = QMessageBox::Ok;
};

// Whether Label draws its text as a plain-text label of the same size,
// font, alignment and margins does (so none of it is taken for markup).
bool ShowsItsTextPlainly(QLabel& Label);

// A cell's text as the library holds it, the texts of one column of a list,
// top to bottom, and those of one row, left to right (the columns shown).
std::string CellBytes(const TReportListView& List, int Row, int Column);
std::vector<std::string> ColumnTexts(const TReportListView& List, int Column);
std::vector<std::string> RowTexts(const TReportListView& List, int Row);

// A song of 26 frames of silence (about 0.68 s) behind an ID3v2.3 tag.
void WriteSong(const std::filesystem::path& path, const std::string& title, const std::string& artist,
               const std::string& album = "Album", const std::string& genre = "Rock", const std::string& track = "3");

// Runs the event loop until Done holds or Timeout passes; returns Done().
bool WaitUntil(const std::function<bool()>& Done, std::chrono::milliseconds Timeout = std::chrono::seconds(10));

// The program started over a temporary library with the four tables.
class ProgramTest : public ::testing::Test {
protected:
    void Start() { Forms = StartProgram(Library.Library()); }
    TMainForm& Main() { return *Forms->MainForm; }

    TErrorBoxWatcher ErrorBoxes;
    TempLibrary Library;
    std::unique_ptr<TForms> Forms;
};

}  // namespace orvanta
