#pragma once
// Songs converted to MP3 ahead of whoever consumes them: a pool of converters
// (one per core by default) works through a list of sources, a bounded number
// of songs ahead, and hands each finished copy, a temporary file in a folder
// the caller names, to the consumer in the list's order or as they finish.
// A song that fails is handed out with its error; the others go on.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "convert/Mp3Quality.h"
#include "convert/SongConverter.h"

namespace orvanta {

// A finished copy: a file of its own, removed when the object goes.
class TConvertedCopy {
public:
    explicit TConvertedCopy(std::string Path) : FPath(std::move(Path)) {}
    ~TConvertedCopy();
    TConvertedCopy(TConvertedCopy&& Other) noexcept : FPath(std::exchange(Other.FPath, {})) {}
    TConvertedCopy& operator=(TConvertedCopy&& Other) noexcept;
    TConvertedCopy(const TConvertedCopy&) = delete;
    TConvertedCopy& operator=(const TConvertedCopy&) = delete;

    const std::string& Path() const { return FPath; }
    // Gives the file up: it is no longer removed (it has been renamed into
    // place, say). Returns its path.
    std::string Release() { return std::exchange(FPath, {}); }

private:
    std::string FPath;
};

struct TConversionJob {
    std::string Source;
    TMp3Texts Texts;
};

struct TConversionResult {
    std::size_t Index = 0;  // the job's place in the list
    std::string Source;
    std::optional<TConvertedCopy> Copy;  // nothing when the song failed
    std::string Error;                   // why it failed, naming its file
};

struct TConverterPoolOptions {
    enum class TOrder { AsListed, AsFinished };

    TMp3Quality Quality = TMp3Quality::Default();
    // 0: one for each core this process may run on.
    unsigned Converters = 0;
    // How many songs may be under way or finished and not yet taken at once;
    // 0: twice the converters. Bounds the room the copies take.
    unsigned Ahead = 0;
    TOrder Order = TOrder::AsListed;
};

class TConverterPool {
public:
    // Starts converting Jobs into temporary files in Folder. A stop requested
    // through Stop ends the work within a second: what is under way is
    // abandoned and its copy removed.
    TConverterPool(std::vector<TConversionJob> Jobs, const std::string& Folder, const TConverterPoolOptions& Options,
                   std::stop_token Stop = {});
    // Stops the converters, waits for them, and removes the copies not taken.
    ~TConverterPool();
    TConverterPool(const TConverterPool&) = delete;
    TConverterPool& operator=(const TConverterPool&) = delete;

    // The next song's result, waiting for it; nothing once every song's was
    // handed out, or when the pool was stopped.
    std::optional<TConversionResult> Next();

    unsigned Converters() const { return static_cast<unsigned>(FConverters.size()); }
    bool Stopped() const { return FStop.stop_requested(); }

private:
    void Convert(const std::stop_token& Stop);
    std::string NewCopyPath(const std::string& Source) const;

    std::vector<TConversionJob> FJobs;
    std::string FFolder;
    TConverterPoolOptions FOptions;
    std::stop_source FStop;

    std::mutex FMutex;
    std::condition_variable_any FChanged;
    std::size_t FNextJob = 0;     // the next job a converter takes
    std::size_t FNextListed = 0;  // the next result handed out in the list's order
    std::size_t FHandedOut = 0;
    unsigned FUnderWayOrWaiting = 0;
    std::vector<std::optional<TConversionResult>> FFinished;  // by job, until handed out
    std::deque<std::size_t> FFinishOrder;

    // Declared after what its call touches, so that it goes first.
    std::optional<std::stop_callback<std::function<void()>>> FOuterStop;

    std::vector<std::jthread> FConverters;  // last: they go first, while the rest still stands
};

// Whether Name is that of a copy the pool makes ("Converting-XXXXXX.mp3"):
// what a killed process leaves behind in the pool's folder.
bool IsConvertingFileName(std::string_view Name);

// The number of cores this process may run on (its CPU affinity), at least 1.
unsigned UsableCores();

}  // namespace orvanta
