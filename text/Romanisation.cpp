#include "text/Romanisation.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>

#include "text/CaselessScripts.h"
#include "text/Hepburn.h"
#include "text/JapaneseReading.h"
#include "text/JapaneseText.h"
#include "text/LatinLetters.h"

namespace orvanta {

namespace {

constexpr UChar32 ProlongedSoundMark = 0x30FC;  // ー
constexpr char16_t BgnSeparator = 0x00B7;       // the middle dot of "t·s", BGN's mark against "ts" for ц

enum class TRunKind { Plain, Cyrillic, Greek, Japanese, Kana, Han, Other };

UScriptCode ScriptOf(UChar32 c) {
    UErrorCode status = U_ZERO_ERROR;
    const UScriptCode script = uscript_getScript(c, &status);
    return U_SUCCESS(status) ? script : USCRIPT_UNKNOWN;
}

TRunKind KindOf(UChar32 c, bool japanese) {
    if (c <= 0xFF) return TRunKind::Plain;
    switch (ScriptOf(c)) {
        case USCRIPT_CYRILLIC: return TRunKind::Cyrillic;
        case USCRIPT_GREEK: return TRunKind::Greek;
        case USCRIPT_HAN: return japanese ? TRunKind::Japanese : TRunKind::Han;
        case USCRIPT_HIRAGANA:
        case USCRIPT_KATAKANA: return japanese ? TRunKind::Japanese : TRunKind::Kana;
        case USCRIPT_LATIN:
        case USCRIPT_COMMON:
        case USCRIPT_INHERITED:
        case USCRIPT_UNKNOWN: return TRunKind::Plain;
        default: return TRunKind::Other;
    }
}

bool IsMark(UChar32 c) {
    const int8_t type = u_charType(c);
    return type == U_NON_SPACING_MARK || type == U_ENCLOSING_MARK || type == U_COMBINING_SPACING_MARK;
}

// Whether d carries on the run that c began: the same kind (and, for the
// other scripts, the same script), a mark on its letters, or "ー" after kana.
bool ContinuesRun(TRunKind kind, UScriptCode script, UChar32 d, bool japanese) {
    if (IsMark(d)) return true;
    if (d == ProlongedSoundMark) return kind == TRunKind::Japanese || kind == TRunKind::Kana;
    if (KindOf(d, japanese) != kind) return false;
    return kind != TRunKind::Other || ScriptOf(d) == script;
}

// Belarusian when the text holds Ў; otherwise Ukrainian when it holds Є, І, Ї
// or Ґ; otherwise Russian.
TTransform CyrillicTransform(const icu::UnicodeString& text) {
    bool ukrainian = false;
    for (int32_t i = 0; i < text.length(); ++i) {
        switch (text.charAt(i)) {
            case 0x040E:
            case 0x045E: return TTransform::BelarusianLatin;
            case 0x0404:
            case 0x0454:
            case 0x0406:
            case 0x0456:
            case 0x0407:
            case 0x0457:
            case 0x0490:
            case 0x0491: ukrainian = true; break;
            default: break;
        }
    }
    return ukrainian ? TTransform::UkrainianLatin : TTransform::RussianLatin;
}

// The letters of Kazakh, Kyrgyz and Mongolian that even Any-Latin leaves, as
// those languages' own Latin alphabets write them.
icu::UnicodeString WithoutCyrillicLeft(const icu::UnicodeString& latin) {
    icu::UnicodeString result(latin);
    for (int32_t i = 0; i < result.length(); ++i) {
        switch (result.charAt(i)) {
            case 0x04AE: result.setCharAt(i, u'\u00DC'); break;  // Ү: Ü
            case 0x04AF: result.setCharAt(i, u'\u00FC'); break;  // ү: ü
            case 0x04E8: result.setCharAt(i, u'\u00D6'); break;  // Ө: Ö
            case 0x04E9: result.setCharAt(i, u'\u00F6'); break;  // ө: ö
            case 0x04B0: result.setCharAt(i, u'U'); break;       // Ұ
            case 0x04B1: result.setCharAt(i, u'u'); break;       // ұ
            case 0x04BA: result.setCharAt(i, u'H'); break;       // Һ
            case 0x04BB: result.setCharAt(i, u'h'); break;       // һ
            default: break;
        }
    }
    return result;
}

// A capital on its own (an initial, "Ж. Петров") as ICU writes it in a word
// of capitals ("ZH"): as the capital of a word instead ("Zh").
icu::UnicodeString AsInitial(const icu::UnicodeString& run, icu::UnicodeString latin) {
    if (run.countChar32() != 1 || !u_isupper(run.char32At(0)) || latin.countChar32() < 2) return latin;
    const int32_t second = latin.moveIndex32(0, 1);
    icu::UnicodeString rest(latin, second);
    return icu::UnicodeString(latin, 0, second) + rest.toLower();
}

bool HoldsScript(const icu::UnicodeString& text, UScriptCode script) {
    for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1)) {
        if (ScriptOf(text.char32At(i)) == script) return true;
    }
    return false;
}

