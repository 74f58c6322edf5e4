// Editing tags from the windows: the Edit Tags dialog over one song and over
// several, texts in other scripts, a file that cannot be written among
// others, and reading changed files again; on real MP3 files.

#include <sys/mount.h>

#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <filesystem>

#include <gtest/gtest.h>

#include "WindowTesting.h"
#include "import/SongEdit.h"
#include "import/TagReading.h"
#include "support/SmallVolume.h"
#include "tags/ID3Engine.h"
#include "ui/NameListView.h"
#include "ui/SortListViews.h"

namespace orvanta {

namespace fs = std::filesystem;
using Texts = std::vector<std::string>;

namespace {

QPoint RowCentre(TReportListView& list, int row) { return list.visualRect(list.model()->index(row, 0)).center(); }

// Types Text key by key, letters beyond ASCII too, as a keyboard layout
// that has them gives them.
void Type(QWidget* Field, const QString& Text) {
    // Each character goes out as its own press and release with an unknown key code, so the field
    // can only work from the text the event carries. sendEvent delivers at once and takes no
    // ownership, which is why the events may live on the stack.
    for (const QChar c : Text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(Field, &press);
        QApplication::sendEvent(Field, &release);
    }
}

class EditTagsTest : public ProgramTest {
protected:
    void SetUp() override {
        Start();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Main()));
    }
    TEditTagsForm& Edit() { return *Forms->EditTags; }
    Texts Titles() { return ColumnTexts(*Main().SongList, 0); }
    // Imports the files as a drop would: one at once, more as a job.
    void Import(const std::vector<fs::path>& Files) {
        std::vector<std::string> paths;
        for (const fs::path& file : Files) paths.push_back(file.string());
        Main().ImportPaths(paths);
        ASSERT_TRUE(WaitForTheJob());
        // The offscreen platform leaves the activation with the hidden progress dialog.
        Main().activateWindow();
        ASSERT_TRUE(WaitUntil([this] { return QApplication::activeWindow() == &Main(); }));
    }
    bool WaitForTheJob() {
        return WaitUntil([this] { return !Forms->SongJobs->JobRunning(); });
    }
    static TSongTags FileTags(const fs::path& File) { return ReadSongTags(*ImportTagEngine(), File.string()); }
    void ChooseEverySong() {
        Main().SongList->setFocus();
        QTest::keyClick(Main().SongList, Qt::Key_A, Qt::ControlModifier);
    }

    TempDir Music;
};

