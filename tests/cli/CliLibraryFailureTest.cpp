// Every command that writes rows, on a library that itself cannot be
// written: its disk full, its file or its folder read-only for the user,
// held by another program, damaged. Each stops at the first failure with one
// message and exit status 1, and the songs stored before stay whole.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "CliLibrary.h"
#include "database/LibrarySchema.h"
#include "support/Id3Fixtures.h"
#include "support/LibraryConditions.h"
#include "support/Mp3Maker.h"
#include "support/SmallVolume.h"
#include "support/SongRows.h"

namespace orvanta {

namespace {

namespace fs = std::filesystem;

enum class TCondition { FullDisk, ReadOnlyFile, ReadOnlyFolder, Busy, Damaged };

// A short song whose tag holds Title and Genre.
void WriteSong(const fs::path& Path, const std::string& Title, const std::string& Genre = "Pop") {
    Mp3Recipe recipe;
    recipe.Frames = 20;
    recipe.Before = Id3v2Tag(3, {TextFrame(3, "TIT2", Title), TextFrame(3, "TPE1", "Abba"),
                                 TextFrame(3, "TALB", "Gold"), TextFrame(3, "TCON", Genre)});
    WriteMp3(Path, recipe);
}

// Every column of every song, by id.
std::string StoredRows(const std::string& DatabasePath) {
    std::string text;
    for (const TStoredSong& song : ReadSongs(DatabasePath))
        text += std::to_string(song.Id) + "|" + std::to_string(song.Album) + "|" + std::to_string(song.Artist) + "|" +
                std::to_string(song.Genre) + "|" + song.Track + "|" + std::to_string(song.Length) + "|" + song.Name +
                "|" + song.FileName + "|" + song.Directory + "\n";
    return text;
}

int Occurrences(const std::string& Text, const std::string& Part) {
    int count = 0;
    for (auto at = Text.find(Part); at != std::string::npos; at = Text.find(Part, at + Part.size())) ++count;
    return count;
}

// The environment's wait for another program's lock while the object lives.
class TBusyWaitSetting {
public:
    TBusyWaitSetting() { ::setenv("ORVANTA_BUSY_TIMEOUT_MS", "100", 1); }
    ~TBusyWaitSetting() { ::unsetenv("ORVANTA_BUSY_TIMEOUT_MS"); }
    TBusyWaitSetting(const TBusyWaitSetting&) = delete;
    TBusyWaitSetting& operator=(const TBusyWaitSetting&) = delete;
};

// A library of three songs (one whose file is gone, one whose file has
// changed since) and a folder of new songs, in one of the conditions.
class BrokenLibrary {
public:
    explicit BrokenLibrary(TCondition Condition) : FCondition(Condition) {
        FLibrary = fs::canonical(FSandbox.Dir().Path()).string() + "/Database.db";
        if (Condition == TCondition::FullDisk) {
            FVolume.emplace("1m");
            if (!FVolume->Mounted()) return;
            // The library on a small disk of its own, where the program looks for it.
            EnsureLibraryDatabase((*FVolume / "Database.db").string());
            fs::create_symlink(*FVolume / "Database.db", FSandbox.DatabasePath());
        } else {
            CreateLibrary(FSandbox);
        }
        const fs::path music = FSandbox.Folder("music");
        WriteSong(music / "changed.mp3", "Before");
        WriteSong(music / "kept.mp3", "Kept");
        WriteSong(music / "gone.mp3", "Gone");
        for (const char* name : {"n1.mp3", "n2.mp3", "n3.mp3"}) WriteSong(FSandbox.Folder("new") / name, name, "Jazz");
        const TCliResult added = FSandbox.Run({"add", "music/changed.mp3", "music/kept.mp3", "music/gone.mp3"});
        EXPECT_EQ(added.ExitCode, 0) << added.Err;
        WriteSong(music / "changed.mp3", "After");
        fs::remove(music / "gone.mp3");
        FRowsBefore = StoredRows(FSandbox.DatabasePath());
        Break();
        if (Condition == TCondition::Damaged) FDamage = IntegrityCheck(FSandbox.DatabasePath());
    }

    // False where the condition cannot be made here (a disk needs root).
    bool Made() const { return FCondition != TCondition::FullDisk || FVolume->Mounted(); }

    TCliResult Run(const std::vector<std::string>& Arguments) {
        std::optional<TBusyWaitSetting> short_wait;
        std::optional<TLibraryHold> hold;
        if (FCondition == TCondition::Busy) {
            short_wait.emplace();
            hold.emplace(FLibrary);
        }
        const bool as_user = FCondition == TCondition::ReadOnlyFile || FCondition == TCondition::ReadOnlyFolder;
        return FSandbox.Run(Arguments, {.AsNobody = as_user});
    }

