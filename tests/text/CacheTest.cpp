// The cache of results: one entry per distinct text, within its bound, and
// the same results from several threads at once.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <thread>
#include <vector>

#include "text/Transliteration.h"
#include "text/TransliterationCache.h"

namespace orvanta {
namespace {

TEST(TransliterationCache, KeepsOneEntryPerDistinctText) {
    const TTransliteration transliteration;
    EXPECT_EQ(transliteration.LibraryText("Кино", false), "Kino");
    EXPECT_EQ(transliteration.LibraryText("Кино", false), "Kino");
    EXPECT_EQ(transliteration.LibraryText("plain", false), "plain");
    EXPECT_EQ(transliteration.CachedTexts(), 1U);
    // A Japanese song's text is another entry: its reading may differ.
    EXPECT_EQ(transliteration.LibraryText("東京", true), "Tokyo");
    EXPECT_EQ(transliteration.LibraryText("東京", false), "Dongjing");
    EXPECT_EQ(transliteration.CachedTexts(), 3U);
}

TEST(TransliterationCache, StaysWithinItsBound) {
    TTransliterationCache cache(4 * (TTransliterationCache::EntryOverhead + 20));
    for (int i = 0; i < 100; ++i) {
        const std::string text = "text " + std::to_string(i);
        cache.Add(text, false, "result");
        EXPECT_LE(cache.Bytes(), 4 * (TTransliterationCache::EntryOverhead + 20));
        EXPECT_EQ(cache.Find(text, false), "result");
        EXPECT_FALSE(cache.Find(text, true).has_value());
    }
    EXPECT_LE(cache.Entries(), 4U);
    // An entry larger than the whole bound is not kept.
    cache.Add(std::string(10000, 'x'), false, "y");
    EXPECT_FALSE(cache.Find(std::string(10000, 'x'), false).has_value());
}

TEST(TransliterationCache, GivesEveryThreadTheSameResults) {
    // A small cache, so that threads empty it while others read it.
    const TTransliteration transliteration({.CacheBytes = 2048});
    const std::array<std::pair<std::string, std::string>, 6> texts{{
        {"Пётр Ильич Чайковский", "P\xEBtr Il'ich Chaykovskiy"},
        {"千と千尋の神隠し", "Sen to Chihiro no Kamigakushi"},
        {"周杰倫 - 稻香", "Zhou Jie Lun - Daoxiang"},
        {"Μίκης Θεοδωράκης", "M\xEDkis Theodhor\xE1kis"},
        {"Nguyễn", "Nguy\xEAn"},
        {"방탄소년단", "Bangtansonyeondan"},
    }};
    std::vector<std::string> failures(8);
    {
        std::vector<std::jthread> threads;
        for (std::size_t t = 0; t < failures.size(); ++t) {
            threads.emplace_back([&, t] {
                for (int round = 0; round < 40; ++round) {
                    const auto& [unicode, library] = texts[(t + static_cast<std::size_t>(round)) % texts.size()];
                    const bool japanese = unicode == texts[1].first;
                    const std::string suffix = " " + std::to_string(round % 5);
                    const std::string result = transliteration.LibraryText(unicode + suffix, japanese);
                    if (result != library + suffix) failures[t] += result + "\n";
                }
            });
        }
    }
    for (const std::string& failure : failures) EXPECT_EQ(failure, "");
}

}  // namespace
}  // namespace orvanta
