// songs, genres, artists and albums print what the player gets, --tag-texts
// the tags' own texts; a name typed in its own script finds its songs.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "support/CliProcess.h"
#include "support/OwnScriptSongs.h"

namespace orvanta {

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class CliTagTexts : public ::testing::Test {
protected:
    void SetUp() override {
        WriteOwnScriptSongs(sandbox.Folder("music"));
        const TCliResult added = sandbox.Run({"add-folder", sandbox.Folder("music").string()});
        ASSERT_EQ(added.ExitCode, 0) << added.Err;
    }
    std::string Out(const std::vector<std::string>& Arguments) {
        const TCliResult result = sandbox.Run(Arguments);
        EXPECT_EQ(result.ExitCode, 0) << result.Err;
        return result.Out;
    }
    TCliSandbox sandbox;
};

TEST_F(CliTagTexts, NameListsPrintThePlayersTextsOrTheTagsInTheirOwnOrder) {
    EXPECT_EQ(Out({"artists"}), "All\nMíkis Theodhorákis\nPëtr Il'ich Chaykovskiy\nUtada Hikaru\nWang Fei\nZappa\n");
    // Each name as most of its songs spell it (王菲 over 王飛), sorted by that text.
    EXPECT_EQ(Out({"artists", "--tag-texts"}),
              "All\nZappa\nΜίκης Θεοδωράκης\nПётр Ильич Чайковский\n宇多田ヒカル\n王菲\n");
    EXPECT_EQ(Out({"genres", "--tag-texts"}), "All\nClassical\nJ-Pop\nPop\nΛαϊκό\n");
}

TEST_F(CliTagTexts, SongsPrintTheLibrarysTextsOrWithTagTextsEachSongsOwn) {
    const std::string plain = Out({"songs"});
    EXPECT_THAT(plain, HasSubstr("\tPëtr Il'ich Chaykovskiy\tClassical\t"));
    EXPECT_THAT(plain, Not(HasSubstr("王")));
    const std::string own = Out({"songs", "--tag-texts"});
    EXPECT_THAT(own, HasSubstr("Петя и волк\t\tБалеты\tПётр Ильич Чайковский\tClassical\t0:00\n"));
    // Each song shows its own spelling of the artist they share.
    EXPECT_THAT(own, HasSubstr("红豆\t\t唱游\t王菲\tPop\t0:00\n"));
    EXPECT_THAT(own, HasSubstr("Rain\t\tOther\t王飛\tPop\t0:00\n"));
    EXPECT_THAT(own, HasSubstr("Waterloo\t\tCafé\tZappa\tPop\t0:00\n"));
}

TEST_F(CliTagTexts, ANameTypedInItsOwnScriptOrInLatinLettersFindsTheSameSongs) {
    struct Case {
        std::vector<std::string> Arguments;
        int Songs;
    };
    const Case cases[] = {
        {{"songs", "--artist", "Пётр Ильич Чайковский"}, 1},
        {{"songs", "--artist", "Pëtr Il'ich Chaykovskiy"}, 1},
        {{"songs", "--tag-texts", "--artist", "王飛"}, 3},  // one row of the library for 王菲 and 王飛
        {{"songs", "--album", "Ζορμπάς"}, 1},
        {{"songs", "--genre", "Λαϊκό"}, 1},
    };
    for (const Case& c : cases) {
        const std::string out = Out(c.Arguments);
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), c.Songs) << c.Arguments.back() << ":\n" << out;
    }
    EXPECT_EQ(sandbox.Run({"player", "add", "--artist", "宇多田ヒカル"}).ExitCode, 0);
}

}  // namespace

}  // namespace orvanta
