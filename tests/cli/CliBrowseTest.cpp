// songs, genres, artists, albums: the browser's rows and name lists, printed
// as UTF-8, with each filter and the "All" rule.

#include <gtest/gtest.h>

#include "CliLibrary.h"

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
};

INSTANTIATE_TEST_SUITE_P(Cases, CliSongFilter, ::testing::ValuesIn(kFilterCases),
                         [](const ::testing::TestParamInfo<FilterCase>& test) { return std::string(test.param.Name); });

TEST_F(CliBrowse, NameListsAreFilledAsTheWindowFillsThem) {
    const TCliResult genres = sandbox.Run({"genres"});
    const TCliResult artists = sandbox.Run({"artists"});
    const TCliResult albums = sandbox.Run({"albums"});
    ASSERT_EQ(genres.ExitCode, 0) << genres.Err;
    // The genre list is sorted, "All" among the names; the others keep "All" first.
    EXPECT_EQ(genres.Out, "Acid\nAll\nBlues\nRock\n");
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

}  // namespace

}  // namespace orvanta
