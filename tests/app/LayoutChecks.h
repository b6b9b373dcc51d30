#pragma once
// What the layout tests check of a window on screen: no shown text cut by
// its control, no two controls over each other, everything inside the window.

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>

#include <vector>

namespace kestrune::test {

// Why a shown control's text does not fit it, or an empty string.
inline QString cutText(QWidget* w)
{
    const QFontMetrics fm = w->fontMetrics();
    const QString name = w->objectName();
    if (auto* label = qobject_cast<QLabel*>(w)) {
        if (label->sizeHint().width() > label->width() || fm.height() > label->height())
            return name + QStringLiteral(" \"") + label->text() + QLatin1Char('"');
    } else if (auto* check = qobject_cast<QCheckBox*>(w)) {
        if (check->sizeHint().width() > check->width())
            return name + QStringLiteral(" \"") + check->text() + QLatin1Char('"');
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        if (fm.horizontalAdvance(button->text()) + fm.averageCharWidth() > button->width())
            return name + QStringLiteral(" \"") + button->text() + QLatin1Char('"');
    } else if (auto* box = qobject_cast<QComboBox*>(w); box && !box->isEditable()) {
        if (box->sizeHint().width() > box->width())
            return name + QStringLiteral(" items");
    }
    QLineEdit* edit = qobject_cast<QLineEdit*>(w);
    if (auto* box = qobject_cast<QComboBox*>(w); box && box->isEditable())
        edit = box->lineEdit();
    if (edit && !edit->placeholderText().isEmpty()) {
        // The text area of the field: its width less the frame and margins.
        const int room = edit->width() - 2 * 2 - edit->textMargins().left() - edit->textMargins().right() - 4;
        const int needed = fm.horizontalAdvance(edit->placeholderText());
        if (needed > room)
            return name + QStringLiteral(" placeholder \"%1\": %2 px in %3").arg(edit->placeholderText()).arg(needed).arg(room);
    }
    return QString();
}

// The controls a person reads or uses in a window laid out by layouts: its
// labels, buttons, fields, lists and spin boxes (not the parts those are
// made of).
inline std::vector<QWidget*> shownControls(QWidget& window)
{
    std::vector<QWidget*> out;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        const bool control = qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w)
                             || qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w)
                             || qobject_cast<QAbstractSpinBox*>(w);
        const QWidget* parent = w->parentWidget();
        const bool part = parent && parent != &window
                          && (qobject_cast<const QComboBox*>(parent) || qobject_cast<const QAbstractSpinBox*>(parent));
        if (control && !part && w->isVisibleTo(&window))
            out.push_back(w);
    }
    return out;
}

// What is wrong with the layout of `controls` in `window`: cut texts,
// controls over each other or outside the window. Empty when all is well.
inline QStringList layoutProblems(QWidget& window, const std::vector<QWidget*>& controls)
{
    QStringList problems;
    std::vector<std::pair<QWidget*, QRect>> placed;
    for (QWidget* w : controls) {
        if (!w->isVisibleTo(&window))
            continue;
        const QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                        : w->objectName();
        if (const QString cut = cutText(w); !cut.isEmpty())
            problems.append(QStringLiteral("cut: %1 (%2)").arg(cut, name));
        const QRect r(w->mapTo(&window, QPoint(0, 0)), w->size());
        if (!window.rect().contains(r))
            problems.append(QStringLiteral("outside the window: %1").arg(name));
        for (const auto& [other, otherRect] : placed) {
            if (otherRect.intersects(r))
                problems.append(QStringLiteral("overlap: %1 and %2").arg(other->objectName(), name));
        }
        placed.emplace_back(w, r);
    }
    return problems;
}

} // namespace kestrune::test