    // The library as it was before the command, and as sound.
    void ExpectIntact() {
        FReader.reset();
        if (FFiller) fs::remove(*FFiller);
        EXPECT_EQ(StoredRows(FSandbox.DatabasePath()), FRowsBefore);
        // A damaged library is as damaged as before, no more.
        EXPECT_EQ(IntegrityCheck(FSandbox.DatabasePath()), FCondition == TCondition::Damaged ? FDamage : "ok");
    }

    const std::string& Library() const { return FLibrary; }
    fs::path Music() const { return FSandbox.Dir() / "music"; }

private:
    void Break() {
        const fs::path sandbox = FSandbox.Dir().Path();
        const auto writable = fs::perms::all;
        const auto read_only = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read |
                               fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
        // The user "nobody" may write the songs, not the library.
        for (const char* folder : {"music", "new"}) {
            fs::permissions(sandbox / folder, writable);
            for (const auto& entry : fs::directory_iterator(sandbox / folder)) fs::permissions(entry.path(), writable);
        }
        switch (FCondition) {
            case TCondition::FullDisk:
                // The disk fills while the library is in use (its shared index
                // is made, as it is for the window that shows the library).
                FReader.emplace(FSandbox.DatabasePath().string());
                FReader->OpenQuery("SELECT COUNT(*) FROM Songs");
                FFiller = FillVolume(FVolume->Path());
                break;
            case TCondition::ReadOnlyFile:
                fs::permissions(sandbox, writable);
                fs::permissions(FSandbox.DatabasePath(),
                                fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
                break;
            case TCondition::ReadOnlyFolder:
                fs::permissions(FSandbox.DatabasePath(), writable);
                fs::permissions(sandbox, read_only);
                break;
            case TCondition::Busy: break;
            case TCondition::Damaged: DamageGenreTable(FSandbox.DatabasePath().string()); break;
        }
    }

    TCondition FCondition;
    TCliSandbox FSandbox;
    std::optional<SmallVolume> FVolume;
    std::optional<fs::path> FFiller;
    std::string FLibrary;
    std::optional<TSqliteDatabase> FReader;
    std::string FRowsBefore;
    std::string FDamage;  // what SQLite's check says of the damaged library
};

// What is wrong, in the message's own words.
std::string Problem(TCondition Condition, const std::string& Library) {
    const std::string quoted = "\"" + Library + "\"";
    switch (Condition) {
        case TCondition::FullDisk: return "The disk that holds the library is full (" + quoted + ", nothing free).";
        case TCondition::ReadOnlyFile: return "The library cannot be written: " + quoted + " is read-only.";
        case TCondition::ReadOnlyFolder:
            return "The library cannot be written: the folder of " + quoted + " is read-only.";
        case TCondition::Busy: return "The library " + quoted + " is in use by another program.";
        case TCondition::Damaged: return "The library " + quoted + " is damaged.";
    }
    return "";
}

std::string Closing(TCondition Condition) {
    switch (Condition) {
        case TCondition::FullDisk: return " The library is intact.";
        case TCondition::Busy: return " Try again when it has finished.";
        default: return "";
    }
}

struct TCommandCase {
    const char* Name;
    std::vector<std::string> Arguments;
    // What the command did before the failure, as its message says.
    std::string Outcome;
};

// set-tags writes a file before its row: the file stays written, and the
// message says so. Only a library whose folder cannot be written fails
// before that, when it is opened.
std::string SetTagsOutcome(TCondition Condition, const fs::path& Music) {
    if (Condition == TCondition::ReadOnlyFolder) return "No tags were saved.";
    return "\"" + (fs::canonical(Music) / "kept.mp3").string() +
           "\" has its new tag, but its row in the library was not updated; Update from Files brings it up to "
           "date. The other 1 file was not changed.";
}

const TCommandCase kCommands[] = {
    {"AddFolder", {"add-folder", "new"}, "No song was added."},
    {"Add", {"add", "new/n1.mp3", "new/n2.mp3"}, "No song was added."},
    {"Update", {"update"}, "No song was checked."},
    {"Remove", {"remove", "music/kept.mp3"}, "No song was removed."},
    {"RemoveMissing", {"remove-missing"}, "No song was removed."},
    {"SetTags", {"set-tags", "music/kept.mp3", "music/changed.mp3", "--genre", "Blues"}, ""},
};

constexpr TCondition kConditions[] = {TCondition::FullDisk, TCondition::ReadOnlyFile, TCondition::ReadOnlyFolder,
                                      TCondition::Busy, TCondition::Damaged};

class CliLibraryFailure : public ::testing::TestWithParam<std::tuple<TCommandCase, TCondition>> {};

TEST_P(CliLibraryFailure, StopsWithOneMessageAndKeepsTheLibrary) {
    const auto& [command, condition] = GetParam();
    BrokenLibrary library(condition);
    if (!library.Made()) GTEST_SKIP() << "needs root to mount a small disk";
    const std::string outcome =
        command.Arguments.front() == "set-tags" ? SetTagsOutcome(condition, library.Music()) : command.Outcome;
    const std::string message = Problem(condition, library.Library()) + " " + outcome + Closing(condition);

    const TCliResult result = library.Run(command.Arguments);
    EXPECT_EQ(result.ExitCode, 1);
    // The message, then the database's own below it, each once.
    EXPECT_THAT(result.Err, ::testing::StartsWith(message + "\nError: "));
    EXPECT_EQ(Occurrences(result.Err, "Error: "), 1) << result.Err;
    EXPECT_EQ(Occurrences(result.Err, library.Library()), 1) << result.Err;
    EXPECT_EQ(result.Out, "");
    library.ExpectIntact();
}

std::string CaseName(const ::testing::TestParamInfo<CliLibraryFailure::ParamType>& Case) {
    static constexpr const char* Conditions[] = {"FullDisk", "ReadOnlyFile", "ReadOnlyFolder", "Busy", "Damaged"};
    return std::string(std::get<0>(Case.param).Name) + "_" +
           Conditions[static_cast<std::size_t>(std::get<1>(Case.param))];
}

INSTANTIATE_TEST_SUITE_P(Commands, CliLibraryFailure,
                         ::testing::Combine(::testing::ValuesIn(kCommands), ::testing::ValuesIn(kConditions)),
                         CaseName);

// The disk fills in the middle of a folder: the songs before it stay, whole,
// and the others are counted as not added, not as failures one by one.
TEST(CliLibraryFailureMidway, FolderImportOntoADiskThatFills) {
    TCliSandbox sandbox;
    SmallVolume volume("320k");
    if (!volume.Mounted()) GTEST_SKIP() << "needs root to mount a small disk";
    EnsureLibraryDatabase((volume / "Database.db").string());
    fs::create_symlink(volume / "Database.db", sandbox.DatabasePath());
    constexpr int kSongs = 60;
    for (int i = 0; i < kSongs; ++i)
        WriteSong(sandbox.Folder("music") / ("s" + std::to_string(i) + ".mp3"), "Song " + std::to_string(i),
                  "Genre " + std::to_string(i));

    const TCliResult result = sandbox.Run({"add-folder", "music"});
    EXPECT_EQ(result.ExitCode, 1);
    const std::vector<TStoredSong> stored = ReadSongs(sandbox.DatabasePath().string());
    ASSERT_GT(stored.size(), 0u);
    ASSERT_LT(stored.size(), static_cast<std::size_t>(kSongs));
    const std::string library = fs::canonical(sandbox.Dir().Path()).string() + "/Database.db";
    EXPECT_THAT(result.Err, ::testing::StartsWith("The disk that holds the library is full (\"" + library + "\", "));
    EXPECT_THAT(result.Err,
                ::testing::HasSubstr(std::to_string(stored.size()) + " songs were added before it filled; the other " +
                                     std::to_string(kSongs - stored.size()) +
                                     " were not. The library is intact.\nError: database or disk is full"));
    EXPECT_EQ(Occurrences(result.Err, "Error: "), 1) << result.Err;
    EXPECT_EQ(result.Out, "");
    // Each song stored whole, with its own genre; no genre of a song that
    // was not stored.
    const std::vector<TNameRow> genres = ReadNames(sandbox.DatabasePath().string(), "Genre");
    for (const TStoredSong& song : stored) {
        const auto genre =
            std::find_if(genres.begin(), genres.end(), [&](const TNameRow& row) { return row.Id == song.Genre; });
        ASSERT_NE(genre, genres.end()) << song.Name;
        EXPECT_EQ(genre->Name, "Genre " + song.Name.substr(5));
    }
    EXPECT_EQ(genres.size(), stored.size());
    EXPECT_EQ(IntegrityCheck(sandbox.DatabasePath().string()), "ok");
}

}  // namespace

}  // namespace orvanta