// Half-width katakana (ｶﾀｶﾅ) as the full-width kana they stand for, so that
// they are read as kana.
icu::UnicodeString WithFullWidthKana(const icu::UnicodeString& text) {
    const auto half_width = [](char16_t c) { return c >= 0xFF61 && c <= 0xFF9F; };
    bool any = false;
    for (int32_t i = 0; i < text.length() && !any; ++i) any = half_width(text.charAt(i));
    if (!any) return text;
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfkc = icu::Normalizer2::getNFKCInstance(status);
    if (U_FAILURE(status)) return text;
    icu::UnicodeString result;
    int32_t i = 0;
    while (i < text.length()) {
        int32_t end = i;
        while (end < text.length() && half_width(text.charAt(end))) ++end;
        if (end > i) {
            result += nfkc->normalize(text.tempSubStringBetween(i, end), status);
            i = end;
        } else {
            result += text.charAt(i++);
        }
    }
    return result;
}

// Whether a word that follows needs a space before it: after a letter, a
// digit, or a mark that ends a clause (the ideographic ones of CJK texts too).
bool EndsWithWordCharacter(const icu::UnicodeString& text) {
    if (text.isEmpty()) return false;
    const UChar32 c = text.char32At(text.length() - 1);
    constexpr std::u16string_view ClauseEnds = u",.!?;:、。！？，．；：";
    return u_isalnum(c) || (c <= 0xFFFF && ClauseEnds.find(static_cast<char16_t>(c)) != std::u16string_view::npos);
}

}  // namespace

TRomanisation::TRomanisation(std::string JapaneseDictionary) : FJapaneseDictionary(std::move(JapaneseDictionary)) {}

TRomanisation::~TRomanisation() = default;

const TJapaneseReading& TRomanisation::Reading() const {
    std::call_once(FReadingMade, [this] { FReading = std::make_unique<TJapaneseReading>(FJapaneseDictionary); });
    return *FReading;
}

bool TRomanisation::ReadsJapanese() const { return Reading().Available(); }

std::string TRomanisation::Romanise(std::string_view Text, bool Japanese) const {
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString text =
        icu::UnicodeString::fromUTF8(icu::StringPiece(Text.data(), static_cast<int32_t>(Text.size())));
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_SUCCESS(status)) text = nfc->normalize(text, status);
    text = WithFullWidthKana(text);
    const bool japanese = Japanese && ReadsJapanese();

    icu::UnicodeString latin;
    bool after_caseless = false;  // the last piece was a run of a script without case
    int32_t i = 0;
    while (i < text.length()) {
        const UChar32 c = text.char32At(i);
        const TRunKind kind = KindOf(c, japanese);
        if (kind == TRunKind::Plain) {
            if (after_caseless && u_isalnum(c)) latin += u' ';
            after_caseless = false;
            latin.append(c);
            i = text.moveIndex32(i, 1);
            continue;
        }
        const UScriptCode script = ScriptOf(c);
        int32_t end = text.moveIndex32(i, 1);
        while (end < text.length() && ContinuesRun(kind, script, text.char32At(end), japanese)) {
            end = text.moveIndex32(end, 1);
        }
        const icu::UnicodeString source(text, i, end - i);
        icu::UnicodeString run(source);
        i = end;

        bool caseless = true;
        switch (kind) {
            case TRunKind::Cyrillic:
                FTransforms.Apply(CyrillicTransform(text), run);
                // Letters that the BGN/PCGN transform leaves (ђ, қ): Any-Latin.
                if (HoldsScript(run, USCRIPT_CYRILLIC)) {
                    FTransforms.Apply(TTransform::AnyLatin, run);
                    run = WithoutCyrillicLeft(run);
                }
                run.findAndReplace(icu::UnicodeString(BgnSeparator), icu::UnicodeString());
                run = AsInitial(source, run);
                caseless = false;
                break;
            case TRunKind::Greek:
                FTransforms.Apply(TTransform::GreekLatin, run);
                if (HoldsScript(run, USCRIPT_GREEK)) FTransforms.Apply(TTransform::AnyLatin, run);
                run = AsInitial(source, run);
                caseless = false;
                break;
            case TRunKind::Japanese: run = JapaneseInLatin(run, Reading(), FTransforms); break;
            case TRunKind::Kana:
                run = CapitalisedWords(icu::UnicodeString::fromUTF8(HepburnOf(run, FTransforms)));
                break;
            case TRunKind::Han: run = HanInLatin(run, FTransforms, FHanWords); break;
            case TRunKind::Other:
                run = OtherScriptInLatin(run, script, FTransforms);
                caseless = uscript_isCased(script) == 0;
                if (caseless) run = CapitalisedWords(WithoutToneMarks(run));
                break;
            case TRunKind::Plain: break;
        }
        if (caseless) {
            if (!run.isEmpty() && u_isalnum(run.char32At(0)) && EndsWithWordCharacter(latin)) latin += u' ';
        }
        after_caseless = caseless;
        latin += run;
    }
    return Latin1Of(latin, FTransforms);
}

}  // namespace orvanta
