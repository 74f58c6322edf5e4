#pragma once
// The application object and the program's error reporting: an exception
// that leaves an event handler is shown in an error box whose caption is the
// application's title, and the program carries on.

#include <QApplication>
#include <QString>

#include <exception>
#include <string>
#include <utility>

namespace orvanta {

// The application's title: the caption of every error box.
QString ApplicationTitle();

// The text of an error box for an exception's message: the message with a
// full stop added when its last character sorts after the full stop.
QString ErrorBoxText(const std::string& Message);

// Shows an error box with Message.
void ReportError(const std::string& Message);

// Shows the exception that is being handled (call inside a catch block).
void ReportCurrentException();

// Runs an event handler; an exception that leaves it is shown in an error
// box. Qt's own signal machinery must never see an exception, so every
// handler that a signal reaches runs through here.
template <typename Handler>
void RunHandler(Handler&& handler) noexcept {
    try {
        std::forward<Handler>(handler)();
    } catch (...) {
        ReportCurrentException();
    }
}

class TOrvantaApplication : public QApplication {
    Q_OBJECT

public:
    TOrvantaApplication(int& argc, char** argv);

    // Delivers every event; an exception that escapes an event handler is
    // shown in an error box instead of ending the program.
    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace orvanta
