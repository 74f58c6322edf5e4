// The command line itself: help, version, and the usage errors that end with
// exit code 2 before any job starts.

#include <gtest/gtest.h>

#include "support/CliProcess.h"

namespace orvanta {

namespace {

// Arguments leaves out the program's name, so an empty list is a bare call. ErrorText is a
// fragment to be found anywhere in the error output, which leaves the wording around it free.
struct UsageCase {
    const char* Name;
    std::vector<std::string> Arguments;
    const char* ErrorText;
};

// Shows a failed case by its name; GoogleTest looks for this function in the namespace of
// UsageCase.
void PrintTo(const UsageCase& usage, std::ostream* out) { *out << usage.Name; }

class CliUsageError : public ::testing::TestWithParam<UsageCase> {};

TEST_P(CliUsageError, ExitsWithTwoAndSaysWhy) {
    TCliSandbox sandbox;
    const TCliResult result = sandbox.Run(GetParam().Arguments);
    EXPECT_EQ(result.ExitCode, 2);
    EXPECT_EQ(result.Out, "");
    EXPECT_NE(result.Err.find(GetParam().ErrorText), std::string::npos) << result.Err;
    EXPECT_NE(result.Err.find("--help"), std::string::npos) << result.Err;
    // A wrong command line touches nothing, not even the library file.
    EXPECT_FALSE(std::filesystem::exists(sandbox.DatabasePath()));
}

// The files and folders named here are not created, since the command line must be refused before
// any of them is opened. OptionTwice gives the option once with a space and once with "=", so both
// spellings must count as the same option.
const UsageCase kUsageCases[] = {
    {"NoCommand", {}, "missing command"},
    {"UnknownCommand", {"play"}, "unknown command 'play'"},
    {"UnknownOption", {"songs", "--year", "1999"}, "unknown option '--year'"},
    {"OptionWithoutValue", {"songs", "--genre"}, "option '--genre' needs a value"},
    {"OptionTwice", {"songs", "--genre", "Rock", "--genre=Pop"}, "option '--genre' given twice"},
    {"TwoFilters", {"songs", "--genre", "Rock", "--artist", "X"}, "only one of"},
    {"AddWithoutFile", {"add"}, "missing operand"},
    {"AddFolderTwoFolders", {"add-folder", "a", "b"}, "unexpected operand 'b'"},
    {"ExportWithoutDestination", {"export"}, "missing operand"},
    {"TagsTwoFiles", {"tags", "a.mp3", "b.mp3"}, "unexpected operand 'b.mp3'"},
    {"LengthWithoutFile", {"length"}, "missing operand"},
    {"GenresWithOperand", {"genres", "Rock"}, "unexpected operand 'Rock'"},
    {"AddEmptyFileName", {"add", "a.mp3", ""}, "empty file name"},
    {"RemoveEmptyFileName", {"remove", ""}, "empty file name"},
    {"SetTagsEmptyFileName", {"set-tags", "", "--title", "T"}, "empty file name"},
    {"FlagWithValue", {"--version=2"}, "unknown command"},
};

INSTANTIATE_TEST_SUITE_P(Cases, CliUsageError, ::testing::ValuesIn(kUsageCases),
                         [](const ::testing::TestParamInfo<UsageCase>& test) { return std::string(test.param.Name); });

// Help is asked for in a fresh sandbox and must name the library's path without creating the file
// there, which the last check confirms.
TEST(CliHelp, EveryCommandHasItsOwnHelp) {
    TCliSandbox sandbox;
    const TCliResult program = sandbox.Run({"--help"});
    ASSERT_EQ(program.ExitCode, 0);
    EXPECT_NE(program.Out.find(sandbox.DatabasePath().string()), std::string::npos) << program.Out;
    // A command is covered only while its name stands in this list.
    for (const char* command :
         {"add", "add-folder", "songs", "genres", "artists", "albums", "export", "tags", "length"}) {
        SCOPED_TRACE(command);
        // The spaces on both sides keep a name from matching inside a longer one: "  add " is not
        // found in a line that starts with "  add-folder".
        EXPECT_NE(program.Out.find(std::string("  ") + command + " "), std::string::npos);
        // --help wins over missing or extra operands, wherever it stands.
        const TCliResult help = sandbox.Run({command, "x", "y", "z", "--help"});
        EXPECT_EQ(help.ExitCode, 0);
        EXPECT_EQ(help.Out.rfind(std::string("Usage: orvanta-cli ") + command, 0), 0u) << help.Out;
        EXPECT_EQ(help.Err, "");
    }
    EXPECT_FALSE(std::filesystem::exists(sandbox.DatabasePath()));
}

TEST(CliHelp, VersionIsOneLine) {
    TCliSandbox sandbox;
    const TCliResult result = sandbox.Run({"--version"});
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_EQ(result.Out.rfind("orvanta-cli ", 0), 0u);
    // The first line break must be the last character. For empty output both sides would be npos
    // and agree, so the check of the prefix above is needed to refuse it.
    EXPECT_EQ(result.Out.find('\n'), result.Out.size() - 1);
}

// Output that cannot be written (a full disk) fails the command, whatever
// the command itself did.
TEST(CliOutput, OutputThatCannotBeWrittenFails) {
    // On Linux each write to this device fails with "no space left", which stands in for a full
    // disk.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    TCliSandbox sandbox;
    // The vector type is spelled out because a range-for cannot deduce an element type from nested
    // braces.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--help"}, std::vector<std::string>{"artists"}}) {
        SCOPED_TRACE(arguments.front());
        const TCliResult result = sandbox.RunWithOutputTo("/dev/full", arguments);
        // The command line is right and the failure comes while running, hence 1 and not the 2 of
        // a usage error.
        EXPECT_EQ(result.ExitCode, 1);
        EXPECT_EQ(result.Err, "Cannot write to standard output. No space left on device.\n");
    }
}

TEST(CliHelp, DoubleDashEndsTheOptions) {
    TCliSandbox sandbox;
    // "--help" after "--" is a file name, not a request for help.
    const TCliResult result = sandbox.Run({"length", "--", "--help"});
    // The sandbox holds no file named "--help", so length has to fail; which exit code it uses is
    // left open.
    EXPECT_NE(result.ExitCode, 0);
    EXPECT_EQ(result.Out.find("Usage:"), std::string::npos);
}

}  // namespace

}  // namespace orvanta
