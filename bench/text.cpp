// What the transliteration costs per text, for the import's aims (a
// Cyrillic collection at 0.8 of a Latin-1 one's speed or more, a Japanese or
// Chinese one at 0.5): texts of Latin-1 (the path without ICU), Cyrillic,
// Japanese and Chinese ones, each the first time (every text distinct, made
// of three words of a small vocabulary, as titles share their words) and
// again (from the cache). Before them, what the first text of each kind costs
// once: making ICU's transforms and loading the dictionary.
//
//   bench_text [TEXTS]     (default 20000 per kind)

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "text/Transliteration.h"

namespace orvanta {

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

struct TKind {
    std::string_view Name;
    bool Japanese;
    std::string_view Separator;              // between the words of a text
    std::array<std::string_view, 12> Words;  // what titles, artists and albums are made of
};

constexpr std::array<TKind, 5> Kinds{{
    {"ASCII",
     false,
     " ",
     {"Morning", "Light", "The", "Larks", "Songs", "Blue", "River", "Night", "Heart", "Rain", "Summer", "Road"}},
    {"Latin-1",
     false,
     " ",
     {"Café", "del", "Mar", "Sigur", "Rós", "Ærø", "Électronique", "Niño", "Fräulein", "Søren", "Año", "Noël"}},
    {"Cyrillic",
     false,
     " ",
     {"Группа", "крови", "Кино", "Звезда", "по", "имени", "Солнце", "Пётр", "Ночь", "Любовь", "Весна", "Дорога"}},
    {"Japanese",
     true,
     "",
     {"花束を", "君に", "宇多田ヒカル", "千と千尋の", "神隠し", "夜に", "駆ける", "東京", "さくら", "ありがとう",
      "会いたくて", "戦場の"}},
    {"Chinese",
     false,
     "",
     {"月亮", "代表", "我的心", "邓丽君", "稻香", "流行", "音乐", "北京", "欢迎你", "青花瓷", "东风破", "周杰倫"}},
}};

// Distinct texts of one kind: three of its words, and a number.
std::vector<std::string> TextsOf(const TKind& kind, int count) {
    std::vector<std::string> texts;
    texts.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const auto word = [&](int n) { return std::string(kind.Words[static_cast<std::size_t>(n % 12)]); };
        const std::string separator(kind.Separator);
        texts.push_back(word(i) + separator + word(i / 12 + 5) + separator + word(i / 144 + 7) + " " +
                        std::to_string(i));
    }
    return texts;
}

double MicrosecondsPerText(const TTransliteration& transliteration, const TKind& kind,
                           const std::vector<std::string>& texts) {
    std::size_t bytes = 0;
    const Clock::time_point start = Clock::now();
    for (const std::string& text : texts) bytes += transliteration.LibraryText(text, kind.Japanese).size();
    const double seconds = SecondsSince(start);
    if (bytes == 0) std::printf("(no output)\n");
    return seconds * 1e6 / static_cast<double>(texts.size());
}

}  // namespace

}  // namespace orvanta

int main(int argc, char** argv) {
    using namespace orvanta;
    const int count = argc > 1 ? std::atoi(argv[1]) : 20000;
    const TTransliteration transliteration({.CacheBytes = std::size_t{64} * 1024 * 1024});

    std::printf("first text of each kind (making the transforms, loading the dictionary):\n");
    for (const TKind& kind : Kinds) {
        const Clock::time_point start = Clock::now();
        (void)transliteration.LibraryText(std::string(kind.Words[0]) + " first", kind.Japanese);
        std::printf("  %-9s %8.1f ms\n", std::string(kind.Name).c_str(), SecondsSince(start) * 1e3);
    }
    std::printf("per text, %d distinct texts of each kind (a song has four):\n", count);
    std::printf("  %-9s %14s %14s\n", "kind", "first (us)", "cached (us)");
    for (const TKind& kind : Kinds) {
        const std::vector<std::string> texts = TextsOf(kind, count);
        const double first = MicrosecondsPerText(transliteration, kind, texts);
        const double cached = MicrosecondsPerText(transliteration, kind, texts);
        std::printf("  %-9s %14.2f %14.2f\n", std::string(kind.Name).c_str(), first, cached);
    }
    std::printf("texts in the cache: %zu\n", transliteration.CachedTexts());
    return 0;
}
