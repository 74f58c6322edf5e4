// An import of files and folders handed over together, with one report.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "import/ImportFixture.h"
#include "import/PathImport.h"

namespace fs = std::filesystem;

namespace {

class PathImport : public ImportTest {
protected:
    void Song(const fs::path& Path, const std::string& Title) {
        WriteSong(Path, {"Album", "Artist", "Genre", "1", Title}, Frames48k(10));
    }
    TPathImportReport Import(const std::vector<fs::path>& Paths) {
        std::vector<std::string> paths;
        for (const fs::path& path : Paths) paths.push_back(path.string());
        return ImportPaths(FLibrary.Library(), FEngine, FMedia, paths);
    }
    // Directory and FileName of each song, sorted.
    std::vector<std::string> Stored() const {
        std::vector<std::string> paths;
        for (const auto& row : ReadSongs()) paths.push_back(row.Directory + row.FileName);
        std::sort(paths.begin(), paths.end());
        return paths;
    }
};

TEST_F(PathImport, FilesAsAddFileAndFoldersOneLevelDeepWithEveryFailureKept) {
    fs::create_directories(FMusic / "Album" / "Disc 2");
    Song(FMusic / "single.mp3", "Single");
    Song(FMusic / "named.MP3", "Named");
    Song(FMusic / "Album" / "a.mp3", "A");
    Song(FMusic / "Album" / "Disc 2" / "b.mp3", "B");   // below the folder's level
    Song(FMusic / "Album" / "cover.jpg", "Not taken");  // in a folder only .mp3 counts
    WriteFile(FMusic / "Album" / "broken.mp3", "not audio");
    WriteFile(FMusic / "notes.txt", "not audio");  // a file itself is tried whatever its name
    const std::string music = FMusic.Folder();

    const TPathImportReport report = Import(
        {FMusic / "single.mp3", FMusic / "Album", FMusic / "notes.txt", FMusic / "gone.mp3", FMusic / "named.MP3"});
    EXPECT_EQ(report.Imported, 3);
    EXPECT_EQ(report.Skipped, 2);  // cover.jpg and Disc 2
    EXPECT_TRUE(report.Unlisted.empty());
    std::vector<std::string> failed;
    for (const TImportFailure& failure : report.Failures) {
        failed.push_back(failure.Path);
        EXPECT_FALSE(failure.Message.empty()) << failure.Path;
    }
    EXPECT_EQ(failed, (std::vector<std::string>{music + "Album/broken.mp3", music + "notes.txt", music + "gone.mp3"}));
    EXPECT_EQ(Stored(), (std::vector<std::string>{music + "Album/a.mp3", music + "named.MP3", music + "single.mp3"}));

    EXPECT_EQ(ImportSummary(report), "Imported 3 songs, 3 failed.");
    const std::string text = ImportFailureText(report);
    EXPECT_TRUE(text.starts_with("3 of 6 files could not be imported:\n\n" + music + "Album/broken.mp3: ")) << text;
    EXPECT_NE(text.find("\n\n" + music + "gone.mp3: "), std::string::npos) << text;
}

TEST_F(PathImport, NothingFailedGivesASummaryAndNoFailureText) {
    Song(FMusic / "one.mp3", "One");
    const TPathImportReport one = Import({FMusic / "one.mp3"});
    EXPECT_EQ(ImportSummary(one), "Imported 1 song.");
    EXPECT_EQ(ImportFailureText(one), "");
    const TPathImportReport none = Import({});
    EXPECT_EQ(ImportSummary(none), "Imported 0 songs.");
}

// A folder that cannot be listed (root, who runs these tests, lists them all).
TEST(ImportFailureText, NamesTheFoldersThatCouldNotBeListedThenEachFailedFile) {
    TPathImportReport report;
    report.Unlisted.push_back({"/x/", "Permission denied"});
    report.Failures.push_back({"/y/b.mp3", "damaged"});
    report.Imported = 1;
    EXPECT_EQ(ImportSummary(report), "Imported 1 song, 2 failed.");
    EXPECT_EQ(ImportFailureText(report),
              "Cannot list the folder \"/x/\": Permission denied\n\n1 of 2 files could not be imported:\n\n"
              "/y/b.mp3: damaged.");
}

}  // namespace
