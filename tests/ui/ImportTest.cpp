// Adding songs from the windows: Add File through the open-file dialog and
// Add Folder through the Select Folder dialog, on real MP3 files.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <QUrl>

#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "WindowTesting.h"
#include "ui/NameListView.h"
#include "ui/OpenDialog.h"
#include "ui/SortListViews.h"

namespace orvanta {

namespace fs = std::filesystem;
using Texts = std::vector<std::string>;

namespace {

// Confirms the dialog's file as the Open button does.
void ClickOpen(QFileDialog& dialog) {
    QPushButton* open = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Open);
    ASSERT_TRUE(open->isEnabled());
    open->click();
}

class ImportTest : public ProgramTest {
protected:
    void SetUp() override { Start(); }
    // Reads the titles as the list shows them, in its order, not from the library. A test that
    // expects no import therefore calls UpdateDatabaseView first, or a song added without a
    // refresh would go unseen.
    Texts Titles() { return ColumnTexts(*Main().SongList, 0); }
    // Until the job over the songs has handed over its end.
    bool WaitForTheJob() {
        // A job that never began counts as ended too, so a true answer alone does not prove an
        // import. Callers check the titles or the error boxes after it.
        return WaitUntil([this] { return !Forms->SongJobs->JobRunning(); });
    }

    TempDir Music;
};

TEST_F(ImportTest, AddFileImportsTheConfirmedFileAndRefreshesBeforeTheDialogCloses) {
    // The apostrophe in the artist's name is there on purpose: it would end a quoted SQL text
    // early if the name were pasted into a statement. The name must come back whole in the song's
    // row and in the artist list.
    WriteSong(Music / "song.mp3", "Song", "O'Hara");
    Main().AddFileBtn->click();
    TOpenDialog& dialog = *Main().OpenDialog;
    ASSERT_TRUE(dialog.isVisible());
    const QString every =
        "Audio Files (*.mp3 *.flac *.ogg *.oga *.opus *.m4a *.mp4 *.wav *.aif *.aiff *.wma *.ape *.wv)";
    EXPECT_EQ(dialog.nameFilters(),
              (QStringList{every, "MPEG3 Files (*.mp3)", "FLAC Files (*.flac)", "Ogg Vorbis Files (*.ogg *.oga)",
                           "Opus Files (*.opus)", "MP4 Audio Files (*.m4a *.mp4)", "WAV Files (*.wav)",
                           "AIFF Files (*.aif *.aiff)", "WMA Files (*.wma)", "Monkey's Audio Files (*.ape)",
                           "WavPack Files (*.wv)", "All Files (*)"}));
    EXPECT_EQ(dialog.selectedNameFilter(), every);
    EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFiles);

    // Holds whether the dialog was visible at the latest reset of the song list. It stays false if
    // no reset comes, and a reset after the dialog has closed sets it back to false, so both the
    // refresh and its moment are checked.
    bool refreshed_while_open = false;
    QObject::connect(Main().SongList->model(), &QAbstractItemModel::modelReset, &dialog,
                     [&] { refreshed_while_open = dialog.isVisible(); });
    dialog.selectFile(QString::fromStdString((Music / "song.mp3").string()));
    ClickOpen(dialog);
    EXPECT_TRUE(refreshed_while_open);
    EXPECT_FALSE(dialog.isVisible());
    // Nothing is waited for here: a single file is imported within the click on Open. Only the
    // title and the artist were given to WriteSong; the track, album and genre are its defaults.
    EXPECT_EQ(RowTexts(*Main().SongList, 0), (Texts{"Song", "3", "Album", "O'Hara", "Rock", "0:00"}));
    EXPECT_EQ(Main().ArtistList->Captions(), (Texts{"All", "O'Hara"}));
    EXPECT_TRUE(ErrorBoxes.Boxes().empty());
    EXPECT_EQ(Main().OutcomePanel->text(), "Imported 1 song.");
}

