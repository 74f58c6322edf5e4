// Removing songs from the windows: the chosen songs with Delete or the File
// menu after one confirmation, the songs whose files are gone, the name rows
// that go with them, and the choice of name, filter and order kept.

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>

#include <filesystem>

#include <gtest/gtest.h>

#include "WindowTesting.h"
#include "ui/NameListView.h"
#include "ui/SortListViews.h"

namespace orvanta {

namespace fs = std::filesystem;
using Texts = std::vector<std::string>;

namespace {

void ClickRow(TReportListView& list, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const QRect place = list.visualRect(list.model()->index(row, 0));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, modifiers, place.center());
}

int RowOf(const TReportListView& list, const std::string& caption) {
    const Texts captions = ColumnTexts(list, 0);
    return static_cast<int>(std::find(captions.begin(), captions.end(), caption) - captions.begin());
}

class RemovalTest : public ProgramTest {
protected:
    void SetUp() override {
        for (const char* name : {"a.mp3", "b.mp3", "c.mp3", "d.mp3"}) WriteFile(Music / name, "song");
        const std::string music = Music.Folder();
        InsertSongs(Library.DatabasePath(), {{"Angel", "1", "Gold", "Abba", "Pop", 100, "a.mp3", music},
                                             {"Bang", "2", "Gold", "Abba", "Pop", 100, "b.mp3", music},
                                             {"Cosmik", "3", "Apostrophe", "Zappa", "Rock", 100, "c.mp3", music},
                                             // the same file imported a second time
                                             {"Cosmik", "3", "Apostrophe", "Zappa", "Rock", 100, "c.mp3", music},
                                             {"Dinah", "4", "Apostrophe", "Zappa", "Rock", 90, "d.mp3", music}});
        Start();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Main()));
    }
    Texts Titles() { return ColumnTexts(*Main().SongList, 0); }
    Texts Names(const char* table) {
        Texts names;
        for (const TNameRow& row : ReadNames(Library.DatabasePath(), table)) names.push_back(row.Name);
        return names;
    }

    TempDir Music;
};

TEST_F(RemovalTest, ChosenSongsGoAfterOneConfirmationTheirFilesStayAndTheChoiceIsKept) {
    TSortListView& songs = *Main().SongList;
    ClickRow(*Main().ArtistList, RowOf(*Main().ArtistList, "Zappa"));
    songs.HeaderClick(5);  // by length
    QTest::keyClicks(Main().SongFilter, "i");
    ASSERT_EQ(Titles(), (Texts{"Dinah", "Cosmik", "Cosmik"}));

    // Delete in the filter field deletes text, never songs.
    Main().SongFilter->setFocus();
    Main().SongFilter->setCursorPosition(0);
    QTest::keyClick(Main().SongFilter, Qt::Key_Delete);
    EXPECT_EQ(Main().SongFilter->text(), "");
    QTest::keyClicks(Main().SongFilter, "i");
    EXPECT_TRUE(ErrorBoxes.Boxes().empty());

    // One of the two rows of the file imported twice; the question cancelled.
    ClickRow(songs, 1);
    ErrorBoxes.Answer(QMessageBox::Cancel);
    QTest::keyClick(&songs, Qt::Key_Delete);
    ASSERT_EQ(ErrorBoxes.Boxes().size(), 1u);
    EXPECT_EQ(ErrorBoxes.Boxes()[0].Icon, QMessageBox::Question);
    EXPECT_EQ(ErrorBoxes.Boxes()[0].Text, "Remove 1 song from the library? The file stays on disk.");
    EXPECT_EQ(ReadSongs(Library.DatabasePath()).size(), 5u);

    ErrorBoxes.Answer(QMessageBox::Yes);
    // The offscreen platform gives the focus back to no window.
    Main().activateWindow();
    ASSERT_TRUE(WaitUntil([this] { return QApplication::activeWindow() == &Main(); }));
    songs.setFocus();
    QTest::keyClick(&songs, Qt::Key_Delete);
    EXPECT_EQ(ReadSongs(Library.DatabasePath()).size(), 4u);
    EXPECT_EQ(Titles(), (Texts{"Dinah", "Cosmik"}));  // the other row of the file stays
    EXPECT_EQ(Main().ArtistList->ChosenCaption(), "Zappa");
    EXPECT_EQ(Main().SongFilter->text(), "i");
    EXPECT_EQ(songs.SortColumn(), 5);
    EXPECT_EQ(Main().OutcomePanel->text(), "Removed 1 song from the library.");

    // Both songs of an artist, through the File menu: the artist, its album
    // and its genre go with them, and so does the choice of that artist.
    ClickRow(*Main().ArtistList, RowOf(*Main().ArtistList, "Abba"));
    Main().SongFilter->clear();
    songs.setFocus();
    QTest::keyClick(&songs, Qt::Key_A, Qt::ControlModifier);
    ASSERT_EQ(Main().SelectedSongRows().size(), 2u);
    Main().Remove1->trigger();
    EXPECT_EQ(ErrorBoxes.Boxes().back().Text, "Remove 2 songs from the library? The files stay on disk.");
    EXPECT_EQ(Names("Artist"), Texts{"Zappa"});
    EXPECT_EQ(Names("Album"), Texts{"Apostrophe"});
    EXPECT_EQ(Names("Genre"), Texts{"Rock"});
    EXPECT_EQ(Main().ArtistList->Captions(), (Texts{"All", "Zappa"}));
    EXPECT_EQ(Main().ArtistList->ChosenCaption(), std::nullopt);
    EXPECT_EQ(Titles(), (Texts{"Dinah", "Cosmik"}));  // every song left, in the order chosen
    for (const char* name : {"a.mp3", "b.mp3", "c.mp3"}) EXPECT_TRUE(fs::exists(Music / name)) << name;
    EXPECT_EQ(Main().SongCountPanel->text(), "2 songs");
}

TEST_F(RemovalTest, RemoveMissingSongsSaysHowManyOrThatThereAreNone) {
    Main().RemoveMissing1->trigger();
    ASSERT_EQ(ErrorBoxes.Boxes().size(), 1u);
    EXPECT_EQ(ErrorBoxes.Boxes()[0].Icon, QMessageBox::Information);
    EXPECT_EQ(ErrorBoxes.Boxes()[0].Text, "No song of the library is missing its file: there is nothing to remove.");

    fs::remove(Music / "a.mp3");
    fs::remove(Music / "c.mp3");
    ErrorBoxes.Clear();
    ErrorBoxes.Answer(QMessageBox::Yes);
    Main().RemoveMissing1->trigger();
    ASSERT_EQ(ErrorBoxes.Boxes().size(), 1u);
    EXPECT_EQ(ErrorBoxes.Boxes()[0].Text, "The files of 3 songs are gone. Remove those songs from the library?");
    EXPECT_EQ(ErrorBoxes.Boxes()[0].Details.toStdString(),
              Music.Folder() + "a.mp3\n" + Music.Folder() + "c.mp3\n" + Music.Folder() + "c.mp3");
    EXPECT_EQ(Titles(), (Texts{"Bang", "Dinah"}));
    EXPECT_EQ(Names("Artist"), (Texts{"Abba", "Zappa"}));
    EXPECT_EQ(Main().OutcomePanel->text(), "Removed 3 songs whose files are gone.");
}

}  // namespace

}  // namespace orvanta
