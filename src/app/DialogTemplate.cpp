#include "app/DialogTemplate.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kestrune::app {
namespace {

// a*b/c rounded to the nearest integer, as dialog units are scaled.
int mulDiv(int a, int b, int c)
{
    const long long p = static_cast<long long>(a) * b;
    return static_cast<int>((p >= 0 ? p + c / 2 : p - c / 2) / c);
}

QWidget* createControl(QDialog& dialog, const ControlTemplate& c, const QPixmap& icon)
{
    const QString text = templateText(c.text);
    switch (c.kind) {
    case ControlKind::PushButton:
    case ControlKind::DefPushButton: {
        auto* b = new QPushButton(text, &dialog);
        // Inside a QDialog every push button is auto-default: Enter presses
        // the focused button, and otherwise the default one.
        b->setAutoDefault(true);
        b->setDefault(c.kind == ControlKind::DefPushButton);
        return b;
    }
    case ControlKind::StaticLeft:
    case ControlKind::StaticCenter: {
        auto* l = new QLabel(text, &dialog);
        l->setTextFormat(Qt::PlainText);
        l->setAlignment((c.kind == ControlKind::StaticCenter ? Qt::AlignHCenter : Qt::AlignLeft)
                        | Qt::AlignTop);
        return l;
    }
    case ControlKind::DropDownList:
        return new QComboBox(&dialog);
    case ControlKind::DropDown: {
        auto* box = new QComboBox(&dialog);
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);  // typing picks no item
        return box;
    }
    case ControlKind::Edit:
        return new QLineEdit(text, &dialog);
    case ControlKind::AutoCheckBox:
        return new QCheckBox(text, &dialog);
    case ControlKind::Icon: {
        auto* l = new QLabel(&dialog);
        l->setPixmap(icon);
        return l;
    }
    }
    return nullptr;
}

QRect controlGeometry(const DialogUnits& du, const ControlTemplate& c, const QWidget& w)
{
    QRect r = du.rect(c.x, c.y, c.w, c.h);
    if (c.kind == ControlKind::DropDownList || c.kind == ControlKind::DropDown) {
        // The template's height includes the dropped-down list; the closed
        // box is as tall as the style makes it.
        r.setHeight(w.sizeHint().height());
    } else if (c.kind == ControlKind::Icon) {
        // An icon control takes the size of its icon, as on Windows.
        if (const auto* l = qobject_cast<const QLabel*>(&w); l && !l->pixmap().isNull())
            r.setSize(l->pixmap().deviceIndependentSize().toSize());
    }
    return r;
}

// A static text or check box whose text is wider than its template (a
// translation, or a font wider than the one the template was made for)
// grows to the right, or on both sides when centred, so that nothing is
// cut. Texts that fit keep the template's geometry.
void fitText(const ControlTemplate& c, QWidget& w)
{
    const bool text = c.kind == ControlKind::StaticLeft || c.kind == ControlKind::StaticCenter
                      || c.kind == ControlKind::AutoCheckBox;
    const int missing = w.sizeHint().width() - w.width();
    if (!text || missing <= 0)
        return;
    QRect r = w.geometry();
    if (c.kind == ControlKind::StaticCenter)
        r.moveLeft(r.left() - missing / 2);
    r.setWidth(r.width() + missing);
    w.setGeometry(r);
}

} // namespace

QString templateText(const char* text)
{
    return text ? QCoreApplication::translate("Templates", text) : QString();
}

DialogUnits::DialogUnits(const QFont& font)
{
    const QFontMetrics fm(font);
    const int width52 = fm.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    m_baseX = (width52 / 26 + 1) / 2;
    m_baseY = fm.height();
}

int DialogUnits::x(int units) const
{
    return mulDiv(units, m_baseX, 4);
}

int DialogUnits::y(int units) const
{
    return mulDiv(units, m_baseY, 8);
}

QRect DialogUnits::rect(int x0, int y0, int w, int h) const
{
    return QRect(x(x0), y(y0), x(w), y(h));
}

QFont templateFont(const DialogTemplate& tmpl)
{
    QFont f = QApplication::font();
    f.setPointSize(tmpl.pointSize);
    return f;
}

QString controlName(int id)
{
    return QStringLiteral("control_%1").arg(id);
}

DialogControls::DialogControls(QDialog& dialog, const DialogTemplate& tmpl, const QPixmap& icon)
    : m_tmpl(tmpl)
{
    dialog.setWindowTitle(templateText(tmpl.caption));
    // Caption, window menu and close button; no minimise, maximise or help.
    dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    const QFont font = templateFont(tmpl);
    dialog.setFont(font);
    const DialogUnits du(font);
    dialog.setFixedSize(du.x(tmpl.w), du.y(tmpl.h));

    QWidget* previous = nullptr;
    for (const ControlTemplate& c : tmpl.controls) {
        QWidget* w = createControl(dialog, c, icon);
        w->setObjectName(controlName(c.id));
        w->setGeometry(controlGeometry(du, c, *w));
        fitText(c, *w);
        const bool isStatic = c.kind == ControlKind::StaticLeft
                              || c.kind == ControlKind::StaticCenter || c.kind == ControlKind::Icon;
        if (!isStatic)
            w->setFocusPolicy((c.style & TabStop) ? Qt::StrongFocus : Qt::ClickFocus);
        if (c.style & Hidden)
            w->setHidden(true);
        if (c.style & Disabled)
            w->setEnabled(false);
        if (!isStatic) {
            if (previous)
                QWidget::setTabOrder(previous, w);
            previous = w;
        }
        m_widgets.push_back(w);
    }
    // A label's mnemonic, and screen readers, lead to the control it names.
    for (std::size_t i = 0; i < m_widgets.size(); ++i) {
        if (auto* label = qobject_cast<QLabel*>(m_widgets[i]); label && tmpl.controls[i].labels != 0)
            label->setBuddy(item(tmpl.controls[i].labels));
    }
}

std::vector<QWidget*> DialogControls::labelsOf(int id) const
{
    std::vector<QWidget*> labels;
    for (std::size_t i = 0; i < m_widgets.size(); ++i) {
        if (m_tmpl.controls[i].labels == id)
            labels.push_back(m_widgets[i]);
    }
    return labels;
}

void DialogControls::setShown(int id, bool shown) const
{
    if (QWidget* w = item(id))
        w->setVisible(shown);
    for (QWidget* label : labelsOf(id))
        label->setVisible(shown);
}

QWidget* DialogControls::item(int id) const
{
    for (std::size_t i = 0; i < m_widgets.size(); ++i) {
        if (m_tmpl.controls[i].id == id)
            return m_widgets[i];
    }
    return nullptr;
}

} // namespace kestrune::app
