#pragma once
// Song files in the formats other than MP3, made by the ffmpeg command:
// tones of a known frequency and level, with tags.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace orvanta {

// Runs ffmpeg with Arguments (after its own "-nostdin -v error -y"); a test
// failure, with ffmpeg's error output, when it fails. Errors, when given,
// receives what ffmpeg reported on its way, failing or not.
bool RunFfmpeg(const std::vector<std::string>& Arguments, std::string* Errors = nullptr);

// The tones' amplitude in each channel: full scale / 8.
constexpr double ToneAmplitude = 0.125;

struct TTone {
    std::string Codec = "flac";  // ffmpeg's name of the encoder
    double Seconds = 1.0;
    int Rate = 44100;
    int Channels = 2;
    double Frequency = 1000;
    std::vector<std::pair<std::string, std::string>> Tags;  // ffmpeg's names: title, artist, album, genre, track
    std::vector<std::string> Options;                       // more output options ("-sample_fmt", "s32", ...)
};

// A file at Path holding Tone: the same sine at Frequency in every channel
// (6 channels are 5.1).
bool MakeTone(const std::filesystem::path& Path, const TTone& Tone);

// A FLAC file at Path of a one-second tone with the image at Picture as its
// attached picture and Tags (ffmpeg's names) as its Vorbis comments.
bool MakeFlacWithPicture(const std::filesystem::path& Path, const std::filesystem::path& Picture,
                         const std::vector<std::pair<std::string, std::string>>& Tags);

// The bytes of a Monkey's Audio file made by hand (Debian has no encoder for
// it): the descriptor and header of a stream of 88,200 samples at 44.1 kHz
// (2,000 ms), a few bytes of frame data, and an APEv2 tag with the title
// "Ape Tïtle", artist "Ape Artist", album "Ape Album", genre "Rock" and
// track "7/9".
std::string MonkeysAudioFile();

}  // namespace orvanta