TEST_F(ImportTest, AddFileTakesSeveralFilesAndReportsThoseThatFailedOnce) {
    WriteSong(Music / "a.mp3", "A", "Artist");
    WriteSong(Music / "b.mp3", "B", "Artist");
    WriteFile(Music / "broken.mp3", "not audio");
    Main().AddFileBtn->click();
    TOpenDialog& dialog = *Main().OpenDialog;
    // The folder is set before the names are typed, for the dialog takes bare names such as
    // "a.mp3" relative to its current folder. The damaged file stands between two good ones, so B
    // in the list shows that the import goes on after a failure.
    dialog.setDirectory(QString::fromStdString(Music.Path().string()));
    // Several names in the name field, as a selection of several files puts them there.
    dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(R"("a.mp3" "broken.mp3" "b.mp3")");
    ClickOpen(dialog);
    EXPECT_FALSE(dialog.isVisible());
    // Several files are imported by a job; its report comes at the end.
    ASSERT_TRUE(WaitUntil([this] { return !ErrorBoxes.Boxes().empty(); }));
    EXPECT_EQ(Titles(), (Texts{"A", "B"}));
    ASSERT_EQ(ErrorBoxes.Boxes().size(), 1u);
    const QString report = ErrorBoxes.Boxes()[0].Text;
    EXPECT_TRUE(report.startsWith("1 of 3 files could not be imported.")) << report.toStdString();
    // The reason in a few words; the whole message, naming the file, behind Show Details.
    EXPECT_EQ(ErrorBoxes.Boxes()[0].Details, "broken.mp3 \u2014 not an MP3 file");
    // Details gives the bare file name with a short reason, while FullReasons must hold the whole
    // path. Two files of the same name in different folders can be told apart only by the latter.
    EXPECT_TRUE(ErrorBoxes.Boxes()[0].FullReasons.contains(QString::fromStdString((Music / "broken.mp3").string())))
        << ErrorBoxes.Boxes()[0].FullReasons.toStdString();
    EXPECT_EQ(Main().OutcomePanel->text(), "Imported 2 songs, 1 failed.");
}

