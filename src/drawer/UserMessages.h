#pragma once
// How the core tells the user something. The dialog shows a message box, the
// command line writes to standard error, tests record the texts.

#include <QString>

namespace kestrune {

class UserMessages {
public:
    virtual ~UserMessages() = default;
    // text: the message itself; detail: an optional second paragraph (the
    // reason and what to do).
    virtual void showMessage(const QString& text, const QString& detail = QString()) = 0;
};

} // namespace kestrune
