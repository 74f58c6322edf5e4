// The one worker of the program's jobs: the stop request reaches the work,
// a run is refused while one works, the next may start from the moment the
// report begins, a report can neither start its own worker again nor hang
// when it destroys it, and a worker that goes stops and joins its run.

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <thread>

#include "platform/Worker.h"

namespace orvanta {

namespace {

TEST(Worker, TheWorkRunsOnItsOwnThreadUntilItsStopIsRequested) {
    TWorker worker;
    std::promise<std::thread::id> work_thread;
    std::promise<void> reported;
    ASSERT_TRUE(worker.Start(
        [&work_thread](const std::stop_token& Stop) {
            work_thread.set_value(std::this_thread::get_id());
            while (!Stop.stop_requested()) std::this_thread::yield();
        },
        [&reported] { reported.set_value(); }));
    EXPECT_NE(work_thread.get_future().get(), std::this_thread::get_id());
    EXPECT_TRUE(worker.Running());
    EXPECT_FALSE(worker.Start([](const std::stop_token&) {}));  // one run at a time
    const std::stop_token watched = worker.StopToken();
    worker.RequestStop();
    EXPECT_TRUE(watched.stop_requested());
    reported.get_future().wait();
    worker.Join();
    EXPECT_FALSE(worker.Running());
    EXPECT_TRUE(worker.StopRequested());

    // The next run has a stop request of its own.
    bool stopped_at_start = true;
    ASSERT_TRUE(
        worker.Start([&stopped_at_start](const std::stop_token& Stop) { stopped_at_start = Stop.stop_requested(); }));
    worker.Join();
    EXPECT_FALSE(stopped_at_start);
}

// A stop that the work requests of its own worker the moment it starts (the
// export's first report, where Cancel may come) is its own run's.
TEST(Worker, AStopRequestedAtTheWorksFirstMomentReachesIt) {
    TWorker worker;
    for (int run = 0; run < 200; ++run) {
        std::atomic<bool> seen{false};
        ASSERT_TRUE(worker.Start([&](const std::stop_token& Stop) {
            worker.RequestStop();
            seen = Stop.stop_requested();
        }));
        worker.Join();
        ASSERT_TRUE(seen) << "run " << run;
    }
}

// Whoever hears the report may start the next run at once; the report itself
// is refused a start, and may join or release the worker without waiting for
// itself.
TEST(Worker, TheReportMayReleaseTheWorkerButNotStartItAgain) {
    auto worker = std::make_unique<TWorker>();
    std::promise<bool> restarted_from_report;
    std::promise<void> released;
    std::promise<void> start_returned;
    auto start_returned_future = start_returned.get_future().share();
    ASSERT_TRUE(worker->Start([](const std::stop_token&) {},
                              [&worker, &restarted_from_report, &released, start_returned_future] {
                                  start_returned_future.wait();
                                  bool restarted = false;
                                  try {
                                      restarted = worker->Start([](const std::stop_token&) {});
                                  } catch (const EWorkerError&) {
                                      restarted = false;
                                  }
                                  restarted_from_report.set_value(restarted);
                                  worker->Join();  // returns at once: it would wait for itself
                                  worker.reset();
                                  released.set_value();
                              }));
    start_returned.set_value();
    EXPECT_FALSE(restarted_from_report.get_future().get());
    released.get_future().wait();
    EXPECT_EQ(worker, nullptr);

    TWorker next;
    std::promise<void> reporting;
    std::promise<void> report_may_end;
    ASSERT_TRUE(next.Start([](const std::stop_token&) {},
                           [&reporting, &report_may_end] {
                               reporting.set_value();
                               report_may_end.get_future().wait();
                           }));
    reporting.get_future().wait();
    EXPECT_FALSE(next.Running());
    std::thread let_go([&report_may_end] { report_may_end.set_value(); });
    EXPECT_TRUE(next.Start([](const std::stop_token&) {}));  // waits for the report, not refused
    let_go.join();
    next.Join();
}

TEST(Worker, AWorkerThatGoesStopsItsRunAndWaitsForIt) {
    std::atomic<bool> ended{false};
    {
        TWorker worker;
        ASSERT_TRUE(worker.Start([&ended](const std::stop_token& Stop) {
            while (!Stop.stop_requested()) std::this_thread::yield();
            ended = true;
        }));
    }
    EXPECT_TRUE(ended);
}

}  // namespace

}  // namespace orvanta
