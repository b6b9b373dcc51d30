/*
 * A wrapping label that fits its height to its text and signals the dialog after a visible change.
 */
#include "app/NoticeLine.h"

#include "app/DialogTemplate.h"

#include <QDialog>

#include <algorithm>

namespace kestrune::app {

NoticeLine::NoticeLine(QDialog& dialog) : QLabel(&dialog), m_lineHeight(0)
{
    setObjectName(QStringLiteral("noticeLine"));
    // Across the dialog, as the line after OPEN; a longer text wraps.
    setGeometry(DialogUnits(dialog.font()).rect(7, 128, 124, 9));
    // Kept as the smallest height say() may set, so a short text still fills the template's line.
    m_lineHeight = height();
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    hide();
}

void NoticeLine::say(const QString& text)
{
    if (text == this->text() && !isHidden())
        return;
    setText(text);
    resize(width(), std::max(heightForWidth(width()), m_lineHeight));
    show();
    Q_EMIT changed();
}

void NoticeLine::clear()
{
    // Already hidden means no layout change, so no signal.
    if (isHidden())
        return;
    QLabel::clear();
    hide();
    Q_EMIT changed();
}

} // namespace kestrune::app
