#pragma once
// How a result is told to the user. The dialog shows a message box, the
// command line writes to standard error, tests record the texts.

#include "model/CommandResult.h"

#include <QString>

namespace kestrune {

class UserMessages {
public:
    virtual ~UserMessages() = default;
    // text: the message itself; detail: an optional second paragraph (the
    // reason and what to do).
    virtual void showMessage(const QString& text, const QString& detail = QString()) = 0;

    // Shows the result's message, if it has one; passes the result on.
    const CommandResult& show(const CommandResult& result)
    {
        if (!result.message.isEmpty())
            showMessage(result.message, result.detail);
        return result;
    }
};

} // namespace kestrune
