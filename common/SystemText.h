#pragma once
// The pieces that error messages are made of, and the one way a message
// gives the system's reason for a failed call: what failed, the file in it
// quoted, then ". " and the system's own words ("Cannot open file "a.mp3".
// No such file or directory").

#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "common/EscapedText.h"

namespace orvanta {

// Text between double quotes, as messages name files and folders (and quote
// texts), escaped by the one rule so that it stays on the message's line.
inline std::string Quoted(std::string_view Text) {
    std::string quoted;
    quoted.reserve(Text.size() + 2);
    quoted += '"';
    quoted += EscapedText(Text);
    quoted += '"';
    return quoted;
}

// Whether Message names the file at Path, quoted or in front of it, in the
// form that messages give it.
inline bool MentionsFile(std::string_view Message, std::string_view Path) {
    return Message.find(EscapedText(Path)) != std::string_view::npos;
}

// The system's own words for an errno value ("No such file or directory"),
// safe on any thread.
inline std::string SystemReason(int Error) {
    char buffer[256];
    return ::strerror_r(Error, buffer, sizeof buffer);
}

// What failed, then why: "Cannot write to standard output. No space left on
// device". Reason is the system's (SystemReason, or a std::error_code's
// message).
inline std::string SystemErrorText(std::string_view What, std::string_view Reason) {
    std::string text(What);
    text += ". ";
    text += Reason;
    return text;
}

inline std::string SystemErrorText(std::string_view What, int Error) {
    return SystemErrorText(What, SystemReason(Error));
}

// What failed on a file, "%s" standing where the file goes: "Cannot open file
// %s". A text without its "%s" does not build.
class TFileAction {
public:
    consteval TFileAction(const char* Text) : FText(Text), FAt(FText.find("%s")) {
        if (FAt == std::string_view::npos) throw "a file action names its file with %s";
    }

    // The action with File, quoted, in place of the "%s".
    std::string With(std::string_view File) const {
        std::string text(FText.substr(0, FAt));
        text += Quoted(File);
        text += FText.substr(FAt + 2);
        return text;
    }

private:
    std::string_view FText;
    std::size_t FAt;
};

// The action on File, then why: "Cannot read the folder "/music". Permission
// denied".
inline std::string FileErrorText(const TFileAction& Action, std::string_view File, std::string_view Reason) {
    return SystemErrorText(Action.With(File), Reason);
}

inline std::string FileErrorText(const TFileAction& Action, std::string_view File, int Error) {
    return FileErrorText(Action, File, SystemReason(Error));
}

// A failure on one file whose reason is known only where it happens:
// Failure(errno), Failure("it is not a regular file").
class TFileFailure {
public:
    TFileFailure(const TFileAction& Action, std::string File) : FAction(Action), FFile(std::move(File)) {}
    std::string operator()(std::string_view Reason) const { return FileErrorText(FAction, FFile, Reason); }
    std::string operator()(int Error) const { return FileErrorText(FAction, FFile, Error); }

private:
    TFileAction FAction;
    std::string FFile;
};

// Another library's own message with the system's reason after it, where that
// library's message already says what failed: "unable to open database file
// (Permission denied)".
inline std::string WithSystemReason(std::string_view Message, int Error) {
    std::string text(Message);
    text += " (";
    text += SystemReason(Error);
    text += ')';
    return text;
}

}  // namespace orvanta
