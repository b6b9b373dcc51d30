/*
 * Turns the text keys of a drawer model into typed choices and a printer address, and finds the
 * first key that cannot be used. The connection word is looked up anew for each question, so the
 * answers follow the model's current text and no state is kept. printerKeyProblem combines the
 * lookups, the speed table, the byte and serial checks and parsePrinterAddress in a fixed order;
 * printerSettingsProblem passes on only its message.
 */
#include "model/PrinterSettings.h"

#include "model/AsciiText.h"
#include "model/ByteText.h"
#include "model/SerialDrawerSettings.h"
#include "model/WordChoice.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>

namespace kestrune {

std::optional<Connection> connectionOf(const DrawerModel& model)
{
    return choiceOf<Connection>(kConnectionWords, model.connection);
}

bool usesPrinter(const DrawerModel& model)
{
    // An empty optional differs from every value, so an unknown word gives true here without a
    // case of its own.
    return connectionOf(model) != Connection::Ports;
}

bool isPrinterModel(const DrawerModel& model)
{
    return connectionOf(model) == Connection::Printer;
}

bool isSerialModel(const DrawerModel& model)
{
    return connectionOf(model) == Connection::Serial;
}

bool needsNoPorts(const DrawerModel& model)
{
    // An unknown word gives false here but true in usesPrinter, so neither can stand in for the
    // other.
    return isPrinterModel(model) || isSerialModel(model);
}

std::optional<SerialFlow> flowOf(const DrawerModel& model)
{
    return choiceOf<SerialFlow>(kFlowWords, model.flow);
}

std::optional<PrinterAddress> parsePrinterAddress(QStringView device)
{
    const QStringView text = device.trimmed();
    // A lone "/" is not taken as a path; it falls through to the tcp: test and is refused there.
    if (text.startsWith(u'/') && text.size() > 1)
        return PrinterAddress{PrinterAddress::Kind::Device, text.toString(), {}, 0};
    if (!startsWithIgnoringAsciiCase(text, QLatin1String("tcp:")))
        return std::nullopt;
    QStringView rest = text.mid(4);
    QStringView host;
    QStringView port;
    if (rest.startsWith(u'[')) {
        // [IPv6]:PORT: the brackets keep the address's colons apart from the port.
        const qsizetype close = rest.indexOf(u']');
        if (close < 0)
            return std::nullopt;
        host = rest.mid(1, close - 1);
        rest = rest.mid(close + 1);
        if (!rest.isEmpty() && !rest.startsWith(u':'))
            return std::nullopt;
        port = rest.mid(1);
    } else {
        // Splitting at the last colon leaves any other colon in the host, where the test below
        // finds it: "::1" splits into host ":" and port "1" and is refused.
        const qsizetype colon = rest.lastIndexOf(u':');
        host = colon < 0 ? rest : rest.left(colon);
        port = colon < 0 ? QStringView() : rest.mid(colon + 1);
        if (host.contains(u':'))
            return std::nullopt;  // an IPv6 address needs its brackets
    }
    if (host.isEmpty() || host.contains(u' '))
        return std::nullopt;
    std::uint16_t portNumber = kRawPrintingPort;
    // The second test tells a missing port from an empty one. "tcp:host" and "tcp:[::1]" skip this
    // block and keep the default port, while "tcp:host:" enters it with empty text, fails the
    // conversion and is refused.
    if (!port.isEmpty() || rest.endsWith(u':')) {
        bool ok = false;
        const uint n = port.toUInt(&ok, 10);
        // The range is checked before the cast to 16 bits, which would turn 65537 into 1. toUInt
        // accepts a leading plus, so that is refused separately.
        if (!ok || n == 0 || n > 65535 || port.startsWith(u'+'))
            return std::nullopt;
        portNumber = static_cast<std::uint16_t>(n);
    }
    return PrinterAddress{PrinterAddress::Kind::Tcp, {}, host.toString(), portNumber};
}

bool isSerialSpeed(std::uint32_t baud)
{
    return std::find(kSerialSpeeds.begin(), kSerialSpeeds.end(), baud) != kSerialSpeeds.end();
}

QString serialSpeedList()
{
    QStringList list;
    for (const std::uint32_t baud : kSerialSpeeds)
        list.append(QString::number(baud));
    return list.join(QStringLiteral(", "));
}

std::optional<PrinterKeyProblem> printerKeyProblem(const DrawerModel& model)
{
    if (!connectionOf(model)) {
        // Both values go into one arg call, so a "%2" inside the user's own word is shown as
        // typed; chained calls would replace it.
        return PrinterKeyProblem{
            "connection", QCoreApplication::translate("PrinterSettings", "connection \"%1\" is not one of %2.")
                              .arg(model.connection, wordList(kConnectionWords))};
    }
    if (!flowOf(model)) {
        return PrinterKeyProblem{
            "flow", QCoreApplication::translate("PrinterSettings", "flow \"%1\" is not one of %2.")
                        .arg(model.flow, wordList(kFlowWords))};
    }
    if (!isSerialSpeed(model.baud)) {
        return PrinterKeyProblem{
            "baud", QCoreApplication::translate("PrinterSettings", "baud %1 is not a serial speed (one of %2).")
                        .arg(QString::number(model.baud), serialSpeedList())};
    }
    const struct {
        const char* key;
        const QString& text;
    } byteKeys[] = {{"kick1", model.kick1}, {"kick2", model.kick2}, {"statusquery", model.statusQuery}};
    // The first bad key in table order is the one reported. The table only refers to the model's
    // strings, so it must not outlive this call.
    for (const auto& k : byteKeys) {
        if (!parseHexBytes(k.text)) {
            return PrinterKeyProblem{
                k.key, QCoreApplication::translate("PrinterSettings",
                                                   "%1 \"%2\" is not a list of hexadecimal bytes (such as "
                                                   "1B 70 00 19 FA, separated by blanks or commas).")
                           .arg(QLatin1String(k.key), k.text)};
        }
    }
    if (const std::optional<SerialKeyProblem> serial = serialKeyProblem(model))
        return PrinterKeyProblem{serial->key, serial->message};
    // The remaining rules concern the device as a printer address, so a ports or serial model is
    // done here, whatever its device text.
    if (!isPrinterModel(model))
        return std::nullopt;
    // parsePrinterAddress would refuse an empty device as well; testing it first gives a message
    // that says what to enter instead of quoting nothing.
    if (model.device.trimmed().isEmpty()) {
        return PrinterKeyProblem{"device",
                                 QCoreApplication::translate("PrinterSettings",
                                                             "A receipt-printer model needs a device: a serial or "
                                                             "USB printer device such as /dev/ttyUSB0 or "
                                                             "/dev/usb/lp0, or tcp:HOST:PORT.")};
    }
    if (!parsePrinterAddress(model.device)) {
        return PrinterKeyProblem{
            "device", QCoreApplication::translate("PrinterSettings",
                                                  "device \"%1\" is neither a device path (/dev/...) nor "
                                                  "tcp:HOST:PORT.")
                          .arg(model.device)};
    }
    return std::nullopt;
}

QString printerSettingsProblem(const DrawerModel& model)
{
    const std::optional<PrinterKeyProblem> problem = printerKeyProblem(model);
    // An empty string means that no problem was found, so callers can test the text itself.
    return problem ? problem->message : QString();
}

} // namespace kestrune
