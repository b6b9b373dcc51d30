// --simulate-drawer on a receipt-printer model: the simulated printer's
// drawer is the simulated drawer, so its status byte reads closed until a
// kick command pulses it, then open, then closed again. The drawer's time is
// a fake clock.

#include "core/PortStack.h"
#include "drawer/DrawerCommands.h"
#include "model/PrinterSettings.h"
#include "FakeOutside.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace kestrune;
using namespace kestrune::testing;

namespace {

struct PrinterOnStack {
    explicit PrinterOnStack(const DrawerBehaviour& behaviour) : stack(true), commands(table, list, stack.ports(), wait)
    {
        commands.setPrinterLinks(&stack.printers());
        stack.simulateDrawer(behaviour, clock.function());
        DrawerModel m;
        m.name = QStringLiteral("Receipt");
        m.connection = QStringLiteral("printer");
        m.device = QStringLiteral("/dev/usb/lp0");
        m.sleepMs = 100;
        m.statusMask = kPrinterStatusMask;
        table.setLoaded(0, m.name, m);
        list.addItem(m.name);
        list.selectPosition(0);
    }
    QString status() { return commands.OnGetStatus().message; }

    FakeClock clock;
    PortStack stack;
    FakeWait wait{&clock};
    ModelTable table;
    SortedModelList list;
    DrawerCommands commands;
};

TEST(SimulatedPrinterDrawer, TheStatusByteFollowsTheDrawer)
{
    PrinterOnStack p({.openMs = 0, .closeAfterMs = 150});
    EXPECT_EQ(p.status(), QString::fromUtf16(kStatusClose)) << "closed before any pulse";
    ASSERT_TRUE(p.commands.OnOpenDrawer1().ok());
    EXPECT_EQ(p.stack.simulatedDrawer()->pulseCount(), 1);
    p.clock.now += std::chrono::milliseconds(149);
    EXPECT_EQ(p.status(), QString::fromUtf16(kStatusOpen));
    p.clock.now += std::chrono::milliseconds(1);
    EXPECT_EQ(p.status(), QString::fromUtf16(kStatusClose)) << "pushed shut again";
    // The port bus saw nothing: the printer model reaches no port.
    EXPECT_TRUE(p.stack.simulated()->records().empty());
}

TEST(SimulatedPrinterDrawer, ADrawerThatNeverOpensStaysClosed)
{
    PrinterOnStack p({.neverOpen = true});
    ASSERT_TRUE(p.commands.OnOpenDrawer2().ok());
    EXPECT_EQ(p.stack.simulatedDrawer()->pulseCount(), 1);
    EXPECT_EQ(p.status(), QString::fromUtf16(kStatusClose));
}

TEST(SimulatedPrinterDrawer, WithoutASimulatedDrawerThePrinterAnswersAsSet)
{
    PortStack stack(true);
    EXPECT_EQ(stack.simulatedPrinter()->answer(), SimulatedPrinter::kDefaultAnswer);
    stack.simulatedPrinter()->setAnswer(0x12);
    EXPECT_EQ(stack.simulatedPrinter()->answer(), 0x12);
}

} // namespace
