#include "app/ComboModelList.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QStyle>

namespace kestrune::app {

void ComboModelList::attach(QComboBox* combo)
{
    m_combo = combo;
    if (!m_combo)
        return;
    QObject::connect(m_combo, &QComboBox::currentIndexChanged, m_combo, [combo = m_combo](int index) {
        if (index >= 0)
            combo->setToolTip(combo->itemText(index));
    });
}

void ComboModelList::widenPopupFor(const QString& text)
{
    QAbstractItemView* view = m_combo->view();
    // Room for the text, the item's own margins, the frame and a scroll bar.
    const int margins = 2 * view->frameWidth() + 4 * m_combo->style()->pixelMetric(QStyle::PM_FocusFrameHMargin)
                        + m_combo->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 16;
    const int needed = view->fontMetrics().horizontalAdvance(text) + margins;
    if (needed <= m_popupWidth)
        return;
    m_popupWidth = needed;
    view->setMinimumWidth(m_popupWidth);
}

void ComboModelList::addItem(const QString& text)
{
    if (!m_combo)
        return;
    const bool wasEmpty = m_combo->count() == 0;
    const int pos = sortedInsertPosition(m_combo->count(), [this](int i) { return m_combo->itemText(i); }, text);
    m_combo->insertItem(pos, text);
    m_combo->setItemData(pos, text, Qt::ToolTipRole);
    widenPopupFor(text);
    // QComboBox selects the first item put into an empty box; the list
    // selects only when told to.
    if (wasEmpty)
        m_combo->setCurrentIndex(-1);
}

void ComboModelList::selectPosition(int position)
{
    if (m_combo && position >= 0 && position < m_combo->count())
        m_combo->setCurrentIndex(position);
}

std::optional<QString> ComboModelList::selectedText() const
{
    if (!m_combo || m_combo->currentIndex() < 0)
        return std::nullopt;
    return m_combo->currentText();
}

int ComboModelList::count() const
{
    return m_combo ? m_combo->count() : 0;
}

QStringList ComboModelList::items() const
{
    QStringList list;
    for (int i = 0; i < count(); ++i)
        list.append(m_combo->itemText(i));
    return list;
}

bool ComboModelList::removeItem(const QString& text)
{
    const int pos = m_combo ? m_combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) : -1;
    if (pos < 0)
        return false;
    const bool wasSelected = m_combo->currentIndex() == pos;
    m_combo->removeItem(pos);
    // QComboBox moves the selection to a neighbour; the list leaves the
    // choice to its owner.
    if (wasSelected)
        m_combo->setCurrentIndex(-1);
    return true;
}

} // namespace kestrune::app
