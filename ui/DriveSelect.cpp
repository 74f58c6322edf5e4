#include "ui/DriveSelect.h"

#include <QAbstractItemView>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QStyle>

#include <algorithm>

#include "browser/NameOrder.h"
#include "database/sqlite3dll.h"
#include "device_export/ConvertedQuality.h"
#include "device_export/CreateDB.h"
#include "device_export/DestinationFolder.h"
#include "platform/MountedVolumes.h"
#include "ui/Application.h"
#include "ui/PlanPreview.h"
#include "ui/ProgressForm.h"
#include "ui/QtText.h"

namespace orvanta {

namespace {

// Volumes are listed beneath the computer entry.
const QString kIndent = QStringLiteral("    ");

// The widest the closed list may grow; its drop-down shows longer entries whole.
constexpr int kMaxListWidth = 480;

// A folder as the list holds it: the destination's path with its "/".
QString WithSlash(const QString& Folder) { return Folder.endsWith('/') ? Folder : Folder + '/'; }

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
    // A folder that is no volume's root (a player mounted elsewhere, a
    // folder to try an export in), as the messages speak of folders.
    OtherFolderBtn = new QPushButton(QStringLiteral("Other &Folder\u2026"), this);
    OtherFolderBtn->setAutoDefault(false);
    FillBox = new QCheckBox(QStringLiteral("&Fill the player"), this);
    FillBox->setToolTip(QStringLiteral(
        "When the songs chosen for the player do not fit, take them album by album, in the order of the album "
        "list, until the player is full less 1% of it (at least 16 MB); the albums left off are named."));
    QualityLabel = new QLabel(QStringLiteral("MP3 &quality for converted songs"), this);
    QualityBox = new QComboBox(this);
    QualityLabel->setBuddy(QualityBox);
    QualityBox->setToolTip(QStringLiteral(
        "Songs that are not MP3 files are converted to MP3 on their way to the player, at this quality."));
    for (const TMp3Quality& quality : TMp3Quality::All()) {
        const std::string text =
            quality.Mode == TMp3Quality::TMode::Variable
                ? quality.Text() + " (variable, about " + std::to_string(quality.NominalBitrate()) + " kb/s)"
                : quality.Text() + " kb/s (constant)";
        QualityBox->addItem(QString::fromStdString(text), QString::fromStdString(quality.Text()));
    }
    QualityBox->setCurrentIndex(QualityBox->findData(QString::fromStdString(TMp3Quality::Default().Text())));
    PlanLabel = new QLabel(this);
    PlanLabel->setTextFormat(Qt::PlainText);
    PlanLabel->setWordWrap(true);
    PlanLabel->setMinimumWidth(280);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    // Enter exports, unless it is on Cancel or Other Folder.
    OKBtn->setDefault(true);
    SetEscapeButton(CancelBtn);

    // The design's places as a layout: the label, the list below it with
    // Other Folder beside it, OK and Cancel at the bottom right.
    QVBoxLayout* layout = ColumnLayout(8);
    layout->addWidget(Label1);
    auto* list = new QHBoxLayout;
    list->addWidget(ShellComboBox1, 1);
    list->addWidget(OtherFolderBtn);
    layout->addLayout(list);
    layout->addWidget(ChangedOnlyBox);
    layout->addWidget(FillBox);
    layout->addWidget(QualityLabel);
    layout->addWidget(QualityBox);
    layout->addWidget(PlanLabel);
    AddButtonRow(*layout, {OKBtn, CancelBtn}, 5);

