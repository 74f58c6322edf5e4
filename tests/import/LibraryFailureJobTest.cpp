// Jobs over many songs that another program's hold on the library stops
// midway: the songs before it are stored whole, the one under way not at
// all, and the failure tells how far the job went.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "database/LibraryFailure.h"
#include "import/ImportFixture.h"
#include "import/LibraryUpdate.h"
#include "import/PathImport.h"
#include "import/SongEdit.h"
#include "import/SongImport.h"
#include "support/LibraryConditions.h"

namespace orvanta {

namespace fs = std::filesystem;

namespace {

// Takes the library's lock, as another program does, when the job reaches
// its song At, and keeps it while the object lives.
class THoldAtSong : public TImportProgress {
public:
    THoldAtSong(std::string DatabasePath, int At) : FPath(std::move(DatabasePath)), FAt(At) {}
    void Found(int /*Count*/) override {}
    void Importing(int Done, const std::string& /*Shown*/) override {
        if (Done == FAt && !FHold) FHold.emplace(FPath);
    }

private:
    std::string FPath;
    int FAt;
    std::optional<TLibraryHold> FHold;
};

class LibraryFailureJobTest : public ImportTest {
protected:
    // Four songs in the music folder, each of its own album; their paths.
    std::vector<std::string> WriteSongs() {
        std::vector<std::string> paths;
        for (int i = 0; i < 4; ++i) {
            const std::string name = "s" + std::to_string(i);
            WriteSong(FMusic / (name + ".mp3"), {"Album " + name, "Abba", "Pop", "1", "Song " + name}, Frames48k(20));
            paths.push_back((FMusic / (name + ".mp3")).string());
        }
        return paths;
    }
    void Import(const std::vector<std::string>& Paths) {
        const TPathImportReport report = ImportPaths(FLibrary.Library(), FEngine, FMedia, Paths);
        ASSERT_EQ(report.Imported, static_cast<int>(Paths.size()));
    }
    std::vector<std::string> Titles() const {
        std::vector<std::string> titles;
        for (const SongRow& song : ReadSongs()) titles.push_back(song.Name);
        return titles;
    }
    std::vector<std::string> Albums() const {
        std::vector<std::string> names;
        for (const NameRow& album : ReadNames("Album")) names.push_back(album.Name);
        return names;
    }
    // The message of the library failure that Job raises.
    template <typename TJob>
    ELibraryFailure FailureOf(TJob&& Job) {
        try {
            Job();
        } catch (const ELibraryFailure& failure) {
            return failure;
        }
        ADD_FAILURE() << "no library failure";
        return ELibraryFailure(TLibraryFailureKind::IoError, "", "", "");
    }

    TShortBusyWait FWait{50};
    std::string FQuoted = "\"" + FLibrary.DatabasePath() + "\"";
};

TEST_F(LibraryFailureJobTest, ImportKeepsTheSongsBeforeTheHoldAndStoresNothingOfTheOneUnderWay) {
    const std::vector<std::string> paths = WriteSongs();
    THoldAtSong hold(FLibrary.DatabasePath(), 2);
    const ELibraryFailure failure =
        FailureOf([&] { ImportPaths(FLibrary.Library(), FEngine, FMedia, paths, {}, &hold); });
    EXPECT_EQ(failure.Kind(), TLibraryFailureKind::Busy);
    EXPECT_STREQ(failure.what(), ("The library " + FQuoted +
                                  " is in use by another program. 2 songs were added before it was held; the other "
                                  "2 were not. Try again when it has finished.")
                                     .c_str());
    EXPECT_EQ(failure.Detail(), "Error: database is locked\r\n\r\nBEGIN IMMEDIATE");
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Song s0", "Song s1"}));
    EXPECT_EQ(Albums(), (std::vector<std::string>{"Album s0", "Album s1"}));
    EXPECT_EQ(IntegrityCheck(FLibrary.DatabasePath()), "ok");
}

TEST_F(LibraryFailureJobTest, UpdateKeepsTheRowsUpdatedBeforeTheHold) {
    const std::vector<std::string> paths = WriteSongs();
    Import(paths);
    for (int i = 0; i < 4; ++i) {
        const std::string name = "s" + std::to_string(i);
        WriteSong(paths[static_cast<std::size_t>(i)], {"Album " + name, "Abba", "Pop", "1", "New " + name},
                  Frames48k(20));
    }
    THoldAtSong hold(FLibrary.DatabasePath(), 2);
    const ELibraryFailure failure = FailureOf([&] { UpdateFromFiles(FLibrary.Library(), FEngine, FMedia, &hold); });
    EXPECT_THAT(failure.what(), ::testing::EndsWith(" 2 songs were checked before it was held; the other 2 were "
                                                    "not. Try again when it has finished."));
    EXPECT_EQ(failure.Summary(), "Checked 2 songs, 2 not checked: the library is in use by another program.");
    EXPECT_EQ(Titles(), (std::vector<std::string>{"New s0", "New s1", "Song s2", "Song s3"}));
    EXPECT_EQ(IntegrityCheck(FLibrary.DatabasePath()), "ok");
}

// The save commits its rows in batches, the first of one song, the next of
// two: held while the second batch is written, the library takes neither of
// its rows, and the save stops there.
TEST_F(LibraryFailureJobTest, SaveNamesTheFilesWhoseRowsDidNotFollowAndLeavesTheRestAlone) {
    const std::vector<std::string> paths = WriteSongs();
    Import(paths);
    THoldAtSong hold(FLibrary.DatabasePath(), 2);
    const ELibraryFailure failure =
        FailureOf([&] { SaveTags(FLibrary.Library(), FEngine, paths, {.Title = "Edited"}, &hold); });
    EXPECT_THAT(failure.what(),
                ::testing::EndsWith(" The tags of 1 song were saved before it was held. \"" + paths[1] + "\" and \"" +
                                    paths[2] +
                                    "\" have their new tags, but their rows in the library were not updated; Update "
                                    "from Files brings them up to date. The other 1 file was not changed. Try again "
                                    "when it has finished."));
    // The files as the message says, and the rows of those saved.
    for (std::size_t i = 0; i < paths.size(); ++i)
        EXPECT_EQ(ReadSongTags(FEngine, paths[i]).Title, i < 3 ? "Edited" : "Song s" + std::to_string(i)) << i;
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Edited", "Song s1", "Song s2", "Song s3"}));
    EXPECT_EQ(IntegrityCheck(FLibrary.DatabasePath()), "ok");
}

}  // namespace

}  // namespace orvanta
