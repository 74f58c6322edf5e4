// Create Device DB with a library of several formats: the songs that are not
// MP3 reach the player converted, at the quality chosen in Select Drive,
// which the plan follows and the library keeps.

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <filesystem>

#include <gtest/gtest.h>

#include "WindowTesting.h"
#include "database/sqlite3dll.h"
#include "device_export/ConvertedQuality.h"
#include "support/AudioFixtures.h"

namespace orvanta {

namespace {

class ConversionWindowTest : public ProgramTest {
protected:
    void SetUp() override {
        WriteFile(Songs / "one.mp3", "first song");
        ASSERT_TRUE(MakeTone(Songs / "two.flac", {.Seconds = 2, .Tags = {}, .Options = {}}));
        ASSERT_TRUE(MakeTone(Songs / "three.opus", {.Codec = "libopus", .Seconds = 2, .Tags = {}, .Options = {}}));
        InsertSongs(Library.DatabasePath(), {{"One", "1", "A", "B", "C", 61, "one.mp3", Songs.Folder()},
                                             {"Two", "2", "A", "B", "C", 2, "two.flac", Songs.Folder()},
                                             {"Three", "3", "A", "B", "C", 2, "three.opus", Songs.Folder()}});
        Start();
    }

    TForm2& Drives() { return *Forms->Form2; }

    bool PlanSays(const QString& Text) {
        return WaitUntil([&] { return Drives().Plan().has_value() && Drives().PlanLabel->text().contains(Text); });
    }

    TempDir Songs;
    TempDir Player;
};

TEST_F(ConversionWindowTest, CreateDeviceDbConvertsAtTheChosenQualityWhichTheLibraryKeeps) {
    // The status bar counts the songs to convert as the plan does, at V2 here:
    // 10 bytes and two copies of 51.6 KB.
    EXPECT_TRUE(WaitUntil([&] { return Main().PlayerPanel->text() == "On the player: 3 songs, 103 KB"; }))
        << Main().PlayerPanel->text().toStdString();
    {
        TSqliteDatabase database(Library.DatabasePath());
        KeepMp3Quality(database, *TMp3Quality::Parse("V5"));
    }
    Main().LoadBtn->click();
    Drives().ShellComboBox1->addItem("Player", QString::fromStdString(Player.Folder()));
    Drives().ShellComboBox1->setCurrentIndex(Drives().ShellComboBox1->count() - 1);
    // The quality that the library keeps, and the plan at it (about 130 kb/s).
    EXPECT_EQ(Drives().QualityBox->currentData().toString(), "V5");
    EXPECT_TRUE(PlanSays("To convert: 2 songs, about 73 KB")) << Drives().PlanLabel->text().toStdString();

    Drives().QualityBox->setCurrentIndex(Drives().QualityBox->findData("320"));
    EXPECT_TRUE(PlanSays("To convert: 2 songs, about 168 KB")) << Drives().PlanLabel->text().toStdString();
    Drives().OKBtn->click();
    Forms->Form3->WaitForJob();
    ASSERT_TRUE(WaitUntil([this] { return !Forms->Form3->JobRunning() && Main().isEnabled(); }));

    EXPECT_EQ(ReadFile(Player / "one.mp3"), "first song");
    for (const char* copy : {"two.mp3", "three.mp3"})
        EXPECT_GT(std::filesystem::file_size(Player / copy), 10000u) << copy;
    EXPECT_FALSE(std::filesystem::exists(Player / "two.flac"));
    TSqliteDatabase database(Library.DatabasePath());
    EXPECT_EQ(KeptMp3Quality(database).Text(), "320");
}

}  // namespace

}  // namespace orvanta
