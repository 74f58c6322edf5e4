/*
 * Builds the widgets that job progress dialogs share: a label, a bar and a Cancel button whose
 * click runs CancelBTNClick() through RunHandler().
 */
#include "ui/JobProgressForm.h"

#include <QBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "ui/ProgressLabel.h"

namespace orvanta {

TJobProgressForm::TJobProgressForm(IDialogOwner& Owner, const QString& Caption, QSize ClientSize)
    : TDialogForm(Owner, Caption, ClientSize) {
    // File names and error texts are shown as they are, never as markup.
    Label1 = new TProgressLabel(this);
    Label1->setIndent(3);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setMinimumHeight(25);
    ProgressBar1->setTextVisible(false);
    CancelBTN = new QPushButton(QStringLiteral("Cancel"), this);
    SetEscapeButton(CancelBTN);
    connect(CancelBTN, &QPushButton::clicked, this, [this] { RunHandler([this] { CancelBTNClick(); }); });
}

// The constructor places nothing, so a dialog built on this one calls LayOut() with its rows from
// top to bottom; Cancel goes beneath them.
void TJobProgressForm::LayOut(std::initializer_list<QWidget*> Rows) {
    QVBoxLayout* layout = ColumnLayout(7);
    for (QWidget* row : Rows) layout->addWidget(row);
    AddButtonRow(*layout, {CancelBTN}, 6);
}

}  // namespace orvanta
