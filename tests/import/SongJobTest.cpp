// A job over many songs on its own worker thread: a real folder import there,
// its reports in order from the worker, a stop between songs, a failure of
// the work, and a job destroyed while it runs.

#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "import/ImportFixture.h"
#include "import/PathImport.h"
#include "import/SongJob.h"

namespace orvanta {

namespace {

// Records every report with the thread it came from; Ended wakes the test.
class TRecordingEvents : public TSongJobEvents {
public:
    void Found(int Count) override { Record("found " + std::to_string(Count)); }
    void Importing(int Done, const std::string& Shown) override {
        Record(std::to_string(Done) + " " + Shown);
        if (OnImporting) OnImporting(Done);
    }
    void Ended(std::exception_ptr Failure) override {
        std::string message;
        try {
            if (Failure) std::rethrow_exception(Failure);
        } catch (const std::exception& error) {
            message = error.what();
        }
        Record("ended " + message);
        const std::lock_guard lock(FMutex);
        FEnded = true;
        FWake.notify_all();
    }

    // The reports once the work has ended.
    std::vector<std::string> WaitForEnd() {
        std::unique_lock lock(FMutex);
        FWake.wait(lock, [this] { return FEnded; });
        return FSeen;
    }
    void Reset() {
        const std::lock_guard lock(FMutex);
        FEnded = false;
        FSeen.clear();
    }
    bool AllFromOneOtherThread() const {
        const std::lock_guard lock(FMutex);
        for (const std::thread::id id : FThreads)
            if (id != FThreads.front() || id == std::this_thread::get_id()) return false;
        return !FThreads.empty();
    }

    std::function<void(int)> OnImporting;

private:
    void Record(const std::string& Text) {
        const std::lock_guard lock(FMutex);
        FSeen.push_back(Text);
        FThreads.push_back(std::this_thread::get_id());
    }

    mutable std::mutex FMutex;
    std::condition_variable FWake;
    bool FEnded = false;
    std::vector<std::string> FSeen;
    std::vector<std::thread::id> FThreads;
};

class SongJobTest : public ImportTest {
protected:
    void SetUp() override {
        for (int i = 1; i <= 4; ++i)
            WriteSong(FMusic / ("song" + std::to_string(i) + ".mp3"), {"A", "B", "C", "1", "Song"}, Frames48k(10));
    }
    TSongJob::TWork ImportMusic(TPathImportReport& Report) {
        return [this, &Report](TID3Engine& Engine, IMediaLength& Media, TImportProgress& Progress,
                               const std::stop_token& Stop) {
            Report = ImportPaths(FLibrary.Library(), Engine, Media, {FMusic.Path().string()}, {}, &Progress, Stop);
        };
    }
};

TEST_F(SongJobTest, ImportsOnItsWorkerAndReportsInOrder) {
    TRecordingEvents events;
    TPathImportReport report;
    TSongJob job(events);
    job.Start(ImportMusic(report));
    const std::vector<std::string> seen = events.WaitForEnd();
    job.Wait();
    EXPECT_FALSE(job.Running());
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_EQ(seen.front(), "found 4");
    EXPECT_TRUE(seen[1].starts_with("0 song")) << seen[1];
    EXPECT_TRUE(seen[4].starts_with("3 song")) << seen[4];
    EXPECT_EQ(seen.back(), "ended ");
    EXPECT_TRUE(events.AllFromOneOtherThread());
    EXPECT_EQ(report.Imported, 4);
    EXPECT_EQ(ReadSongs().size(), 4u);
    // The engine the work was given was its own: the test's stays untouched.
    EXPECT_FALSE(FEngine.Active());
}

TEST_F(SongJobTest, AStopEndsTheWorkAfterTheSongUnderWay) {
    TRecordingEvents events;
    TPathImportReport report;
    TSongJob job(events);
    events.OnImporting = [&job](int Done) {
        if (Done == 1) job.Stop();  // as Cancel pressed while the second song is imported
    };
    job.Start(ImportMusic(report));
    events.WaitForEnd();
    job.Wait();
    EXPECT_TRUE(job.StopRequested());
    EXPECT_TRUE(report.Stopped);
    EXPECT_EQ(report.Imported, 2);
    EXPECT_EQ(ReadSongs().size(), 2u);

    // The same job runs again, without the old request.
    TPathImportReport again;
    events.OnImporting = nullptr;
    events.Reset();
    job.Start(ImportMusic(again));
    events.WaitForEnd();
    job.Wait();
    EXPECT_FALSE(again.Stopped);
    EXPECT_EQ(again.Imported, 4);
}

TEST_F(SongJobTest, AFailureOfTheWorkEndsItWithItsMessageAndASecondStartWaits) {
    TRecordingEvents events;
    TSongJob job(events);
    std::mutex gate;
    std::unique_lock hold(gate);
    job.Start([&gate](TID3Engine&, IMediaLength&, TImportProgress&, const std::stop_token&) {
        const std::lock_guard wait(gate);
        throw std::runtime_error("The library cannot be opened.");
    });
    EXPECT_TRUE(job.Running());
    EXPECT_THROW(job.Start([](TID3Engine&, IMediaLength&, TImportProgress&, const std::stop_token&) {}), ESongJobError);
    hold.unlock();
    EXPECT_EQ(events.WaitForEnd(), std::vector<std::string>{"ended The library cannot be opened."});
}

TEST_F(SongJobTest, DestroyedWhileItRunsItStopsAndWaitsForTheSongUnderWay) {
    TRecordingEvents events;
    TPathImportReport report;
    std::atomic<bool> importing{false};
    events.OnImporting = [&importing](int) { importing = true; };
    {
        TSongJob job(events);
        job.Start(ImportMusic(report));
        while (!importing) std::this_thread::yield();
    }
    // Every song is wholly in the library or not at all.
    EXPECT_TRUE(report.Stopped || report.Imported == 4);
    EXPECT_EQ(ReadSongs().size(), static_cast<std::size_t>(report.Imported));
}

}  // namespace

}  // namespace orvanta
