#pragma once
// A line under the main dialog's buttons for a settings file whose code page
// was only guessed from the locale while its bytes read cleanly in another
// (Big5, GBK, Shift-JIS, 949): it names the likely code page and offers, with
// a button for each, to read the file in it for the rest of the run. After
// the switch it says how to keep that choice (--codepage, KESTRUNE_CODEPAGE)
// until the next command. The dialog places it and asks the core what to
// offer and to switch; the line only shows and passes on the click.

#include "settings/ini/CodePage.h"

#include <QList>
#include <QWidget>

#include <functional>

class QGridLayout;
class QLabel;
class QPushButton;

namespace kestrune::app {

class CodePageLine final : public QWidget {
    Q_OBJECT

public:
    // Made on the dialog, as wide as the dialog's other lines; hidden until
    // it has something to say.
    explicit CodePageLine(QWidget& dialog);

    // Offers to read fileName in one of likelier, the file having been read
    // in `read`; hides the line when likelier is empty.
    void offer(const QString& fileName, const ini::CodePage& read, const QList<ini::CodePage>& likelier);
    // Called with the code page of the button pressed.
    void setOnRead(std::function<void(const ini::CodePage&)> onRead) { m_onRead = std::move(onRead); }
    // After the switch: the text of its result, without buttons.
    void sayRead(const QString& text);
    // Hides the text sayRead showed (a later command has run); an offer stays.
    void dropReadText();

    bool offering() const { return !isHidden() && !m_buttons.isEmpty(); }
    QLabel* label() const { return m_label; }
    const QList<QPushButton*>& buttons() const { return m_buttons; }

Q_SIGNALS:
    // Shown, hidden or its height changed: the dialog lays its lines out again.
    void changed();

private:
    void removeButtons();
    void showText(const QString& text);
    void hideLine();

    QLabel* m_label;
    QGridLayout* m_buttonGrid;
    QList<QPushButton*> m_buttons;
    std::function<void(const ini::CodePage&)> m_onRead;
};

} // namespace kestrune::app
