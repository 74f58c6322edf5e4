// Whole collections from the windows: Select Folder's choices of sub-folders
// and of songs already in the library, the import as a job with its progress
// dialog and Cancel while the main window stays responsive, and the report of
// a tree without songs or with many files that failed.

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTreeView>
#include <QUrl>

#include <chrono>
#include <filesystem>
#include <memory>
#include <stop_token>
#include <thread>

#include <gtest/gtest.h>

#include "WindowTesting.h"
#include "database/sqlite3dll.h"
#include "import/FolderImport.h"
#include "ui/NameListView.h"
#include "ui/ReportBox.h"
#include "ui/SortListViews.h"

namespace orvanta {

namespace fs = std::filesystem;
using Texts = std::vector<std::string>;

namespace {

class CollectionTest : public ProgramTest {
protected:
    void SetUp() override { Start(); }

    TForm1& Folders() { return *Forms->Form1; }
    TSongJobForm& Progress() { return *Forms->SongJobs; }
    Texts Titles() { return ColumnTexts(*Main().SongList, 0); }
    // Add Folder on Folder with the choices given, up to OK.
    void ImportFolder(const fs::path& Folder, bool SubFolders, bool SkipKnown) {
        Main().AddFolderBtn->click();
        Folders().SelectDirectory(QString::fromStdString(Folder.string()));
        Folders().SubFoldersBox->setChecked(SubFolders);
        Folders().SkipKnownBox->setChecked(SkipKnown);
        Folders().OKBtn->click();
    }
    bool WaitForTheJob() {
        return WaitUntil([this] { return !Progress().JobRunning(); });
    }

