#pragma once
// The user's messages as message boxes: warning icon, one OK button, the
// executable's name (without extension) as the title, the optional detail as
// the box's informative text. Only the program's main uses this; tests record
// messages instead, so nothing modal is ever left waiting for a human.

#include "core/UserMessages.h"

#include <QPointer>
#include <QWidget>

namespace kestrune::app {

class MessageBoxMessages final : public UserMessages {
public:
    // The window the boxes belong to (centred on, modal over).
    void setOwner(QWidget* owner) { m_owner = owner; }

    void showMessage(const QString& text, const QString& detail = QString()) override;

    // The executable's file name without its extension.
    static QString applicationTitle();

private:
    QPointer<QWidget> m_owner;
};

} // namespace kestrune::app
