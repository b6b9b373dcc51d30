#pragma once
// A line under the main dialog's buttons for what holds the drawer commands
// back: the drawer test that runs (the drawer buttons are off meanwhile), or
// another command, of this or another program, that a command of the window
// waits for on the port bus. Hidden while there is nothing to say; the
// dialog places it with its other lines.

#include <QLabel>

class QDialog;

namespace kestrune::app {

class NoticeLine final : public QLabel {
    Q_OBJECT

public:
    explicit NoticeLine(QDialog& dialog);

    void say(const QString& text);
    void clear();

Q_SIGNALS:
    // Shown, hidden or its height changed: the dialog lays its lines out again.
    void changed();

private:
    int m_lineHeight;
};

} // namespace kestrune::app
