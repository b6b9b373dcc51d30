#pragma once
// The observers of a recording layer (the live port monitor): called with
// every record, on the thread that made it, one record at a time. A pulse
// runs on a worker thread while observers come and go on the window's.

#include <functional>
#include <map>
#include <mutex>

namespace kestrune {

template <typename Record>
class RecordObservers {
public:
    using Observer = std::function<void(const Record&)>;

    // Returns an id for remove.
    int add(Observer observer)
    {
        std::lock_guard lock(m_mutex);
        const int id = m_next++;
        m_observers.emplace(id, std::move(observer));
        return id;
    }

    void remove(int id)
    {
        std::lock_guard lock(m_mutex);
        m_observers.erase(id);
    }

    void notify(const Record& record)
    {
        std::lock_guard lock(m_mutex);
        for (const auto& [id, observer] : m_observers)
            observer(record);
    }

private:
    std::mutex m_mutex;
    std::map<int, Observer> m_observers;
    int m_next = 1;
};

} // namespace kestrune
