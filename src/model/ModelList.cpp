/*
 * Keeps the names sorted and puts off the sorting while nothing is selected: additions then wait
 * in m_unsorted until settle merges them into m_items. Selecting settles first, and additions
 * under a selection go straight to their place, so m_unsorted is empty whenever m_selected is set.
 * Lookups, removals and items settle before they read m_items.
 */
#include "model/ModelList.h"

#include <algorithm>

namespace kestrune {
namespace {

bool lessIgnoringCase(const QString& a, const QString& b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}

} // namespace

int sortedInsertPosition(int count, const std::function<QString(int)>& itemAt, const QString& text)
{
    int low = 0;
    int high = count;
    while (low < high) {
        const int mid = low + (high - low) / 2;
        // Equality moves the search right, so a new text lands after its equals: "AB" into "Ab",
        // "ab", "C" tries 1 (equal, low 2), then 2 (before "C", high 2) and returns 2.
        if (lessIgnoringCase(text, itemAt(mid)))
            high = mid;
        else
            low = mid + 1;
    }
    return low;
}

void SortedModelList::settle() const
{
    if (m_unsorted.isEmpty())
        return;
    // Stable: items equal but for case keep the order in which they were
    // added, the earlier ones first, as repeated sorted inserts would.
    std::stable_sort(m_unsorted.begin(), m_unsorted.end(), lessIgnoringCase);
    QStringList merged;
    merged.reserve(m_items.size() + m_unsorted.size());
    std::merge(m_items.begin(), m_items.end(), m_unsorted.begin(), m_unsorted.end(),
               std::back_inserter(merged), lessIgnoringCase);
    m_items = std::move(merged);
    m_unsorted.clear();
}

QStringList SortedModelList::items() const
{
    settle();
    return m_items;
}

void SortedModelList::addItem(const QString& text)
{
    if (m_selected < 0) {
        m_unsorted.append(text);
        return;
    }
    const int pos = sortedInsertPosition(static_cast<int>(m_items.size()),
                                         [this](int i) { return m_items[i]; }, text);
    m_items.insert(pos, text);
    // An insert at or before the selected item pushes it one place down, so the index follows its
    // text.
    if (m_selected >= pos)
        ++m_selected;
}

void SortedModelList::selectPosition(int position)
{
    settle();
    if (position >= 0 && position < count())
        m_selected = position;
}

std::optional<QString> SortedModelList::selectedText() const
{
    if (m_selected < 0)
        return std::nullopt;
    // No settle is needed here: a selection implies that m_unsorted is empty.
    return m_items[m_selected];
}

bool SortedModelList::removeItem(const QString& text)
{
    settle();
    const int pos = static_cast<int>(m_items.indexOf(text));
    if (pos < 0)
        return false;
    m_items.removeAt(pos);
    if (m_selected == pos)
        m_selected = -1;
    else if (m_selected > pos)
        --m_selected;
    return true;
}

bool SortedModelList::selectText(const QString& text)
{
    settle();
    const int pos = static_cast<int>(m_items.indexOf(text));
    if (pos < 0)
        return false;
    m_selected = pos;
    return true;
}

} // namespace kestrune
