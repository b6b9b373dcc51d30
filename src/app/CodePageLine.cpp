/*
 * Shows a wrapped label in one of two states: an offer with a button for each likelier code page,
 * or a result text with none. Both states first drop the old buttons and end in showText, which
 * fits the height and emits changed. Whether m_buttons is empty is what tells the two states
 * apart.
 */
#include "app/CodePageLine.h"

#include "app/DialogTemplate.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kestrune::app {

CodePageLine::CodePageLine(QWidget& dialog)
    : QWidget(&dialog), m_label(new QLabel(this)), m_buttonGrid(new QGridLayout)
{
    setObjectName(QStringLiteral("codePageLine"));
    // Across the dialog, as the line after OPEN; its height is what the
    // wrapped text and the buttons need.
    setGeometry(DialogUnits(dialog.font()).rect(7, 128, 124, 9));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_label->setWordWrap(true);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    column->addWidget(m_label);
    m_buttonGrid->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_buttonGrid);
    // Hidden through QWidget directly, so changed is not emitted during construction.
    QWidget::hide();
}

void CodePageLine::offer(const QString& fileName, const ini::CodePage& read, const QList<ini::CodePage>& likelier)
{
    removeButtons();
    if (likelier.isEmpty()) {
        hideLine();
        return;
    }
    QString likely = likelier.first().title();
    // Three titles A, B, C become "A, B" and then "A, B or C"; two become "A or B".
    for (qsizetype i = 1; i < likelier.size(); ++i) {
        likely = i + 1 < likelier.size() ? tr("%1, %2").arg(likely, likelier[i].title())
                                         : tr("%1 or %2").arg(likely, likelier[i].title());
    }
    int widest = 0;
    for (const ini::CodePage& codePage : likelier) {
        auto* button = new QPushButton(tr("Read as %1").arg(codePage.name()), this);
        button->setToolTip(tr("Reads %1 again in %2, for this run only").arg(fileName, codePage.title()));
        // The code page is captured by value, since likelier belongs to the caller and may be gone
        // by the click.
        connect(button, &QPushButton::clicked, this, [this, codePage] {
            if (m_onRead)
                m_onRead(codePage);
        });
        widest = std::max(widest, button->sizeHint().width());
        m_buttons.append(button);
    }
    // Two buttons a row where two whole texts fit side by side, else one.
    const int spacing = std::max(0, m_buttonGrid->horizontalSpacing());
    // With 6 pixels of spacing in a width of 130, buttons 60 wide pair up (126), while buttons 63
    // wide (132) get a row each.
    const int perRow = 2 * widest + spacing <= width() ? 2 : 1;
    for (qsizetype at = 0; at < m_buttons.size(); ++at)
        m_buttonGrid->addWidget(m_buttons[at], static_cast<int>(at / perRow), static_cast<int>(at % perRow));
    // One arg call fills all three places in a single pass, so a "%2" inside a file name stays
    // literal.
    showText(tr("%1 reads cleanly as %2, but was read as %3, a guess from the locale.")
             .arg(fileName, likely, read.title()));
}

void CodePageLine::sayRead(const QString& text)
{
    removeButtons();
    showText(text);
}

void CodePageLine::dropReadText()
{
    if (m_buttons.isEmpty())
        hideLine();
}

void CodePageLine::removeButtons()
{
    for (QPushButton* button : std::as_const(m_buttons)) {
        m_buttonGrid->removeWidget(button);
        // Later: this may run inside the button's own click.
        button->hide();
        button->deleteLater();
    }
    m_buttons.clear();
}

void CodePageLine::showText(const QString& text)
{
    m_label->setText(text);
    QWidget::show();
    layout()->activate();
    // The width stays fixed; only the height follows the wrapped text and button rows.
    resize(width(), heightForWidth(width()));
    Q_EMIT changed();
}

void CodePageLine::hideLine()
{
    // A line already hidden emits nothing, which spares the dialog a needless new layout.
    if (isHidden())
        return;
    QWidget::hide();
    Q_EMIT changed();
}

} // namespace kestrune::app
