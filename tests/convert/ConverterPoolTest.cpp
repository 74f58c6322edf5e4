// The pool of converters: every song's result handed out once, in the list's
// order or as they finish; a damaged song fails alone; no more copies wait
// than the pool may keep ahead; a stop ends the work within a second; and no
// copy outlives its result or the pool.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Mp3Check.h"
#include "convert/ConverterPool.h"
#include "support/AudioFixtures.h"
#include "support/TempDir.h"

namespace orvanta {

namespace {

using ::testing::HasSubstr;
using namespace std::chrono_literals;

// Short songs in Folder, the one at Damaged (when given) made unreadable.
std::vector<TConversionJob> Songs(const TempDir& Folder, int Count, int Damaged = -1, double Seconds = 0.5) {
    // Damaged defaults to -1, which no index equals, so then every song stays whole. The damaged
    // one is first made like the others and then overwritten, keeping the four-byte FLAC marker at
    // its start with no stream behind it. The track texts count from 1 while the indexes count
    // from 0.
    std::vector<TConversionJob> jobs;
    for (int i = 0; i < Count; ++i) {
        const auto path = Folder / ("song" + std::to_string(i) + ".flac");
        EXPECT_TRUE(MakeTone(path, {"flac", Seconds, 44100, 2, 1000, {}, {}}));
        if (i == Damaged) WriteFile(path, "fLaC and nothing of a stream");
        jobs.push_back({path.string(), {"Song " + std::to_string(i), "Artist", "Album", "Pop", std::to_string(i + 1)}});
    }
    return jobs;
}

// With three converters on seven songs the results can finish in another order than the list's,
// yet Next must give index 0 to 6 in turn. The unreadable song at index 3 takes its place in that
// order with an error and no copy, and the songs after it still convert.
TEST(ConverterPool, HandsOutEverySongInTheListsOrderAndADamagedOneFailsAlone) {
    TempDir sources;
    TempDir copies;
    const std::vector<TConversionJob> jobs = Songs(sources, 7, 3);
    TConverterPoolOptions options;
    options.Converters = 3;
    TConverterPool pool(jobs, copies.Path().string(), options);
    EXPECT_EQ(pool.Converters(), 3u);

    for (std::size_t i = 0; i < jobs.size(); ++i) {
        std::optional<TConversionResult> result = pool.Next();
        ASSERT_TRUE(result);
        EXPECT_EQ(result->Index, i);
        EXPECT_EQ(result->Source, jobs[i].Source);
        if (i == 3) {
            EXPECT_FALSE(result->Copy);
            EXPECT_THAT(result->Error, HasSubstr("\"" + jobs[i].Source + "\". "));
            continue;
        }
        ASSERT_TRUE(result->Copy) << result->Error;
        EXPECT_EQ(result->Error, "");
        // The path is kept apart from the result, because the file is looked for again after the
        // result is gone.
        const std::filesystem::path copy = result->Copy->Path();
        EXPECT_EQ(copy.parent_path(), copies.Path());
        EXPECT_EQ(DecodeMp3(copy).Channels, 2);
        result.reset();
        EXPECT_FALSE(std::filesystem::exists(copy));  // the copy goes with its result
    }
    // An empty result means either that all songs were handed out or that the work was stopped;
    // Stopped tells the two apart.
    EXPECT_FALSE(pool.Next());
    EXPECT_FALSE(pool.Stopped());
    EXPECT_EQ(EntryNames(copies.Path()), std::set<std::string>{});
}

// The order of results is left open here, so the set of seen indexes does the checking: insert
// reports false for an index that comes twice, and eight entries at the end mean that none was
// left out.
TEST(ConverterPool, AsTheyFinishHandsOutEachSongOnceAndKeepsNoMoreAheadThanAllowed) {
    TempDir sources;
    TempDir copies;
    TConverterPoolOptions options;
    options.Converters = 2;
    options.Ahead = 3;
    options.Order = TConverterPoolOptions::TOrder::AsFinished;
    TConverterPool pool(Songs(sources, 8), copies.Path().string(), options);

    std::set<std::size_t> seen;
    while (std::optional<TConversionResult> result = pool.Next()) {
        EXPECT_TRUE(seen.insert(result->Index).second) << result->Index;
        EXPECT_TRUE(result->Copy) << result->Error;
        std::this_thread::sleep_for(50ms);  // a slow consumer: the converters wait for it
        // The result goes before the folder is counted, so that the consumer's own copy is not
        // among the files. What remains belongs to the pool, finished or still being written, and
        // may not exceed the 3 of Ahead.
        result.reset();
        EXPECT_LE(EntryNames(copies.Path()).size(), 3u);
    }
    EXPECT_EQ(seen.size(), 8u);
}

// The stop has to arrive while both converters are in the middle of a song and the consumer is
// blocked in Next. The steps before it set up that state and then check that it holds, since a
// stop after the first song was done would prove nothing.
TEST(ConverterPool, StopEndsTheWorkWithinASecondAndLeavesNoCopy) {
    TempDir sources;
    TempDir copies;
    std::stop_source stop;
    TConverterPoolOptions options;
    options.Converters = 2;
    // Songs of ten minutes, which take seconds to convert (made by ffmpeg's
    // fast sine source).
    std::vector<TConversionJob> jobs;
    for (int i = 0; i < 3; ++i) {
        const std::string path = (sources / ("long" + std::to_string(i) + ".flac")).string();
        ASSERT_TRUE(RunFfmpeg({"-f", "lavfi", "-i", "sine=frequency=1000:sample_rate=44100:duration=600", "-ac", "2",
                               "-c:a", "flac", path}));
        jobs.push_back({path, {}});
    }
    // The future is declared after the pool and so is destroyed before it. When an assertion
    // leaves the test early, the destructor of a std::async future waits for Next to return while
    // the pool still exists.
    auto pool = std::make_unique<TConverterPool>(jobs, copies.Path().string(), options, stop.get_token());
    // The consumer waits for the first song while the converters work on it.
    auto first = std::async(std::launch::async, [&] { return pool->Next(); });
    // Two files in the folder show that both converters have begun. The deadline of 30 seconds
    // only keeps the test from hanging; when it passes, the test goes on to the checks below.
    const auto until = std::chrono::steady_clock::now() + 30s;
    while (EntryNames(copies.Path()).size() < 2 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(10ms);
    std::this_thread::sleep_for(100ms);
    ASSERT_EQ(first.wait_for(0s), std::future_status::timeout) << "the songs were converted before the stop";

    // The clock runs from the request until the pool is destroyed, so the one second covers both
    // waking the consumer and ending the converters. The folder is examined only after that, when
    // no converter is left that could still hold a file there.
    const auto asked = std::chrono::steady_clock::now();
    stop.request_stop();
    ASSERT_EQ(first.wait_for(1s), std::future_status::ready);
    EXPECT_FALSE(first.get());
    EXPECT_TRUE(pool->Stopped());
    pool.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - asked, 1s);
    EXPECT_EQ(EntryNames(copies.Path()), std::set<std::string>{});
}

// The result in kept is declared after the pool and so goes first, taking its own copy with it.
// The finished copies that nobody asked for are left to the pool's destructor, and the folder is
// checked after the block, when both are gone.
TEST(ConverterPool, GoneBeforeItsResultsWereTakenRemovesTheirCopies) {
    TempDir sources;
    TempDir copies;
    {
        TConverterPoolOptions options;
        options.Converters = 2;
        TConverterPool pool(Songs(sources, 4), copies.Path().string(), options);
        std::optional<TConversionResult> kept = pool.Next();
        ASSERT_TRUE(kept && kept->Copy);
        std::this_thread::sleep_for(300ms);  // the next copies finish meanwhile, untaken
    }
    EXPECT_EQ(EntryNames(copies.Path()), std::set<std::string>{});
}

// The folder "missing" is never created, so it is the copies that cannot be made while the sources
// are sound. Each song still gets its own result, carrying the source's name and the system's
// reason, rather than the pool failing as a whole.
TEST(ConverterPool, AFolderWhereNoCopyCanBeMadeFailsEachSongNamingIt) {
    TempDir sources;
    const std::vector<TConversionJob> jobs = Songs(sources, 2);
    TConverterPool pool(jobs, (sources / "missing").string(), {});
    for (const TConversionJob& job : jobs) {
        const std::optional<TConversionResult> result = pool.Next();
        ASSERT_TRUE(result);
        EXPECT_FALSE(result->Copy);
        EXPECT_THAT(result->Error, HasSubstr("Cannot convert \"" + job.Source + "\". "));
        EXPECT_THAT(result->Error, HasSubstr("No such file or directory"));
    }
    EXPECT_FALSE(pool.Next());
}

// The token is already stopped when the pool is constructed. Next must then return empty at once
// instead of waiting for a result that will not come.
TEST(ConverterPool, StoppedBeforeItStartsConvertsNothing) {
    TempDir sources;
    TempDir copies;
    std::stop_source stop;
    stop.request_stop();
    TConverterPool pool(Songs(sources, 2), copies.Path().string(), {}, stop.get_token());
    EXPECT_FALSE(pool.Next());
    EXPECT_TRUE(pool.Stopped());
    EXPECT_EQ(EntryNames(copies.Path()), std::set<std::string>{});
}

TEST(ConverterPool, RunsOneConverterPerUsableCoreByDefault) {
    TempDir sources;
    TempDir copies;
    const unsigned cores = UsableCores();
    // One song more than there are cores, so that the cores and not the songs set the number of
    // converters: 8 cores get 9 songs and 8 converters. The cap of 64 keeps the fixtures few on
    // large machines; with 128 cores there are 64 songs, and the expected number becomes 64.
    const std::vector<TConversionJob> jobs = Songs(sources, static_cast<int>(std::min(cores + 1, 64u)), -1, 0.1);
    TConverterPool pool(jobs, copies.Path().string(), {});
    EXPECT_EQ(pool.Converters(), std::min<std::size_t>(cores, jobs.size()));
}

}  // namespace

}  // namespace orvanta
