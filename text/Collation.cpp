#include "text/Collation.h"

#include <unicode/ucol.h>

#include <cstdlib>
#include <new>

#include "common/Utf8Text.h"

namespace orvanta {

namespace {

// The locale's name as ICU takes it: without the character set ("de_DE.UTF-8")
// or the modifier ("de_DE@euro"). Empty for the bytes' order.
std::string IcuLocaleName(std::string_view Name) {
    if (Name.empty() || Name == "C" || Name == "POSIX" || Name.starts_with("C.")) return {};
    return std::string(Name.substr(0, Name.find_first_of(".@")));
}

// Latin-1 bytes are the first 256 code points: each byte is its own UTF-16 unit.
void Utf16OfLatin1(std::string_view Text, std::u16string& Units) {
    Units.resize(Text.size());
    for (std::size_t i = 0; i < Text.size(); ++i) Units[i] = static_cast<unsigned char>(Text[i]);
}

// A UTF-8 text as UTF-16; what is no valid UTF-8 as U+FFFD.
void Utf16OfUtf8(std::string_view Text, std::u16string& Units) {
    Units.clear();
    Units.reserve(Text.size());
    for (std::size_t at = 0; at < Text.size();) {
        const TUtf8Character character = DecodeUtf8Character(Text, at);
        at += character.Length;
        const char32_t code = character.Valid ? character.CodePoint : U'\uFFFD';
        if (code < 0x10000) {
            Units.push_back(static_cast<char16_t>(code));
        } else {
            Units.push_back(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
            Units.push_back(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
        }
    }
}

// A and B in the collator's order (none: C's), their bytes breaking ties;
// ToUtf16 gives the collator's units of a text, Units holding A's.
template <typename ToUtf16>
int CompareTexts(const UCollator* Collator, std::u16string& Units, std::string_view A, std::string_view B,
                 ToUtf16 ToUnits) {
    if (Collator) {
        std::u16string b;
        ToUnits(A, Units);
        ToUnits(B, b);
        const UCollationResult result =
            ucol_strcoll(Collator, reinterpret_cast<const UChar*>(Units.data()), static_cast<int32_t>(Units.size()),
                         reinterpret_cast<const UChar*>(b.data()), static_cast<int32_t>(b.size()));
        if (result != UCOL_EQUAL) return result == UCOL_LESS ? -1 : 1;
    }
    const int bytes = A.compare(B);
    return (bytes > 0) - (bytes < 0);
}

}  // namespace

void TCollation::TCloser::operator()(UCollator* Collator) const { ucol_close(Collator); }

TCollation::TCollation(std::string_view LocaleName) {
    const std::string name = IcuLocaleName(LocaleName);
    if (name.empty()) return;
    UErrorCode status = U_ZERO_ERROR;
    FCollator.reset(ucol_open(name.c_str(), &status));
    if (U_FAILURE(status)) {
        FCollator.reset();
        status = U_ZERO_ERROR;
        FCollator.reset(ucol_open("", &status));  // the root order
        if (U_FAILURE(status)) FCollator.reset();
    }
    if (FCollator) {
        status = U_ZERO_ERROR;
        ucol_setAttribute(FCollator.get(), UCOL_NUMERIC_COLLATION, UCOL_ON, &status);
    }
}

TCollation::~TCollation() = default;

std::unique_ptr<TCollation> TCollation::Copy() const {
    auto copy = std::make_unique<TCollation>("C");  // the bytes' order, until it gets the collator
    if (FCollator) {
        UErrorCode status = U_ZERO_ERROR;
        copy->FCollator.reset(ucol_clone(FCollator.get(), &status));
        if (U_FAILURE(status)) throw std::bad_alloc();
    }
    return copy;
}

std::string TCollation::EnvironmentLocale() {
    for (const char* variable : {"LC_ALL", "LC_COLLATE", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') return value;
    }
    return "C";
}

const TCollation& TCollation::Current() {
    thread_local std::string locale;
    thread_local std::unique_ptr<TCollation> collation;
    std::string now = EnvironmentLocale();
    if (!collation || now != locale) {
        collation = std::make_unique<TCollation>(now);
        locale = std::move(now);
    }
    return *collation;
}

int TCollation::Compare(std::string_view A, std::string_view B) const {
    return CompareTexts(FCollator.get(), FUnits, A, B, Utf16OfLatin1);
}

std::string TCollation::SortKey(std::string_view Text) const {
    // The key ends in a zero byte that no key holds elsewhere, so that the
    // text's bytes after it break ties only between texts collated alike.
    std::string key;
    AppendCollationKey(key, Text);
    key.append(Text);
    return key;
}

void TCollation::AppendCollationKey(std::string& Keys, std::string_view Text) const {
    if (!FCollator) return;
    Utf16OfLatin1(Text, FUnits);
    AppendKeyOfUnits(Keys);
}

int TCollation::CompareUtf8(std::string_view A, std::string_view B) const {
    // UTF-8's bytes are in the order of the code points, as Latin-1's are.
    return CompareTexts(FCollator.get(), FUnits, A, B, Utf16OfUtf8);
}

std::string TCollation::SortKeyOfUtf8(std::string_view Utf8) const {
    std::string key;
    AppendCollationKeyOfUtf8(key, Utf8);
    key.append(Utf8);
    return key;
}

void TCollation::AppendCollationKeyOfUtf8(std::string& Keys, std::string_view Utf8) const {
    if (!FCollator) return;
    Utf16OfUtf8(Utf8, FUnits);
    AppendKeyOfUnits(Keys);
}

void TCollation::AppendKeyOfUnits(std::string& Keys) const {
    const auto* source = reinterpret_cast<const UChar*>(FUnits.data());
    const auto length = static_cast<int32_t>(FUnits.size());
    // Room for a key of Latin letters; a longer one is made again.
    const std::size_t start = Keys.size();
    const std::size_t room = FUnits.size() * 4 + 16;
    Keys.resize(start + room);
    auto needed = static_cast<std::size_t>(ucol_getSortKey(
        FCollator.get(), source, length, reinterpret_cast<uint8_t*>(Keys.data() + start), static_cast<int32_t>(room)));
    if (needed > room) {
        Keys.resize(start + needed);
        needed = static_cast<std::size_t>(ucol_getSortKey(FCollator.get(), source, length,
                                                          reinterpret_cast<uint8_t*>(Keys.data() + start),
                                                          static_cast<int32_t>(needed)));
    }
    Keys.resize(start + needed);
}

}  // namespace orvanta
