// A library after a power cut in the middle of an import, checked in a fresh
// boot: SQLite's integrity check passes, every command opens the library,
// and its songs are a prefix of the import, each one whole.
//
//   tests_power_cut make-songs FOLDER PREFIX COUNT   the songs of an import
//   tests_power_cut                                  the checks, on
//     ORVANTA_POWER_CUT_LIBRARY  the folder of orvanta-cli and its Database.db
//     ORVANTA_POWER_CUT_IMPORT   the folders imported, in their order, joined by ":"
//     ORVANTA_POWER_CUT_PLAYER   an empty folder to export to
//
// Without ORVANTA_POWER_CUT_LIBRARY the checks are skipped.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "database/sqlite3dll.h"
#include "import/FolderImport.h"
#include "support/CliProcess.h"
#include "support/Id3Fixtures.h"
#include "support/Mp3Maker.h"
#include "support/TempDir.h"

namespace orvanta {

namespace {

// One second of audio, 4 KB: 42 frames of 24 ms at 32 kbit/s.
Mp3Recipe SongAudio() {
    Mp3Recipe recipe;
    recipe.SampleRate = 48000;
    recipe.Bitrates = {32};
    recipe.Frames = 42;
    return recipe;
}

// The texts of the song numbered Index: a row whole has them all.
struct TSongTexts {
    std::string Title, Artist, Album, Genre, Track;
};

TSongTexts TextsOf(int Index) {
    return {"Song " + std::to_string(Index), "Artist " + std::to_string(Index % 20),
            "Album " + std::to_string(Index % 100), "Genre " + std::to_string(Index % 30),
            std::to_string(Index % 12 + 1)};
}

int MakeSongs(const std::string& Folder, const std::string& Prefix, int Count) {
    std::filesystem::create_directories(Folder);
    Mp3Recipe recipe = SongAudio();
    const std::string audio = MakeMp3(recipe);
    for (int i = 0; i < Count; ++i) {
        const TSongTexts texts = TextsOf(i);
        const std::string tag = Id3v2Tag(3, {TextFrame(3, "TIT2", texts.Title), TextFrame(3, "TPE1", texts.Artist),
                                             TextFrame(3, "TALB", texts.Album), TextFrame(3, "TCON", texts.Genre),
                                             TextFrame(3, "TRCK", texts.Track)});
        WriteFile(std::filesystem::path(Folder) / (Prefix + "-" + std::to_string(i) + ".mp3"), tag + audio);
    }
    return 0;
}

std::string Setting(const char* Name) {
    const char* value = std::getenv(Name);
    return value != nullptr ? value : "";
}

class PowerCut : public ::testing::Test {
protected:
    void SetUp() override {
        FLibrary = Setting("ORVANTA_POWER_CUT_LIBRARY");
        if (FLibrary.empty()) GTEST_SKIP() << "no library after a power cut (scripts/power-cut.sh runs these)";
        FDatabase = FLibrary + "/Database.db";
    }

    // What SQLite's integrity check says of the library: "ok" when whole.
    std::string IntegrityCheck() const {
        TSqliteDatabase database(FDatabase);
        std::string report;
        for (auto rows = database.OpenQuery("PRAGMA integrity_check"); !rows->AtEnd(); rows->NextRow())
            report += rows->ColumnText(0) + "\n";
        return report;
    }

    std::string FLibrary;
    std::string FDatabase;
};

TEST_F(PowerCut, LibraryPassesTheIntegrityCheck) {
    const std::string report = IntegrityCheck();
    EXPECT_TRUE(report == "ok\n") << report.substr(0, 1000);
}

// The rows, by id, are the import's files in the order it took them, up to
// the last song committed before the cut; each row holds its song's texts
// and length, its name rows found.
TEST_F(PowerCut, SongsAreAPrefixOfTheImportEachWhole) {
    std::vector<TSongFile> imported;
    std::istringstream folders(Setting("ORVANTA_POWER_CUT_IMPORT"));
    std::size_t first_import = 0;
    for (std::string folder; std::getline(folders, folder, ':');) {
        first_import = imported.size();
        const TFolderListing listing = ListSongFiles(folder, false);
        imported.insert(imported.end(), listing.Songs.begin(), listing.Songs.end());
    }
    const long long length = Mp3Milliseconds(SongAudio()) / 1000;

    TSqliteDatabase database(FDatabase);
    const auto rows = database.OpenQuery(
        "SELECT Songs.Directory, Songs.FileName, Songs.Name, Artist.Name, Album.Name, Genre.Name, Songs.Track, "
        "Songs.Length FROM Songs LEFT JOIN Artist ON Songs.Artist = Artist.id LEFT JOIN Album ON Songs.Album = "
        "Album.id LEFT JOIN Genre ON Songs.Genre = Genre.id ORDER BY Songs.id");
    std::size_t count = 0;
    for (; !rows->AtEnd(); rows->NextRow(), ++count) {
        ASSERT_LT(count, imported.size()) << "more songs than the import has";
        const TSongFile& file = imported[count];
        ASSERT_EQ(rows->ColumnText(0) + rows->ColumnText(1), file.Directory + file.FileName) << "song " << count;
        const std::string& name = file.FileName;
        const int index = std::atoi(name.substr(name.find('-') + 1).c_str());
        const TSongTexts texts = TextsOf(index);
        EXPECT_EQ(rows->ColumnText(2), texts.Title) << name;
        EXPECT_EQ(rows->ColumnText(3), texts.Artist) << name;
        EXPECT_EQ(rows->ColumnText(4), texts.Album) << name;
        EXPECT_EQ(rows->ColumnText(5), texts.Genre) << name;
        EXPECT_EQ(rows->ColumnText(6), texts.Track) << name;
        EXPECT_EQ(rows->ColumnInteger(7), length) << name;
    }
    // The library before the import was on the disk whole.
    EXPECT_GE(count, first_import);
    std::printf("Committed %zu of %zu songs of the import.\n", count - first_import, imported.size() - first_import);
}

// Each command that reads the library runs on it to its end, the export to a
// player included; the library is whole afterwards too.
TEST_F(PowerCut, EveryCommandOpensTheLibrary) {
    const std::string player = Setting("ORVANTA_POWER_CUT_PLAYER");
    ASSERT_FALSE(player.empty()) << "ORVANTA_POWER_CUT_PLAYER names no folder to export to";
    TSqliteDatabase database(FDatabase);
    const std::string known =
        database.OpenQuery("SELECT Directory || FileName FROM Songs ORDER BY id LIMIT 1")->ColumnText(0);
    const std::vector<std::vector<std::string>> commands = {
        {"songs"},
        {"genres"},
        {"artists"},
        {"albums"},
        {"update"},
        {"export", player},
        {"add", "--skip-known", known},
        {"remove-missing"},
    };
    for (const auto& words : commands) {
        TCliProcess program(FLibrary + "/orvanta-cli", words, FLibrary, {}, "/dev/null");
        const TCliResult result = program.Finish();
        EXPECT_EQ(result.ExitCode, 0) << words.front() << ": " << result.Err;
    }
    const std::string report = IntegrityCheck();
    EXPECT_TRUE(report == "ok\n") << report.substr(0, 1000);
}

}  // namespace

}  // namespace orvanta

int main(int argc, char** argv) {
    if (argc == 5 && std::string(argv[1]) == "make-songs")
        return orvanta::MakeSongs(argv[2], argv[3], std::atoi(argv[4]));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
