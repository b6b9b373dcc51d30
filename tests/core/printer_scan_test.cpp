// The scan for printer-like devices, on a made-up machine: a /dev of
// symbolic links to /dev/null (character devices that nothing here opens)
// and a /sys with the files the kernel would show.

#include "drawer/printer/PrinterScan.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kestrune;

namespace {

class FakeMachine {
public:
    QString dev() const { return m_root.filePath(QStringLiteral("dev")); }
    QString sys() const { return m_root.filePath(QStringLiteral("sys")); }
    QString proc() const { return m_root.filePath(QStringLiteral("proc")); }
    ScanRoots roots() const { return {dev(), sys(), proc()}; }

    // A character device at dev/name (a link to /dev/null).
    void device(const QString& name) const
    {
        const QString path = QDir(dev()).filePath(name);
        QDir().mkpath(QFileInfo(path).path());
        QFile::link(QStringLiteral("/dev/null"), path);
    }
    void file(const QString& path, const QByteArray& text) const
    {
        const QString full = m_root.filePath(path);
        QDir().mkpath(QFileInfo(full).path());
        QFile f(full);
        f.open(QIODevice::WriteOnly);
        f.write(text);
    }
    // sys/class/CLASS/name/device -> the interface below a USB device with these files.
    void usb(const QString& cls, const QString& name, const QString& usbDevice,
             const QList<QPair<QString, QByteArray>>& files) const
    {
        const QString interface = QStringLiteral("sys/devices/usb1/%1/%1:1.0").arg(usbDevice);
        QDir().mkpath(m_root.filePath(interface));
        for (const auto& [file, text] : files)
            this->file(QStringLiteral("sys/devices/usb1/%1/%2").arg(usbDevice, file), text + '\n');
        const QString entry = m_root.filePath(QStringLiteral("sys/class/%1/%2").arg(cls, name));
        QDir().mkpath(entry);
        QFile::link(m_root.filePath(interface), entry + QStringLiteral("/device"));
    }

private:
    QTemporaryDir m_root;
};

TEST(PrinterScan, ListsTheFamiliesInNumberOrderWithWhatSysfsKnows)
{
    FakeMachine m;
    m.device(QStringLiteral("usb/lp0"));
    m.usb(QStringLiteral("usbmisc"), QStringLiteral("lp0"), QStringLiteral("1-1"),
          {{QStringLiteral("idVendor"), "04b8"}, {QStringLiteral("idProduct"), "0202"},
           {QStringLiteral("manufacturer"), "EPSON"}, {QStringLiteral("product"), "TM-T88V"}});
    for (const char* name : {"ttyUSB10", "ttyUSB2", "ttyUSB0", "ttyACM0", "ttyS0", "ttyS1", "ttyUSBx"})
        m.device(QString::fromLatin1(name));
    m.usb(QStringLiteral("tty"), QStringLiteral("ttyUSB0"), QStringLiteral("1-2"),
          {{QStringLiteral("idVendor"), "0403"}, {QStringLiteral("idProduct"), "6001"},
           {QStringLiteral("product"), "FT232R USB UART"}});
    // ttyS0 has a UART; ttyS1 is a name without one (type 0).
    m.file(QStringLiteral("sys/class/tty/ttyS0/type"), "4\n");
    m.file(QStringLiteral("sys/class/tty/ttyS0/port"), "0x000003F8\n");
    m.file(QStringLiteral("sys/class/tty/ttyS0/irq"), "4\n");
    m.file(QStringLiteral("sys/class/tty/ttyS1/type"), "0\n");
    // A UART of a type this program has no name for is still a UART.
    m.device(QStringLiteral("ttyS4"));
    m.file(QStringLiteral("sys/class/tty/ttyS4/type"), "99\n");
    m.file(QStringLiteral("sys/class/tty/ttyS4/irq"), "0\n");
    // A plain file is no device.
    m.file(QStringLiteral("dev/ttyUSB3"), "");

    const QString dev = m.dev();
    const std::vector<FoundPrinterDevice> expected{
        {dev + QStringLiteral("/usb/lp0"), QStringLiteral("USB printer"), QStringLiteral("04b8:0202 EPSON TM-T88V")},
        {dev + QStringLiteral("/ttyUSB0"), QStringLiteral("USB serial"), QStringLiteral("0403:6001 FT232R USB UART")},
        {dev + QStringLiteral("/ttyUSB2"), QStringLiteral("USB serial"), QString()},
        {dev + QStringLiteral("/ttyUSB10"), QStringLiteral("USB serial"), QString()},
        {dev + QStringLiteral("/ttyACM0"), QStringLiteral("USB serial"), QString()},
        {dev + QStringLiteral("/ttyS0"), QStringLiteral("serial port"), QStringLiteral("16550A UART, I/O 0x3F8, IRQ 4")},
        {dev + QStringLiteral("/ttyS4"), QStringLiteral("serial port"), QStringLiteral("UART, IRQ 0")},
    };
    const std::vector<FoundPrinterDevice> found = findPrinterDevices(m.roots());
    ASSERT_EQ(found.size(), expected.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
        EXPECT_EQ(found[i], expected[i]) << i << ": " << found[i].path.toStdString() << " "
                                         << found[i].description.toStdString();
    }
    // Only the USB printer has no modem lines to read.
    for (std::size_t i = 0; i < found.size(); ++i)
        EXPECT_EQ(isSerialPort(found[i]), i != 0) << found[i].path.toStdString();
}

TEST(PrinterScan, AMachineWithoutThemListsNothing)
{
    FakeMachine m;
    m.device(QStringLiteral("ttyS0"));  // no sysfs entry: no UART known
    EXPECT_TRUE(findPrinterDevices(m.roots()).empty());
    EXPECT_TRUE(findPrinterDevices({QStringLiteral("/nonexistent/dev"), QStringLiteral("/nonexistent/sys"),
                                    QStringLiteral("/nonexistent/proc")})
                    .empty());
}

// The active console, by sysfs or by /proc/consoles, is marked (a probe
// must never write to it); the others are not.
TEST(PrinterScan, MarksTheSystemConsole)
{
    struct Case {
        const char* title;
        const char* active;    // sys/class/tty/console/active, or nullptr
        const char* consoles;  // proc/consoles, or nullptr
        bool s0, s1, usb0;
    };
    for (const Case& c : {
             Case{"none known", nullptr, nullptr, false, false, false},
             Case{"by sysfs", "ttyS0\n", nullptr, true, false, false},
             Case{"by sysfs, two", "tty0 ttyS1\n", nullptr, false, true, false},
             Case{"by /proc", nullptr, "ttyUSB0              -W- (EC p a)  188:0\ntty0 -WU (E  p  ) 4:1\n", false,
                  false, true},
             Case{"both", "ttyS0\n", "ttyS1 -W- (E p a) 4:65\n", true, true, false},
         }) {
        FakeMachine m;
        for (const char* name : {"ttyS0", "ttyS1", "ttyUSB0"})
            m.device(QString::fromLatin1(name));
        for (const char* port : {"ttyS0", "ttyS1"})
            m.file(QStringLiteral("sys/class/tty/%1/type").arg(QLatin1String(port)), "4\n");
        if (c.active)
            m.file(QStringLiteral("sys/class/tty/console/active"), c.active);
        if (c.consoles)
            m.file(QStringLiteral("proc/consoles"), c.consoles);
        const std::vector<FoundPrinterDevice> found = findPrinterDevices(m.roots());
        ASSERT_EQ(found.size(), 3u) << c.title;
        EXPECT_EQ(found[0].systemConsole, c.usb0) << c.title;  // ttyUSB0 comes first
        EXPECT_EQ(found[1].systemConsole, c.s0) << c.title;
        EXPECT_EQ(found[2].systemConsole, c.s1) << c.title;
    }
}

} // namespace
