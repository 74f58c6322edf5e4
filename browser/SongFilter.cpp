#include "browser/SongFilter.h"

#include <algorithm>
#include <array>

#include "browser/SongSet.h"
#include "common/Utf8Text.h"
#include "text/SearchFold.h"
#include "text/Transliteration.h"

namespace orvanta {

namespace {

// The letters of Latin-1's upper half without their accents, from 0xC0 on;
// a blank keeps the letter (folded by case only).
constexpr std::string_view kBaseLetters = "aaaaaa ceeeeiiii noooooxouuuuy  aaaaaa ceeeeiiii nooooo/ouuuuy y";

constexpr std::array<char, 256> MakeFoldTable() {
    std::array<char, 256> table{};
    for (int byte = 0; byte < 256; ++byte) {
        char folded = FoldLatin1Case(static_cast<char>(byte));
        if (byte >= 0xC0 && kBaseLetters[static_cast<std::size_t>(byte - 0xC0)] != ' ' && byte != 0xD7 && byte != 0xF7)
            folded = kBaseLetters[static_cast<std::size_t>(byte - 0xC0)];
        table[static_cast<std::size_t>(byte)] = folded;
    }
    return table;
}

constexpr std::array<char, 256> kFold = MakeFoldTable();

}  // namespace

char FoldForFilter(char c) { return kFold[static_cast<unsigned char>(c)]; }

std::string FoldForFilter(std::string_view Text) {
    std::string folded(Text);
    for (char& c : folded) c = FoldForFilter(c);
    return folded;
}

bool ContainsFolded(std::string_view Text, std::string_view FoldedNeedle) {
    if (FoldedNeedle.empty()) return true;
    if (FoldedNeedle.size() > Text.size()) return false;
    // A filter runs over every song at each keystroke: a short text is folded
    // into a buffer on the stack and searched there, a long one is folded as
    // it is compared; neither costs an allocation.
    constexpr std::size_t kBuffer = 256;
    if (Text.size() <= kBuffer) {
        char folded[kBuffer];
        for (std::size_t i = 0; i < Text.size(); ++i) folded[i] = FoldForFilter(Text[i]);
        return std::string_view(folded, Text.size()).find(FoldedNeedle) != std::string_view::npos;
    }
    const auto same = [](char text, char needle) { return FoldForFilter(text) == needle; };
    return std::search(Text.begin(), Text.end(), FoldedNeedle.begin(), FoldedNeedle.end(), same) != Text.end();
}

TSongFilter::TSongFilter(std::string_view Text) : FNeedle(FoldForFilter(Text)) {}

TSongFilter TSongFilter::OfTyped(std::string_view Utf8) {
    const TLatin1FromUtf8 latin1 = Latin1FromUtf8(Utf8);
    if (latin1.StopAt == std::string_view::npos) return TSongFilter(latin1.Latin1);
    // Typed in another script: the library holds such texts in Latin letters,
    // and what has no Latin spelling ("?") is in none of them.
    const std::string spelled = ProgramTransliteration().LibraryText(Utf8, HoldsKana(Utf8));
    TSongFilter filter = spelled.find('?') == std::string::npos || Utf8.find('?') != std::string_view::npos
                             ? TSongFilter(spelled)
                             : Nothing();
    filter.FTagNeedle = FoldForSearch(Utf8);
    return filter;
}

bool TSongFilter::Narrows(const TSongFilter& Earlier) const {
    if (Earlier.Empty()) return true;
    // Each of the two parts lets through no song that the earlier one did not.
    const bool library = FNothing || (!Earlier.FNothing && FNeedle.find(Earlier.FNeedle) != std::string::npos);
    const bool tags =
        FTagNeedle.empty() || (!Earlier.FTagNeedle.empty() && FTagNeedle.find(Earlier.FTagNeedle) != std::string::npos);
    return library && tags;
}

TSongFilter TSongFilter::Nothing() {
    TSongFilter filter;
    filter.FNothing = true;
    return filter;
}

bool TSongFilter::Matches(std::string_view Name, std::string_view Album, std::string_view Artist,
                          std::string_view Genre) const {
    if (FNothing) return false;
    return ContainsFolded(Name, FNeedle) || ContainsFolded(Album, FNeedle) || ContainsFolded(Artist, FNeedle) ||
           ContainsFolded(Genre, FNeedle);
}

std::vector<std::int32_t> TSongFilter::Apply(const TSongSet& Set, const std::vector<std::int32_t>& Songs) const {
    if (Empty()) return Songs;
    const bool by_tags = !FTagNeedle.empty() && Set.HoldsTagTexts();
    if (FNothing && !by_tags) return {};
    // The songs whose own texts hold the needle, each distinct name tested once.
    std::vector<char> tag_shows;
    if (by_tags) {
        const TFoldedTagTexts& folded = Set.FoldedTagTexts();
        std::vector<char> names(folded.Names.size(), 0);
        for (std::size_t name = 0; name < names.size(); ++name)
            names[name] = folded.Names[name].find(FTagNeedle) != std::string::npos ? 1 : 0;
        tag_shows.assign(static_cast<std::size_t>(Set.Count()), 0);
        for (std::size_t own = 0; own < folded.Songs.size(); ++own) {
            bool shown = folded.Title(own).find(FTagNeedle) != std::string_view::npos;
            for (const std::int32_t name : folded.NameIndexes[own])
                shown = shown || (name >= 0 && names[static_cast<std::size_t>(name)] != 0);
            tag_shows[static_cast<std::size_t>(folded.Songs[own])] = shown ? 1 : 0;
        }
    }
    std::array<std::vector<char>, 3> names_match;
    for (const TNameTable table : {TNameTable::Album, TNameTable::Artist, TNameTable::Genre}) {
        if (FNothing) break;
        const TNameList& names = Set.Names().Of(table);
        std::vector<char>& match = names_match[static_cast<std::size_t>(table)];
        match.resize(static_cast<std::size_t>(names.Count()));
        for (int index = 0; index < names.Count(); ++index)
            match[static_cast<std::size_t>(index)] = ContainsFolded(names.Name(index), FNeedle) ? 1 : 0;
    }
    // A missing name row shows an empty cell, which holds no needle.
    const auto name_matches = [&](int song, TNameTable table) {
        const std::int32_t index = Set.NameIndex(song, table);
        return index >= 0 && names_match[static_cast<std::size_t>(table)][static_cast<std::size_t>(index)] != 0;
    };
    const auto matches = [&](int song) {
        if (by_tags && tag_shows[static_cast<std::size_t>(song)] != 0) return true;
        return !FNothing && (name_matches(song, TNameTable::Album) || name_matches(song, TNameTable::Artist) ||
                             name_matches(song, TNameTable::Genre) || ContainsFolded(Set.Title(song), FNeedle));
    };
    std::vector<std::int32_t> shown;
    if (Songs.size() < static_cast<std::size_t>(Set.Count()) / 4) {
        for (const std::int32_t song : Songs)
            if (matches(song)) shown.push_back(song);
        return shown;
    }
    // Most of the set: tested in the order the songs are held, which reads
    // their records and texts front to back, then taken in Songs' order.
    std::vector<char> shows(static_cast<std::size_t>(Set.Count()), 0);
    for (int song = 0; song < Set.Count(); ++song) shows[static_cast<std::size_t>(song)] = matches(song) ? 1 : 0;
    for (const std::int32_t song : Songs)
        if (shows[static_cast<std::size_t>(song)] != 0) shown.push_back(song);
    return shown;
}

}  // namespace orvanta
