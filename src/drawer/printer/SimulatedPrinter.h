#pragma once
// Receipt printers without hardware, for --simulate: every link opens, the
// bytes sent are recorded, and a read returns the status byte set for the
// simulation (0x16 unless set: bits 1 and 4 always set, bit 2 the drawer
// switch high, so a model with the printer's mask 04 reads open). With a
// simulated drawer attached, a kick command (ESC p, DLE DC4 1) pulses that
// drawer and bit 2 follows its switch.
//
// Serial drawers too: their modem input lines read as set for the
// simulation (none high unless set); with the simulated drawer attached,
// any bytes sent to a data-triggered drawer, or its trigger line raised,
// pulse the drawer, and its status line follows the switch.

#include "drawer/printer/PrinterLink.h"
#include "drawer/printer/PrinterTrace.h"
#include "ports/ElapsedClock.h"

#include <functional>
#include <mutex>
#include <optional>
#include <vector>

namespace kestrune {

class SimulatedPrinter final : public PrinterLinkFactory {
public:
    using Clock = ElapsedClock;
    static constexpr std::uint8_t kDefaultAnswer = 0x16;

    // clock: time since start for the records; share the trace's clock so
    // they interleave with the port records. By default: from construction.
    explicit SimulatedPrinter(Clock clock = {});

    LinkStatus open(const PrinterEndpoint& endpoint, Deadline deadline,
                    std::unique_ptr<PrinterLink>& link) override;

    void setAnswer(std::uint8_t byte);
    std::uint8_t answer() const;

    // The input lines (RI, DSR, CTS, DCD) that read high.
    void setInputLines(ModemLineSet lines);
    ModemLineSet inputLines() const;

    // The drawer on the printer's kick-out connector: kicked is called for
    // every kick command sent, isOpen gives the switch for bit 2.
    struct Drawer {
        std::function<void()> kicked;
        std::function<bool()> isOpen;
    };
    void attachDrawer(Drawer drawer);

    std::vector<PrinterTrafficRecord> records() const;
    void clearRecords();

private:
    friend class SimulatedPrinterLink;
    void record(PrinterTrafficRecord::Kind kind, const QString& device, const QByteArray& bytes);
    void addRecord(PrinterTrafficRecord record);
    void sent(const QByteArray& bytes);
    void kickDrawer();
    // The switch of the attached drawer, or nullopt without one.
    std::optional<bool> drawerOpen() const;

    Clock m_clock;
    mutable std::mutex m_mutex;  // the monitor sets the answer while a command runs
    std::uint8_t m_answer = kDefaultAnswer;
    ModemLineSet m_inputLines = 0;
    Drawer m_drawer;
    std::vector<PrinterTrafficRecord> m_records;
};

} // namespace kestrune
