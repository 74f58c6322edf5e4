/*
 * Makes short audio files for tests, either by running ffmpeg as a child process or by assembling
 * the bytes in memory. MakeTone and MakeFlacWithPicture build an argument list that ends with the
 * output path and hand it to RunFfmpeg, which starts the program, waits for it and reports a
 * failure both as a test failure and as a false result. MonkeysAudioFile needs no other program
 * and leaves writing the bytes to its caller.
 */
#include "support/AudioFixtures.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>

extern char** environ;

namespace orvanta {

bool RunFfmpeg(const std::vector<std::string>& Arguments, std::string* Errors) {
    std::vector<std::string> all = {"ffmpeg", "-nostdin", "-v", "error", "-y"};
    all.insert(all.end(), Arguments.begin(), Arguments.end());
    std::vector<char*> argv;
    // These pointers lead into the strings of all, so all must not change between here and the
    // spawn.
    for (std::string& argument : all) argv.push_back(argument.data());
    argv.push_back(nullptr);

    // Standard error goes to a file, not a pipe: we read it only after waitpid, and a child
    // blocked on a full pipe would never end. The name is removed at once, and the open descriptor
    // keeps the file alive until it is closed.
    char errors_name[] = "/tmp/ffmpeg-errors-XXXXXX";
    const int errors = ::mkstemp(errors_name);
    if (errors < 0) {
        ADD_FAILURE() << "cannot make a file for ffmpeg's errors";
        return false;
    }
    ::unlink(errors_name);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, errors, 2);
    pid_t pid = -1;
    const int spawned = ::posix_spawnp(&pid, "ffmpeg", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = -1;
    if (spawned == 0) ::waitpid(pid, &status, 0);
    const bool ok = spawned == 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    // At most the first 4096 bytes are kept. The child wrote through a duplicate of this
    // descriptor and moved the shared offset to the end, so a plain read would find nothing; pread
    // starts at 0.
    std::string text(4096, '\0');
    const ssize_t got = ::pread(errors, text.data(), text.size(), 0);
    text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    if (Errors != nullptr) *Errors = text;
    if (!ok) {
        std::string command;
        for (const std::string& argument : all) command += argument + " ";
        ADD_FAILURE() << (spawned != 0 ? "cannot start " : "failed: ") << command << "\n" << text;
    }
    ::close(errors);
    return ok;
}

bool MakeTone(const std::filesystem::path& Path, const TTone& Tone) {
    char sine[96];
    // %g keeps six significant digits, so 1000 gives "0.125*sin(2*PI*1000*t)" and 12345.67 would
    // become 12345.7. The expressions are joined by "|", one for each channel.
    std::snprintf(sine, sizeof sine, "%g*sin(2*PI*%g*t)", ToneAmplitude, Tone.Frequency);
    std::string source = "aevalsrc=";
    for (int channel = 0; channel < Tone.Channels; ++channel) source += (channel > 0 ? "|" : "") + std::string(sine);
    char rest[64];
    std::snprintf(rest, sizeof rest, ":s=%d:d=%.6f", Tone.Rate, Tone.Seconds);
    source += rest;
    std::vector<std::string> arguments = {"-f", "lavfi", "-i", source, "-c:a", Tone.Codec};
    for (const auto& [name, value] : Tone.Tags) {
        arguments.emplace_back("-metadata");
        arguments.push_back(name + "=" + value);
    }
    // Options follow the input and precede the path, so ffmpeg applies them to the output file.
    arguments.insert(arguments.end(), Tone.Options.begin(), Tone.Options.end());
    arguments.push_back(Path.string());
    return RunFfmpeg(arguments);
}

bool MakeFlacWithPicture(const std::filesystem::path& Path, const std::filesystem::path& Picture,
                         const std::vector<std::pair<std::string, std::string>>& Tags) {
    // Input 0 is the tone and input 1 the image. The image is copied, not encoded again, so its
    // bytes stay those of Picture.
    std::vector<std::string> arguments = {"-f",
                                          "lavfi",
                                          "-i",
                                          "sine=frequency=1000:duration=1",
                                          "-i",
                                          Picture.string(),
                                          "-map",
                                          "0:a",
                                          "-map",
                                          "1:v",
                                          "-c:a",
                                          "flac",
                                          "-c:v",
                                          "copy",
                                          "-disposition:v",
                                          "attached_pic"};
    for (const auto& [name, value] : Tags) {
        arguments.emplace_back("-metadata");
        arguments.push_back(name + "=" + value);
    }
    arguments.push_back(Path.string());
    return RunFfmpeg(arguments);
}

std::string MonkeysAudioFile() {
    // Little-endian: u16(3990), 0x0F96, gives the bytes 96 0F.
    const auto u16 = [](unsigned v) { return std::string{char(v & 0xFF), char(v >> 8 & 0xFF)}; };
    const auto u32 = [&](unsigned v) { return u16(v & 0xFFFF) + u16(v >> 16); };
    std::string file = "MAC " + u16(3990) + u16(0);
    // The 52 is the descriptor's own length: 8 bytes above, 28 here and 16 of MD5. The 24 is the
    // length of the header after it, and the 64 that of the frame data.
    file += u32(52) + u32(24) + u32(0) + u32(0) + u32(64) + u32(0) + u32(0);  // descriptor, header, seek table, ...
    file += std::string(16, '\0');                                            // MD5
    // 73,728 + 14,472 samples make the 88,200, or 2,000 ms at 44,100 a second.
    file += u16(2000) + u16(0) + u32(73728) + u32(14472) + u32(2) + u16(16) + u16(2) + u32(44100);
    file += std::string(64, '\x55');  // frame data
    const auto item = [&](const std::string& key, const std::string& value) {
        return u32(static_cast<unsigned>(value.size())) + u32(0) + key + '\0' + value;
    };
    const std::string items = item("Title", "Ape Tïtle") + item("Artist", "Ape Artist") + item("Album", "Ape Album") +
                              item("Genre", "Rock") + item("Track", "7/9");
    // The 5 is the number of items joined above and must change with them.
    const auto footer = [&](unsigned flags) {
        return "APETAGEX" + u32(2000) + u32(static_cast<unsigned>(items.size()) + 32) + u32(5) + u32(flags) +
               std::string(8, '\0');
    };
    return file + footer(0xA0000000u) + items + footer(0x80000000u);
}

}  // namespace orvanta
