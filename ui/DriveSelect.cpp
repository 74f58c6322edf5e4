#include "ui/DriveSelect.h"

#include <QAbstractItemView>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFileIconProvider>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>

#include "device_export/CreateDB.h"
#include "platform/MountedVolumes.h"
#include "ui/Application.h"
#include "ui/ProgressForm.h"
#include "ui/QtText.h"

namespace orvanta {

namespace {

// Volumes are listed beneath the computer entry.
const QString kIndent = QStringLiteral("    ");

// The widest the closed list may grow; its drop-down shows longer entries whole.
constexpr int kMaxListWidth = 480;

}  // namespace

TForm2::TForm2(IDialogOwner& Owner) : TDialogForm(Owner, QStringLiteral("Select Drive"), QSize(201, 97)) {
    Label1 = new QLabel(QStringLiteral("Select Destination Drive"), this);
    ShellComboBox1 = new QComboBox(this);
    ShellComboBox1->setMaxVisibleItems(8);
    ShellComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    ShellComboBox1->setMaximumWidth(kMaxListWidth);
    ChangedOnlyBox = new QCheckBox(QStringLiteral("Copy only &new and changed songs"), this);
    ChangedOnlyBox->setToolTip(QStringLiteral(
        "Songs whose copy on the player has the same size and modification time are not copied again; "
        "the index files are always written anew.\nA tag editor that changes a song but keeps its size and "
        "modification time defeats this: export without it then."));
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    SetEscapeButton(CancelBtn);

    // The design's places as a layout: the label, the list below it, OK and
    // Cancel at the bottom right.
    QVBoxLayout* layout = ColumnLayout(8);
    layout->addWidget(Label1);
    layout->addWidget(ShellComboBox1);
    layout->addWidget(ChangedOnlyBox);
    AddButtonRow(*layout, {OKBtn, CancelBtn}, 5);

    setTabOrder(ShellComboBox1, ChangedOnlyBox);
    setTabOrder(ChangedOnlyBox, CancelBtn);
    setTabOrder(CancelBtn, OKBtn);
    connect(OKBtn, &QPushButton::clicked, this, [this] { RunHandler([this] { OKBtnClick(); }); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { RunHandler([this] { CancelBtnClick(); }); });
    FillDrives();
}

void TForm2::SetProgressDialog(TForm3* ProgressDialog) { FProgressDialog = ProgressDialog; }

std::string TForm2::GetDrive() const { return FileNameBytes(ShellComboBox1->currentData().toString()); }

bool TForm2::CopyOnlyChanged() const { return ChangedOnlyBox->isChecked(); }

void TForm2::FillDrives() {
    const QString chosen = ShellComboBox1->currentData().toString();
    QFileIconProvider icons;
    ShellComboBox1->clear();
    ShellComboBox1->addItem(icons.icon(QFileIconProvider::Computer), QStringLiteral("Computer"), QString());
    for (const TExportVolume& volume : MountedExportVolumes()) {
        const QString root = FileNameText(volume.RootFolder);
        ShellComboBox1->addItem(icons.icon(QFileIconProvider::Drive), kIndent + MessageText(VolumeCaption(volume)),
                                root);
    }
    const int again = ShellComboBox1->findData(chosen);
    ShellComboBox1->setCurrentIndex(again >= 0 ? again : 0);
    // The drop-down shows every entry whole, however narrow the list.
    ShellComboBox1->view()->setMinimumWidth(ShellComboBox1->view()->sizeHintForColumn(0) +
                                            style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    FitToContents();
}

void TForm2::OKBtnClick() {
    if (FProgressDialog == nullptr) return;
    FProgressDialog->CreateDB(GetDrive(), {.ChangedOnly = CopyOnlyChanged()});
    hide();
}

void TForm2::CancelBtnClick() {
    Owner().EndBusy();
    hide();
}

void TForm2::CloseBoxClick() { CancelBtnClick(); }

void TForm2::showEvent(QShowEvent* event) {
    // A player plugged in since the last opening shows up; the choice stays.
    if (!event->spontaneous()) FillDrives();
    TDialogForm::showEvent(event);
}

void TForm2::keyPressEvent(QKeyEvent* event) {
    // Neither button is the dialog's default: a button that has the focus
    // takes Enter itself, and Enter anywhere else presses nothing.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    TDialogForm::keyPressEvent(event);
}

}  // namespace orvanta
