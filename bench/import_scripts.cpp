// The import of collections whose names are in other scripts, against the
// same collection in Latin-1: 2,000 small songs each, titles, artists and
// albums in Cyrillic, in Japanese (kana and kanji, read through MeCab), in
// Chinese, and half Cyrillic half Japanese, as taggers write them (UTF-16
// with a byte-order mark), beside one whose texts are all Latin-1 (encoding
// 0). Each is imported by `orvanta-cli add-folder` into a fresh library, a
// process of its own as a user runs it, the collections in turn in each of
// five rounds. Prints songs per second of each and its speed against the
// Latin-1 one (aims: 0.8 or more for Cyrillic and for the mixed collection,
// 0.5 or more for Japanese and Chinese).
//
//   bench_import_scripts [songs]

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/Utf8Text.h"
#include "support/Id3Fixtures.h"
#include "support/Mp3Maker.h"
#include "support/TempDir.h"

namespace orvanta {

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Words to make distinct titles of, artists and albums of one script.
struct TScript {
    const char* Name;
    std::vector<std::string_view> Words;
    std::vector<std::string_view> Artists;
    bool Latin1 = false;  // written in encoding 0
};

const TScript kLatin1{"Latin-1",
                      {"Canción", "Nuit", "Straße", "Été", "Blå", "Mañana", "Cœur", "Öl", "Fête", "Søn", "Ça", "Año"},
                      {"Björk", "Sigur Rós", "Maître Gims", "Rosalía", "Motörhead", "Céline Dion", "Mø", "Ástor"},
                      true};
const TScript kCyrillic{
    "Cyrillic",
    {"Песня", "Ночь", "Город", "Любовь", "Дорога", "Звезда", "Ветер", "Море", "Зима", "Свет", "Река", "Сердце"},
    {"Кино", "Земфира", "Ария", "Сплин", "Мумий Тролль", "Алла Пугачёва", "Руслана", "Би-2"}};
const TScript kJapanese{
    "Japanese",
    {"夜", "空", "花", "東京", "恋", "雨", "夢", "桜", "風", "海", "君に", "さよなら"},
    {"宇多田ヒカル", "椎名林檎", "米津玄師", "あいみょん", "中島みゆき", "松任谷由実", "スピッツ", "坂本龍一"}};
const TScript kChinese{"Chinese",
                       {"月亮", "代表", "我的", "心", "稻香", "青花", "夜曲", "晴天", "故乡", "春天", "思念", "明天"},
                       {"周杰倫", "王菲", "邓丽君", "张学友", "陈奕迅", "林俊杰", "蔡依林", "刘德华"}};

// A text frame as taggers write texts beyond Latin-1: UTF-16 with its mark.
std::string Utf16Frame(const char* Id, std::string_view Utf8) {
    std::string data = "\x01\xFF\xFE";
    for (std::size_t at = 0; at < Utf8.size();) {
        const TUtf8Character character = DecodeUtf8Character(Utf8, at);
        at += character.Length;
        data += static_cast<char>(character.CodePoint & 0xFF);  // the words here lie in the BMP
        data += static_cast<char>(character.CodePoint >> 8);
    }
    return Frame(3, Id, data);
}

std::string TextFrameOf(const TScript& Script, const char* Id, const std::string& Utf8) {
    if (!Script.Latin1) return Utf16Frame(Id, Utf8);
    return TextFrame(3, Id, Latin1FromUtf8(Utf8).Latin1);
}

// Songs of one second behind a tag of five texts; 8 artists, 100 albums,
// every title distinct, as in a real collection. Mixed: every other song of
// Second.
void WriteSongs(const std::filesystem::path& Folder, int Songs, const TScript& First, const TScript* Second) {
    Mp3Recipe recipe;
    recipe.Frames = 38;
    recipe.Header = Mp3Header::Xing;
    const std::string audio = MakeMp3(recipe);
    for (int i = 0; i < Songs; ++i) {
        const TScript& script = Second != nullptr && i % 2 == 1 ? *Second : First;
        const auto word = [&script](int n) {
            return std::string(script.Words[static_cast<std::size_t>(n) % script.Words.size()]);
        };
        const std::string title = word(i) + " " + word(i / 12) + " " + word(i / 144) + " " + std::to_string(i);
        const std::string artist(script.Artists[static_cast<std::size_t>(i) % script.Artists.size()]);
        const std::string album = word(i % 100) + " " + word(i % 100 / 12 + 3) + " " + std::to_string(i % 100);
        const std::string tag = Id3v2Tag(3, {TextFrameOf(script, "TIT2", title), TextFrameOf(script, "TPE1", artist),
                                             TextFrameOf(script, "TALB", album), TextFrame(3, "TCON", "(13)"),
                                             TextFrame(3, "TRCK", std::to_string(i % 12 + 1) + "/12")});
        WriteFile(Folder / ("song" + std::to_string(i) + ".mp3"), tag + audio);
    }
}

// The seconds of one add-folder of Folder by a copy of orvanta-cli with a
// fresh Database.db beside it, or a negative number when it failed.
double TimeCli(const std::filesystem::path& Folder) {
    TempDir program;
    std::filesystem::copy_file(ORVANTA_CLI_PATH, program / "orvanta-cli");
    const std::string command =
        "'" + (program / "orvanta-cli").string() + "' add-folder '" + Folder.string() + "' >/dev/null";
    const auto start = Clock::now();
    if (std::system(command.c_str()) != 0) return -1;
    return SecondsSince(start);
}

}  // namespace

}  // namespace orvanta

int main(int argc, char** argv) {
    using namespace orvanta;
    const int songs = argc > 1 ? std::atoi(argv[1]) : 2000;
    struct TCollection {
        std::string Name;
        TempDir Music;
        double Best = 1e9;
    };
    std::array<TCollection, 5> collections;
    collections[0].Name = kLatin1.Name;
    WriteSongs(collections[0].Music.Path(), songs, kLatin1, nullptr);
    collections[1].Name = kCyrillic.Name;
    WriteSongs(collections[1].Music.Path(), songs, kCyrillic, nullptr);
    collections[2].Name = kJapanese.Name;
    WriteSongs(collections[2].Music.Path(), songs, kJapanese, nullptr);
    collections[3].Name = kChinese.Name;
    WriteSongs(collections[3].Music.Path(), songs, kChinese, nullptr);
    collections[4].Name = "Cyrillic and Japanese";
    WriteSongs(collections[4].Music.Path(), songs, kCyrillic, &kJapanese);
    std::printf("%d songs of each collection, one folder each\n", songs);

    for (int round = 0; round < 5; ++round) {
        for (TCollection& collection : collections) {
            const double seconds = TimeCli(collection.Music.Path());
            if (seconds < 0) {
                std::fprintf(stderr, "orvanta-cli add-folder failed on the %s collection\n", collection.Name.c_str());
                return 1;
            }
            collection.Best = std::min(collection.Best, seconds);
        }
    }
    const double latin1 = collections[0].Best;
    for (const TCollection& collection : collections)
        std::printf("%-22s %8.0f songs/s   %.2f of Latin-1's speed\n", collection.Name.c_str(), songs / collection.Best,
                    latin1 / collection.Best);
    std::printf("aims: Cyrillic and the mixed collection 0.80 or more, Japanese and Chinese 0.50 or more\n");
    return 0;
}
