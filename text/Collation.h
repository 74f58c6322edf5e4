#pragma once
// The one order in which people read names and titles: the user's locale's
// collation through ICU, accented letters beside their base letters, numbers
// in a text by their value ("Genre 9" before "Genre 10"). The locale is
// LC_ALL, else LC_COLLATE, else LANG; "C", "POSIX" and "C.*" (and no locale at
// all) mean the order of the bytes. The window's lists and the terminal's name
// lists sort through this one rule.
//
// Texts are the library's Latin-1 bytes, or UTF-8 where a function says so.
// An object is used by one thread.

#include <memory>
#include <string>
#include <string_view>

struct UCollator;

namespace orvanta {

class TCollation {
public:
    // The collation of a locale named as the environment names it
    // ("de_DE.UTF-8", "C"); an unknown one gets the root order of Unicode.
    explicit TCollation(std::string_view LocaleName);
    ~TCollation();
    TCollation(const TCollation&) = delete;
    TCollation& operator=(const TCollation&) = delete;

    // The same collation, for another thread.
    std::unique_ptr<TCollation> Copy() const;

    // The collation of the environment's locale now, for the calling thread;
    // made again when the environment names another locale.
    static const TCollation& Current();
    // The name of that locale: LC_ALL, else LC_COLLATE, else LANG, else "C".
    static std::string EnvironmentLocale();

    // Whether the order is the bytes' order.
    bool ByteOrder() const { return FCollator == nullptr; }

    // Below 0 when A comes first. Texts that the locale collates alike
    // compare by their bytes, so that only equal texts give 0.
    int Compare(std::string_view A, std::string_view B) const;

    // A key whose byte order (std::string's comparison) is the order of
    // Compare: the collation's key, then the text's own bytes.
    std::string SortKey(std::string_view Text) const;

    // Appends the collation's key of Text to Keys, ending in the one zero
    // byte it holds; texts collated alike have equal keys, which their bytes
    // then order. Nothing under the bytes' order. For many keys in one pool.
    void AppendCollationKey(std::string& Keys, std::string_view Text) const;

    // The same three for texts in UTF-8 (the tags' own texts), in one order
    // with the Latin-1 ones: a text of Latin-1 has the same place in either
    // form, so that lists that show both kinds sort them together.
    int CompareUtf8(std::string_view A, std::string_view B) const;
    std::string SortKeyOfUtf8(std::string_view Utf8) const;
    void AppendCollationKeyOfUtf8(std::string& Keys, std::string_view Utf8) const;

private:
    // Appends the collation's key of FUnits to Keys, ending in its zero byte.
    void AppendKeyOfUnits(std::string& Keys) const;

    struct TCloser {
        void operator()(UCollator* Collator) const;
    };
    std::unique_ptr<UCollator, TCloser> FCollator;  // none for the bytes' order
    mutable std::u16string FUnits;                  // the text being collated, in UTF-16
};

}  // namespace orvanta
