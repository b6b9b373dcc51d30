#pragma once
// The probe of a printer-like device: one status query, and what came back
// in a few words. A serial port's DTR and RTS, which the kernel raises as it
// opens the port, go down again at once: a drawer wired to one of them is
// never fired by a probe. `kestrunectl scan --probe` and the property dialog's Probe
// button ask it; it writes the query to the device, so only a user's request
// runs it, and it blocks for up to the printer command time (run it off a
// window's thread).

#include "drawer/printer/PrinterLink.h"

#include <QByteArray>
#include <QString>

#include <chrono>

namespace kestrune {

// How long a probed device has to answer the status query.
inline constexpr std::chrono::milliseconds kProbeAnswerTime{500};

// The endpoint of a device path as a scan lists it: 9600 baud, no flow
// control when it is a serial port.
PrinterEndpoint deviceEndpoint(const QString& path);

// The endpoint as a probe opens it (PrinterEndpoint::probe): a serial
// port's DTR and RTS go down at once after the open, and an end of the
// endpoint's wait ends the probe.
PrinterEndpoint probeEndpoint(PrinterEndpoint endpoint);

// "status byte 16", "answered 41, not a status byte" or
// "no status byte: <why>".
QString probeAnswer(PrinterLinkFactory& links, const PrinterEndpoint& endpoint, const QByteArray& query,
                    std::chrono::milliseconds answerTime = kProbeAnswerTime);

// The input modem lines of a serial port (RI, DSR, CTS, DCD) that read high,
// read once (TIOCMGET): nothing is written to the device. The open itself
// raises DTR and RTS, as every open of a serial port does (unless its speed
// is B0); the probe drops them again at once. Through the thread's watch
// link when there is one, so that a probe reads the lines and asks the
// status on one open.
LinkStatus probeModemLines(PrinterLinkFactory& links, const PrinterEndpoint& endpoint, ModemLineSet& high);

// "modem lines high: dsr,cts,dcd" ("none" when none is), "no modem lines"
// (a pseudo-terminal), or "modem lines not read: <why>".
QString modemLinesAnswer(const LinkStatus& status, ModemLineSet high);

// The input lines of a set: those a drawer switch can be wired to.
inline constexpr ModemLineSet kInputLines =
    lineBit(ModemLine::Ri) | lineBit(ModemLine::Dsr) | lineBit(ModemLine::Cts) | lineBit(ModemLine::Dcd);

} // namespace kestrune
