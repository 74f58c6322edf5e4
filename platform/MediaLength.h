#pragma once
// The media service that measures a song: open a file by its path, ask for
// its playing time in milliseconds, close it again.

#include <cstdint>
#include <memory>
#include <string>

#include "common/Exception.h"

namespace orvanta {

// Raised when a file cannot be opened as audio or reports no length. The
// message names the file and says why.
class EMediaLengthException : public Exception {
public:
    using Exception::Exception;
};

// Raised by Open when the file could be read but holds no MPEG audio frame
// (an empty file, a text, random bytes): no MP3 file at all.
class ENoMpegAudio : public EMediaLengthException {
public:
    ENoMpegAudio(const std::string& Message, bool Empty) : EMediaLengthException(Message), FEmpty(Empty) {}
    // Whether the file has no bytes at all, which a person is told in so
    // many words.
    bool Empty() const { return FEmpty; }

private:
    bool FEmpty;
};

class IMediaLength {
public:
    virtual ~IMediaLength() = default;

    // Opens the file at FileName, closing any file opened before. Raises
    // EMediaLengthException when the file holds no audio the service can play
    // (ENoMpegAudio when it was read and holds no MPEG audio frame).
    virtual void Open(const std::string& FileName) = 0;
    // The open file's playing time in milliseconds, truncated. Raises
    // EMediaLengthException when no file is open or it reports no length.
    virtual std::int64_t Length() = 0;
    // Releases the open file; nothing happens when none is open.
    virtual void Close() noexcept = 0;
};

// Closes the service when it goes, so that no error path leaves a file open.
class TMediaLengthCloser {
public:
    explicit TMediaLengthCloser(IMediaLength& Media) : FMedia(Media) {}
    ~TMediaLengthCloser() { FMedia.Close(); }
    TMediaLengthCloser(const TMediaLengthCloser&) = delete;
    TMediaLengthCloser& operator=(const TMediaLengthCloser&) = delete;

private:
    IMediaLength& FMedia;
};

// Open, Length and Close in one call.
std::int64_t MeasureLength(IMediaLength& Media, const std::string& FileName);

// MPEG audio (Layer I, II and III) through libmpg123. The length counts every
// sample of every audio frame: it is taken from the stream's Info/Xing or
// VBRI header frame when that header's frame and byte counts agree with the
// file, and from a scan of all frames otherwise (a VBR stream without a
// header, a truncated file, one with a damaged header).
class TMpg123MediaLength : public IMediaLength {
public:
    TMpg123MediaLength();
    ~TMpg123MediaLength() override;
    TMpg123MediaLength(const TMpg123MediaLength&) = delete;
    TMpg123MediaLength& operator=(const TMpg123MediaLength&) = delete;

    void Open(const std::string& FileName) override;
    std::int64_t Length() override;
    void Close() noexcept override;

    // Whether the last Length() needed a scan of all frames.
    bool Scanned() const { return FScanned; }

private:
    struct TState;
    std::unique_ptr<TState> FState;
    bool FScanned = false;
};

}  // namespace orvanta
