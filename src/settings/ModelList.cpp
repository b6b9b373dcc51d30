/*
 * Keeps model names in case-insensitive order and tracks the selection as an index, which an
 * insertion may have to shift.
 */
#include "settings/ModelList.h"

namespace kestrune {

int sortedInsertPosition(const QStringList& items, const QString& text)
{
    int pos = 0;
    // Equal names are passed too: "b" added to "A", "B", "c" goes to 2, after "B".
    while (pos < items.size() && QString::compare(items[pos], text, Qt::CaseInsensitive) <= 0)
        ++pos;
    return pos;
}

void SortedModelList::addItem(const QString& text)
{
    const int pos = sortedInsertPosition(m_items, text);
    m_items.insert(pos, text);
    // An insertion at or before the selected name moves it down one; a negative index, no
    // selection, stays.
    if (m_selected >= pos)
        ++m_selected;
}

void SortedModelList::selectPosition(int position)
{
    if (position >= 0 && position < count())
        m_selected = position;
}

std::optional<QString> SortedModelList::selectedText() const
{
    if (m_selected < 0)
        return std::nullopt;
    return m_items[m_selected];
}

bool SortedModelList::selectText(const QString& text)
{
    const int pos = static_cast<int>(m_items.indexOf(text));
    if (pos < 0)
        return false;
    m_selected = pos;
    return true;
}

} // namespace kestrune
