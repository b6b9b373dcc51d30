#pragma once
// What a command did, for whoever shows it: the dialog puts the message in a
// box, kestrunectl prints it and takes its exit status from the status.

#include <QString>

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

    static CommandResult done(QString message = {}) { return {Status::Done, std::move(message), {}}; }
    static CommandResult refused(QString message, QString detail = {})
    {
        return {Status::Refused, std::move(message), std::move(detail)};
    }
    static CommandResult failed(QString message, QString detail = {})
    {
        return {Status::Failed, std::move(message), std::move(detail)};
    }

    bool ok() const { return status == Status::Done; }
    explicit operator bool() const { return ok(); }
};

} // namespace kestrune
