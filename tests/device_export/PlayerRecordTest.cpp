/*
 * Checks the text record of an export's copies in three steps: reading it, writing it and
 * comparing the times in it. A table of texts goes through Parse, and each result is held against
 * an expected state and list of copies. A second test sends copies through Render and back through
 * Parse, so the two must agree on one format. The last test covers SameModificationTime, which
 * takes two times in seconds and needs no record.
 */
#include <gtest/gtest.h>

#include "device_export/PlayerRecord.h"

namespace orvanta {

namespace {

// Parse asks for this exact first line: the same text with a 2 in place of the 1 is Damaged,
// although the copy line below it is well formed.
const std::string kHeader = "orvanta-export-record 1\n";

// One text and what Parse must make of it. A Damaged case expects no copies at all, even where a
// good line follows the bad one. Name becomes part of the test's name, so it must be unique and
// made of letters and digits.
struct TRecordCase {
    const char* Name;
    std::string Text;
    TPlayerRecord::TState State;
    std::vector<TRecordedCopy> Copies;
};

class RecordParse : public ::testing::TestWithParam<TRecordCase> {};

TEST_P(RecordParse, ReadsOnlyWhatCanNameAFileOfTheRoot) {
    const TPlayerRecord record = TPlayerRecord::Parse(GetParam().Text);
    EXPECT_EQ(record.State(), GetParam().State);
    EXPECT_EQ(record.Copies(), GetParam().Copies);
}

// The cases separate damage from what is merely passed over. Unknown kinds and names that lead out
// of the root are skipped and the record stays Read, while a bad number or a wrong count of fields
// in a known kind discards everything. A last line without its newline is dropped, since a number
// cut short, such as 4 from 4096, would still look valid. A converted line puts the source's path
// last, so its tabs need no escaping.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecordParse,
    ::testing::Values(
        TRecordCase{"Empty", "", TPlayerRecord::TState::Damaged, {}},
        TRecordCase{"OtherHeader", "orvanta-export-record 2\ncopy\ta.mp3\t1\t2\n", TPlayerRecord::TState::Damaged, {}},
        TRecordCase{"HeaderOnly", kHeader, TPlayerRecord::TState::Read, {}},
        TRecordCase{"Copies",
                    kHeader + "copy\ta.mp3\t12\t1700000000\ncopy\tb c.mp3\t0\t-5\n",
                    TPlayerRecord::TState::Read,
                    {{"a.mp3", 12, 1700000000}, {"b c.mp3", 0, -5}}},
        TRecordCase{"LaterLineOfANameWins",
                    kHeader + "copy\ta.mp3\t1\t1\ncopy\tb.mp3\t2\t2\ncopy\ta.mp3\t3\t3\n",
                    TPlayerRecord::TState::Read,
                    {{"a.mp3", 3, 3}, {"b.mp3", 2, 2}}},
        TRecordCase{"NamesOutsideTheRootAreIgnored",
                    kHeader + "copy\t../up.mp3\t1\t1\ncopy\t..\t1\t1\ncopy\t.\t1\t1\ncopy\tsub/a.mp3\t1\t1\n"
                              "copy\t/etc/passwd\t1\t1\ncopy\ta\x01.mp3\t1\t1\ncopy\tok.mp3\t1\t1\n",
                    TPlayerRecord::TState::Read,
                    {{"ok.mp3", 1, 1}}},
        TRecordCase{"UnknownKindsAreSkipped", kHeader + "linked\ta.mp3\t1\t2\t3\n", TPlayerRecord::TState::Read, {}},
        TRecordCase{"ConvertedCopiesCarryTheirSourceWhosePathMayHoldTabs",
                    kHeader + "converted\ta.mp3\t1\t2\t3\t4\tV2\t/music/a\tb.flac\n",
                    TPlayerRecord::TState::Read,
                    {{"a.mp3", 1, 2, TConvertedSource{"/music/a\tb.flac", 3, 4, "V2"}}}},
        TRecordCase{"AConvertedCopyWithoutItsSourceIsDamage",
                    kHeader + "converted\ta.mp3\t1\t2\t3\t4\tV2\n",
                    TPlayerRecord::TState::Damaged,
                    {}},
        TRecordCase{"ALastLineCutShortIsNoDamage",
                    kHeader + "copy\ta.mp3\t1\t1\ncopy\tb.mp3\t4",
                    TPlayerRecord::TState::Read,
                    {{"a.mp3", 1, 1}}},
        TRecordCase{"AnInvalidLineInsideIsDamage",
                    kHeader + "copy\ta.mp3\tbig\t1\ncopy\tb.mp3\t1\t1\n",
                    TPlayerRecord::TState::Damaged,
                    {}},
        TRecordCase{"ANumberTooLargeIsDamage",
                    kHeader + "copy\ta.mp3\t99999999999999999999\t1\n\n",
                    TPlayerRecord::TState::Damaged,
                    {}},
        TRecordCase{"AnExtraFieldIsDamage", kHeader + "copy\ta.mp3\t1\t1\textra\n", TPlayerRecord::TState::Damaged, {}},
        TRecordCase{"ZeroBytesAfterAKillAreNoEntry",
                    kHeader + "copy\ta.mp3\t1\t1\n" + std::string(8, '\0'),
                    TPlayerRecord::TState::Read,
                    {{"a.mp3", 1, 1}}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(RecordRender, ReadsBackAsWritten) {
    // These names are not in byte order, as "Ü" sorts after "b", so the comparison also asks that
    // the order of the copies survives.
    const std::vector<TRecordedCopy> copies{{"a.mp3", 12, 1700000000},
                                            {"Ünïcode name.mp3", 4096, 0},
                                            {"b.mp3", 9, 3, TConvertedSource{"/music/b.flac", 40, 5, "320"}}};
    const TPlayerRecord record = TPlayerRecord::Parse(TPlayerRecord::Render(copies));
    EXPECT_EQ(record.State(), TPlayerRecord::TState::Read);
    EXPECT_EQ(record.Copies(), copies);
}

struct TTimeCase {
    std::int64_t Recorded;
    std::int64_t Now;
    bool Same;
};

// A difference may be up to two seconds away from a whole number of hours: -7200 + 1 is one second
// off two hours and passes, 1800 is half an hour off and fails. A shift of 24 hours still counts
// as the same time, 48 hours does not. The last pair's difference does not fit into 64 bits, so a
// plain signed subtraction would overflow.
TEST(RecordTimes, FatStepsAndWholeHourShiftsAreTheSameTime) {
    constexpr std::int64_t t = 1700000000;
    for (const auto& [recorded, now, same] : std::vector<TTimeCase>{{t, t, true},
                                                                    {t, t + 2, true},
                                                                    {t, t - 2, true},
                                                                    {t, t + 3, false},
                                                                    {t, t + 3600, true},
                                                                    {t, t - 7200 + 1, true},
                                                                    {t, t + 1800, false},
                                                                    {t, t + 24 * 3600, true},
                                                                    {t, t + 48 * 3600, false},
                                                                    {INT64_MIN, INT64_MAX, false}})
        EXPECT_EQ(SameModificationTime(recorded, now), same) << recorded << " " << now;
}

}  // namespace

}  // namespace orvanta
