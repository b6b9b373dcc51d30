#pragma once
// Questions the main window asks before it changes the settings file: a yes
// or no, and a line of text. The program asks them in modal boxes
// (DialogQuestions); tests answer them from a script, so nothing modal is
// ever left waiting for a human.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

namespace kestrune::app {

class UserQuestions {
public:
    virtual ~UserQuestions() = default;
    // A yes or no question; true only for yes (No is the default answer).
    virtual bool confirm(const QString& text) = 0;
    // One line of text, starting from `initial`; nullopt when cancelled.
    virtual std::optional<QString> askText(const QString& label, const QString& initial) = 0;
};

// The questions as message and input boxes over the owner window, with the
// executable's name as their title (as the message boxes have).
class DialogQuestions final : public UserQuestions {
public:
    void setOwner(QWidget* owner) { m_owner = owner; }

    bool confirm(const QString& text) override;
    std::optional<QString> askText(const QString& label, const QString& initial) override;

private:
    QPointer<QWidget> m_owner;
};

} // namespace kestrune::app
