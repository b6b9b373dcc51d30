#pragma once
// What a command did, for whoever shows it: the dialog puts the message in a
// box, kestrunectl prints it and takes its exit status from the status.

#include <QString>

#include <chrono>
#include <optional>

namespace kestrune {

struct CommandResult {
    enum class Status {
        Done,     // the command did what was asked; message may say the answer
        Refused,  // not done: the input or the selection does not allow it
        Failed,   // not done: the ports or the settings file failed
    };

    Status status = Status::Done;
    QString message;  // empty: nothing to tell
    QString detail;   // a second paragraph: the reason and what to do
    // A command whose wait a stop cut short (the Stop button, Escape, a stop
    // signal): a pulse, how long it had run when its end (the close value,
    // the line dropped) was written; a serial drawer's warm-up, how long it
    // had warmed up, nothing sent. The status is then Failed, as the command
    // did not do what was asked; no "reported open" check follows.
    std::optional<std::chrono::milliseconds> stoppedAfter;

    static CommandResult done(QString message = {}) { return make(Status::Done, std::move(message), {}); }
    static CommandResult refused(QString message, QString detail = {})
    {
        return make(Status::Refused, std::move(message), std::move(detail));
    }
    static CommandResult failed(QString message, QString detail = {})
    {
        return make(Status::Failed, std::move(message), std::move(detail));
    }
    static CommandResult cutShort(std::chrono::milliseconds after, QString message, QString detail = {})
    {
        CommandResult r = failed(std::move(message), std::move(detail));
        r.stoppedAfter = after;
        return r;
    }

    bool ok() const { return status == Status::Done; }
    bool stopped() const { return stoppedAfter.has_value(); }
    explicit operator bool() const { return ok(); }

private:
    static CommandResult make(Status status, QString message, QString detail)
    {
        CommandResult r;
        r.status = status;
        r.message = std::move(message);
        r.detail = std::move(detail);
        return r;
    }
};

} // namespace kestrune
