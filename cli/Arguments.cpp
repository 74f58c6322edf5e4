/*
 * Sorts a command's words into options and operands, then checks the operands and makes full paths
 * of them. ParseArguments goes through the words once, left to right, matching options against the
 * specs that the command passes in. It does not judge the number of operands: the caller runs
 * RequireOperands on the result.
 */
#include "cli/Arguments.h"

#include <algorithm>
#include <filesystem>

namespace orvanta {

namespace {

const TOptionSpec* FindOption(std::span<const TOptionSpec> options, const std::string& name) {
    const auto it =
        std::find_if(options.begin(), options.end(), [&](const TOptionSpec& option) { return option.Name == name; });
    return it == options.end() ? nullptr : &*it;
}

}  // namespace

TParsedArguments ParseArguments(std::span<const std::string> Words, std::span<const TOptionSpec> Options) {
    TParsedArguments parsed;
    bool options_ended = false;
    for (std::size_t i = 0; i < Words.size(); ++i) {
        const std::string& word = Words[i];
        // A lone "-" is an operand, as most tools take it.
        if (options_ended || word.size() < 2 || word[0] != '-') {
            parsed.Operands.push_back(word);
            continue;
        }
        if (word == "--") {
            options_ended = true;
            continue;
        }
        // Parsing goes on after this, so a wrong option later in the line still raises.
        if (word == "--help" || word == "-h") {
            parsed.Help = true;
            continue;
        }
        // Only the first "=" splits: "--title=a=b" gives "--title" and "a=b". Without one, equals
        // is npos and substr takes the whole word.
        const auto equals = word.find('=');
        const std::string name = word.substr(0, equals);
        const TOptionSpec* option = FindOption(Options, name);
        if (!option) throw EUsageError("unknown option '" + name + "'");
        if (parsed.Has(name)) throw EUsageError("option '" + name + "' given twice");
        std::string value;
        if (option->TakesValue) {
            if (equals != std::string::npos) {
                value = word.substr(equals + 1);
            } else if (i + 1 < Words.size()) {
                // The next word is the value whatever it looks like, even "--" or "--help"; ++i
                // keeps the loop from reading it again.
                value = Words[++i];
            } else {
                throw EUsageError("option '" + name + "' needs a value");
            }
        } else if (equals != std::string::npos) {
            throw EUsageError("option '" + name + "' takes no value");
        }
        parsed.Options.emplace(name, std::move(value));
    }
    return parsed;
}

void RequireOperands(const TParsedArguments& Arguments, std::size_t Min, std::size_t Max) {
    const std::size_t count = Arguments.Operands.size();
    if (count < Min) throw EUsageError("missing operand");
    // Operands[Max] is the first one too many: with Max 1 and operands a, b, c it names b.
    if (count > Max) throw EUsageError("unexpected operand '" + Arguments.Operands[Max] + "'");
}

std::string FullPathOperand(const std::string& Given) {
    if (Given.empty()) throw EUsageError("empty file name");
    // Resolves "." and ".." in the text alone, so the file need not exist and links are not
    // followed.
    return std::filesystem::absolute(Given).lexically_normal().string();
}

std::vector<std::string> FullPathOperands(const TParsedArguments& Arguments) {
    std::vector<std::string> paths;
    paths.reserve(Arguments.Operands.size());
    for (const std::string& given : Arguments.Operands) paths.push_back(FullPathOperand(given));
    return paths;
}

}  // namespace orvanta
