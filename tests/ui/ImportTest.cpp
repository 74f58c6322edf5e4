// Adding songs from the windows: Add File through the open-file dialog and
// Add Folder through the Select Folder dialog, on real MP3 files.

#include <QAction>
#include <QDialogButtonBox>
#include <QPushButton>

#include <filesystem>

#include <gtest/gtest.h>

#include "WindowTesting.h"
#include "support/Id3Fixtures.h"
#include "support/Mp3Maker.h"
#include "ui/NameListView.h"
#include "ui/OpenDialog.h"
#include "ui/SortListViews.h"

namespace fs = std::filesystem;
using Texts = std::vector<std::string>;

namespace {

// A song of 26 frames of silence (about 0.68 s) with a tag.
void WriteSong(const fs::path& path, const std::string& title, const std::string& artist,
               const std::string& album = "Album", const std::string& genre = "Rock") {
    Mp3Recipe recipe;
    recipe.Frames = 26;
    recipe.Before = Id3v2Tag(3, {TextFrame(3, "TIT2", title), TextFrame(3, "TPE1", artist), TextFrame(3, "TALB", album),
                                 TextFrame(3, "TCON", genre), TextFrame(3, "TRCK", "3")});
    WriteMp3(path, recipe);
}

// Confirms the dialog's file as the Open button does.
void ClickOpen(QFileDialog& dialog) {
    QPushButton* open = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Open);
    ASSERT_TRUE(open->isEnabled());
    open->click();
}

class ImportTest : public ProgramTest {
protected:
    void SetUp() override { Start(); }
    Texts Titles() { return ColumnTexts(*Main().SongList, 0); }

    TempDir Music;
};

TEST_F(ImportTest, AddFileImportsTheConfirmedFileAndRefreshesBeforeTheDialogCloses) {
    WriteSong(Music / "song.mp3", "Song", "O'Hara");
    Main().AddFileBtn->click();
    TOpenDialog& dialog = *Main().OpenDialog;
    ASSERT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.nameFilters(), (QStringList{"MPEG3 Files (*.mp3)", "All Files (*)"}));
    EXPECT_EQ(dialog.selectedNameFilter(), "MPEG3 Files (*.mp3)");
    EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFile);

    bool refreshed_while_open = false;
    QObject::connect(&Main().SongList->Rows(), &QAbstractItemModel::modelReset, &dialog,
                     [&] { refreshed_while_open = dialog.isVisible(); });
    dialog.selectFile(QString::fromStdString((Music / "song.mp3").string()));
    ClickOpen(dialog);
    EXPECT_TRUE(refreshed_while_open);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(Main().SongList->Rows().Row(0).Cells, (Texts{"Song", "3", "Album", "O'Hara", "Rock", "0:00"}));
    EXPECT_EQ(Main().ArtistList->Captions(), (Texts{"All", "O'Hara"}));
    EXPECT_TRUE(ErrorBoxes.Boxes().empty());
}

TEST_F(ImportTest, CancellingTheOpenFileDialogImportsNothing) {
    WriteSong(Music / "song.mp3", "Song", "Artist");
    Main().AddFile1->trigger();  // the menu entry opens the same dialog
    ASSERT_TRUE(Main().OpenDialog->isVisible());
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
    void OpenAndChoose(const fs::path& folder) {
        Main().AddFolderBtn->click();
        Folders().SelectDirectory(QString::fromStdString(folder.string()));
    }
};

TEST_F(FolderImportTest, OkImportsTheMp3FilesOfTheFolderAndGivesTheMainWindowBack) {
    WriteSong(Music / "a.mp3", "A", "Artist");
    WriteSong(Music / "b.MP3", "B", "Artist");
    WriteFile(Music / "c.txt", "text");
    fs::create_directory(Music / "sub");
    WriteSong(Music / "sub" / "d.mp3", "D", "Artist");

    OpenAndChoose(Music.Path());
    EXPECT_TRUE(Folders().isVisible());
    EXPECT_FALSE(Main().isEnabled());
    EXPECT_EQ(Folders().GetDirectory(), Music.Path().string());
    Folders().OKBtn->click();
    EXPECT_EQ(Titles(), (Texts{"A", "B"}));
    EXPECT_FALSE(Folders().isVisible());
    EXPECT_TRUE(Main().isEnabled());
    EXPECT_TRUE(ErrorBoxes.Boxes().empty());
}

TEST_F(FolderImportTest, OneErrorNamesEveryFailedFileAfterTheOthersAreImported) {
    WriteSong(Music / "a.mp3", "A", "Artist");
    WriteFile(Music / "b.mp3", "damaged");
    WriteSong(Music / "c.mp3", "C", "Artist");
    WriteFile(Music / "d.mp3", "");
    OpenAndChoose(Music.Path());
    Folders().OKBtn->click();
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
    Folders().close();
    EXPECT_FALSE(Folders().isVisible());
    EXPECT_TRUE(Main().isEnabled());
    Main().UpdateDatabaseView();
    EXPECT_TRUE(Titles().empty());
}

TEST_F(FolderImportTest, OkWithoutAChosenFolderSaysSoAndKeepsTheDialogOpen) {
    Main().AddFolderBtn->click();
    Folders().ShellTreeView1->selectionModel()->clearSelection();
    EXPECT_EQ(Folders().GetDirectory(), "");
    Folders().OKBtn->click();
    ASSERT_EQ(ErrorBoxes.Boxes().size(), 1u);
    EXPECT_TRUE(Folders().isVisible());
    EXPECT_FALSE(Main().isEnabled());
}

}  // namespace