TEST_F(EditTagsTest, OneSongShowsWhatItsFileHoldsNowAndSavesWhatWasTyped) {
    WriteSong(Music / "a.mp3", "Old", "Abba", "Gold", "Pop", "1/12");
    WriteSong(Music / "b.mp3", "Other", "Zappa", "Apostrophe", "Rock", "2");
    Import({Music / "a.mp3", Music / "b.mp3"});
    // Another tagger changed the file since the import.
    WriteSong(Music / "a.mp3", "Retagged", "Abba", "Gold", "Pop", "1/12");
    ASSERT_TRUE(Main().ArtistList->ChooseQuietly("Abba"));
    Main().ArtistListSelectItem(Main().ArtistList, "Abba", true);
    ASSERT_EQ(Titles(), Texts{"Old"});

    // A double click, as the window system delivers it: the first click, then the second.
    QTest::mouseClick(Main().SongList->viewport(), Qt::LeftButton, Qt::NoModifier, RowCentre(*Main().SongList, 0));
    QTest::mouseDClick(Main().SongList->viewport(), Qt::LeftButton, Qt::NoModifier, RowCentre(*Main().SongList, 0));
    ASSERT_TRUE(Edit().isVisible());
    EXPECT_FALSE(Main().isEnabled());
    EXPECT_EQ(Edit().Label1->text(), "The tags of a.mp3");
    EXPECT_EQ(Edit().TitleEdit->text(), "Retagged");
    EXPECT_EQ(Edit().ArtistEdit->text(), "Abba");
    EXPECT_EQ(Edit().AlbumEdit->text(), "Gold");
    EXPECT_EQ(Edit().GenreBox->currentText(), "Pop");
    EXPECT_EQ(Edit().TrackEdit->text(), "1/12");
    EXPECT_EQ(Edit().TitleEdit->placeholderText(), "");
    // The genre table's names and the library's, each once.
    EXPECT_GE(Edit().GenreBox->count(), 126);
    EXPECT_EQ(Edit().GenreBox->findText("Blues"), Edit().GenreBox->findText("Blues", Qt::MatchExactly));
    EXPECT_NE(Edit().GenreBox->findText("Rock"), -1);

    Edit().TitleEdit->selectAll();
    Type(Edit().TitleEdit, QString::fromUtf8("Caf\xC3\xA9 au lait"));
    Edit().SaveBtn->click();
    EXPECT_FALSE(Edit().isVisible());
    EXPECT_TRUE(Main().isEnabled());
    EXPECT_TRUE(ErrorBoxes.Boxes().empty());
    EXPECT_EQ(FileTags(Music / "a.mp3"), (TSongTags{"Caf\xE9 au lait", "Abba", "Gold", "Pop", "1/12"}));
    EXPECT_EQ(FileTags(Music / "b.mp3").Title, "Other");
    // The list follows, with the artist still chosen.
    EXPECT_EQ(Main().ArtistList->ChosenCaption(), "Abba");
    EXPECT_EQ(Titles(), Texts{"Caf\xE9 au lait"});
    EXPECT_EQ(Main().OutcomePanel->text(), "Saved the tags of 1 song.");

    // The context menu on a row chooses it and offers both actions.
    Main().SongList->clearSelection();
    const QPoint row = RowCentre(*Main().SongList, 0);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, row, Main().SongList->viewport()->mapToGlobal(row));
    QApplication::sendEvent(Main().SongList->viewport(), &menu);
    ASSERT_TRUE(WaitUntil([this] { return Main().SongListMenu->isVisible(); }));
    QList<QAction*> entries;
    for (QAction* entry : Main().SongListMenu->actions())
        if (!entry->isSeparator()) entries << entry;
    EXPECT_EQ(entries, (QList<QAction*>{Main().EditTags1, Main().Remove1, Main().PutOnPlayer1, Main().TakeOffPlayer1}));
    EXPECT_EQ(Main().SelectedSongRows().size(), 1u);
    EXPECT_TRUE(Main().EditTags1->isEnabled());
    Main().SongListMenu->hide();
}

// The two songs share artist and genre but differ in title, album and track, so both kinds of
// field appear in one dialog.
TEST_F(EditTagsTest, SeveralSongsShowSeveralValuesAndKeepWhatIsNotTypedInto) {
    WriteSong(Music / "a.mp3", "A", "Abba", "Gold", "Pop", "1");
    WriteSong(Music / "b.mp3", "B", "Abba", "Arrival", "Pop", "2");
    Import({Music / "a.mp3", Music / "b.mp3"});
    ChooseEverySong();
    QTest::keyClick(Main().SongList, Qt::Key_T, Qt::ControlModifier);
    ASSERT_TRUE(Edit().isVisible());
    EXPECT_EQ(Edit().Label1->text(), "The tags of 2 songs");
    for (QLineEdit* several : {Edit().TitleEdit, Edit().AlbumEdit, Edit().TrackEdit}) {
        EXPECT_EQ(several->text(), "");
        EXPECT_EQ(several->placeholderText(), "(several values)");
    }
    EXPECT_EQ(Edit().ArtistEdit->text(), "Abba");
    EXPECT_EQ(Edit().GenreBox->currentText(), "Pop");

    // The hint is a placeholder and not text, so the field is empty and nothing has to be selected
    // first.
    QTest::keyClicks(Edit().AlbumEdit, "Best of");
    Edit().SaveBtn->click();
    // Checked right after the click: two songs are saved before it returns, unlike the five of the
    // read-only test below. Titles and tracks stay different, as a field left alone keeps each
    // song's own value.
    EXPECT_EQ(FileTags(Music / "a.mp3"), (TSongTags{"A", "Abba", "Best of", "Pop", "1"}));
    EXPECT_EQ(FileTags(Music / "b.mp3"), (TSongTags{"B", "Abba", "Best of", "Pop", "2"}));
    EXPECT_EQ(Main().AlbumList->Captions(), (Texts{"All", "Best of"}));  // the old albums went
    EXPECT_EQ(Main().SelectedSongRows().size(), 2u);                     // the songs stay chosen
    EXPECT_EQ(Main().OutcomePanel->text(), "Saved the tags of 2 songs.");
}

