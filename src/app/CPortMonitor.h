#pragma once
// The port monitor of --simulate: a separate window that lists every access
// of the simulated bus and the traffic of the simulated receipt printers as
// it happens (the trace line formats), and sets the byte a port returns when
// read, or ("printer" as the port) the printers' status answer, so GET
// STATUS can show both answers.

#include "drawer/printer/SimulatedPrinter.h"
#include "ports/SimulatedPortAccess.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace kestrune::app {

class CPortMonitor final : public QWidget {
    Q_OBJECT

public:
    // A window of its own; with the main dialog as parent it stays usable
    // while the dialog runs modally.
    explicit CPortMonitor(SimulatedPortAccess& ports, QWidget* parent = nullptr);
    ~CPortMonitor() override;

    // Shows the simulated printers' traffic too, and lets "printer" set
    // their status answer. Not owned; must outlive the monitor.
    void watchPrinter(SimulatedPrinter& printer);

    // Sets the input byte from the two fields (hex; "printer" as the port
    // sets the printers' answer); false when either holds no number.
    bool OnSetInput();

    QPlainTextEdit* traceView() const { return m_trace; }
    QLineEdit* portField() const { return m_port; }
    QLineEdit* valueField() const { return m_value; }

private:
    void appendLine(const QString& line);
    void showInputs();

    SimulatedPortAccess& m_ports;
    SimulatedPrinter* m_printer = nullptr;
    QPlainTextEdit* m_trace;
    QLineEdit* m_port;
    QLineEdit* m_value;
    QLabel* m_inputs;
    QStringList m_setInputs;
};

} // namespace kestrune::app
