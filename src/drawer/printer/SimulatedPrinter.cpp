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

SimulatedPrinter::SimulatedPrinter(Clock clock) : m_clock(std::move(clock))
{
    if (!m_clock) {
        const auto start = std::chrono::steady_clock::now();
        m_clock = [start] {
            return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start);
        };
    }
}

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
    return m_answer;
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
