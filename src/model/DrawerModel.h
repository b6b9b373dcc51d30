#pragma once
// One cash-drawer model and the table of every loaded model.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <deque>

namespace kestrune {

// Everything needed to drive one kind of cash drawer. Numeric fields start at
// zero, so a slot that holds no model reads as all zeros rather than garbage.
struct DrawerModel {
    QString name;
    std::int32_t useGpio = 0;        // non-zero: write gpioInit before every pulse
    std::uint16_t openAddr = 0;      // port of the open and close writes
    QStringList gpioInit;            // hex text: port, value, port, value, ...
    std::uint16_t statusAddr = 0;    // port read by the status test
    std::uint32_t sleepMs = 0;       // pulse length; the file shows it as signed
    std::uint16_t open1Value = 0;
    std::uint16_t open2Value = 0;
    std::uint16_t closeValue = 0;
    std::uint16_t statusMask = 0;    // bits that must all be set for "open"

    // A drawer on a receipt printer's kick-out connector (connection
    // "printer") opens by a command sent to the printer instead of port
    // writes. Every one of these keys is optional in the file.
    QString connection = QStringLiteral("ports");  // "ports", "printer" or "serial"
    QString device;                  // /dev/... or tcp:HOST:PORT
    std::uint32_t baud = 9600;       // serial speed; 8 data bits, no parity, 1 stop bit
    QString flow = QStringLiteral("none");  // "none", "rtscts" or "xonxoff"
    std::uint32_t pulseOffMs = 500;  // off-time of the default kick
    QString kick1;                   // hex bytes sent for drawer 1; empty: the default kick
    QString kick2;
    QString statusQuery;             // hex bytes that ask for status; empty: DLE EOT 1
    std::int32_t statusInvert = 0;   // non-zero: the status test's answer is swapped

    // A drawer on a serial port of its own (connection "serial") uses
    // device, baud, kick1, kick2, statusinvert and sleep too; see
    // SerialDrawerSettings.
    QString trigger = QStringLiteral("data");     // "data", "dtr" or "rts"
    QString power = QStringLiteral("none");       // "none", "dtr" or "rts"
    std::uint32_t warmupMs = 0;                   // after opening and power, before the kick
    QString statusLine = QStringLiteral("none");  // "none", "ri", "dsr", "cts" or "dcd"

    bool operator==(const DrawerModel&) const = default;
};

// The loaded models and their names in file order: entry i of `names` names
// slot i. Slots live in a deque so that a pointer to a slot (the core's
// current model) stays valid when a model is appended.
class ModelTable {
public:
    ModelTable();

    // The slot at index i, or nullptr when i does not designate a slot.
    DrawerModel* slot(int i);
    const DrawerModel* slot(int i) const;

    // Number of slots: never fewer than one, so that a table without models
    // still has a slot for the current-model pointer to rest on.
    int slotCount() const { return static_cast<int>(m_slots.size()); }

    const QStringList& names() const { return m_names; }

    // Puts model into slot i (growing the table as needed) and makes `name`
    // entry i of the names list. Used by the start-up load, in file order.
    void setLoaded(int i, const QString& name, DrawerModel model);

    // Appends a model that was added during the run: it gets its own slot
    // and names-list entry. Returns the new slot.
    DrawerModel& append(const DrawerModel& model);

    // Removes slot i and its names-list entry (a model removed from the
    // file); the slots after it move down one, so pointers to slots are no
    // longer valid. A table left without models keeps one empty slot.
    void remove(int i);
    // Gives slot i and its names-list entry a new name.
    void rename(int i, const QString& name);
    // Index of the first names-list entry equal to `name` (case-sensitive),
    // or -1.
    int indexOfName(const QString& name) const;

private:
    std::deque<DrawerModel> m_slots;
    QStringList m_names;
};

} // namespace kestrune
