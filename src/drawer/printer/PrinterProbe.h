#pragma once
// The probe of a printer-like device: one status query, and what came back
// in a few words. `kestrunectl scan --probe` and the property dialog's Probe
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

// "status byte 16", "answered 41, not a status byte" or
// "no status byte: <why>".
QString probeAnswer(PrinterLinkFactory& links, const PrinterEndpoint& endpoint, const QByteArray& query,
                    std::chrono::milliseconds answerTime = kProbeAnswerTime);

} // namespace kestrune