// Files and folders dropped on the main window, with the data a file manager
// gives a drag: their URLs.
class DropTest : public ImportTest {
protected:
    // The caller keeps the returned data alive, for the drag and drop events hold only a plain
    // pointer to it and do not delete it.
    static std::unique_ptr<QMimeData> Urls(const std::vector<fs::path>& paths) {
        auto data = std::make_unique<QMimeData>();
        QList<QUrl> urls;
        for (const fs::path& path : paths) urls.append(QUrl::fromLocalFile(QString::fromStdString(path.string())));
        data->setUrls(urls);
        return data;
    }
    bool Enter(const QMimeData& data) {
        QDragEnterEvent enter(QPoint(400, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // sendEvent runs the window's handler before it returns, so the event already carries the
        // window's answer when isAccepted reads it. A posted event could not be asked this way.
        QApplication::sendEvent(&Main(), &enter);
        return enter.isAccepted();
    }
    bool Drop(const QMimeData& data) {
        QDropEvent drop(QPointF(400, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&Main(), &drop);
        return drop.isAccepted();
    }
};

TEST_F(DropTest, DroppedFilesAndFoldersAreImportedWithOneReport) {
    fs::create_directories(Music / "Album" / "Disc 2");
    WriteSong(Music / "Album" / "a.mp3", "A", "Artist");
    WriteSong(Music / "Album" / "b.mp3", "B", "Artist");
    WriteSong(Music / "Album" / "Disc 2" / "c.mp3", "C", "Artist");  // below, as Add Folder takes it
    WriteSong(Music / "single.mp3", "Single", "Artist");
    WriteFile(Music / "broken.mp3", "not audio");

    // One drag mixes a folder and two files. The folder yields A, B and C, the single file the
    // fourth song, and the damaged one the failure: hence "Imported 4 songs, 1 failed." and one
    // box for the whole drop, not one for each path.
    const auto data = Urls({Music / "Album", Music / "single.mp3", Music / "broken.mp3"});
    ASSERT_TRUE(Enter(*data));
    ASSERT_TRUE(Drop(*data));
    ASSERT_TRUE(WaitUntil([this] { return !ErrorBoxes.Boxes().empty(); }));
    EXPECT_EQ(Titles(), (Texts{"A", "B", "C", "Single"}));
    ASSERT_EQ(ErrorBoxes.Boxes().size(), 1u);
    EXPECT_TRUE(ErrorBoxes.Boxes()[0].Text.contains("broken.mp3")) << ErrorBoxes.Boxes()[0].Text.toStdString();
    EXPECT_EQ(Main().OutcomePanel->text(), "Imported 4 songs, 1 failed.");
    EXPECT_EQ(Main().SongCountPanel->text(), "4 songs");
}

TEST_F(DropTest, OnlyLocalFilesAreTaken) {
    QMimeData text;
    // The text looks like a path but is no URL, so the window must refuse it: a drop is judged by
    // its URLs, not by its text.
    text.setText("/home/me/song.mp3");
    EXPECT_FALSE(Enter(text));
    QMimeData web;
    web.setUrls({QUrl("https://example.com/song.mp3")});
    EXPECT_FALSE(Enter(web));
    // A drag refused on entry would normally not be dropped at all. The drop is sent all the same,
    // to show that its handler checks the URLs itself and does not rely on the earlier refusal.
    EXPECT_FALSE(Drop(web));
    // Lets the event loop run for a moment, so that an import wrongly begun by the drop has a
    // chance to show itself before the lists are found empty.
    WaitUntil([] { return false; }, std::chrono::milliseconds(20));
    EXPECT_TRUE(Titles().empty());
    EXPECT_TRUE(ErrorBoxes.Boxes().empty());
    EXPECT_EQ(Main().OutcomePanel->text(), "");
}

TEST_F(ImportTest, CancellingTheOpenFileDialogImportsNothing) {
    WriteSong(Music / "song.mp3", "Song", "Artist");
    Main().AddFile1->trigger();  // the menu entry opens the same dialog
    ASSERT_TRUE(Main().OpenDialog->isVisible());
    // A file is chosen before the dialog is rejected, so the empty list shows that cancelling
    // discards a choice, not merely that there was nothing to import.
    Main().OpenDialog->selectFile(QString::fromStdString((Music / "song.mp3").string()));
    Main().OpenDialog->reject();
    EXPECT_FALSE(Main().OpenDialog->isVisible());
    Main().UpdateDatabaseView();
    EXPECT_TRUE(Titles().empty());
}

TEST_F(ImportTest, AFileThatCannotBeImportedIsShownAndTheDialogClosesAllTheSame) {
    WriteFile(Music / "notes.mp3", "not audio at all");
    Main().AddFileBtn->click();
    Main().OpenDialog->selectFile(QString::fromStdString((Music / "notes.mp3").string()));
    ClickOpen(*Main().OpenDialog);
    // The box is there as soon as the click returns, as a single file needs no job. Its text names
    // the file itself, where the report on several files begins with a count and names them in its
    // details.
    ASSERT_EQ(ErrorBoxes.Boxes().size(), 1u);
    EXPECT_EQ(ErrorBoxes.Boxes()[0].Caption, "Orvanta Database Manager");
    EXPECT_TRUE(ErrorBoxes.Boxes()[0].Text.contains("notes.mp3")) << ErrorBoxes.Boxes()[0].Text.toStdString();
    EXPECT_FALSE(Main().OpenDialog->isVisible());
    Main().UpdateDatabaseView();
    EXPECT_TRUE(Titles().empty());
}

class FolderImportTest : public ImportTest {
protected:
    TForm1& Folders() { return *Forms->Form1; }
    // Opening comes first, then choosing: Select Folder has its folder model only while it is
    // open, and closing it drops the model. The form itself is the same one at each opening.
    void OpenAndChoose(const fs::path& folder) {
        Main().AddFolderBtn->click();
        Folders().SelectDirectory(QString::fromStdString(folder.string()));
    }
};

TEST_F(FolderImportTest, OkImportsTheMp3FilesOfTheFolderAndGivesTheMainWindowBack) {
    WriteSong(Music / "a.mp3", "A", "Artist");
    // The capital extension must count as MP3, and c.txt must be passed over without an error. D
    // lies one level below and stays out only because the subfolder box is unchecked before OK.
    WriteSong(Music / "b.MP3", "B", "Artist");
    WriteFile(Music / "c.txt", "text");
    fs::create_directory(Music / "sub");
    WriteSong(Music / "sub" / "d.mp3", "D", "Artist");

    OpenAndChoose(Music.Path());
    EXPECT_TRUE(Folders().isVisible());
    // The main window is disabled for as long as the dialog is open, so each way out of it, OK,
    // Cancel or the close box, has to enable it again. A way that forgot this would leave the
    // program unusable.
    EXPECT_FALSE(Main().isEnabled());
    EXPECT_EQ(Folders().GetDirectory(), Music.Path().string());
    Folders().SubFoldersBox->setChecked(false);  // the Part's one level
    Folders().OKBtn->click();
    ASSERT_TRUE(WaitForTheJob());
    EXPECT_EQ(Titles(), (Texts{"A", "B"}));
    EXPECT_FALSE(Folders().isVisible());
    EXPECT_TRUE(Main().isEnabled());
    EXPECT_TRUE(ErrorBoxes.Boxes().empty());
}

TEST_F(FolderImportTest, OneErrorNamesEveryFailedFileAfterTheOthersAreImported) {
    WriteSong(Music / "a.mp3", "A", "Artist");
    WriteFile(Music / "b.mp3", "damaged");
    WriteSong(Music / "c.mp3", "C", "Artist");
    // An empty file is a second kind of failure beside the damaged b.mp3. C lies between the two
    // in name order, and both failures must end up in the same box.
    WriteFile(Music / "d.mp3", "");
    OpenAndChoose(Music.Path());
    Folders().OKBtn->click();
    ASSERT_TRUE(WaitForTheJob());
    ASSERT_EQ(ErrorBoxes.Boxes().size(), 1u);
    const QString text = ErrorBoxes.Boxes()[0].Text;
    EXPECT_TRUE(text.contains("b.mp3") && text.contains("d.mp3")) << text.toStdString();
    EXPECT_EQ(Titles(), (Texts{"A", "C"}));
    EXPECT_FALSE(Folders().isVisible());
    EXPECT_TRUE(Main().isEnabled());
}

TEST_F(FolderImportTest, CancelAndTheCloseBoxImportNothing) {
    WriteSong(Music / "a.mp3", "A", "Artist");
    OpenAndChoose(Music.Path());
    Folders().CancelBtn->click();
    EXPECT_FALSE(Folders().isVisible());
    EXPECT_TRUE(Main().isEnabled());

    Main().Add1->trigger();  // the menu entry opens the same dialog
    EXPECT_TRUE(Folders().isVisible());
    EXPECT_FALSE(Main().isEnabled());
    EXPECT_EQ(Folders().GetDirectory(), Music.Path().string());  // the tree keeps its choice
    // Closing the window goes round the Cancel button, yet it must have the same effect: nothing
    // imported and the main window enabled.
    Folders().close();
    EXPECT_FALSE(Folders().isVisible());
    EXPECT_TRUE(Main().isEnabled());
    Main().UpdateDatabaseView();
    EXPECT_TRUE(Titles().empty());
}

TEST_F(FolderImportTest, OkWithoutAChosenFolderSaysSoAndKeepsTheDialogOpen) {
    Main().AddFolderBtn->click();
    // With no folder selected GetDirectory returns an empty text, which OK must refuse and not
    // take for a path. The dialog stays open and the main window disabled, so the user can still
    // choose.
    Folders().ShellTreeView1->selectionModel()->clearSelection();
    EXPECT_EQ(Folders().GetDirectory(), "");
    Folders().OKBtn->click();
    ASSERT_EQ(ErrorBoxes.Boxes().size(), 1u);
    EXPECT_TRUE(Folders().isVisible());
    EXPECT_FALSE(Main().isEnabled());
}

// A typed path is the folder it names; one that names none, or a file, is
// refused and the dialog stays open for another.
TEST_F(FolderImportTest, ATypedPathImportsTheFolderItNames) {
    fs::create_directory(Music / "Typed");
    WriteSong(Music / "Typed" / "a.mp3", "A", "Artist");
    Main().AddFolderBtn->click();
    // The first path does not exist; the second does, but is a file. A check for mere existence
    // would let the second through.
    for (const fs::path& wrong : {Music / "Nothing here", Music / "Typed" / "a.mp3"}) {
        Folders().PathEdit->setText(QString::fromStdString(wrong.string()));
        Folders().OKBtn->click();
        ASSERT_EQ(ErrorBoxes.Boxes().size(), 1u);
        EXPECT_EQ(ErrorBoxes.Boxes()[0].Text.toStdString(), "There is no folder \"" + wrong.string() + "\".");
        EXPECT_TRUE(Folders().isVisible());
        // Emptied in each round, so that the next one again expects exactly one box and the check
        // at the end sees only what the good path caused.
        ErrorBoxes.Clear();
    }
    Folders().PathEdit->clear();
    // Typed key by key with a slash at its end; GetDirectory must return the folder without that
    // slash.
    QTest::keyClicks(Folders().PathEdit, QString::fromStdString((Music / "Typed").string() + "/"));
    EXPECT_EQ(Folders().GetDirectory(), (Music / "Typed").string());
    QTest::keyClick(Folders().PathEdit, Qt::Key_Return);  // as OK
    ASSERT_TRUE(WaitForTheJob());
    EXPECT_EQ(Titles(), Texts{"A"});
    EXPECT_TRUE(ErrorBoxes.Boxes().empty());
}

}  // namespace

}  // namespace orvanta
