#pragma once
// The report at the end of a job over many songs (an import, a save of tags,
// an update from the files): a short summary and, below it, a line for each
// file that failed in a scrollable area, so that the box fits on the screen
// however many there are.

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
    // The details area shows only when there are Details.
    TReportBox(QMessageBox::Icon Icon, const QString& Summary, const QStringList& Details, QWidget* Parent);

    QMessageBox::Icon Icon() const { return FIcon; }

    QLabel* IconLabel;
    QLabel* SummaryLabel;
    QPlainTextEdit* DetailsText;
    QPushButton* OKBtn;

private:
    QMessageBox::Icon FIcon;
};

// Shows a report (UTF-8 texts, as the core's messages are) over the active
// window and waits until the user closes it.
void ShowReport(QMessageBox::Icon Icon, const std::string& Summary, const std::vector<std::string>& Details = {});

}  // namespace orvanta
