#include "drawer/printer/PrinterScan.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <sys/stat.h>

#include <algorithm>
#include <array>

namespace kestrune {
namespace {

struct Family {
    const char* devDir;    // below the dev root
    const char* prefix;    // name: prefix + number
    const char* kind;      // English; printerKindText translates it
    const char* sysClass;  // below the sys root, where the name has its entry
    bool needsUart;        // only ports with a UART behind them exist
};
constexpr std::array<Family, 4> kFamilies{{
    {"usb", "lp", QT_TRANSLATE_NOOP("PrinterScan", "USB printer"), "class/usbmisc", false},
    {"", "ttyUSB", QT_TRANSLATE_NOOP("PrinterScan", "USB serial"), "class/tty", false},
    {"", "ttyACM", QT_TRANSLATE_NOOP("PrinterScan", "USB serial"), "class/tty", false},
    {"", "ttyS", QT_TRANSLATE_NOOP("PrinterScan", "serial port"), "class/tty", true},
}};

QString readText(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.read(256)).trimmed();
}

bool isCharacterDevice(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISCHR(st.st_mode);
}

// The number after the prefix, or -1 when the rest is not all digits.
int numberAfter(const QString& name, const QString& prefix)
{
    if (!name.startsWith(prefix) || name.size() == prefix.size())
        return -1;
    bool ok = false;
    const int n = QStringView(name).mid(prefix.size()).toInt(&ok);
    return ok && n >= 0 && name.at(prefix.size()).isDigit() ? n : -1;
}

// "04b8:0202 EPSON TM-T88V" from the USB device above a class entry: the
// first directory up from the entry's device link that has an idVendor.
QString usbDescription(const QString& entry, const QString& sysRoot)
{
    QString dir = QFileInfo(entry + QStringLiteral("/device")).canonicalFilePath();
    const QString root = QFileInfo(sysRoot).canonicalFilePath();
    for (int up = 0; up < 6 && !dir.isEmpty() && dir.startsWith(root) && dir != root; ++up) {
        const QString vendor = readText(dir + QStringLiteral("/idVendor"));
        if (!vendor.isEmpty()) {
            QStringList parts{vendor + QLatin1Char(':') + readText(dir + QStringLiteral("/idProduct"))};
            for (const char* name : {"manufacturer", "product"}) {
                const QString text = readText(dir + QLatin1Char('/') + QLatin1String(name));
                if (!text.isEmpty())
                    parts.append(text);
            }
            return parts.join(QLatin1Char(' '));
        }
        dir = QFileInfo(dir).path();
    }
    return QString();
}

// The UART the kernel found, by its type number (PORT_* of the kernel's
// serial_core.h; the numbers are part of its interface to user space).
QString uartName(int type)
{
    static constexpr std::array<const char*, 13> kNames{
        "", "8250", "16450", "16550", "16550A", "Cirrus", "16650", "16650V2", "16750", "Startech", "16C950",
        "16654", "16850",
    };
    if (type > 0 && static_cast<std::size_t>(type) < kNames.size())
        return QLatin1String(kNames[static_cast<std::size_t>(type)]) + QStringLiteral(" UART");
    return QStringLiteral("UART");
}

// "16550A UART, I/O 0x3F8, IRQ 4" for a serial port with a UART; `exists`
// is false when the kernel found no UART behind the name (type 0).
QString uartDescription(const QString& entry, bool& exists)
{
    bool ok = false;
    const int type = readText(entry + QStringLiteral("/type")).toInt(&ok);
    exists = ok && type != 0;
    if (!exists)
        return QString();
    const uint port = readText(entry + QStringLiteral("/port")).toUInt(&ok, 16);
    const QString irq = readText(entry + QStringLiteral("/irq"));
    QStringList parts{uartName(type)};
    if (ok && port != 0)
        parts.append(QStringLiteral("I/O 0x%1").arg(QString::number(port, 16).toUpper()));
    if (!irq.isEmpty())
        parts.append(QStringLiteral("IRQ %1").arg(irq));
    return parts.join(QStringLiteral(", "));
}

} // namespace

QStringList systemConsoles(const ScanRoots& roots)
{
    QStringList names = readText(QDir(roots.sys).filePath(QStringLiteral("class/tty/console/active")))
                            .split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // /proc/consoles: one console a line, its name first ("ttyS0 -W- (EC p a) 4:64").
    QFile consoles(QDir(roots.proc).filePath(QStringLiteral("consoles")));
    if (consoles.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : consoles.read(4096).split('\n')) {
            const QString name = QString::fromUtf8(line).section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
            if (!name.isEmpty() && !names.contains(name))
                names.append(name);
        }
    }
    return names;
}

QString printerKindText(const QString& kind)
{
    return QCoreApplication::translate("PrinterScan", kind.toUtf8().constData());
}

bool isSerialPort(const FoundPrinterDevice& device)
{
    return device.kind != QLatin1String(kFamilies[0].kind);
}

std::vector<FoundPrinterDevice> findPrinterDevices(const ScanRoots& roots)
{
    const QStringList consoles = systemConsoles(roots);
    std::vector<FoundPrinterDevice> found;
    for (const Family& family : kFamilies) {
        const QString dir = QDir(roots.dev).filePath(QLatin1String(family.devDir));
        const QString prefix = QLatin1String(family.prefix);
        std::vector<std::pair<int, QString>> names;
        const QStringList entries = QDir(dir).entryList({prefix + QLatin1Char('*')}, QDir::System | QDir::Files);
        for (const QString& name : entries) {
            const int n = numberAfter(name, prefix);
            if (n >= 0)
                names.emplace_back(n, name);
        }
        std::sort(names.begin(), names.end());
        for (const auto& [n, name] : names) {
            const QString path = QDir(dir).filePath(name);
            if (!isCharacterDevice(path))
                continue;
            const QString entry = QDir(roots.sys).filePath(QLatin1String(family.sysClass) + QLatin1Char('/') + name);
            QString description;
            if (family.needsUart) {
                bool exists = false;
                description = uartDescription(entry, exists);
                if (!exists)
                    continue;
            } else {
                description = usbDescription(entry, roots.sys);
            }
            found.push_back({path, QLatin1String(family.kind), description, consoles.contains(name)});
        }
    }
    return found;
}

} // namespace kestrune