// A text beyond Latin-1 is written as typed; the dialog shows what the
// player gets as the user types, the row takes it for the changed field, and
// a field left alone keeps the row's text even where the file now differs.
TEST_F(EditTagsTest, ATextInAnyScriptIsWrittenAsTypedAndTheRowTakesItsLatinLetters) {
    WriteSong(Music / "a.mp3", "A", "Abba");
    Import({Music / "a.mp3"});
    WriteSong(Music / "a.mp3", "A", "ABBA (retagged)");  // the row still says "Abba"
    ChooseEverySong();
    Main().EditTags1->trigger();
    ASSERT_TRUE(Edit().isVisible());
    EXPECT_EQ(Edit().TitlePlayerLabel->text(), "On the player: A");
    Edit().TitleEdit->clear();
    EXPECT_EQ(Edit().TitlePlayerLabel->text(), "");
    Type(Edit().TitleEdit, QString::fromUtf8("Пётр Ильич Чайковский"));
    EXPECT_EQ(Edit().TitlePlayerLabel->text(), QString::fromUtf8("On the player: Pëtr Il'ich Chaykovskiy"));
    Edit().SaveBtn->click();
    EXPECT_TRUE(ErrorBoxes.Boxes().empty());
    EXPECT_FALSE(Edit().isVisible());

    EXPECT_EQ(ReadSongTexts(*ImportTagEngine(), (Music / "a.mp3").string()).Title, "Пётр Ильич Чайковский");
    EXPECT_EQ(Titles(), Texts{"P\xEBtr Il'ich Chaykovskiy"});
    EXPECT_EQ(ColumnTexts(*Main().SongList, 3), Texts{"Abba"});

    // Opened again, the field shows the file's own text.
    Main().EditTags1->trigger();
    EXPECT_EQ(Edit().TitleEdit->text(), QString::fromUtf8("Пётр Ильич Чайковский"));
    EXPECT_EQ(Edit().ArtistEdit->text(), "ABBA (retagged)");
    Edit().CancelBtn->click();
}

// A Japanese song is read the Japanese way under its fields: its title holds kana.
TEST_F(EditTagsTest, TheFieldsOfAJapaneseSongShowItsJapaneseReading) {
    WriteSong(Music / "a.mp3", "A", "B");
    Import({Music / "a.mp3"});
    ChooseEverySong();
    Main().EditTags1->trigger();
    Edit().TitleEdit->setText(QString::fromUtf8("花束を君に"));
    Edit().ArtistEdit->setText(QString::fromUtf8("宇多田ヒカル"));
    EXPECT_EQ(Edit().TitlePlayerLabel->text(), "On the player: Hanataba o Kimi ni");
    EXPECT_EQ(Edit().ArtistPlayerLabel->text(), "On the player: Utada Hikaru");
    Edit().CancelBtn->click();
}

