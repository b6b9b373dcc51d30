// One trace for ports and printers: the port stack that both programs build
// writes port accesses and printer traffic to the same file, on one clock,
// so the lines stand in the order things happened.

#include "core/PortStack.h"
#include "drawer/DrawerCommands.h"
#include "FakeOutside.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kestrune;
using namespace kestrune::testing;

namespace {

// Drives a port drawer, then a printer drawer, then the port drawer again through one
// DrawerCommands over a single PortStack, and reads the trace file back. The port accesses on both
// sides of the printer traffic are what prove the order: lines grouped by kind would not match the
// expected list.
TEST(PortStackTrace, PortAndPrinterLinesInterleaveInTimeOrder)
{
    // Declared before the stack, so the folder outlives the trace written into it.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("trace.txt"));
    PortStack stack(true);
    ASSERT_TRUE(stack.traceTo(path).ok());
    ASSERT_NE(stack.simulatedPrinter(), nullptr);

    FakeWait wait;
    ModelTable table;
    SortedModelList list;
    DrawerCommands commands(table, list, stack.ports(), wait);
    commands.setPrinterLinks(&stack.printers());
    DrawerModel port;
    port.name = QStringLiteral("LPT");
    port.openAddr = 0x378;
    port.open1Value = 1;
    DrawerModel printer;
    printer.name = QStringLiteral("Receipt");
    printer.connection = QStringLiteral("printer");
    printer.device = QStringLiteral("/dev/usb/lp0");
    printer.sleepMs = 100;
    printer.statusMask = kPrinterStatusMask;
    table.setLoaded(0, port.name, port);
    table.setLoaded(1, printer.name, printer);
    list.addItem(port.name);
    list.addItem(printer.name);

    list.selectText(port.name);
    ASSERT_TRUE(commands.OnOpenDrawer1().ok());
    list.selectText(printer.name);
    ASSERT_TRUE(commands.OnGetStatus().ok());
    ASSERT_TRUE(commands.OnOpenDrawer1().ok());
    list.selectText(port.name);
    ASSERT_TRUE(commands.OnOpenDrawer1().ok());

    // The stack is still alive here, so the lines must have reached the file without waiting for
    // its destructor.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // In the kick 1B 70 00 32 FA, the 32 is the pulse in units of 2 ms: sleepMs 100 gives 50, hex
    // 32.
    const QStringList expected{
        QStringLiteral("write 0x0378 0x0001 2"),           QStringLiteral("write 0x0378 0x0000 2"),
        QStringLiteral("send /dev/usb/lp0 10 04 01"),      QStringLiteral("recv /dev/usb/lp0 16"),
        QStringLiteral("send /dev/usb/lp0 1B 70 00 32 FA"), QStringLiteral("write 0x0378 0x0001 2"),
        QStringLiteral("write 0x0378 0x0000 2"),
    };
    // Stops the test on a mismatch, since the loop indexes both lists with the same i.
    ASSERT_EQ(lines.size(), expected.size()) << file.fileName().toStdString();
    double previous = 0;
    for (int i = 0; i < lines.size(); ++i) {
        const qsizetype blank = lines[i].indexOf(QLatin1Char(' '));
        EXPECT_EQ(lines[i].mid(blank + 1), expected[i]);
        const double seconds = lines[i].left(blank).toDouble();
        // Equal times pass, because neighbouring lines can carry the same timestamp.
        EXPECT_GE(seconds, previous) << lines[i].toStdString();
        previous = seconds;
    }
}

} // namespace
