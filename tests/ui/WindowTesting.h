#pragma once
// What the window tests share: the program started over a temporary library,
// a watcher that reads and closes every error box, list contents as texts,
// and songs written straight into the library.

#include <gtest/gtest.h>

#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/SongRows.h"
#include "support/TempDir.h"
#include "ui/Forms.h"

class QLabel;
class TReportListView;

struct TErrorBox {
    QString Caption;
    QString Text;
};

// Closes every error box as soon as it shows and keeps its caption and text.
class TErrorBoxWatcher {
public:
    TErrorBoxWatcher();
    const std::vector<TErrorBox>& Boxes() const { return FBoxes; }
    void Clear() { FBoxes.clear(); }

private:
    void CloseOpenBoxes();

    QTimer FTimer;
    std::vector<TErrorBox> FBoxes;
};

// Whether Label draws its text as a plain-text label of the same size,
// font, alignment and margins does (so none of it is taken for markup).
bool ShowsItsTextPlainly(QLabel& Label);

// The texts of one column of a list, top to bottom.
std::vector<std::string> ColumnTexts(const TReportListView& List, int Column);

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
