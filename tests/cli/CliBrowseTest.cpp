// songs, genres, artists, albums: the browser's rows and name lists, printed
// as UTF-8, with each filter and the "All" rule.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "CliLibrary.h"
#include "support/Mp3Maker.h"
#include "support/OddNames.h"
#include "support/SongRows.h"

namespace orvanta {

namespace {

class CliBrowse : public ::testing::Test {
protected:
    void SetUp() override {
        CreateLibrary(sandbox);
        AddSongRow(sandbox, "Zebra", "Stripes", "Zappa", "Rock", "z.mp3", "music");
        AddSongRow(sandbox, "apple", "Rock 'n' Roll", "Abba", "Acid", "a.mp3", "music");
        AddSongRow(sandbox, "Ace", "Overkill", "Mot\xF6rhead", "Blues", "m.mp3", "music");
        // A song whose album row has gone: its Album cell is empty.
        AddSongRow(sandbox, "Lost", "Gone", "Zappa", "Rock", "l.mp3", "music");
        RunSql(sandbox, "DELETE FROM Album WHERE Name = 'Gone'");
    }
    TCliSandbox sandbox;
};

const char* const kZebra = "Zebra\t1\tStripes\tZappa\tRock\t1:01\n";
const char* const kApple = "apple\t1\tRock 'n' Roll\tAbba\tAcid\t1:01\n";
const char* const kAce = "Ace\t1\tOverkill\tMot\xC3\xB6rhead\tBlues\t1:01\n";
const char* const kLost = "Lost\t1\t\tZappa\tRock\t1:01\n";

TEST_F(CliBrowse, SongsAreTheRowsOfTheRefreshInByteOrderOfTitles) {
    const TCliResult result = sandbox.Run({"songs"});
    ASSERT_EQ(result.ExitCode, 0) << result.Err;
    EXPECT_EQ(result.Out, std::string(kAce) + kLost + kZebra + kApple);
}

struct FilterCase {
    const char* Name;
    std::vector<std::string> Arguments;
    std::string Rows;
};

void PrintTo(const FilterCase& filter, std::ostream* out) { *out << filter.Name; }

class CliSongFilter : public CliBrowse, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(CliSongFilter, ShowsTheSongsOfTheChosenEntry) {
    std::vector<std::string> arguments{"songs"};
    arguments.insert(arguments.end(), GetParam().Arguments.begin(), GetParam().Arguments.end());
    const TCliResult result = sandbox.Run(arguments);
    ASSERT_EQ(result.ExitCode, 0) << result.Err;
    EXPECT_EQ(result.Out, GetParam().Rows);
}

const FilterCase kFilterCases[] = {
    {"Genre", {"--genre", "Rock"}, std::string(kLost) + kZebra},
    {"Artist", {"--artist=Zappa"}, std::string(kLost) + kZebra},
    {"AlbumWithQuote", {"--album", "Rock 'n' Roll"}, kApple},
    {"AllInAnyList", {"--album", "All"}, std::string(kAce) + kLost + kZebra + kApple},
    {"AllRespectsCase", {"--genre", "all"}, ""},
    {"NameRespectsCase", {"--genre", "rock"}, ""},
    {"UnknownName", {"--artist", "Nobody"}, ""},
    // Typed in UTF-8, stored in Latin-1.
    {"Latin1Name", {"--artist", "Mot\xC3\xB6rhead"}, kAce},
    // Typed in another script: the name the library spells in Latin letters.
    {"NameInAnotherScript", {"--album", "Стрипес"}, kZebra},
};

INSTANTIATE_TEST_SUITE_P(Cases, CliSongFilter, ::testing::ValuesIn(kFilterCases),
                         [](const ::testing::TestParamInfo<FilterCase>& test) { return std::string(test.param.Name); });

// More rows than one block of output, and more names than are looked up one
// by one before their tables are read whole.
TEST(CliBrowseLarge, EverySongIsPrintedOnceInTitleOrder) {
    TCliSandbox sandbox;
    CreateLibrary(sandbox);
    std::vector<TSongRecord> songs;
    for (int i = 0; i < 3000; ++i) {
        TSongRecord song;
        song.Name = "Song " + std::to_string((i * 7919) % 3001) + " of a list longer than one block";
        song.Track = std::to_string(i % 20 + 1);
        song.Album = "Album " + std::to_string(i / 2) + (i % 3 == 0 ? " \xE9t\xE9" : "");
        song.Artist = "Artist " + std::to_string(i / 10);
        song.Genre = "Genre " + std::to_string(i % 20);
        song.Length = i;
        songs.push_back(song);
    }
    InsertSongs(sandbox.DatabasePath().string(), songs);
    std::sort(songs.begin(), songs.end(), [](const auto& a, const auto& b) { return a.Name < b.Name; });
    std::string expected;
    for (const TSongRecord& song : songs) {
        // Latin-1 in the library, UTF-8 on the terminal.
        const bool accented = song.Album.back() == '\xE9';
        const std::string album =
            accented ? song.Album.substr(0, song.Album.size() - 4) + " \xC3\xA9t\xC3\xA9" : song.Album;
        expected += song.Name + "\t" + song.Track + "\t" + album + "\t" + song.Artist + "\t" + song.Genre + "\t" +
                    std::to_string(song.Length / 60) + (song.Length % 60 < 10 ? ":0" : ":") +
                    std::to_string(song.Length % 60) + "\n";
    }
    const TCliResult result = sandbox.Run({"songs"});
    ASSERT_EQ(result.ExitCode, 0) << result.Err;
    EXPECT_GT(result.Out.size(), std::size_t{3} << 16);
    EXPECT_EQ(result.Out, expected);
}

TEST_F(CliBrowse, NameListsAreFilledAsTheWindowFillsThem) {
    const TCliResult genres = sandbox.Run({"genres"});
    const TCliResult artists = sandbox.Run({"artists"});
    const TCliResult albums = sandbox.Run({"albums"});
    ASSERT_EQ(genres.ExitCode, 0) << genres.Err;
    // "All" first, then the names in the one order of names.
    EXPECT_EQ(genres.Out, "All\nAcid\nBlues\nRock\n");
    EXPECT_EQ(artists.Out, "All\nAbba\nMot\xC3\xB6rhead\nZappa\n");
    EXPECT_EQ(albums.Out, "All\nOverkill\nRock 'n' Roll\nStripes\n");
}

TEST(CliBrowseErrors, LibraryWithoutTablesGivesTheDatabaseError) {
    TCliSandbox sandbox;
    WriteFile(sandbox.DatabasePath(), "");
    // The song list reads Songs first; a name list reads only its own table.
    const std::pair<const char*, const char*> cases[] = {
        {"songs", "Error: no such table: Songs\r\n\r\nSELECT * FROM Songs ORDER BY Name.\n"},
        {"genres", "Error: no such table: Genre\r\n\r\nSELECT Name FROM Genre ORDER BY Name.\n"},
    };
    for (const auto& [command, message] : cases) {
        SCOPED_TRACE(command);
        const TCliResult result = sandbox.Run({command});
        EXPECT_EQ(result.ExitCode, 1);
        EXPECT_EQ(result.Out, "");
        EXPECT_EQ(result.Err, message);
    }
}

TEST(CliBrowseErrors, ARowWhoseNameCannotBeReadIsNotPrinted) {
    TCliSandbox sandbox;
    CreateLibrary(sandbox);
    AddSongRow(sandbox, "First", "Album", "Artist", "Rock", "f.mp3", "music");
    RunSql(sandbox, "DROP TABLE Artist");
    const TCliResult result = sandbox.Run({"songs"});
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_EQ(result.Out, "");
    EXPECT_THAT(result.Err, ::testing::HasSubstr("no such table: Artist"));
}

TEST(CliBrowseErrors, MissingLibraryIsCreatedEmpty) {
    TCliSandbox sandbox;
    const TCliResult result = sandbox.Run({"artists"});
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    EXPECT_EQ(result.Out, "All\n");
    EXPECT_TRUE(std::filesystem::exists(sandbox.DatabasePath()));
}

}  // namespace

namespace {

// A tag can hold anything: escape sequences that would clear the screen or
// set the title, tabs and line ends that would break the rows.
TEST(CliBrowseTexts, ControlCharactersOfTagTextsArePrintedEscaped) {
    TCliSandbox sandbox;
    CreateLibrary(sandbox);
    AddSongRow(sandbox, "A\tB\nC\rD\\E\x1B[2J\x7F",
               "Al\x9B"
               "bum",
               "Ar\x01tist", "Rock", "f.mp3", "music");
    const TCliResult songs = sandbox.Run({"songs"});
    EXPECT_EQ(songs.Out, "A\\tB\\nC\\rD\\\\E\\x1B[2J\\x7F\t1\tAl\\x9Bbum\tAr\\x01tist\tRock\t1:01\n");
    EXPECT_EQ(sandbox.Run({"albums"}).Out, "All\nAl\\x9Bbum\n");
    EXPECT_EQ(sandbox.Run({"artists"}).Out, "All\nAr\\x01tist\n");
}

// The library's Latin-1 bytes typed in UTF-8.
std::string TypedUtf8(const std::string& Latin1) {
    std::string utf8;
    for (const char c : Latin1) {
        const auto byte = static_cast<unsigned char>(c);
        utf8 += byte < 0x80
                    ? std::string(1, c)
                    : std::string{static_cast<char>(0xC0 | (byte >> 6)), static_cast<char>(0x80 | (byte & 0x3F))};
    }
    return utf8;
}

// Names that a statement built from text would break, in a library another
// tool wrote: each browses by every filter, exports and is removed by its
// file's path, as in the window.
class CliOddNames : public ::testing::TestWithParam<std::size_t> {
protected:
    void SetUp() override { WriteOddLibrary(sandbox.DatabasePath().string(), music); }
    TCliSandbox sandbox;
    std::string music = sandbox.Folder("music").string() + "/";
};

TEST_P(CliOddNames, BrowseExportAndRemove) {
    const std::string& name = OddNames()[GetParam()].Name;
    const TCliResult all = sandbox.Run({"songs"});
    ASSERT_EQ(all.ExitCode, 0) << all.Err;
    // A zero byte cannot be typed on a command line; that name is only listed.
    if (name.find('\0') == std::string::npos) {
        std::string row;
        for (const char* filter : {"--genre", "--artist", "--album"}) {
            const TCliResult shown = sandbox.Run({"songs", filter, TypedUtf8(name)});
            ASSERT_EQ(shown.ExitCode, 0) << shown.Err;
            if (row.empty()) row = shown.Out;
            EXPECT_EQ(shown.Out, row) << filter;
        }
        EXPECT_EQ(std::count(row.begin(), row.end(), '\n'), 1) << row;
        EXPECT_NE(all.Out.find(row), std::string::npos) << row;
    }

    const std::filesystem::path player = sandbox.Folder("player");
    const TCliResult exported = sandbox.Run({"export", player.string()});
    ASSERT_EQ(exported.ExitCode, 0) << exported.Err;
    for (const char* file : {"Genre.bin", "Artist.bin", "Album.bin", "Songs.bin"})
        EXPECT_NE(ReadFile(player / file).find(name), std::string::npos) << file;
    EXPECT_TRUE(std::filesystem::exists(player / OddFileName(GetParam())));

    const TCliResult removed = sandbox.Run({"remove", music + OddFileName(GetParam())});
    EXPECT_EQ(removed.ExitCode, 0) << removed.Err;
    EXPECT_NE(removed.Out.find("Removed 1 song from the library."), std::string::npos) << removed.Out;
    const TCliResult left = sandbox.Run({"songs"});
    EXPECT_EQ(std::count(left.Out.begin(), left.Out.end(), '\n'), static_cast<long>(OddNames().size() - 1));
}

INSTANTIATE_TEST_SUITE_P(Names, CliOddNames, ::testing::Range(std::size_t{0}, OddNames().size()),
                         [](const auto& name) { return std::string(OddNames()[name.param].Case); });

// A tag whose texts hold an overlong zero byte, a surrogate and a zero byte
// is added, shown by tags, and its genre browses.
TEST(CliOddTexts, AGenreReadFromInvalidTextIsAddedAndBrowsed) {
    TCliSandbox sandbox;
    Mp3Recipe recipe;
    recipe.Before = OddTextTag();
    WriteMp3(sandbox.Dir() / "odd.mp3", recipe);
    const TCliResult added = sandbox.Run({"add", "odd.mp3"});
    ASSERT_EQ(added.ExitCode, 0) << added.Err;
    const TCliResult tags = sandbox.Run({"tags", "odd.mp3"});
    EXPECT_NE(tags.Out.find(std::string("Title: ") + kOddTexts.Title + "\nArtist: " + kOddTexts.Artist +
                            "\nAlbum: " + kOddTexts.Album + "\nGenre: " + kOddTexts.Genre + "\n"),
              std::string::npos)
        << tags.Out;
    EXPECT_EQ(sandbox.Run({"genres"}).Out, std::string("All\n") + kOddTexts.Genre + "\n");
    const TCliResult songs = sandbox.Run({"songs", "--genre", kOddTexts.Genre});
    ASSERT_EQ(songs.ExitCode, 0) << songs.Err;
    EXPECT_EQ(songs.Out, std::string(kOddTexts.Title) + "\t\t" + kOddTexts.Album + "\t" + kOddTexts.Artist + "\t" +
                             kOddTexts.Genre + "\t0:02\n");
}

}  // namespace

}  // namespace orvanta
