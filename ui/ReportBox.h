#pragma once
// The report at the end of a job over many songs (an import, a save of tags,
// an update from the files): a short summary and, below it, a line for each
// file that failed (or song that changed) in a scrollable area, so that the
// box fits on the screen however many there are. Where the lines give their
// reasons in a few words, Show Details shows the whole messages below them.

#include <QDialog>
#include <QMessageBox>

#include <string>
#include <vector>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace orvanta {

class TReportBox : public QDialog {
    Q_OBJECT

public:
    // The details area shows only when there are Details; the button that
    // shows the full reasons only when there are FullReasons.
    TReportBox(QMessageBox::Icon Icon, const QString& Summary, const QStringList& Details, QWidget* Parent,
               const QStringList& FullReasons = {});

    QMessageBox::Icon Icon() const { return FIcon; }

    QLabel* IconLabel;
    QLabel* SummaryLabel;
    QPlainTextEdit* DetailsText;
    QPlainTextEdit* FullReasonsText;  // hidden until Show Details
    QPushButton* ShowDetailsBtn;
    QPushButton* OKBtn;

private:
    QMessageBox::Icon FIcon;
};

// Shows a report (UTF-8 texts, as the core's messages are) over the active
// window and waits until the user closes it.
void ShowReport(QMessageBox::Icon Icon, const std::string& Summary, const std::vector<std::string>& Details = {},
                const std::vector<std::string>& FullReasons = {});
void ShowReport(QMessageBox::Icon Icon, const QString& Summary, const QStringList& Details,
                const QStringList& FullReasons = {});

}  // namespace orvanta
