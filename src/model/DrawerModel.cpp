/*
 * Keeps slots and names in step, index by index. Both have the same length except in a table
 * without models, which has one blank slot and no name. That is why remove and rename check their
 * index against the names and append takes its index from them.
 */
#include "model/DrawerModel.h"

namespace kestrune {

ModelTable::ModelTable() : m_slots(1) {}

DrawerModel* ModelTable::slot(int i)
{
    if (i < 0 || i >= slotCount())
        return nullptr;
    return &m_slots[static_cast<std::size_t>(i)];
}

const DrawerModel* ModelTable::slot(int i) const
{
    // The other overload only looks the slot up, so the const table is not changed.
    return const_cast<ModelTable*>(this)->slot(i);
}

void ModelTable::setLoaded(int i, const QString& name, DrawerModel model)
{
    // Growing at the end leaves pointers to existing deque elements valid; i must not be negative.
    while (slotCount() <= i)
        m_slots.emplace_back();
    while (m_names.size() <= i)
        m_names.append(QString());
    m_names[i] = name;
    m_slots[static_cast<std::size_t>(i)] = std::move(model);
}

DrawerModel& ModelTable::append(const DrawerModel& model)
{
    // The slot after the last named one; a table without models reuses its
    // spare first slot.
    const int i = static_cast<int>(m_names.size());
    setLoaded(i, model.name, model);
    return m_slots[static_cast<std::size_t>(i)];
}

void ModelTable::remove(int i)
{
    if (i < 0 || i >= m_names.size())
        return;
    m_names.removeAt(i);
    m_slots.erase(m_slots.begin() + i);
    if (m_slots.empty())
        m_slots.emplace_back();
}

void ModelTable::rename(int i, const QString& name)
{
    if (i < 0 || i >= m_names.size())
        return;
    m_names[i] = name;
    m_slots[static_cast<std::size_t>(i)].name = name;
}

int ModelTable::indexOfName(const QString& name) const
{
    return static_cast<int>(m_names.indexOf(name));
}

} // namespace kestrune
