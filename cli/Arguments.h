#pragma once
// The command line of one command, parsed by hand: long options (with their
// value as the next word or after "="), operands, and "--" to end the options
// so that a file name may begin with a dash.

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/Exception.h"

namespace orvanta {

// A command line that the program cannot run as written; exit code 2.
class EUsageError : public Exception {
public:
    using Exception::Exception;
};

struct TOptionSpec {
    std::string_view Name;  // with its dashes, e.g. "--genre"
    bool TakesValue = false;
};

struct TParsedArguments {
    bool Help = false;
    std::map<std::string, std::string> Options;  // option name -> value ("" for a flag)
    std::vector<std::string> Operands;

    bool Has(const std::string& Name) const { return Options.count(Name) != 0; }
};

// Parses the words after the command name. "--help" and "-h" anywhere before
// "--" ask for help. An unknown or repeated option, or one without its value,
// raises EUsageError.
TParsedArguments ParseArguments(std::span<const std::string> Words, std::span<const TOptionSpec> Options);

constexpr std::size_t kAnyNumber = static_cast<std::size_t>(-1);

// Raises EUsageError unless the operand count lies within Min..Max.
void RequireOperands(const TParsedArguments& Arguments, std::size_t Min, std::size_t Max);

// A file operand as the full path that the file dialogs hand over; an empty
// one raises EUsageError. FullPathOperands does so for every operand.
std::string FullPathOperand(const std::string& Given);
std::vector<std::string> FullPathOperands(const TParsedArguments& Arguments);

}  // namespace orvanta
