#include "ui/DriveSelect.h"

#include <QComboBox>
#include <QFile>
#include <QFileIconProvider>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QStorageInfo>

#include "ui/Application.h"
#include "ui/Main.h"
#include "ui/ProgressForm.h"
#include "ui/QtText.h"

namespace {

// Volumes are listed beneath the computer entry.
const QString kIndent = QStringLiteral("    ");

QString RootFolderOf(const QStorageInfo& volume) {
    QString root = volume.rootPath();
    if (!root.endsWith(QLatin1Char('/'))) root += QLatin1Char('/');
    return root;
}

}  // namespace

TForm2::TForm2(TMainForm& MainForm) : TDialogForm(QStringLiteral("Select Drive"), QSize(201, 97)), FMainForm(MainForm) {
    Label1 = new QLabel(QStringLiteral("Select Destination Drive"), this);
    Label1->setGeometry(8, 8, 185, 13);
    ShellComboBox1 = new QComboBox(this);
    ShellComboBox1->setGeometry(8, 32, 185, 22);
    ShellComboBox1->setMaxVisibleItems(8);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setGeometry(120, 64, 75, 25);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setGeometry(40, 64, 75, 25);
    setTabOrder(ShellComboBox1, CancelBtn);
    setTabOrder(CancelBtn, OKBtn);
    connect(OKBtn, &QPushButton::clicked, this, [this] { RunHandler([this] { OKBtnClick(); }); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { RunHandler([this] { CancelBtnClick(); }); });
    FillDrives();
}

void TForm2::SetProgressDialog(TForm3* ProgressDialog) { FProgressDialog = ProgressDialog; }

std::string TForm2::GetDrive() const { return FileNameBytes(ShellComboBox1->currentData().toString()); }

void TForm2::FillDrives() {
    const QString chosen = ShellComboBox1->currentData().toString();
    QFileIconProvider icons;
    ShellComboBox1->clear();
    ShellComboBox1->addItem(icons.icon(QFileIconProvider::Computer), QStringLiteral("Computer"), QString());
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid() || !volume.isReady()) continue;
        const QString root = RootFolderOf(volume);
        QString name = volume.displayName();
        if (name != volume.rootPath()) name += QStringLiteral(" (%1)").arg(volume.rootPath());
        ShellComboBox1->addItem(icons.icon(QFileInfo(root)), kIndent + name, root);
    }
    const int again = ShellComboBox1->findData(chosen);
    ShellComboBox1->setCurrentIndex(again >= 0 ? again : 0);
}

void TForm2::OKBtnClick() { FProgressDialog->CreateDB(); }

void TForm2::CancelBtnClick() {
    FMainForm.EndBusy();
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
