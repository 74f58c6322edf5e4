/*
 * Runs conversions on threads that share one job list, one mutex and one condition variable. A
 * converter claims the next job under the lock, converts it into a new temporary file without the
 * lock, and stores the result in that job's slot, from which Next() takes it. FUnderWayOrWaiting
 * rises when a job is claimed and falls only when its result is handed out, which is what bounds
 * the copies ahead of the consumer. A stop request wakes both sides.
 */
#include "convert/ConverterPool.h"

#include <fcntl.h>
#include <sched.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "common/PathText.h"
#include "common/SystemText.h"
#include "convert/ConvertError.h"

namespace orvanta {

TConvertedCopy::~TConvertedCopy() {
    if (!FPath.empty()) ::unlink(FPath.c_str());
}

TConvertedCopy& TConvertedCopy::operator=(TConvertedCopy&& Other) noexcept {
    // Without this test, assigning an object to itself would delete the very file it holds.
    if (this != &Other) {
        if (!FPath.empty()) ::unlink(FPath.c_str());
        FPath = std::exchange(Other.FPath, {});
    }
    return *this;
}

namespace {

constexpr std::string_view kCopyPrefix = "Converting-";
constexpr std::string_view kCopySuffix = ".mp3";
constexpr std::size_t kCopyRandomPart = 6;  // mkostemps's XXXXXX

}  // namespace

bool IsConvertingFileName(std::string_view Name) {
    return Name.size() == kCopyPrefix.size() + kCopyRandomPart + kCopySuffix.size() && Name.starts_with(kCopyPrefix) &&
           Name.ends_with(kCopySuffix);
}

unsigned UsableCores() {
    cpu_set_t cores;
    CPU_ZERO(&cores);
    // The call can fail on a machine with more CPUs than cpu_set_t has room for; the count below
    // may in turn be 0 when unknown, hence its minimum of 1.
    if (::sched_getaffinity(0, sizeof cores, &cores) == 0) return std::max(1, CPU_COUNT(&cores));
    return std::max(1u, std::thread::hardware_concurrency());
}

TConverterPool::TConverterPool(std::vector<TConversionJob> Jobs, const std::string& Folder,
                               const TConverterPoolOptions& Options, std::stop_token Stop)
    : FJobs(std::move(Jobs)), FFolder(WithTrailingSlash(Folder)), FOptions(Options), FFinished(FJobs.size()) {
    const unsigned wanted = FOptions.Converters == 0 ? UsableCores() : FOptions.Converters;
    // No more threads than jobs: 8 cores and 3 songs give 3 converters and, by default, 6 songs
    // ahead.
    const auto converters =
        static_cast<unsigned>(std::max<std::size_t>(1, std::min<std::size_t>(wanted, FJobs.size())));
    if (FOptions.Ahead == 0) FOptions.Ahead = 2 * converters;
    // A smaller bound would keep some converters waiting for good.
    FOptions.Ahead = std::max(FOptions.Ahead, converters);
    // If the stop was already requested, the callback runs right here, and the converters started
    // below leave at their first wait.
    if (Stop.stop_possible()) FOuterStop.emplace(std::move(Stop), [this] { FStop.request_stop(); });
    if (FJobs.empty()) return;
    FConverters.reserve(converters);
    for (unsigned i = 0; i < converters; ++i) FConverters.emplace_back([this] { Convert(FStop.get_token()); });
}

TConverterPool::~TConverterPool() {
    FStop.request_stop();
    // The converters are joined as FConverters goes, before every other member.
}

std::string TConverterPool::NewCopyPath(const std::string& Source) const {
    std::string path =
        FFolder + std::string(kCopyPrefix) + std::string(kCopyRandomPart, 'X') + std::string(kCopySuffix);
    // The X's are replaced in path itself and the file is created, so that no two converters can
    // get the same name.
    const int file = ::mkostemps(path.data(), static_cast<int>(kCopySuffix.size()), O_CLOEXEC);
    if (file < 0)
        throw EConvertError(
            FileErrorText("Cannot convert %s", Source,
                          SystemErrorText("no file for its copy can be made in " + Quoted(FFolder), errno)));
    ::close(file);
    return path;
}

void TConverterPool::Convert(const std::stop_token& Stop) {
    for (;;) {
        std::size_t index = 0;
        {
            std::unique_lock lock(FMutex);
            // The wait returns the condition's value even after a stop, so a true result does not
            // rule a stop out and the token is asked again.
            const bool go = FChanged.wait(
                lock, Stop, [this] { return FNextJob >= FJobs.size() || FUnderWayOrWaiting < FOptions.Ahead; });
            if (!go || Stop.stop_requested() || FNextJob >= FJobs.size()) return;
            index = FNextJob++;
            ++FUnderWayOrWaiting;
        }
        const TConversionJob& job = FJobs[index];
        TConversionResult result;
        result.Index = index;
        result.Source = job.Source;
        try {
            std::string path = NewCopyPath(job.Source);
            ConvertToMp3(job.Source, job.Texts, FOptions.Quality, path, Stop);
            result.Copy.emplace(std::move(path));
        } catch (const EConversionStopped&) {
            return;
        } catch (const std::exception& error) {
            result.Error = error.what();
        }
        {
            const std::lock_guard lock(FMutex);
            // The slot belongs to this job alone, but Next() reads it in its wait condition, so it
            // is filled under the lock.
            FFinished[index] = std::move(result);
            if (FOptions.Order == TConverterPoolOptions::TOrder::AsFinished) FFinishOrder.push_back(index);
        }
        // Converters and consumer wait on the same variable for different conditions; waking just
        // one could wake the wrong one.
        FChanged.notify_all();
    }
}

std::optional<TConversionResult> TConverterPool::Next() {
    const bool listed = FOptions.Order == TConverterPoolOptions::TOrder::AsListed;
    std::unique_lock lock(FMutex);
    const std::stop_token stop = FStop.get_token();
    // In the list's order a full window cannot block: jobs are claimed in that order, so the one
    // awaited is already under way or finished.
    FChanged.wait(lock, stop, [&] {
        return FHandedOut >= FJobs.size() || (listed ? FFinished[FNextListed].has_value() : !FFinishOrder.empty());
    });
    if (stop.stop_requested() || FHandedOut >= FJobs.size()) return std::nullopt;
    std::size_t index = 0;
    if (listed) {
        index = FNextListed++;
    } else {
        index = FFinishOrder.front();
        FFinishOrder.pop_front();
    }
    std::optional<TConversionResult> result = std::move(FFinished[index]);
    // An optional that was moved from still counts as holding a value.
    FFinished[index].reset();
    ++FHandedOut;
    --FUnderWayOrWaiting;
    lock.unlock();
    FChanged.notify_all();
    return result;
}

}  // namespace orvanta
