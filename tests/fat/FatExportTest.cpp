// The export onto a FAT volume, the player's file system: Name.bin names each
// copy as the volume itself does, which mtools, a FAT reader of its own, reads
// back from the image; the space check counts whole clusters; a full or
// read-only volume is reported.

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <utility>
#include <vector>

#include "ExportFixture.h"
#include "FatTest.h"
#include "common/Bytes.h"
#include "device_export/DestinationFolder.h"

namespace orvanta {

namespace {

// Bytes that new files can still take on the volume holding Folder.
std::uint64_t FreeBytes(const std::string& Folder) {
    struct statvfs status {};
    EXPECT_EQ(::statvfs(Folder.c_str(), &status), 0);
    return static_cast<std::uint64_t>(status.f_bavail) * status.f_frsize;
}

// Another program takes all but about Leave bytes of the volume's free space.
void FillVolume(const TFatVolume& Volume, const std::string& FileName, std::uint64_t Leave) {
    const std::uint64_t free_bytes = FreeBytes(Volume.Folder());
    ASSERT_GT(free_bytes, Leave);
    const int file = ::open((Volume / FileName).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(file, 0);
    EXPECT_EQ(::posix_fallocate(file, 0, static_cast<off_t>(free_bytes - Leave)), 0);
    ::close(file);
}

class FatExportTest : public FatTest {
protected:
    // A song whose title is its file name, so that songs are copied in the
    // order of their file names.
    void AddSong(int Id, const std::string& FileName, const std::string& Content) {
        library.AddSongWithFile(Id, FileName, FileName, Content);
    }

    void Export(TExportOptions Options = {}) {
        progress = std::make_unique<TRecordingProgress>();
        library.Export(*progress, volume->Folder(), Options);
    }

    std::map<std::string, std::string> IndexFiles() const {
        std::map<std::string, std::string> files;
        for (const char* file : {"Genre.bin", "Artist.bin", "Album.bin", "Songs.bin", "Name.bin"})
            files[file] = ReadFile(*volume / file);
        return files;
    }

    // Name.bin's short names by song id.
    std::map<std::uint32_t, std::string> ShortNamesInNameBin() {
        std::map<std::uint32_t, std::string> names;
        for (const auto& [id, name] : NameRecords(ReadFile(*volume / "Name.bin"))) names[id] = name;
        return names;
    }

    // Name.bin has Count records, song N's the short name that the volume
    // gives "Season 0N.mp3".
    void ExpectNameBinNamesSeasonCopies(std::size_t Count) {
        const auto in_name_bin = ShortNamesInNameBin();
        const auto on_image = volume->ShortNamesOnImage();
        ASSERT_EQ(in_name_bin.size(), Count);
        for (const auto& [song, short_name] : in_name_bin) {
            const std::string file_name = "Season 0" + std::to_string(song) + ".mp3";
            ASSERT_EQ(on_image.count(file_name), 1u) << file_name;
            EXPECT_EQ(short_name, on_image.at(file_name)) << file_name;
        }
    }

    TExportLibrary library;
    std::unique_ptr<TRecordingProgress> progress;
};

struct TShortNameCase {
    const char* FileName;
    const char* ShortName;  // a regular expression
};

// The kernel's forms: an 8.3 name in capitals, characters a short name cannot
// hold replaced, spaces and inner dots dropped, numeric tails ~1 to ~9, then a
// tail hashed from the long name, and a Latin-1 letter in code page 437.
constexpr TShortNameCase kShortNameCases[] = {
    {"a.mp3", R"(A\.MP3)"},
    {"-dash.mp3", R"(-DASH\.MP3)"},
    {"[brackets]+plus.mp3", R"(_BRACK~1\.MP3)"},
    {"my song.mp3", R"(MYSONG~1\.MP3)"},
    {"a.b.c.mp3", R"(ABC~1\.MP3)"},
    {"Caf\xE9 del Mar.mp3",
     "CAF\xC9"
     R"(DE~1\.MP3)"},
    {"Season 01.mp3", R"(SEASON~1\.MP3)"},
    {"Season 02.mp3", R"(SEASON~2\.MP3)"},
    {"Season 03.mp3", R"(SEASON~3\.MP3)"},
    {"Season 04.mp3", R"(SEASON~4\.MP3)"},
    {"Season 05.mp3", R"(SEASON~5\.MP3)"},
    {"Season 06.mp3", R"(SEASON~6\.MP3)"},
    {"Season 07.mp3", R"(SEASON~7\.MP3)"},
    {"Season 08.mp3", R"(SEASON~8\.MP3)"},
    {"Season 09.mp3", R"(SEASON~9\.MP3)"},
    {"Season 10.mp3", R"(SE[0-9A-F]{4}~[1-9]\.MP3)"},
    {"Season 11.mp3", R"(SE[0-9A-F]{4}~[1-9]\.MP3)"},
};

TEST_F(FatExportTest, NameBinHoldsTheShortNameOfEachCopy) {
    library.AddSongWithFile(9, "Sea", "Season of the Witch.mp3", "song");
    Export();
    ASSERT_EQ(progress->Failure(), std::nullopt);
    EXPECT_EQ(ReadFile(*volume / "Name.bin"), Hex("00 00 00 01 | 00 00 00 09 | 00 00 00 0C | "
                                                  "53 45 41 53 4F 4E 7E 31 2E 4D 50 33"));
}

TEST_F(FatExportTest, ShortNamesInNameBinAreTheVolumesOwn) {
    int id = 0;
    for (const auto& song : kShortNameCases) AddSong(++id, song.FileName, song.FileName);
    Export();
    ASSERT_EQ(progress->Failure(), std::nullopt);
    const auto in_name_bin = ShortNamesInNameBin();
    const auto on_image = volume->ShortNamesOnImage();
    std::set<std::string> distinct;
    id = 0;
    for (const auto& song : kShortNameCases) {
        const std::string& short_name = in_name_bin.at(static_cast<std::uint32_t>(++id));
        EXPECT_TRUE(std::regex_match(short_name, std::regex(song.ShortName))) << song.FileName << ": " << short_name;
        ASSERT_EQ(on_image.count(song.FileName), 1u) << song.FileName;
        EXPECT_EQ(short_name, on_image.at(song.FileName)) << song.FileName;
        distinct.insert(short_name);
    }
    EXPECT_EQ(distinct.size(), std::size(kShortNameCases));
}

TEST_F(FatExportTest, SecondExportReplacesEveryFileAndNamesTheVolumeAgain) {
    for (int i = 1; i <= 6; ++i) AddSong(i, "Season 0" + std::to_string(i) + ".mp3", "first export");
    Export();
    ASSERT_EQ(progress->Failure(), std::nullopt);
    // The user removes two songs on the player; the library loses one and
    // gains others, whose entries take the freed places and tails.
    std::filesystem::remove(*volume / "Season 01.mp3");
    std::filesystem::remove(*volume / "Season 03.mp3");
    library.Run("DELETE FROM Songs WHERE id = 1");
    for (int i = 2; i <= 6; ++i)
        WriteFile(std::filesystem::path(library.SongFolder()) / ("Season 0" + std::to_string(i) + ".mp3"),
                  "second export " + std::to_string(i));
    for (int i = 7; i <= 9; ++i)
        AddSong(i, "Season 0" + std::to_string(i) + ".mp3", "second export " + std::to_string(i));
    Export();
    ASSERT_EQ(progress->Failure(), std::nullopt);

    for (int i = 2; i <= 9; ++i)
        EXPECT_EQ(ReadFile(*volume / ("Season 0" + std::to_string(i) + ".mp3")), "second export " + std::to_string(i));
    ExpectNameBinNamesSeasonCopies(8);
}

// FAT keeps a file's time in steps of two seconds: a copy that the export
// made is found unchanged all the same, and the index files of an export
// that copies only changes are those of a full one.
TEST_F(FatExportTest, CopyingOnlyChangesWritesTheIndexOfAFullExport) {
    for (int i = 1; i <= 6; ++i) AddSong(i, "Season 0" + std::to_string(i) + ".mp3", "first export");
    Export();
    ASSERT_EQ(progress->Failure(), std::nullopt);
    WriteFile(std::filesystem::path(library.SongFolder()) / "Season 02.mp3", "changed");
    std::filesystem::remove(*volume / "Season 04.mp3");
    for (int i = 7; i <= 8; ++i) AddSong(i, "Season 0" + std::to_string(i) + ".mp3", "new");

    Export({.ChangedOnly = true});
    ASSERT_EQ(progress->Failure(), std::nullopt);
    std::vector<std::string> skipped;
    for (const auto& event : progress->Events())
        if (event.starts_with("Label Skipping Unchanged File: ")) skipped.push_back(event.substr(31, 13));
    EXPECT_EQ(skipped, (std::vector<std::string>{"Season 01.mp3", "Season 03.mp3", "Season 05.mp3", "Season 06.mp3"}));
    EXPECT_EQ(ReadFile(*volume / "Season 02.mp3"), "changed");
    EXPECT_EQ(ReadFile(*volume / "Season 04.mp3"), "first export");
    const auto changed_only = IndexFiles();

    Export();
    ASSERT_EQ(progress->Failure(), std::nullopt);
    EXPECT_EQ(IndexFiles(), changed_only);
    ExpectNameBinNamesSeasonCopies(8);
}

// Two songs whose names differ only in case, in ASCII letters or in Latin-1
// ones (which the kernel folds too, under its default character set).
struct TCaseTwins {
    const char* Name;
    const char* First;
    const char* Second;
};

void PrintTo(const TCaseTwins& Case, std::ostream* Out) { *Out << Case.Name; }

class SongsWhoseNamesDifferOnlyInCase : public FatExportTest, public ::testing::WithParamInterface<TCaseTwins> {};

TEST_P(SongsWhoseNamesDifferOnlyInCase, ShareOneCopy) {
    // FAT takes names without regard to case: the second copy replaces the
    // first, which keeps its long name.
    const std::string first = GetParam().First;
    const std::string second = GetParam().Second;
    TempDir other;
    library.AddSongWithFile(1, "1", first, "first");
    WriteFile(other / second, "second");
    library.AddSong({2, 1, 1, 1, 1, 60, "2", second, other.Folder()});
    Export();
    ASSERT_EQ(progress->Failure(), std::nullopt);
    EXPECT_EQ(ReadFile(*volume / first), "second");
    const auto in_name_bin = ShortNamesInNameBin();
    const auto on_image = volume->ShortNamesOnImage();
    EXPECT_EQ(on_image.count(second), 0u);
    ASSERT_EQ(on_image.count(first), 1u);
    EXPECT_EQ(in_name_bin.at(1), on_image.at(first));
    EXPECT_EQ(in_name_bin.at(2), on_image.at(first));
}

const TCaseTwins kCaseTwins[] = {
    {"Ascii", "Song.mp3", "SONG.mp3"},
    {"Latin1", "\xC9t\xE9 song.mp3", "\xE9t\xE9 song.mp3"},  // "Été song", "été song"
};

INSTANTIATE_TEST_SUITE_P(FatExportTest, SongsWhoseNamesDifferOnlyInCase, ::testing::ValuesIn(kCaseTwins),
                         [](const ::testing::TestParamInfo<TCaseTwins>& Case) { return std::string(Case.param.Name); });

// A song whose file name is the short name that the kernel gives another
// song's copy: copied after that song, it lands in the same file.
struct TShortNameClash {
    const char* Name;
    bool ShortNameFirst;
};

void PrintTo(const TShortNameClash& Case, std::ostream* Out) { *Out << Case.Name; }

class SongNamedLikeAShortName : public FatExportTest, public ::testing::WithParamInterface<TShortNameClash> {};

TEST_P(SongNamedLikeAShortName, NameBinNamesTheFileThatHoldsItsCopy) {
    const bool short_first = GetParam().ShortNameFirst;
    library.AddSongWithFile(1, short_first ? "2" : "1", "Season of the Witch.mp3", "long name");
    library.AddSongWithFile(2, short_first ? "1" : "2", "SEASON~1.MP3", "short name");
    Export();
    ASSERT_EQ(progress->Failure(), std::nullopt);
    const auto in_name_bin = ShortNamesInNameBin();
    const auto on_image = volume->ShortNamesOnImage();
    ASSERT_EQ(on_image.count("Season of the Witch.mp3"), 1u);
    EXPECT_EQ(in_name_bin.at(1), on_image.at("Season of the Witch.mp3"));
    if (short_first) {
        // Two files: the short name is taken, the long one gets the next tail.
        ASSERT_EQ(on_image.count("SEASON~1.MP3"), 1u);
        EXPECT_EQ(in_name_bin.at(2), "SEASON~1.MP3");
        EXPECT_EQ(in_name_bin.at(1), "SEASON~2.MP3");
    } else {
        // One file, holding the later copy, under both records.
        EXPECT_EQ(on_image.count("SEASON~1.MP3"), 0u);
        EXPECT_EQ(in_name_bin.at(1), "SEASON~1.MP3");
        EXPECT_EQ(in_name_bin.at(2), "SEASON~1.MP3");
        ASSERT_TRUE(volume->Remount(""));
        EXPECT_EQ(ReadFile(*volume / "Season of the Witch.mp3"), "short name");
    }
}

INSTANTIATE_TEST_SUITE_P(Orders, SongNamedLikeAShortName,
                         ::testing::Values(TShortNameClash{"LongNameFirst", false},
                                           TShortNameClash{"ShortNameFirst", true}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// A FAT32 volume of 1 KiB clusters: a song of 1,025 bytes takes 2 KiB.
class FatClusterTest : public FatExportTest {
protected:
    void SetUp() override { MountVolume({72, 2, ""}); }
};

TEST_F(FatClusterTest, SongsThatFitByBytesButNotByClustersAreRefused) {
    // 40 clusters free: 24 songs take 24,600 bytes but 48 clusters.
    FillVolume(*volume, "other program.bin", 40 * 1024);
    const std::uint64_t free_bytes = FreeBytes(volume->Folder());
    ASSERT_EQ(free_bytes, 40u * 1024);
    for (int i = 1; i <= 24; ++i) AddSong(i, "song" + std::to_string(i) + ".mp3", std::string(1025, 'x'));
    Export();
    ASSERT_TRUE(progress->Failure());
    EXPECT_NE(progress->Failure()->find("Not enough free space"), std::string::npos) << *progress->Failure();
    EXPECT_FALSE(std::filesystem::exists(*volume / "Genre.bin"));
    EXPECT_FALSE(std::filesystem::exists(*volume / "song1.mp3"));

    // 14 of them take 28 clusters, the five index files one each.
    library.Run("DELETE FROM Songs WHERE id > 14");
    Export();
    EXPECT_EQ(progress->Failure(), std::nullopt);
    EXPECT_EQ(ReadFile(*volume / "song14.mp3"), std::string(1025, 'x'));
}

// Another program fills the volume while the job copies "b.mp3", after the
// space check has passed.
class FatFullVolumeTest : public FatExportTest {
protected:
    void SetUp() override {
        FatExportTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        int id = 0;
        for (const char* name : {"a.mp3", "b.mp3", "c.mp3"}) AddSong(++id, name, std::string(200 * 1024, name[0]));
    }

    void ExportFillingTheVolumeAtB() {
        progress = std::make_unique<TRecordingProgress>();
        progress->OnEvent = [this](const std::string& Event, int) {
            if (Event == "Label Copying Files: b.mp3") FillVolume(*volume, "other program.bin", 50 * 1024);
        };
        library.Export(*progress, volume->Folder());
    }
};

TEST_F(FatFullVolumeTest, FailureNamesTheCopyThatDidNotFit) {
    ExportFillingTheVolumeAtB();
    ASSERT_TRUE(progress->Failure());
    EXPECT_NE(progress->Failure()->find("b.mp3\". No space left on device"), std::string::npos) << *progress->Failure();
}

TEST_F(FatFullVolumeTest, NothingHalfWrittenIsLeft) {
    Export();  // an earlier export with other contents
    ASSERT_EQ(progress->Failure(), std::nullopt);
    for (const char* name : {"a.mp3", "b.mp3", "c.mp3"})
        WriteFile(std::filesystem::path(library.SongFolder()) / name, std::string(200 * 1024, 'n'));
    std::map<std::string, std::string> before = FileContents(volume->Folder());

    ExportFillingTheVolumeAtB();
    ASSERT_TRUE(progress->Failure());
    // Every file is as the earlier export left it or whole and new; nothing
    // else is left but the other program's file and the folder of the
    // export's record.
    for (const auto& entry : std::filesystem::directory_iterator(volume->Folder())) {
        const std::string name = entry.path().filename().string();
        if (name == "other program.bin" || name == kTemporaryFolderName) continue;
        ASSERT_EQ(before.count(name), 1u) << "left behind: " << name;
        const std::string content = ReadFile(entry.path());
        EXPECT_TRUE(content == before[name] || content == std::string(200 * 1024, 'n')) << name;
    }
    for (const auto& [name, content] : before) {
        if (name.ends_with(".bin")) {
            EXPECT_EQ(ReadFile(*volume / name), content) << name;
        }
    }
}

TEST_F(FatExportTest, ReadOnlyVolumeIsRefusedBeforeAnythingIsWritten) {
    AddSong(1, "a.mp3", "song");
    ASSERT_TRUE(volume->Remount("ro"));
    Export();
    ASSERT_TRUE(progress->Failure());
    EXPECT_NE(progress->Failure()->find("Read-only file system"), std::string::npos) << *progress->Failure();
    EXPECT_TRUE(volume->ShortNamesOnImage().empty());
}

TEST_F(FatExportTest, ReadOnlyVolumeIsReportedAsSuchAlsoWhenTheSongsDoNotFit) {
    FillVolume(*volume, "other program.bin", 10 * 1024);
    AddSong(1, "a.mp3", std::string(100 * 1024, 'a'));
    ASSERT_TRUE(volume->Remount("ro"));
    Export();
    ASSERT_TRUE(progress->Failure());
    EXPECT_EQ(*progress->Failure(),
              "The destination \"" + volume->Folder() + "\" cannot be written. Read-only file system.");
}

}  // namespace

}  // namespace orvanta
