#include "app/ComboModelList.h"

#include <QComboBox>

namespace kestrune::app {

void ComboModelList::addItem(const QString& text)
{
    if (!m_combo)
        return;
    const bool wasEmpty = m_combo->count() == 0;
    const int pos = sortedInsertPosition(m_combo->count(), [this](int i) { return m_combo->itemText(i); }, text);
    m_combo->insertItem(pos, text);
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

} // namespace kestrune::app
