#pragma once
// What a model's receipt-printer keys mean: the connection and flow-control
// words, the device text (a device path or tcp:HOST:PORT), and the check that
// a printer model can be used at all. Pure text rules; the transports that
// act on them are in drawer/printer.

#include "model/DrawerModel.h"

#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <optional>

namespace kestrune {

enum class Connection { Ports, Printer, Serial };
enum class SerialFlow { None, RtsCts, XonXoff };

// The words of the two choice keys, the default first, in the order of
// their enumerations above.
inline constexpr std::array<const char*, 3> kConnectionWords{"ports", "printer", "serial"};
inline constexpr std::array<const char*, 3> kFlowWords{"none", "rtscts", "xonxoff"};

// The status mask of a printer model whose file has no statusmask key: bit 2
// of the printer's status byte is the drawer switch (connector pin 3).
inline constexpr std::uint16_t kPrinterStatusMask = 0x04;

// The speeds (baud) a serial printer or drawer can be set to: those the
// serial ports of Linux take, from 300 up (some drawer interfaces still run
// at 300 or 600). Entry refuses any other, so that a speed saved is a speed
// the port can be set to.
inline constexpr std::array<std::uint32_t, 24> kSerialSpeeds{
    300, 600, 1200, 1800, 2400, 4800, 9600, 19200, 38400, 57600, 115200, 230400, 460800,
    500000, 576000, 921600, 1000000, 1152000, 1500000, 2000000, 2500000, 3000000, 3500000, 4000000,
};
bool isSerialSpeed(std::uint32_t baud);
// "1200, 1800, ..., 4000000", for messages.
QString serialSpeedList();

// The raw printing port, for tcp:HOST without a port.
inline constexpr std::uint16_t kRawPrintingPort = 9100;

// The model's connection, by its word in any case ("" reads as ports);
// nullopt for a word that is neither.
std::optional<Connection> connectionOf(const DrawerModel& model);
// Whether the commands go to a device rather than to ports: true for
// "printer", "serial" and an unknown word, which must never drive ports.
bool usesPrinter(const DrawerModel& model);
bool isPrinterModel(const DrawerModel& model);
// A drawer on a serial port of its own (connection "serial").
bool isSerialModel(const DrawerModel& model);
// A model that needs no port access: on a printer or a serial port.
bool needsNoPorts(const DrawerModel& model);
std::optional<SerialFlow> flowOf(const DrawerModel& model);

// Where a printer is reached: a character device or a TCP peer.
struct PrinterAddress {
    enum class Kind { Device, Tcp };
    Kind kind = Kind::Device;
    QString path;              // Device
    QString host;              // Tcp: name or address, without brackets
    std::uint16_t port = 0;    // Tcp
    bool operator==(const PrinterAddress&) const = default;
};

// "tcp:HOST:PORT" (HOST may be an IPv6 address in brackets; PORT 1..65535,
// 9100 when left out) or an absolute device path. nullopt otherwise.
std::optional<PrinterAddress> parsePrinterAddress(QStringView device);

// Why the model's printer keys (and serial-drawer keys, SerialDrawerSettings)
// cannot be used, naming the key, or empty. Every model: the connection and
// flow words and the byte keys must be valid. A printer model also needs a
// device.
QString printerSettingsProblem(const DrawerModel& model);
// The same, with the key at fault.
struct PrinterKeyProblem {
    const char* key;
    QString message;
};
std::optional<PrinterKeyProblem> printerKeyProblem(const DrawerModel& model);

} // namespace kestrune
