#pragma once
// The text of an SQL statement, and the gate that keeps values out of it.
//
// A TStatementText is made only from compile-time constants: a string
// literal, a constexpr table of them, or pieces of those joined with "+" (a
// table's name into a statement, say). No constructor takes a std::string, a
// char pointer or a runtime array, so a text from a tag, a file name or the
// user cannot become part of a statement: it is bound to a "?" placeholder
// (TSqliteStatement) and reaches SQLite as a value, whatever bytes it holds (a
// quote, a backslash, a zero byte). Every statement of the program goes
// through this type (RunStatement, OpenQuery, Execute, TSqliteStatement), so
// a statement spliced from a value does not compile.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace orvanta {

// A value bound to one "?" of a statement: SQL NULL, an integer or a text,
// which goes by its length, whatever bytes it holds.
using TSqlValue = std::variant<std::monostate, std::int64_t, std::string>;

class TStatementText {
public:
    // A literal, or a constexpr array of characters. consteval: the text must
    // be known when the program is compiled; reading its last character makes
    // an array that the program fills at run time no constant expression.
    template <std::size_t N>
    consteval TStatementText(const char (&Literal)[N]) : FText(Literal, N - 1) {
        if (Literal[N - 1] != '\0') throw "a statement's text is a string literal";
    }

    constexpr std::string_view Text() const { return FText; }

    // Two pieces of statement text as one. Joined texts are kept for the
    // program's life, each distinct one once: they are made of constants, so
    // there are only as many as the code writes, and a TStatementText stays a
    // plain view that constexpr tables can hold.
    friend TStatementText operator+(const TStatementText& Head, const TStatementText& Tail);

private:
    struct TJoined {};
    constexpr TStatementText(std::string_view Joined, TJoined) : FText(Joined) {}

    std::string_view FText;
};

}  // namespace orvanta