// More songs than are saved at once: a job with the progress dialog, and one
// report of the file that could not be written; its row stays as it was.
TEST_F(EditTagsTest, AReadOnlyFileAmongWritableOnesIsReportedAndTheOthersAreSaved) {
    // A volume of its own can be made read-only as a whole. Taking away the file's write
    // permission would not do, since the test runs as root, and root may write regardless.
    SmallVolume volume("4m");
    if (!volume.Mounted()) GTEST_SKIP() << "needs root to mount a small tmpfs";
    WriteSong(volume / "locked.mp3", "Locked", "Abba", "Gold", "Pop");
    // The locked file comes first, so files[0] is the one that fails and the checks on the others
    // start at index 1.
    std::vector<fs::path> files{volume / "locked.mp3"};
    for (int i = 1; i <= 4; ++i) {
        files.push_back(Music / ("open" + std::to_string(i) + ".mp3"));
        WriteSong(files.back(), "Open " + std::to_string(i), "Abba", "Gold", "Pop");
    }
    Import(files);
    // Only after the song is written and imported, as nothing can be written to the volume from
    // here on. A remount ignores the source and the file system type, so both may be null.
    ASSERT_EQ(::mount(nullptr, volume.Path().c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);

    ChooseEverySong();
    Main().EditTags1->trigger();
    ASSERT_TRUE(Edit().isVisible());
    // All five songs are "Pop", so the box shows that text; typing without selecting it would add
    // to it.
    Edit().GenreBox->lineEdit()->selectAll();
    QTest::keyClicks(Edit().GenreBox->lineEdit(), "Jazz");
    Edit().SaveBtn->click();
    // Looked at before any waiting, while the job has not yet handed over its end.
    EXPECT_TRUE(Forms->SongJobs->isVisible());
    EXPECT_EQ(Forms->SongJobs->windowTitle(), "Saving Tags");
    ASSERT_TRUE(WaitForTheJob());
    ASSERT_EQ(ErrorBoxes.Boxes().size(), 1u);
    const TErrorBox& report = ErrorBoxes.Boxes()[0];
    EXPECT_EQ(report.Icon, QMessageBox::Warning);
    EXPECT_TRUE(report.Text.startsWith("1 of 5 songs could not be saved.\n")) << report.Text.toStdString();
    EXPECT_TRUE(report.Details.contains(QString::fromStdString((volume / "locked.mp3").string())))
        << report.Details.toStdString();
    for (std::size_t i = 1; i < files.size(); ++i) EXPECT_EQ(FileTags(files[i]).Genre, "Jazz") << files[i];
    EXPECT_EQ(FileTags(files[0]).Genre, "Pop");
    // Column 4 is the genre. The rows are in title order, so "Locked" with its old genre stands
    // before "Open 1" to "Open 4".
    EXPECT_EQ(ColumnTexts(*Main().SongList, 4), (Texts{"Pop", "Jazz", "Jazz", "Jazz", "Jazz"}));
    EXPECT_EQ(Main().OutcomePanel->text(), "1 of 5 songs could not be saved.");
}

TEST_F(EditTagsTest, UpdateFromFilesFollowsChangedFilesAndListsTheMissingOnes) {
    WriteSong(Music / "a.mp3", "Old title", "Abba");
    WriteSong(Music / "b.mp3", "Gone", "Abba");
    Import({Music / "a.mp3", Music / "b.mp3"});
    WriteSong(Music / "a.mp3", "New title", "Abba");  // another tagger
    fs::remove(Music / "b.mp3");

    Main().UpdateFromFiles1->trigger();
    EXPECT_EQ(Forms->SongJobs->windowTitle(), "Updating from Files");
    ASSERT_TRUE(WaitForTheJob());
    ASSERT_EQ(ErrorBoxes.Boxes().size(), 1u);
    const TErrorBox& report = ErrorBoxes.Boxes()[0];
    EXPECT_EQ(report.Icon, QMessageBox::Information);
    EXPECT_TRUE(
        report.Text.startsWith("Checked 1 song: 1 updated, 1 missing, 0 failed. The file of 1 song is gone: "
                               "Remove Missing Songs in the File menu takes them out of the library.\n"))
        << report.Text.toStdString();
    // The song it changed, then the one whose file is gone.
    EXPECT_EQ(report.Details.toStdString(),
              Music.Folder() + "a.mp3 \u2014 title \u201COld title\u201D \u2192 \u201CNew title\u201D\n" +
                  Music.Folder() + "b.mp3 \u2014 the file is gone");
    EXPECT_EQ(Titles(), (Texts{"Gone", "New title"}));
    EXPECT_TRUE(Main().isEnabled());
}

}  // namespace

}  // namespace orvanta