    TempDir Music;
};

// The entries of the tree below Parent, as the model holds them now.
QStringList FolderNames(const QFileSystemModel& Model, const QModelIndex& Parent) {
    QStringList names;
    for (int row = 0; row < Model.rowCount(Parent); ++row) names << Model.index(row, 0, Parent).data().toString();
    return names;
}

TEST_F(CollectionTest, SelectFolderStartsAtHomeWithSubFoldersAndShowsFoldersMadeSince) {
    Main().AddFolderBtn->click();
    EXPECT_EQ(Folders().GetDirectory(), QDir::homePath().toStdString());
    EXPECT_TRUE(Folders().SubFoldersBox->isChecked());
    EXPECT_FALSE(Folders().SkipKnownBox->isChecked());
    EXPECT_EQ(Folders().SubFoldersBox->text(), "Include &sub-folders");
    EXPECT_EQ(Folders().SkipKnownBox->text(), "S&kip songs already in the library");

    fs::create_directory(Music / "Old");
    const QModelIndex music = Folders().ShellFolders->index(QString::fromStdString(Music.Path().string()));
    Folders().ShellTreeView1->expand(music);
    if (Folders().ShellFolders->canFetchMore(music)) Folders().ShellFolders->fetchMore(music);
    ASSERT_TRUE(WaitUntil([&] { return FolderNames(*Folders().ShellFolders, music) == QStringList{"Old"}; }));
    // A folder made while the dialog is open shows without any action.
    fs::create_directory(Music / "New");
    EXPECT_TRUE(WaitUntil([&] { return FolderNames(*Folders().ShellFolders, music).contains("New"); }))
        << FolderNames(*Folders().ShellFolders, music).join(", ").toStdString();
    Folders().CancelBtn->click();
}

// A collection as a tree: Artist/Album/song.mp3, a link back up the tree.
class TreeTest : public CollectionTest {
protected:
    void SetUp() override {
        CollectionTest::SetUp();
        for (const char* folder : {"Abba/Gold", "Zappa/Apostrophe/bonus"}) fs::create_directories(Music / folder);
        WriteSong(Music / "top.mp3", "Top", "Various");
        WriteSong(Music / "Abba/Gold/01.mp3", "Dancing", "Abba");
        WriteSong(Music / "Abba/Gold/02.mp3", "Waterloo", "Abba");
        WriteSong(Music / "Zappa/Apostrophe/bonus/01.mp3", "Cosmik", "Zappa");
        WriteFile(Music / "Abba/Gold/cover.jpg", "jpeg");
        fs::create_directory_symlink(Music.Path(), Music / "Abba/loop");
    }
    std::vector<std::string> StoredPaths() const {
        std::vector<std::string> paths;
        for (const auto& row : ReadSongs(Library.DatabasePath())) paths.push_back(row.Directory + row.FileName);
        std::sort(paths.begin(), paths.end());
        return paths;
    }
};

TEST_F(TreeTest, SubFoldersAreScannedOnceEachAndAnImportAgainAddsOnlyWhatIsNew) {
    ImportFolder(Music.Path(), false, false);
    ASSERT_TRUE(WaitForTheJob());
    EXPECT_EQ(Titles(), Texts{"Top"});  // the Part's one level by default

    ImportFolder(Music.Path(), true, true);
    ASSERT_TRUE(WaitForTheJob());
    EXPECT_TRUE(ErrorBoxes.Boxes().empty());
    const std::string music = Music.Folder();
    // The loop entered nothing twice; each song's Directory is its own folder.
    EXPECT_EQ(StoredPaths(), (std::vector<std::string>{music + "Abba/Gold/01.mp3", music + "Abba/Gold/02.mp3",
                                                       music + "Zappa/Apostrophe/bonus/01.mp3", music + "top.mp3"}));
    EXPECT_EQ(Main().OutcomePanel->text(), "Imported 3 songs, 1 already in the library.");

    WriteSong(Music / "Abba/Gold/03.mp3", "SOS", "Abba");
    ImportFolder(Music.Path(), true, true);
    ASSERT_TRUE(WaitForTheJob());
    EXPECT_EQ(Main().OutcomePanel->text(), "Imported 1 song, 4 already in the library.");
    EXPECT_EQ(StoredPaths().size(), 5u);
    EXPECT_EQ(Titles(), (Texts{"Cosmik", "Dancing", "SOS", "Top", "Waterloo"}));
    EXPECT_TRUE(Main().isEnabled());
    EXPECT_FALSE(Folders().isVisible());
    EXPECT_FALSE(Progress().isVisible());
}

TEST_F(TreeTest, ADroppedFolderTakesTheChoicesAsSelectFolderHasThem) {
    auto data = std::make_unique<QMimeData>();
    data->setUrls({QUrl::fromLocalFile(QString::fromStdString(Music.Path().string()))});
    Folders().SubFoldersBox->setChecked(true);
    QDragEnterEvent enter(QPoint(400, 300), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&Main(), &enter);
    QDropEvent drop(QPointF(400, 300), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&Main(), &drop);
    ASSERT_TRUE(WaitUntil([this] { return StoredPaths().size() == 4; }));
    ASSERT_TRUE(WaitForTheJob());
    EXPECT_TRUE(ErrorBoxes.Boxes().empty());
}

TEST_F(CollectionTest, ATreeWithoutSongsSaysSoInAnInformationBox) {
    fs::create_directories(Music / "a/b");
    WriteFile(Music / "a/cover.jpg", "jpeg");
    ImportFolder(Music.Path(), true, false);
    ASSERT_TRUE(WaitForTheJob());
    ASSERT_EQ(ErrorBoxes.Boxes().size(), 1u);
    EXPECT_EQ(ErrorBoxes.Boxes()[0].Icon, QMessageBox::Information);
    EXPECT_EQ(ErrorBoxes.Boxes()[0].Text.toStdString(), NoSongFilesText(Music.Path().string()));
    EXPECT_TRUE(Main().isEnabled());
    EXPECT_TRUE(Main().AddFolderBtn->isEnabled());
}

// The library held by another writer keeps the job at its first song: the
// dialog shows it, the main window answers meanwhile, and Cancel (Escape)
// ends the job after that song.
TEST_F(CollectionTest, TheWindowAnswersDuringTheJobAndCancelStopsAfterTheSongUnderWay) {
    for (int i = 0; i < 30; ++i) WriteSong(Music / ("song" + std::to_string(i) + ".mp3"), "Song", "Artist");
    InsertSongs(Library.DatabasePath(), {{"Before", "1", "A", "B", "C", 61, "before.mp3", "/m/"}});
    Main().UpdateDatabaseView();
    auto writer = std::make_unique<TSqliteDatabase>(Library.DatabasePath());
    writer->RunStatement("BEGIN IMMEDIATE");

    ImportFolder(Music.Path(), false, false);
    ASSERT_TRUE(Progress().isVisible());
    EXPECT_FALSE(Folders().isVisible());
    ASSERT_TRUE(WaitUntil([this] { return Progress().Label1->text() == "0 of 30 files done"; }));
    EXPECT_TRUE(Progress().FileLabel->text().startsWith("song")) << Progress().FileLabel->text().toStdString();
    EXPECT_EQ(Progress().ProgressBar1->maximum(), 30);
    // No change meanwhile; browsing, filtering and scrolling go on.
    for (QWidget* control : std::initializer_list<QWidget*>{Main().AddFolderBtn, Main().AddFileBtn, Main().LoadBtn})
        EXPECT_FALSE(control->isEnabled());
    EXPECT_FALSE(Main().Add1->isEnabled());
    EXPECT_FALSE(Main().UpdateFromFiles1->isEnabled());
    EXPECT_TRUE(Main().SongList->isEnabled());
    EXPECT_TRUE(Main().GenreList->isEnabled());
    QTest::keyClicks(Main().SongFilter, "Bef");
    EXPECT_EQ(Titles(), Texts{"Before"});
    Main().SongFilter->clear();
    bool painted = false;
    QTimer::singleShot(0, Main().SongList->viewport(), [&] { painted = !Main().SongList->grab().isNull(); });
    EXPECT_TRUE(WaitUntil([&] { return painted; }));

    QTest::keyClick(&Progress(), Qt::Key_Escape);  // as Cancel
    EXPECT_FALSE(Progress().CancelBTN->isEnabled());
    EXPECT_TRUE(Progress().JobRunning());  // until the song under way is in
    writer->RunStatement("COMMIT");
    writer.reset();
    ASSERT_TRUE(WaitForTheJob());
    EXPECT_FALSE(Progress().isVisible());
    EXPECT_EQ(ReadSongs(Library.DatabasePath()).size(), 2u);
    EXPECT_EQ(Titles(), (Texts{"Before", "Song"}));
    EXPECT_EQ(Main().OutcomePanel->text(), "Stopped after 1 of 30 files: imported 1 song.");
    EXPECT_TRUE(ErrorBoxes.Boxes().empty());
    EXPECT_TRUE(Main().AddFolderBtn->isEnabled());
    EXPECT_TRUE(Main().isEnabled());
}

// The program closed while a job runs (held at its first song by another
// writer, who lets go once closing has asked the job to stop): the job stops
// after the song under way before the windows go, and what it still reports
// goes nowhere.
TEST_F(CollectionTest, ClosingTheProgramDuringAnImportStopsItFirst) {
    for (int i = 0; i < 20; ++i) WriteSong(Music / ("song" + std::to_string(i) + ".mp3"), "Song", "Artist");
    auto database = std::make_unique<TSqliteDatabase>(Library.DatabasePath());
    database->RunStatement("BEGIN IMMEDIATE");
    ImportFolder(Music.Path(), false, false);
    ASSERT_TRUE(WaitUntil([this] { return !Progress().FileLabel->text().isEmpty(); }));
    const std::stop_token job_stop = Progress().JobStopToken();
    ASSERT_TRUE(job_stop.stop_possible());
    std::thread writer([&database, job_stop] {
        while (!job_stop.stop_requested()) std::this_thread::yield();
        database->RunStatement("COMMIT");
        database.reset();
    });
    Main().Close1->trigger();
    Forms.reset();
    writer.join();
    QApplication::processEvents();
    EXPECT_EQ(ReadSongs(Library.DatabasePath()).size(), 1u);
    EXPECT_TRUE(ErrorBoxes.Boxes().empty());
}

TEST_F(CollectionTest, ManyFailedFilesGetAShortSummaryAndALineEach) {
    WriteSong(Music / "good.mp3", "Good", "Artist");
    for (int i = 0; i < 40; ++i) WriteFile(Music / ("broken" + std::to_string(i) + ".mp3"), "not audio");
    ImportFolder(Music.Path(), false, false);
    ASSERT_TRUE(WaitForTheJob());
    ASSERT_EQ(ErrorBoxes.Boxes().size(), 1u);
    const TErrorBox& report = ErrorBoxes.Boxes()[0];
    EXPECT_EQ(report.Icon, QMessageBox::Warning);
    EXPECT_EQ(report.Caption, "Orvanta Database Manager");
    EXPECT_TRUE(report.Text.startsWith("40 of 41 files could not be imported.\n")) << report.Text.toStdString();
    const QStringList lines = report.Details.split('\n');
    ASSERT_EQ(lines.size(), 40);
    for (const QString& line : lines) EXPECT_TRUE(line.startsWith("broken")) << line.toStdString();
    EXPECT_EQ(Titles(), Texts{"Good"});
    EXPECT_EQ(Main().OutcomePanel->text(), "Imported 1 song, 40 failed.");
}

// A file named with a line break is one line of the report, its name escaped
// as the terminal shows it.
TEST_F(CollectionTest, ANameWithALineBreakIsOneLineOfTheReport) {
    WriteSong(Music / "good.mp3", "Good", "Artist");
    WriteFile(Music / "broken\nImported 5 songs.mp3", "not audio");
    ImportFolder(Music.Path(), false, false);
    ASSERT_TRUE(WaitForTheJob());
    ASSERT_EQ(ErrorBoxes.Boxes().size(), 1u);
    const QStringList lines = ErrorBoxes.Boxes()[0].Details.split('\n');
    ASSERT_EQ(lines.size(), 1) << ErrorBoxes.Boxes()[0].Details.toStdString();
    EXPECT_EQ(lines[0], "broken\\nImported 5 songs.mp3 \u2014 not an MP3 file");
}

// However many lines, the box fits on the screen: they scroll.
TEST(ReportBoxTest, ThousandsOfLinesFitOnTheScreen) {
    QStringList lines;
    for (int i = 0; i < 3000; ++i) lines << QStringLiteral("/music/folder %1/song.mp3: damaged.").arg(i);
    TReportBox box(QMessageBox::Warning, "3000 of 3000 files could not be imported.", lines, nullptr);
    box.show();
    const QRect screen = box.screen()->availableGeometry();
    EXPECT_LE(box.frameGeometry().height(), screen.height());
    EXPECT_LE(box.frameGeometry().width(), screen.width());
    EXPECT_GT(box.DetailsText->verticalScrollBar()->maximum(), 0);
    EXPECT_TRUE(box.DetailsText->isVisible());
}

}  // namespace

}  // namespace orvanta
