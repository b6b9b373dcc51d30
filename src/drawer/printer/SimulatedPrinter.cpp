#include "drawer/printer/SimulatedPrinter.h"

namespace kestrune {

class SimulatedPrinterLink final : public PrinterLink {
public:
    SimulatedPrinterLink(SimulatedPrinter& printer, QString device)
        : m_printer(printer), m_device(std::move(device))
    {
    }

    LinkStatus send(const QByteArray& bytes, Deadline) override
    {
        m_printer.record(PrinterTrafficRecord::Kind::Send, m_device, bytes);
        m_printer.sent(bytes);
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
};

SimulatedPrinter::SimulatedPrinter(Clock clock) : m_clock(orSteadyClockFromNow(std::move(clock))) {}

LinkStatus SimulatedPrinter::open(const PrinterEndpoint& endpoint, Deadline, std::unique_ptr<PrinterLink>& link)
{
    link = std::make_unique<SimulatedPrinterLink>(*this, endpoint.device);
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
    return m_drawer.isOpen() ? (m_answer | drawerSwitch) : (m_answer & ~drawerSwitch);
}

void SimulatedPrinter::attachDrawer(Drawer drawer)
{
    std::lock_guard lock(m_mutex);
    m_drawer = std::move(drawer);
}

void SimulatedPrinter::sent(const QByteArray& bytes)
{
    // ESC p m t1 t2 and DLE DC4 1 m t: the two ESC/POS pulse commands.
    const bool kick = bytes.contains(QByteArrayView("\x1B\x70", 2)) || bytes.contains(QByteArrayView("\x10\x14\x01", 3));
    std::lock_guard lock(m_mutex);
    if (kick && m_drawer.kicked)
        m_drawer.kicked();
}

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
    PrinterTrafficRecord r{kind, device, bytes, m_clock()};
    std::lock_guard lock(m_mutex);
    m_records.push_back(std::move(r));
}

} // namespace kestrune
