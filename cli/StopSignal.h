#pragma once
namespace orvanta {

// Ctrl-C during a long job: the first SIGINT only asks the job to stop at its
// next check point; a second one ends the program at once, as usual.

class TStopSignal {
public:
    // Installs the handler for as long as the object lives.
    TStopSignal();
    ~TStopSignal();
    TStopSignal(const TStopSignal&) = delete;
    TStopSignal& operator=(const TStopSignal&) = delete;

    // Whether SIGINT has arrived since the object was made.
    bool Requested() const;
};

}  // namespace orvanta
