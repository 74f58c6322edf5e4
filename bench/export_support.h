#pragma once
// What the two export benchmarks share: a sink that notes when each phase of
// the job begins and ends, and a job run to its end.

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

#include "device_export/CreateDB.h"

namespace orvanta {

using BenchClock = std::chrono::steady_clock;

inline double Seconds(BenchClock::time_point From, BenchClock::time_point To) {
    return std::chrono::duration<double>(To - From).count();
}

class TTimingProgress : public TExportProgress {
public:
    void SetLabelText(const std::string& Text) override {
        std::lock_guard lock(FMutex);
        if (Text == "Creating Database Files") IndexStart = BenchClock::now();
        if (Text == "Copying Files:") CopyStart = BenchClock::now();
    }
    void StepIt() override {
        std::lock_guard lock(FMutex);
        if (++FSteps == 1) FirstStep = BenchClock::now();
        if (FSteps == 4) IndexEnd = BenchClock::now();
    }
    void SetPosition(int) override {}
    void SetMax(int) override {}
    void Completed() override { End(""); }
    void Failed(const std::string& Message) override { End(Message); }

    BenchClock::time_point IndexStart, FirstStep, IndexEnd, CopyStart, Finish;
    std::string Failure;

private:
    void End(const std::string& Message) {
        std::lock_guard lock(FMutex);
        Finish = BenchClock::now();
        Failure = Message;
    }
    std::mutex FMutex;
    int FSteps = 0;
};

// Runs one export into Destination; exits the program when it fails.
inline void RunExport(const TLibraryLocation& Library, TTimingProgress& Progress, const std::string& Destination,
                      TExportOptions Options = {}) {
    Thread1 job(Progress, Library);
    job.Start(Destination, Options);
    job.Wait();
    if (!Progress.Failure.empty()) {
        std::fprintf(stderr, "export failed: %s\n", Progress.Failure.c_str());
        std::exit(1);
    }
}

}  // namespace orvanta
