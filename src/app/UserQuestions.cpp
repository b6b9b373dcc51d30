/*
 * Asks each question in a modal box over the owner, blocking the caller until it is answered, and
 * hands back a plain value.
 */
#include "app/UserQuestions.h"

#include "app/MessageBoxMessages.h"

#include <QInputDialog>
#include <QMessageBox>

namespace kestrune::app {

bool DialogQuestions::confirm(const QString& text)
{
    QMessageBox box(QMessageBox::Question, MessageBoxMessages::applicationTitle(), text,
                    QMessageBox::Yes | QMessageBox::No, m_owner);
    box.setDefaultButton(QMessageBox::No);
    // Anything but Yes counts as a refusal, Escape included.
    return box.exec() == QMessageBox::Yes;
}

std::optional<QString> DialogQuestions::askText(const QString& label, const QString& initial)
{
    bool ok = false;
    const QString text = QInputDialog::getText(m_owner, MessageBoxMessages::applicationTitle(), label,
                                               QLineEdit::Normal, initial, &ok);
    // ok tells a cancel from an empty line that was accepted, which is returned as an empty
    // string.
    if (!ok)
        return std::nullopt;
    return text;
}

} // namespace kestrune::app
