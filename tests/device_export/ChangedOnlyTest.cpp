// Copying only new and changed songs: which songs are copied again, what the
// progress shows, and that the index files are those of a full export.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <chrono>

#include "ExportFixture.h"

namespace orvanta {

namespace fs = std::filesystem;

namespace {

// The inode tells whether a file is still the same one, which equal content cannot show. A failed
// lstat is reported and gives 0 from the zeroed struct; ASSERT cannot be used here because it
// returns without a value.
ino_t Inode(const fs::path& Path) {
    struct stat status {};
    EXPECT_EQ(::lstat(Path.c_str(), &status), 0) << Path;
    return status.st_ino;
}

// What happens to a song, or to its copy, between a full export and one that
// copies only new and changed songs.
struct TEditCase {
    const char* Name;
    // A plain function pointer, which is enough for lambdas without captures and lets the table be
    // constexpr. Song is the library's file, Copy the one on the player.
    void (*Edit)(const fs::path& Song, const fs::path& Copy);
    bool CopiedAgain;
};

// GoogleTest finds this through the parameter's namespace and prints the case's name instead of
// the raw bytes of the struct.
void PrintTo(const TEditCase& Case, std::ostream* Out) { *Out << Case.Name; }

// A negative By moves the time back.
void MoveTime(const fs::path& Path, std::chrono::milliseconds By) {
    fs::last_write_time(Path, fs::last_write_time(Path) + By);
}

// Content of the same size, the file's time kept.
void RewriteKeepingTheTime(const fs::path& Song) {
    // Read before the write, which sets a new time. Both texts are 12 bytes long and differ only
    // in case, so afterwards neither size nor time gives the edit away.
    const auto time = fs::last_write_time(Song);
    WriteFile(Song, "SONG CONTENT");
    fs::last_write_time(Song, time);
}

// Each name becomes part of a test's name, so it has to be unique and made of letters and digits
// only.
constexpr TEditCase kEdits[] = {
    {"Unchanged", [](const fs::path&, const fs::path&) {}, false},
    {"ContentOfAnotherSize", [](const fs::path& Song, const fs::path&) { WriteFile(Song, "longer song content"); },
     true},
    {"SameSizeLaterTime",
     [](const fs::path& Song, const fs::path&) {
         RewriteKeepingTheTime(Song);
         // Counted from the kept time and not from the clock, so the difference is exactly one
         // hour however fast the test runs.
         MoveTime(Song, std::chrono::hours(1));
     },
     true},
    // FAT keeps times in steps of two seconds.
    {"CopysTimeOffByASecond", [](const fs::path&, const fs::path& Copy) { MoveTime(Copy, std::chrono::seconds(-1)); },
     false},
    // The export's record gives the copy's size and time, not a status call:
    // a copy changed behind it goes unseen. Without a record that reads, the
    // copy's own status is compared.
    {"CopysTimeOffByThreeSecondsBehindTheRecord",
     [](const fs::path&, const fs::path& Copy) { MoveTime(Copy, std::chrono::seconds(3)); }, false},
    {"CopysTimeOffByThreeSecondsWithoutARecord",
     [](const fs::path&, const fs::path& Copy) {
         // With the record gone, the same three seconds that went unseen in the case above are
         // compared and exceed the two-second step.
         fs::remove(Copy.parent_path() / ".orvanta-export" / "Record");
         MoveTime(Copy, std::chrono::seconds(3));
     },
     true},
    {"CopysTimeOffByThreeSecondsDamagedRecord",
     [](const fs::path&, const fs::path& Copy) {
         // "big" stands where the size should be a number, so the record does not read and the
         // copy's own status decides, as if there were none.
         WriteFile(Copy.parent_path() / ".orvanta-export" / "Record", "orvanta-export-record 1\ncopy\ta.mp3\tbig\n\n");
         MoveTime(Copy, std::chrono::seconds(3));
     },
     true},
    {"RecordNamesAnotherSize",
     [](const fs::path&, const fs::path& Copy) {
         const fs::path record = Copy.parent_path() / ".orvanta-export" / "Record";
         std::string text = ReadFile(record);
         // Twelve is the length of "song content", and the four characters replaced are its digits
         // with the tab on either side. If the record held no such field, replace would throw and
         // the test would fail instead of passing with nothing changed.
         text.replace(text.find("\t12\t"), 4, "\t13\t");
         WriteFile(record, text);
     },
     true},
    {"CopyRemovedFromThePlayer", [](const fs::path&, const fs::path& Copy) { fs::remove(Copy); }, true},
    // The known limit: an edit that keeps the size and the time goes unseen.
    {"SameSizeAndTimeOtherContent", [](const fs::path& Song, const fs::path&) { RewriteKeepingTheTime(Song); }, false},
};

class SongEdit : public ::testing::TestWithParam<TEditCase> {};

// A full export sets up the copy and its record, the edit changes one thing, and a second export
// with ChangedOnly has to decide from that alone.
TEST_P(SongEdit, DecidesWhetherTheSongIsCopiedAgain) {
    TExportLibrary library;
    library.AddSongWithFile(1, "A", "a.mp3", "song content");
    const fs::path song = fs::path(library.SongFolder()) / "a.mp3";
    const fs::path copy = library.Destination() / "a.mp3";
    TRecordingProgress first;
    library.Export(first);
    ASSERT_EQ(first.Failure(), std::nullopt);
    // Kept from before the edit, because a song that is skipped must leave exactly this content on
    // the player, even where the song itself has changed.
    const std::string earlier_copy = ReadFile(copy);

    GetParam().Edit(song, copy);
    TRecordingProgress second;
    library.Export(second, {.ChangedOnly = true});
    ASSERT_EQ(second.Failure(), std::nullopt);
    EXPECT_EQ(library.Read("a.mp3"), GetParam().CopiedAgain ? ReadFile(song) : earlier_copy);
    const std::string label = GetParam().CopiedAgain ? "Label Copying Files: a.mp3 (copied 1, skipped 0)"
                                                     : "Label Skipping Unchanged File: a.mp3 (copied 0, skipped 1)";
    // The only song's label is third from the end, as two more events follow it.
    EXPECT_EQ(second.Events()[second.Events().size() - 3], label);
}

INSTANTIATE_TEST_SUITE_P(Edits, SongEdit, ::testing::ValuesIn(kEdits),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST(ChangedOnlyTest, LeavesUnchangedCopiesAloneAndWritesTheIndexOfAFullExport) {
    TExportLibrary library;
    library.AddName("Genre", 1, "Pop");
    library.AddName("Artist", 1, "Ann");
    library.AddName("Album", 1, "Tides");
    library.AddSongWithFile(1, "A", "a.mp3", "first");
    library.AddSongWithFile(2, "B", "b.mp3", "second");
    library.AddSongWithFile(3, "C", "c.mp3", "third");
    TRecordingProgress full;
    library.Export(full);
    ASSERT_EQ(full.Failure(), std::nullopt);

    // The new text is longer than "second", so the size alone marks the song as changed, however
    // soon after the first export it is written.
    WriteFile(fs::path(library.SongFolder()) / "b.mp3", "second, changed");
    library.AddSongWithFile(4, "D", "d.mp3", "fourth, new");
    const ino_t copy_of_a = Inode(library.Destination() / "a.mp3");
    TRecordingProgress progress;
    // The job is run directly here, since its counts are read afterwards; Wait has to come first
    // so that they are final.
    Thread1 job(progress, library.Library());
    job.Start(library.DestinationFolder(), {.ChangedOnly = true});
    job.Wait();
    ASSERT_EQ(progress.Events().back(), "Completed");
    EXPECT_EQ(job.CopiedSongs(), 2);
    EXPECT_EQ(job.SkippedSongs(), 2);
    const std::vector<std::string> labels{
        "Label Skipping Unchanged File: a.mp3 (copied 0, skipped 1)",
        "Label Copying Files: b.mp3 (copied 1, skipped 1)",
        "Label Skipping Unchanged File: c.mp3 (copied 1, skipped 2)",
        "Label Copying Files: d.mp3 (copied 2, skipped 2)",
    };
    std::vector<std::string> shown;
    // Keeps only the events that name a song, so the comparison covers their order and the running
    // counts but no other step.
    for (const auto& event : progress.Events())
        if (event.find(".mp3") != std::string::npos) shown.push_back(event);
    EXPECT_EQ(shown, labels);
    // The same inode shows that a.mp3 was left in place and not replaced by an equal file.
    EXPECT_EQ(Inode(library.Destination() / "a.mp3"), copy_of_a);
    EXPECT_EQ(library.Read("b.mp3"), "second, changed");
    EXPECT_EQ(library.Read("d.mp3"), "fourth, new");

    // The index files are read into memory now, because the full export below writes them anew
    // from the same library and serves as the measure.
    std::map<std::string, std::string> changed_only;
    for (const char* file : {"Genre.bin", "Artist.bin", "Album.bin", "Songs.bin", "Name.bin"})
        changed_only[file] = library.Read(file);
    TRecordingProgress again;
    library.Export(again);
    ASSERT_EQ(again.Failure(), std::nullopt);
    for (const auto& [file, content] : changed_only) EXPECT_EQ(library.Read(file), content) << file;
}

}  // namespace

}  // namespace orvanta
