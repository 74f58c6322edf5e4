/*
 * Makes an MP3 copy of a song in one pass: the tag goes into an emptied target first, then the
 * encoded audio behind it, and last the Info frame over the first bytes of that audio. The offset
 * at which the audio starts ties these steps together, so the tag must have its final length
 * before any audio is written. Sound flows from the decoder through the encoder into one byte
 * buffer that is emptied to the file in blocks. A guard object removes the target on every way out
 * but the successful one.
 */
#include "convert/SongConverter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <vector>

#include "common/SystemText.h"
#include "convert/ConvertError.h"
#include "convert/Decoder.h"
#include "convert/Mp3Encoder.h"
#include "platform/FileDescriptor.h"
#include "platform/FileStream.h"
#include "tags/ID3Engine.h"

namespace orvanta {

namespace {

// MP3 bytes are written in blocks of this size.
constexpr std::size_t WriteBlock = std::size_t{256} << 10;

// Removes the copy unless it was made whole.
class TRemoveUnlessKept {
public:
    explicit TRemoveUnlessKept(const std::string& Path) : FPath(Path) {}
    ~TRemoveUnlessKept() {
        if (!FKept) ::unlink(FPath.c_str());
    }
    TRemoveUnlessKept(const TRemoveUnlessKept&) = delete;
    TRemoveUnlessKept& operator=(const TRemoveUnlessKept&) = delete;
    void Keep() { FKept = true; }

private:
    // A reference, not a copy: the string given must outlive this object.
    const std::string& FPath;
    bool FKept = false;
};

// Makes Target an empty file and writes the tag into it through the tag
// engine; returns where the audio starts.
std::int64_t WriteTag(const std::string& Target, const TMp3Texts& Texts) {
    TFileDescriptor file(::open(Target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (!file.IsOpen()) throw EFileStreamError(FileErrorText("Cannot create file %s", Target, errno), errno);
    file.Close();
    // Without any text the engine is not used, the file stays empty and the audio starts at byte
    // 0.
    if (Texts.Title.empty() && Texts.Artist.empty() && Texts.Album.empty() && Texts.Genre.empty() &&
        Texts.Track.empty())
        return 0;
    TID3Engine engine;
    engine.SetFileName(Target);
    engine.SetActive(true);
    if (!Texts.Title.empty()) engine.SetTitle(Texts.Title);
    if (!Texts.Artist.empty()) engine.SetArtist(Texts.Artist);
    if (!Texts.Album.empty()) engine.SetAlbum(Texts.Album);
    if (!Texts.Genre.empty()) engine.SetGenre(Texts.Genre);
    if (!Texts.Track.empty()) engine.SetTrack(Texts.Track);
    engine.WriteTag();
    return engine.TagLength();
}

void Write(TFileStream& Out, std::vector<std::uint8_t>& Bytes) {
    Out.Write(Bytes.data(), Bytes.size());
    // clear() leaves the vector's capacity, so the next blocks are gathered without allocating
    // again.
    Bytes.clear();
}

}  // namespace

void ConvertToMp3(const std::string& Source, const TMp3Texts& Texts, const TMp3Quality& Quality,
                  const std::string& Target, const std::stop_token& Stop) {
    const TFileFailure failure("Cannot convert %s", Source);
    // Declared outside the try block, so that the stream inside is destroyed before the destructor
    // unlinks the file.
    TRemoveUnlessKept copy(Target);
    struct stat source {};
    if (::stat(Source.c_str(), &source) != 0) throw EConvertError(failure(errno));
    try {
        TDecoder decoder(Source);
        const int rate = Mp3SampleRate(decoder.SourceRate());
        // A source with more than two channels is asked for as stereo. A mono source at 22050 Hz
        // gives a rate of 44100 and one channel.
        const int channels = decoder.SourceChannels() == 1 ? 1 : 2;
        decoder.SetOutput(rate, channels);
        TMp3Encoder encoder(Quality, rate, channels);

        const std::int64_t audio_start = WriteTag(Target, Texts);
        TFileStream out(Target, TFileMode::fmOpenReadWrite);
        out.SetPosition(audio_start);
        std::vector<std::uint8_t> bytes;
        bytes.reserve(2 * WriteBlock);
        for (;;) {
            // Looked at before each read. Once the decoder has returned its empty last block, a
            // stop no longer has an effect and the copy is finished.
            if (Stop.stop_requested()) throw EConversionStopped(failure("the conversion was stopped"));
            const TSampleBlock block = decoder.Read();
            if (block.Count == 0) break;
            encoder.Encode(block.Channels[0], block.Channels[1], block.Count, bytes);
            if (bytes.size() >= WriteBlock) Write(out, bytes);
        }
        encoder.Finish(bytes);
        Write(out, bytes);
        // The Info frame takes the place of the placeholder LAME began with.
        std::vector<std::uint8_t> info = encoder.InfoFrame();
        out.SetPosition(audio_start);
        Write(out, info);

        // The times come from the stat taken before decoding, since reading the source may change
        // its access time. They are set after the last Write call, because writing moves the
        // modification time.
        const struct timespec times[2] = {source.st_atim, source.st_mtim};
        if (::futimens(out.Handle(), times) != 0) throw EConvertError(failure(errno));
    } catch (const EDecodeError&) {
        throw;
    } catch (const EConversionStopped&) {
        throw;
    } catch (const std::exception& error) {
        // Any other failure, such as one of the file stream or the tag engine, becomes an
        // EConvertError that names the source. The two kinds caught above pass unchanged, so a
        // caller can still tell a stop from a failure.
        throw EConvertError(failure(error.what()));
    }
    copy.Keep();
}

}  // namespace orvanta
