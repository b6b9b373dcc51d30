#pragma once
// Dialog templates kept as data, and the code that turns one into widgets.
// Positions and sizes are in dialog units, which scale with the dialog's
// font: one horizontal unit is a quarter of the font's average character
// width, one vertical unit an eighth of its character height. Building every
// dialog from a table keeps the ids, texts, geometry and tab order in one
// place instead of in hand-written widget code.

#include <QFont>
#include <QPixmap>
#include <QRect>

#include <span>
#include <vector>

class QDialog;
class QWidget;

namespace kestrune::app {

enum class ControlKind {
    PushButton,
    DefPushButton,  // the dialog's default button (Enter presses it)
    StaticLeft,
    StaticCenter,
    DropDownList,   // combo box the user can only choose from
    DropDown,       // combo box the user can choose from or type into
    Edit,
    AutoCheckBox,
    Icon,           // shows the application icon at its own size
};

// Style flags of a control; the ones Qt has no use for are kept so the
// tables read like the templates they stand for.
enum ControlStyle : unsigned {
    StyleNone = 0,
    Hidden = 1u << 0,
    Disabled = 1u << 1,
    TabStop = 1u << 2,
    Group = 1u << 3,
    Sorted = 1u << 4,
    VScroll = 1u << 5,
    Border = 1u << 6,
    AutoHScroll = 1u << 7,
};

inline constexpr int kNoId = -1;  // a static text nobody refers to

struct ControlTemplate {
    ControlKind kind;
    int id;
    // UTF-8; shown translated in the context "Templates".
    const char* text;
    int x, y, w, h;
    unsigned style;
    // A static text: the id of the control it names (its buddy), which it
    // is hidden and shown with; 0: none.
    int labels = 0;
};

struct DialogTemplate {
    int id;
    const char* caption;  // UTF-8, translated as text is
    int w, h;
    int pointSize;
    std::span<const ControlTemplate> controls;
};

// Dialog units to pixels for one font.
class DialogUnits {
public:
    explicit DialogUnits(const QFont& font);
    DialogUnits(int baseX, int baseY) : m_baseX(baseX), m_baseY(baseY) {}

    int x(int units) const;
    int y(int units) const;
    QRect rect(int x, int y, int w, int h) const;
    int baseX() const { return m_baseX; }
    int baseY() const { return m_baseY; }

private:
    int m_baseX;  // average character width in pixels
    int m_baseY;  // character height in pixels
};

// The controls of one dialog, created from its template in template order.
class DialogControls {
public:
    // Sets the dialog's caption, font, fixed size and frame, then creates
    // every control at its place with tab order = template order. `icon` is
    // what Icon controls show.
    DialogControls(QDialog& dialog, const DialogTemplate& tmpl, const QPixmap& icon = {});

    // The control with this id (the first one, for kNoId), or nullptr.
    QWidget* item(int id) const;
    template <class W>
    W* item(int id) const { return qobject_cast<W*>(item(id)); }

    // Every control, in template order.
    const std::vector<QWidget*>& inOrder() const { return m_widgets; }
    // The static texts that name the control with this id.
    std::vector<QWidget*> labelsOf(int id) const;
    // Shows or hides the control with this id together with its labels.
    void setShown(int id, bool shown) const;

private:
    const DialogTemplate& m_tmpl;
    std::vector<QWidget*> m_widgets;
};

// The font a template asks for: the application's font at the template's
// point size (the Windows dialog font does not exist here).
QFont templateFont(const DialogTemplate& tmpl);

// A template's text (caption or control text) in the language installed.
QString templateText(const char* text);

// Object name given to the control with this id, e.g. "control_1004".
QString controlName(int id);

} // namespace kestrune::app
