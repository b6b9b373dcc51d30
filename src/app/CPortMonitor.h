#pragma once
// The port monitor: a window of its own that lists every port access and
// all receipt-printer traffic as it happens, in the trace's line formats and
// from the same records (so its times are those of --trace), and draws the
// last pulse in a timing strip. On the simulated bus it also sets the byte a
// port returns when read, or ("printer" as the port) the simulated printers'
// status answer, so GET STATUS can show both answers; on real ports it only
// shows what was written and read, and when. With a serial drawer selected
// on the simulated printers it shows the modem lines (DTR and RTS as last
// set, the lines the last read found high) and sets the input lines that
// read high, as --input serial= does.

#include "drawer/DrawerCommands.h"
#include "drawer/printer/SimulatedPrinter.h"
#include "drawer/printer/TracingPrinterLinks.h"
#include "ports/SimulatedPortAccess.h"
#include "ports/TracingPortAccess.h"

#include <QWidget>

#include <vector>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace kestrune::app {

class PulseStrip;

class CPortMonitor final : public QWidget {
    Q_OBJECT

public:
    // records: the port stack's recording layer, observed for the monitor's
    // life. inputs: the simulated bus whose input bytes the monitor sets, or
    // nullptr for a read-only monitor (real ports). With the main dialog as
    // parent it stays usable while the dialog runs modally.
    CPortMonitor(TracingPortAccess& records, SimulatedPortAccess* inputs, QWidget* parent = nullptr);
    ~CPortMonitor() override;

    // Shows the printer traffic of traffic too (observed for the monitor's
    // life). answers: the simulated printers, whose status answer "printer"
    // as the port sets (only where the monitor sets inputs), or nullptr.
    void watchPrinters(TracingPrinterLinks& traffic, SimulatedPrinter* answers);

    // Draws the pulses of commands in the timing strip: told where each
    // pulse begins and ends, the strip never takes the pause between two
    // pulses for one. Replaces any other listener of commands' pulses.
    void watchPulses(DrawerCommands& commands);

    // Sets the input byte from the two fields ("printer" as the port: the
    // simulated printers' answer). False, with the reason shown under the
    // fields, when either is not a hexadecimal number in range (port 0 to
    // ffff, byte 0 to ff); read-only monitors set nothing.
    bool OnSetInput();

    // Shows the serial lines' row while the selected model is a serial
    // drawer (only where the monitor sets the simulated printers' inputs).
    void setSerialModel(bool serial);
    bool serialLinesShown() const;
    // The check box of an input line (RI, DSR, CTS, DCD): checked, the line
    // reads high. nullptr for DTR and RTS, and on a read-only monitor.
    QCheckBox* inputLineBox(ModemLine line) const;
    // "DTR 1  RTS 0  read high: ri" (nullptr on a read-only monitor).
    QLabel* lineStates() const { return m_lineStates; }

    bool readOnly() const { return m_inputs == nullptr; }
    QPlainTextEdit* traceView() const { return m_trace; }
    QLineEdit* portField() const { return m_port; }    // nullptr when read-only
    QLineEdit* valueField() const { return m_value; }  // nullptr when read-only
    QLabel* inputError() const { return m_error; }     // nullptr when read-only
    PulseStrip* pulseStrip() const { return m_strip; }

    // Reads a field's text as hexadecimal (an optional 0x, surrounding blanks
    // allowed) no larger than max; otherwise the reason, naming the field.
    static std::optional<unsigned> parseHexField(const QString& text, unsigned max,
                                                 const QString& what, QString* reason);

private:
    void onRecord(const PortAccessRecord& record);
    void onPulse(bool begins);
    bool setPrinterAnswer();
    void showInputs();
    QWidget* makeInputRow();
    QWidget* makeSerialRow();
    void onPrinterRecord(const PrinterTrafficRecord& record);
    void onInputLinesToggled();
    void showLineStates();

    TracingPortAccess& m_records;
    SimulatedPortAccess* m_inputs;
    int m_observer = 0;
    TracingPrinterLinks* m_printerRecords = nullptr;
    SimulatedPrinter* m_answers = nullptr;
    int m_printerObserver = 0;
    QPlainTextEdit* m_trace = nullptr;
    PulseStrip* m_strip = nullptr;
    QLineEdit* m_port = nullptr;
    QLineEdit* m_value = nullptr;
    QLabel* m_error = nullptr;
    QLabel* m_setList = nullptr;
    QStringList m_setInputs;
    QWidget* m_serialRow = nullptr;
    QLabel* m_lineStates = nullptr;
    std::vector<std::pair<ModemLine, QCheckBox*>> m_inputLineBoxes;
    ModemLineSet m_outputLines = 0;               // DTR and RTS as last set
    std::optional<ModemLineSet> m_lastLinesRead;  // what the last read found high
    // The records of the pulse in progress, from its first write on.
    std::optional<std::vector<PortAccessRecord>> m_pulseRecords;
};

} // namespace kestrune::app
