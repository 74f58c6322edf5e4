#pragma once
// What a job over many songs (an import, a save of tags, an update from the
// files) tells the user at its end: a short summary, and a line for each file
// that failed, however many there are.

#include <string>
#include <vector>

#include "common/CountText.h"  // CountOf, for the summaries
#include "common/ErrorText.h"
#include "common/SystemText.h"

namespace orvanta {

struct TJobReport {
    std::string Summary;               // a sentence or two; empty when there is nothing to tell
    std::vector<std::string> Details;  // one line a file: its name and the reason
};

// One line of the details: the file as the job showed it (its name, or its
// path below the folder handed over), then the reason, so that a list of
// many reads down its names.
// The name is escaped as messages quote names, so that each file is one line.
inline std::string FailureLine(const std::string& Shown, const std::string& Message) {
    return EscapedText(Shown) + ": " + ErrorMessageText(Message);
}

// The message of a file that failed, for a box of its own: as it is where it
// names the file, otherwise with the file's path in front.
inline std::string FailureText(const std::string& Path, const std::string& Message) {
    std::string text = ErrorMessageText(Message);
    if (MentionsFile(text, Path)) return text;
    return EscapedText(Path) + ": " + text;
}

}  // namespace orvanta
