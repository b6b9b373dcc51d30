/*
 * Stands in for printers and serial drawers in memory: opening hands out a link that sends every
 * operation back to the one shared printer object, which logs it with a time. Bytes sent or a
 * trigger line raised may pulse the attached drawer, and later status reads are worked out from
 * that drawer's switch at the moment of reading. Links keep a reference to the printer, so it must
 * outlive them. One mutex guards answer, input lines, drawer and log.
 */
#include "drawer/printer/SimulatedPrinter.h"

namespace kestrune {

class SimulatedPrinterLink final : public PrinterLink {
public:
    SimulatedPrinterLink(SimulatedPrinter& printer, const PrinterEndpoint& endpoint)
        : m_printer(printer), m_device(endpoint.device), m_serialDrawer(endpoint.serialDrawer)
    {
    }

    ~SimulatedPrinterLink() override
    {
        // Goes through setModemLine so that the drop at close shows up in the records too.
        for (const ModemLine line : {ModemLine::Dtr, ModemLine::Rts}) {
            if (m_raised & lineBit(line))
                setModemLine(line, false);
        }
    }

    LinkStatus send(const QByteArray& bytes, Deadline) override
    {
        // Logged before the drawer reacts, so the send's time is never later than the pulse it
        // causes. With a line-triggered drawer the bytes are logged and nothing else happens.
        m_printer.record(PrinterTrafficRecord::Kind::Send, m_device, bytes);
        // A data-triggered drawer's interface fires on the characters.
        if (m_serialDrawer && !m_serialDrawer->trigger && !bytes.isEmpty())
            m_printer.kickDrawer();
        else if (!m_serialDrawer)
            m_printer.sent(bytes);
        return LinkStatus::done();
    }

    LinkStatus setModemLine(ModemLine line, bool high) override
    {
        // Worked out before m_raised changes: raising a line that is already up is logged again
        // but gives no second pulse.
        const bool rises = high && !(m_raised & lineBit(line));
        m_raised = high ? (m_raised | lineBit(line)) : (m_raised & static_cast<ModemLineSet>(~lineBit(line)));
        m_printer.addRecord(PrinterTrafficRecord::lineSet(m_device, line, high, m_printer.m_clock()));
        if (rises && m_serialDrawer && m_serialDrawer->trigger == line)
            m_printer.kickDrawer();
        return LinkStatus::done();
    }

    LinkStatus readModemLines(ModemLineSet& high) override
    {
        // Output lines this link holds up read back as high, next to the simulated inputs.
        high = static_cast<ModemLineSet>(m_printer.inputLines() | m_raised);
        if (m_serialDrawer && m_serialDrawer->status) {
            if (const std::optional<bool> open = m_printer.drawerOpen()) {
                const ModemLineSet bit = lineBit(*m_serialDrawer->status);
                // The switch overrides the set inputs: with DSR as status line and set high, a
                // closed drawer still reads DSR low.
                high = *open ? (high | bit) : (high & static_cast<ModemLineSet>(~bit));
            }
        }
        m_printer.addRecord(PrinterTrafficRecord::linesRead(m_device, high, m_printer.m_clock()));
        return LinkStatus::done();
    }

    LinkStatus receive(std::uint8_t& byte, Deadline) override
    {
        byte = m_printer.answer();
        m_printer.record(PrinterTrafficRecord::Kind::Recv, m_device, QByteArray(1, static_cast<char>(byte)));
        return LinkStatus::done();
    }

    // The simulated printer answers only when asked: nothing is ever stale.
    void dropStaleInput(Deadline) override {}

private:
    SimulatedPrinter& m_printer;
    QString m_device;
    std::optional<SerialDrawerLines> m_serialDrawer;
    ModemLineSet m_raised = 0;
};

SimulatedPrinter::SimulatedPrinter(Clock clock) : m_clock(orSteadyClockFromNow(std::move(clock))) {}

LinkStatus SimulatedPrinter::open(const PrinterEndpoint& endpoint, Deadline, std::unique_ptr<PrinterLink>& link)
{
    link = std::make_unique<SimulatedPrinterLink>(*this, endpoint);
    return LinkStatus::done();
}

void SimulatedPrinter::setAnswer(std::uint8_t byte)
{
    std::lock_guard lock(m_mutex);
    m_answer = byte;
}

std::uint8_t SimulatedPrinter::answer() const
{
    std::lock_guard lock(m_mutex);
    if (!m_drawer.isOpen)
        return m_answer;
    constexpr std::uint8_t drawerSwitch = 0x04;  // bit 2: connector pin 3
    // With the answer 0x16, an open drawer gives 0x16 and a closed one 0x12.
    return m_drawer.isOpen() ? (m_answer | drawerSwitch) : (m_answer & ~drawerSwitch);
}

void SimulatedPrinter::setInputLines(ModemLineSet lines)
{
    std::lock_guard lock(m_mutex);
    m_inputLines = lines;
}

ModemLineSet SimulatedPrinter::inputLines() const
{
    std::lock_guard lock(m_mutex);
    return m_inputLines;
}

std::optional<bool> SimulatedPrinter::drawerOpen() const
{
    std::lock_guard lock(m_mutex);
    if (!m_drawer.isOpen)
        return std::nullopt;
    return m_drawer.isOpen();
}

void SimulatedPrinter::kickDrawer()
{
    std::lock_guard lock(m_mutex);
    // Runs with m_mutex held, as isOpen does: a callback that calls back into this printer would
    // deadlock, since the mutex is not recursive.
    if (m_drawer.kicked)
        m_drawer.kicked();
}

void SimulatedPrinter::attachDrawer(Drawer drawer)
{
    std::lock_guard lock(m_mutex);
    m_drawer = std::move(drawer);
}

// Finds a command anywhere in the bytes of one send, and pulses once however many it holds.
void SimulatedPrinter::sent(const QByteArray& bytes)
{
    // ESC p m t1 t2 and DLE DC4 1 m t: the two ESC/POS pulse commands.
    const bool kick = bytes.contains(QByteArrayView("\x1B\x70", 2)) || bytes.contains(QByteArrayView("\x10\x14\x01", 3));
    std::lock_guard lock(m_mutex);
    if (kick && m_drawer.kicked)
        m_drawer.kicked();
}

// Returns a copy, so the caller can walk it while links go on adding records.
std::vector<PrinterTrafficRecord> SimulatedPrinter::records() const
{
    std::lock_guard lock(m_mutex);
    return m_records;
}

void SimulatedPrinter::clearRecords()
{
    std::lock_guard lock(m_mutex);
    m_records.clear();
}

void SimulatedPrinter::record(PrinterTrafficRecord::Kind kind, const QString& device, const QByteArray& bytes)
{
    addRecord(PrinterTrafficRecord{kind, device, bytes, m_clock()});
}

void SimulatedPrinter::addRecord(PrinterTrafficRecord record)
{
    std::lock_guard lock(m_mutex);
    m_records.push_back(std::move(record));
}

} // namespace kestrune
