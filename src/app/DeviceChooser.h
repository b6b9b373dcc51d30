#pragma once
// The property dialog's Device field as a chooser: an editable list of the
// printer-like devices a scan found (path, kind, USB vendor and product or
// I/O port), so a technician picks a printer rather than guesses its path;
// any other device or tcp:HOST:PORT can still be typed. For a serial drawer
// it lists the serial ports only. Its Probe button sends one status query to
// a printer, or reads a serial drawer's modem lines once (writing nothing),
// off the window's thread, and says what came back; it never probes a port
// the scan found to be the system console. The probe runs on the chooser's own
// thread pool. When the chooser goes (the dialog closed), a running probe is
// cancelled: its wait for a device another command holds, its writes and its
// reads end within milliseconds, and the chooser waits for that end only, so
// the window never freezes and the probe never uses the links of a program
// that is shutting down.

#include "app/WorkerJob.h"
#include "drawer/printer/PrinterLink.h"
#include "drawer/printer/PrinterScan.h"
#include "ports/Wait.h"

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

class QComboBox;
class QPushButton;

namespace kestrune::app {

// How the chooser finds devices: the real scan of /dev and /sys, or a
// stand-in (tests, screenshots).
using DeviceScan = std::function<std::vector<FoundPrinterDevice>()>;
DeviceScan systemDeviceScan();

class DeviceChooser final : public QObject {
    Q_OBJECT

public:
    // The endpoint and query the Probe button uses, from the dialog's fields
    // as they are when it is pressed.
    struct ProbeTarget {
        PrinterEndpoint endpoint;
        QByteArray query;           // a printer's status query
        bool modemLines = false;    // a serial drawer: its lines read instead, nothing sent
        bool statusInvert = false;  // a serial drawer: its switch reads the other way
    };
    using TargetOfFields = std::function<ProbeTarget()>;

    // A running probe is waited for when the chooser goes (the links it
    // uses outlive it); its answer is not reported then.
    DeviceChooser(QComboBox& box, QPushButton& probe, QObject* parent = nullptr);

    // Lists what scan finds (the typed text stays as it is).
    void setScan(const DeviceScan& scan);
    // Lists the serial ports of the scan only (a serial drawer), or every
    // device (a printer).
    void setSerialPortsOnly(bool only);
    // links: where the probe goes (nullptr: Probe is disabled).
    void setProbe(PrinterLinkFactory* links, TargetOfFields target);

    // Starts the probe of the device in the field; false when one runs or
    // there is nothing to probe.
    bool OnProbe();
    bool probing() const { return m_worker.running(); }

Q_SIGNALS:
    // On the window's thread: e.g. "/dev/usb/lp0: status byte 16".
    void probed(const QString& text);

private:
    void onProbeDone(const QString& answer);
    void showDevices();
    bool isSystemConsole(const QString& path) const;

    QComboBox& m_box;
    QPushButton& m_probe;
    PrinterLinkFactory* m_links = nullptr;
    TargetOfFields m_target;
    std::vector<FoundPrinterDevice> m_found;
    bool m_serialPortsOnly = false;
    QString m_probedDevice;
    MonotonicWait m_probeWait;    // the probe's waits; cancelled when the chooser goes
    WorkerJob<QString> m_worker;  // last: destroyed first, cancelling and waiting for a running probe
};

} // namespace kestrune::app
