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
    // The whole message of each file whose line gives its reason in a few
    // words, for the reader who wants to know more.
    std::vector<std::string> FullReasons;
};

// One line of the details: the file as the job showed it (its name, or its
// path below the folder handed over), then the reason, so that a list of
// many reads down its names: "empty.mp3 — the file is empty". The name is
// escaped as messages quote names, so that each file is one line; a whole
// message comes as ErrorMessageText gives it.
inline std::string FailureLine(const std::string& Shown, const std::string& Reason) {
    return EscapedText(Shown) + " \u2014 " + Reason;
}

// The details of a file that failed, its reason in a few words where the
// import has them (Reason, empty otherwise) and its whole Message in
// FullReasons then.
inline void AddFailure(TJobReport& Report, const std::string& Shown, const std::string& Message,
                       const std::string& Reason) {
    if (Reason.empty() || Reason == ErrorMessageText(Message)) {
        Report.Details.push_back(FailureLine(Shown, ErrorMessageText(Message)));
        return;
    }
    Report.Details.push_back(FailureLine(Shown, Reason));
    Report.FullReasons.push_back(EscapedText(Shown) + ": " + ErrorMessageText(Message));
}

// A file that failed, as plain text says it (the terminal, a message of its
// own): "empty.mp3: the file is empty", and where that is the reason in a
// few words, the whole message on an indented line below it. Shown comes as
// the caller shows names (escaped).
inline std::string FailureParagraph(const std::string& Shown, const std::string& Message, const std::string& Reason) {
    const std::string whole = ErrorMessageText(Message);
    if (Reason.empty() || Reason == whole) return Shown + ": " + whole;
    return Shown + ": " + Reason + "\n  " + whole;
}

// The message of a file that failed, for a box of its own: as it is where it
// names the file, otherwise with the file's path in front.
inline std::string FailureText(const std::string& Path, const std::string& Message) {
    std::string text = ErrorMessageText(Message);
    if (MentionsFile(text, Path)) return text;
    return EscapedText(Path) + ": " + text;
}

}  // namespace orvanta
