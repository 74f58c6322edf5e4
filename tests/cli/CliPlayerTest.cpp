// player and export --plan, --yes: the choice made in the terminal, its errors
// and the exit statuses of the plan and of the question.

#include <gtest/gtest.h>

#include "CliLibrary.h"

namespace orvanta {

namespace {

// Three songs whose files hold 4, 6 and 2 bytes, 12 in all, so the totals below follow from the
// contents given here. Pop and Zappa each cover two songs and share only Mango. The tables are
// created before the first row goes in.
class CliPlayer : public ::testing::Test {
protected:
    void SetUp() override {
        CreateLibrary(sandbox);
        zebra = AddSongRow(sandbox, "Zebra", "Stripes", "Abba", "Pop", "zebra.mp3", "music", "zzzz");
        AddSongRow(sandbox, "Apple", "Fruit", "Zappa", "Rock", "apple.mp3", "music", "aaaaaa");
        AddSongRow(sandbox, "Mango", "Fruit", "Zappa", "Pop", "mango.mp3", "music/more", "mm");
    }
    TCliResult Run(std::vector<std::string> Words) { return sandbox.Run(std::move(Words)); }

    TCliSandbox sandbox;
    std::string zebra;
};

TEST_F(CliPlayer, ListsTheChosenSongsAsSongsPrintsThemWithTheirTotal) {
    // Both options must hold at once: Zebra is Pop but by Abba, and Apple is by Zappa but Rock,
    // which leaves Mango alone.
    ASSERT_EQ(Run({"player", "add", "--genre", "Pop", "--artist", "Zappa"}).ExitCode, 0);
    ASSERT_EQ(Run({"player", "add", zebra}).ExitCode, 0);
    const TCliResult list = Run({"player", "list"});
    EXPECT_EQ(list.ExitCode, 0);
    EXPECT_EQ(list.Out, "Mango\t1\tFruit\tZappa\tPop\t1:01\nZebra\t1\tStripes\tAbba\tPop\t1:01\n");
    // The total goes to standard error, so standard output carries nothing but song lines. Mango's
    // 2 bytes and Zebra's 4 make 6.
    EXPECT_EQ(list.Err, "2 songs, 6 bytes\n");
    ASSERT_EQ(Run({"player", "all"}).ExitCode, 0);
    EXPECT_EQ(Run({"player", "list"}).Err, "3 songs, 12 bytes\n");
}

// One refused command. Says is only a part of the message, and ExitCode tells a request the
// library cannot meet (1) from a command that is wrongly formed (2).
struct TRefusal {
    const char* Name;
    std::vector<std::string> Words;
    int ExitCode;
    const char* Says;
};

TEST_F(CliPlayer, RefusesWhatTheLibraryLacksAndChangesNothing) {
    const std::vector<TRefusal> refusals{
        {"UnknownGenre", {"player", "add", "--genre", "Jazz"}, 1, "The library has no genre \"Jazz\"."},
        {"NoSongOfBoth",
         {"player", "add", "--genre", "Rock", "--artist", "Abba"},
         1,
         "No song of the library is of genre \"Rock\" and artist \"Abba\"."},
        {"UnknownFile", {"player", "remove", "music/none.mp3"}, 1, "The library has no song of the file"},
        {"OptionTwice", {"player", "add", "--genre", "Pop", "--genre", "Rock"}, 2, "given twice"},
        {"NothingNamed", {"player", "add"}, 2, "needs --genre"},
        {"ListWithOption", {"player", "list", "--genre", "Pop"}, 2, "takes no options"},
        {"NoAction", {"player"}, 2, "needs add, remove, list or all"},
    };
    for (const auto& refusal : refusals) {
        const TCliResult result = Run(refusal.Words);
        EXPECT_EQ(result.ExitCode, refusal.ExitCode) << refusal.Name << ": " << result.Err;
        EXPECT_NE(result.Err.find(refusal.Says), std::string::npos) << refusal.Name << ": " << result.Err;
    }
    // With no choice made yet, the list holds the whole library. Had a refused command taken
    // effect in part, such as the first --genre Pop of OptionTwice, the list would be shorter.
    EXPECT_EQ(Run({"player", "list"}).Err, "3 songs, 12 bytes\n");
}

TEST_F(CliPlayer, ThePlanWritesNothingAndTheQuestionNeedsYes) {
    const auto player = sandbox.Folder("player");
    const TCliResult plan = Run({"export", "--plan", "player"});
    EXPECT_EQ(plan.ExitCode, 0) << plan.Err;
    // The comparison stops at "Free now" because the free space after it differs from one machine
    // to the next.
    EXPECT_EQ(plan.Out.substr(0, plan.Out.find("Free now")),
              "To copy: 3 songs, 12 bytes\nTo convert: 0 songs, about 0 bytes\nTo remove: 0 songs, 0 bytes\n"
              "Unchanged: 0 songs\n");
    EXPECT_NE(plan.Out.find("Fits.\n"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(player / "Songs.bin"));

    // The first export passes without --yes, since the player folder is still empty and no song
    // has to be removed.
    ASSERT_EQ(Run({"export", "player"}).ExitCode, 0);
    ASSERT_EQ(Run({"player", "remove", "--genre", "Pop"}).ExitCode, 0);  // 2 of the 3 songs go
    // Zebra and Mango are no longer chosen but are still on the player, 4 + 2 = 6 bytes to remove.
    // Without --yes the command prints this, exits with 1 and leaves the files in place.
    const TCliResult asked = Run({"export", "player"});
    EXPECT_EQ(asked.ExitCode, 1);
    EXPECT_NE(asked.Out.find("To remove: 2 songs, 6 bytes\n"), std::string::npos) << asked.Out;
    EXPECT_NE(asked.Out.find("The export takes 2 of the 3 songs that"), std::string::npos) << asked.Out;
    EXPECT_TRUE(std::filesystem::exists(player / "zebra.mp3"));

    // The same export with --yes goes through: the two Pop songs leave the player, and Apple,
    // still chosen, stays.
    const TCliResult done = Run({"export", "--yes", "player"});
    EXPECT_EQ(done.ExitCode, 0) << done.Err;
    EXPECT_NE(done.Out.find("Removed 2 songs from the player.\n"), std::string::npos) << done.Out;
    EXPECT_FALSE(std::filesystem::exists(player / "zebra.mp3"));
    EXPECT_TRUE(std::filesystem::exists(player / "apple.mp3"));
}

}  // namespace

}  // namespace orvanta