    setTabOrder(ShellComboBox1, OtherFolderBtn);
    setTabOrder(OtherFolderBtn, ChangedOnlyBox);
    setTabOrder(ChangedOnlyBox, FillBox);
    setTabOrder(FillBox, QualityBox);
    setTabOrder(QualityBox, CancelBtn);
    setTabOrder(CancelBtn, OKBtn);
    connect(OKBtn, &QPushButton::clicked, this, [this] { RunHandler([this] { OKBtnClick(); }); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { RunHandler([this] { CancelBtnClick(); }); });
    connect(OtherFolderBtn, &QPushButton::clicked, this, [this] { RunHandler([this] { OtherFolderBtnClick(); }); });
    // The plan follows the volume and the check boxes.
    connect(ShellComboBox1, &QComboBox::currentIndexChanged, this, [this] { UpdatePlan(); });
    connect(ChangedOnlyBox, &QCheckBox::toggled, this, [this] { UpdatePlan(); });
    connect(FillBox, &QCheckBox::toggled, this, [this] { UpdatePlan(); });
    connect(QualityBox, &QComboBox::currentIndexChanged, this, [this] { UpdatePlan(); });
    FillDrives();
}

TForm2::~TForm2() = default;

void TForm2::SetProgressDialog(TForm3* ProgressDialog) { FProgressDialog = ProgressDialog; }

void TForm2::ShowKeptQuality() {
    if (!FLibrary) return;
    try {
        TSqliteDatabase database(FLibrary->DatabasePath());
        const QSignalBlocker quiet(QualityBox);
        QualityBox->setCurrentIndex(QualityBox->findData(QString::fromStdString(KeptMp3Quality(database).Text())));
    } catch (const std::exception&) {
        // A library that cannot be read: the plan says so.
    }
}

void TForm2::SetLibrary(const TLibraryLocation& Library) {
    FLibrary = Library;
    ShowKeptQuality();
    FPlanner = std::make_unique<TPlanPreview>(
        Library, *this, [this](const TPlanPreview::TAnswer& Answer) { ShowPlan(Answer.Plan, Answer.Failure); });
    UpdatePlan();
}

bool TForm2::FillPlayer() const { return FillBox->isChecked(); }

TMp3Quality TForm2::Quality() const {
    return TMp3Quality::Parse(QualityBox->currentData().toString().toStdString()).value_or(TMp3Quality::Default());
}

TExportOptions TForm2::ExportOptions() const {
    TExportOptions options;
    options.ChangedOnly = CopyOnlyChanged();
    options.Fill = FillPlayer();
    // The album list's order, the same as the terminal's.
    options.SortAlbumNames = [](std::vector<std::string>& names) { SortNames(names); };
    options.Quality = Quality();
    return options;
}

void TForm2::UpdatePlan() {
    FPlan.reset();
    OKBtn->setEnabled(true);
    const std::string drive = GetDrive();
    if (!FPlanner || drive.empty()) {
        PlanLabel->clear();
        PlanLabel->setVisible(false);
        FitToContents();
        return;
    }
    PlanLabel->setText(QStringLiteral("Working out what the export will do\u2026"));
    PlanLabel->setVisible(true);
    const TExportOptions options = ExportOptions();
    FPlanner->Ask(drive, {.ChangedOnly = options.ChangedOnly,
                          .Fill = options.Fill,
                          .SortAlbumNames = options.SortAlbumNames,
                          .Quality = options.Quality});
    FitToContents();
}

void TForm2::ShowPlan(const std::optional<TExportPlan>& Plan, const std::string& Failure) {
    FPlan = Plan;
    if (!Plan) {
        PlanLabel->setText(MessageText(Failure));
        FitToContents();
        return;
    }
    std::string text;
    for (const auto& line : PlanLines(*Plan)) text += (text.empty() ? "" : "\n") + line;
    if (const std::string left_off = AlbumsLeftOffText(*Plan); !left_off.empty()) text += "\n" + left_off;
    if (!Plan->Fits && !FillPlayer()) text += "\nChoose fewer songs, or Fill the player.";
    PlanLabel->setText(MessageText(text));
    // An export that does not fit would be refused: OK waits for another choice.
    OKBtn->setEnabled(Plan->Fits);
    FitToContents();
}

std::string TForm2::GetDrive() const { return FileNameBytes(ShellComboBox1->currentData().toString()); }

bool TForm2::CopyOnlyChanged() const { return ChangedOnlyBox->isChecked(); }

void TForm2::FillDrives() {
    // The choice of the last opening, unless it was the computer (no
    // destination) and there is a better one now.
    const QString chosen = ShellComboBox1->currentData().toString();
    QFileIconProvider icons;
    ShellComboBox1->clear();
    ShellComboBox1->addItem(icons.icon(QFileIconProvider::Computer), QStringLiteral("Computer"), QString());
    auto* entries = qobject_cast<QStandardItemModel*>(ShellComboBox1->model());
    int first_user_volume = -1;
    for (const TExportVolume& volume : MountedExportVolumes()) {
        const QString root = FileNameText(volume.RootFolder);
        ShellComboBox1->addItem(icons.icon(QFileIconProvider::Drive), kIndent + MessageText(VolumeCaption(volume)),
                                root);
        // A read-only volume is shown, so that the user sees why it takes
        // no export, but it cannot be chosen.
        if (volume.ReadOnly && entries != nullptr) entries->item(ShellComboBox1->count() - 1)->setEnabled(false);
        if (!volume.ReadOnly && volume.UserMount && first_user_volume < 0)
            first_user_volume = ShellComboBox1->count() - 1;
    }
    for (const QString& folder : FOtherFolders)
        if (ShellComboBox1->findData(WithSlash(folder)) < 0)
            ShellComboBox1->addItem(icons.icon(QFileIconProvider::Folder), kIndent + folder, WithSlash(folder));
    const int again = chosen.isEmpty() ? -1 : ShellComboBox1->findData(chosen);
    ShellComboBox1->setCurrentIndex(again >= 0 ? again : std::max(first_user_volume, 0));
    FitListToEntries();
}

void TForm2::FitListToEntries() {
    // The closed list shows its entries whole up to its widest (a layout
    // gives a list no more than its least width, which ignores the entries),
    // and the drop-down shows every entry whole, however narrow the list.
    ShellComboBox1->setMinimumWidth(std::min(ShellComboBox1->sizeHint().width(), kMaxListWidth));
    ShellComboBox1->view()->setMinimumWidth(ShellComboBox1->view()->sizeHintForColumn(0) +
                                            style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    FitToContents();
}

void TForm2::OKBtnClick() {
    if (FProgressDialog == nullptr) return;
    // OK before the plan came: the question must not be skipped for it.
    if (!FPlan && FPlanner && !GetDrive().empty()) {
        try {
            TSqliteDatabase database(FLibrary->DatabasePath());
            const TDestinationFolder folder(GetDrive(), TDestinationFolder::TExamineOnly{});
            const TExportOptions options = ExportOptions();
            FPlan = MakeExportPlan(database, folder,
                                   {.ChangedOnly = options.ChangedOnly,
                                    .Fill = options.Fill,
                                    .SortAlbumNames = options.SortAlbumNames,
                                    .Quality = options.Quality});
        } catch (const std::exception&) {
            // The export itself reports what keeps it from the player.
        }
    }
    if (FPlan && FPlan->AsksFirst) {
        const QString question = MessageText(DropQuestionText(*FPlan, GetDrive()) + " Export all the same?");
        if (QMessageBox::question(this, QStringLiteral("Select Drive"), question) != QMessageBox::Yes) return;
    }
    if (FLibrary) {
        try {
            TSqliteDatabase database(FLibrary->DatabasePath());
            KeepMp3Quality(database, Quality());
        } catch (const std::exception&) {
            // The choice is not kept; the export goes on at it all the same.
        }
    }
    FProgressDialog->CreateDB(GetDrive(), ExportOptions());
    hide();
}

void TForm2::ChooseFolder(const QString& Folder) {
    if (Folder.isEmpty()) return;
    if (!FOtherFolders.contains(Folder)) FOtherFolders << Folder;
    int entry = ShellComboBox1->findData(WithSlash(Folder));
    if (entry < 0) {
        ShellComboBox1->addItem(QFileIconProvider().icon(QFileIconProvider::Folder), kIndent + Folder,
                                WithSlash(Folder));
        entry = ShellComboBox1->count() - 1;
        FitListToEntries();
    }
    ShellComboBox1->setCurrentIndex(entry);
}

void TForm2::OtherFolderBtnClick() {
    if (FolderDialog != nullptr) return;
    // Qt's own dialog, made for this one choice: it watches the folders it
    // lists only while it is open.
    FolderDialog = new QFileDialog(this, QStringLiteral("Choose the Player's Folder"));
    FolderDialog->setOption(QFileDialog::DontUseNativeDialog, true);
    FolderDialog->setFileMode(QFileDialog::Directory);
    FolderDialog->setOption(QFileDialog::ShowDirsOnly, true);
    const QString current = ShellComboBox1->currentData().toString();
    FolderDialog->setDirectory(current.isEmpty() ? QDir::homePath() : current);
    connect(FolderDialog, &QFileDialog::fileSelected, this,
            [this](const QString& folder) { ChooseFolder(QDir::cleanPath(folder)); });
    connect(FolderDialog, &QDialog::finished, this, [this] {
        FolderDialog->deleteLater();
        FolderDialog = nullptr;
    });
    FolderDialog->open();
}

void TForm2::CancelBtnClick() {
    Owner().EndBusy();
    hide();
}

void TForm2::CloseBoxClick() { CancelBtnClick(); }

void TForm2::showEvent(QShowEvent* event) {
    // A player plugged in since the last opening shows up; the choice stays,
    // and its plan is made anew for the library as it is now.
    if (!event->spontaneous()) {
        FillDrives();
        // The terminal may have chosen another quality since.
        ShowKeptQuality();
        UpdatePlan();
        // Each opening starts at the list, Enter on OK, whichever button
        // took Enter when the dialog last closed.
        OKBtn->setDefault(true);
        ShellComboBox1->setFocus(Qt::OtherFocusReason);
    }
    TDialogForm::showEvent(event);
}

}  // namespace orvanta
