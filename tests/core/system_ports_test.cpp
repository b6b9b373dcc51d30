// The one table of system ports, at every entry point (the save behind the
// property dialog and kestrunectl add/set) and at every use (OPEN, GET
// STATUS, the GPIO set-up), with the trace of the port stack empty
// afterwards: nothing touched a port.

#include "core/KestruneCore.h"
#include "core/PortStack.h"
#include "model/SystemPorts.h"
#include "ports/SimulatedPortAccess.h"
#include "settings/ModelSettings.h"
#include "FakeOutside.h"
#include "TempSettings.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kestrune;
using namespace kestrune::testing;

namespace {

// One port and the owner the table has to give for it. Rows are chosen in pairs at the ends of a
// range, the last port inside and the first one outside, so a range that is one too long or too
// short fails.
struct Boundary {
    std::uint16_t port;
    const char* owner;  // nullptr: a port a model may use
};

class SystemPortTable : public ::testing::TestWithParam<Boundary> {};

// The owner is compared as text, since equal string literals need not share an address.
TEST_P(SystemPortTable, EachRangeEndsWhereTheMachineSaysSo)
{
    const Boundary& b = GetParam();
    const SystemPortRange* r = findSystemPort(b.port);
    if (!b.owner) {
        EXPECT_EQ(r, nullptr) << std::hex << b.port;
        return;
    }
    ASSERT_NE(r, nullptr) << std::hex << b.port;
    EXPECT_STREQ(r->owner, b.owner);
}

// For example 0x0064 belongs to the keyboard controller and 0x0065 is free, while 0x0092 is a
// range of a single port with both neighbours free. A change to the table needs its rows here
// changed with it.
INSTANTIATE_TEST_SUITE_P(Ranges, SystemPortTable, ::testing::Values(
    Boundary{0x0000, "DMA 1"}, Boundary{0x001F, "DMA 1"},
    Boundary{0x0020, "interrupt controllers"}, Boundary{0x0021, "interrupt controllers"},
    Boundary{0x0022, nullptr},
    Boundary{0x002E, nullptr}, Boundary{0x002F, nullptr},  // Super I/O index/data
    Boundary{0x003F, nullptr}, Boundary{0x0040, "timer"}, Boundary{0x0043, "timer"}, Boundary{0x0044, nullptr},
    Boundary{0x004E, nullptr}, Boundary{0x004F, nullptr},
    Boundary{0x0060, "keyboard controller and system port B"},
    Boundary{0x0064, "keyboard controller and system port B"}, Boundary{0x0065, nullptr},
    Boundary{0x0070, "CMOS"}, Boundary{0x0071, "CMOS"},
    Boundary{0x0072, "extended CMOS index and data"}, Boundary{0x0073, "extended CMOS index and data"},
    Boundary{0x0074, nullptr},
    Boundary{0x0080, nullptr}, Boundary{0x0081, "DMA pages"}, Boundary{0x008F, "DMA pages"},
    Boundary{0x0091, nullptr}, Boundary{0x0092, "system control port A"}, Boundary{0x0093, nullptr},
    Boundary{0x00A0, "interrupt controllers"}, Boundary{0x00A1, "interrupt controllers"},
    Boundary{0x00B1, nullptr}, Boundary{0x00B2, "APM and SMI command port"},
    Boundary{0x00B3, "APM and SMI command port"}, Boundary{0x00B4, nullptr},
    Boundary{0x00C0, "DMA 2"}, Boundary{0x00DF, "DMA 2"}, Boundary{0x00E0, nullptr},
    Boundary{0x00F0, "FPU"}, Boundary{0x00FF, "FPU"}, Boundary{0x0100, nullptr},
    Boundary{0x016F, nullptr}, Boundary{0x0170, "secondary ATA disk controller"},
    Boundary{0x0177, "secondary ATA disk controller"}, Boundary{0x0178, nullptr},
    Boundary{0x01EF, nullptr}, Boundary{0x01F0, "primary ATA disk controller"},
    Boundary{0x01F7, "primary ATA disk controller"}, Boundary{0x01F8, nullptr},
    Boundary{0x0375, nullptr}, Boundary{0x0376, "secondary ATA disk control"}, Boundary{0x0377, nullptr},
    Boundary{0x0378, nullptr},
    Boundary{0x03F5, nullptr}, Boundary{0x03F6, "primary ATA disk control"}, Boundary{0x03F7, nullptr},
    Boundary{0x048F, nullptr},
    Boundary{0x04CF, nullptr}, Boundary{0x04D0, "interrupt edge/level control"},
    Boundary{0x04D1, "interrupt edge/level control"}, Boundary{0x04D2, nullptr},
    Boundary{0x0CF7, nullptr}, Boundary{0x0CF8, "PCI configuration and reset"},
    Boundary{0x0CF9, "PCI configuration and reset"}, Boundary{0x0CFF, "PCI configuration and reset"},
    Boundary{0x0D00, nullptr}, Boundary{0xFFFF, nullptr}));

// The role decides how many ports are checked. Open and GPIO ports are written with 16 bits, so
// the port above counts too: 0x005F is free itself, but 0x005F + 1 = 0x0060 belongs to the
// keyboard controller.
TEST(SystemPortProblem, ASixteenBitWriteReachesThePortAbove)
{
    // The text gives the port, the owner and the range. When the address itself is a system port,
    // it is the one named, even though a 16-bit write would reach further.
    EXPECT_EQ(systemPortProblem(0x0064, PortRole::OpenPort),
              u"0x0064 is a system port (keyboard controller and system port B, 0060-0064)"_qs);
    EXPECT_EQ(systemPortProblem(0x005F, PortRole::OpenPort),
              u"a 16-bit write to 0x005F also writes 0x0060, a system port (keyboard controller and system "
              u"port B, 0060-0064)"_qs);
    // value_or turns a missing problem into an empty string, so the check fails in the ordinary
    // way instead of reading an empty optional.
    EXPECT_EQ(systemPortProblem(0x0091, PortRole::GpioPort).value_or(QString()).contains(u"0x0092"), true);
    // The status test reads one byte: the port above is not touched.
    EXPECT_EQ(systemPortProblem(0x005F, PortRole::StatusPort), std::nullopt);
    // A status port is only read, yet a system port is refused there as well. A range of one port
    // is printed as a single number.
    EXPECT_EQ(systemPortProblem(0x0092, PortRole::StatusPort),
              u"0x0092 is a system port (system control port A, 0092)"_qs);
    EXPECT_EQ(systemPortProblem(0x002E, PortRole::GpioPort), std::nullopt);
    // Below each added range, as below the old ones.
    EXPECT_EQ(systemPortProblem(0x00B1, PortRole::OpenPort),
              u"a 16-bit write to 0x00B1 also writes 0x00B2, a system port (APM and SMI command port, "
              u"00B2-00B3)"_qs);
    EXPECT_EQ(systemPortProblem(0x01EF, PortRole::GpioPort),
              u"a 16-bit write to 0x01EF also writes 0x01F0, a system port (primary ATA disk controller, "
              u"01F0-01F7)"_qs);
    EXPECT_EQ(systemPortProblem(0x03F5, PortRole::OpenPort),
              u"a 16-bit write to 0x03F5 also writes 0x03F6, a system port (primary ATA disk control, 03F6)"_qs);
    EXPECT_EQ(systemPortProblem(0x03F5, PortRole::StatusPort), std::nullopt);
}

// The port above has to be computed in more than 16 bits: 0xFFFF + 1 is 0x10000, whereas a 16-bit
// sum would give 0 and wrongly blame DMA 1. The case therefore has its own function, apart from
// the system port table.
TEST(SystemPortProblem, PortFFFFIsNoSystemPortButCannotBeWritten)
{
    // Its upper byte would go to 0x10000, not wrap round to DMA 1's port 0.
    EXPECT_EQ(systemPortProblem(0xFFFF, PortRole::OpenPort), std::nullopt);
    const QString fault = u"a 16-bit write to 0xFFFF also reaches port 0x10000, outside the I/O permission bitmap: "
                          u"the CPU faults and the program is killed"_qs;
    EXPECT_EQ(unwritablePortProblem(0xFFFF, PortRole::OpenPort), fault);
    EXPECT_EQ(unwritablePortProblem(0xFFFF, PortRole::GpioPort), fault);
    // The status test reads one byte.
    EXPECT_EQ(unwritablePortProblem(0xFFFF, PortRole::StatusPort), std::nullopt);
    // The upper byte of this write goes to 0xFFFF, the last port there is, so the write still
    // fits.
    EXPECT_EQ(unwritablePortProblem(0xFFFE, PortRole::OpenPort), std::nullopt);
}

// A settings file on the port stack with a trace, as kestrunectl runs.
struct StackSession {
    // The trace is started before the models are loaded, so a port touched during loading would
    // show up in it too. The printer links come from the stack, which lets a printer model run its
    // commands without a port.
    explicit StackSession(const QByteArray& ini) : file(ini), stack(true), core(stack.ports(), wait, list)
    {
        EXPECT_TRUE(stack.traceTo(dir.filePath(QStringLiteral("trace.txt"))).ok());
        core.commands().setPrinterLinks(&stack.printers());
        EXPECT_TRUE(core.loadModels(file.path()).ok());
    }
    // A trace file that cannot be opened also gives an empty result. An empty trace therefore
    // means something only together with the constructor's check that traceTo succeeded.
    QByteArray trace() const
    {
        QFile f(dir.filePath(QStringLiteral("trace.txt")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Declaration order matters here: the core is last because it is built from the stack's ports,
    // the wait and the list, which all have to exist before it and outlive it.
    QTemporaryDir dir;
    TempSettings file;
    PortStack stack;
    FakeWait wait;
    SortedModelList list;
    KestruneCore core;
};

// One model and what OPEN and GET STATUS have to do with it, first with system ports refused and
// then with them allowed. The two commands are judged separately: a bad open port must not stop
// the status from being read, nor a bad status port the opening.
struct UseCase {
    const char* what;
    const char* section;    // the model's keys
    bool opens;             // with system ports refused
    bool reads;             // GET STATUS with system ports refused
    // The text is looked for in the message of whichever command fails, in both rounds, so a row
    // should make only one of the two commands fail. It stays empty where none does.
    const char* refusal;    // part of the message of the first refused command
    bool opensWhenAllowed;  // with --allow-system-ports
    // Only a model without a status port needs false here, because allowing system ports cannot
    // supply a port that was never set.
    bool readsWhenAllowed = true;
};

class SystemPortsAtUse : public ::testing::TestWithParam<UseCase> {};

// Each round loads the model into a new session, so neither the trace nor the state of the round
// that refuses can leak into the one that allows.
TEST_P(SystemPortsAtUse, RefusedBeforeAnyPortIsTouched)
{
    const UseCase& c = GetParam();
    for (const bool allow : {false, true}) {
        StackSession s("[M]\n" + QByteArray(c.section));
        s.core.setAllowSystemPorts(allow);
        const CommandResult open = s.core.commands().OnOpenDrawer1();
        const CommandResult status = s.core.commands().OnGetStatus();
        // The expected result is picked by round. Open port 0 and port FFFF stay refused in both,
        // which is why the allowed round has its own columns.
        const bool opens = allow ? c.opensWhenAllowed : c.opens;
        const bool reads = allow ? c.readsWhenAllowed : c.reads;
        EXPECT_EQ(open.ok(), opens) << c.what << " allow=" << allow << " " << open.message.toStdString();
        EXPECT_EQ(status.ok(), reads) << c.what << " allow=" << allow << " " << status.message.toStdString();
        if (!opens) {
            EXPECT_TRUE(open.message.contains(QLatin1String(c.refusal))) << open.message.toStdString();
        }
        if (!reads) {
            EXPECT_TRUE(status.message.contains(QLatin1String(c.refusal))) << status.message.toStdString();
        }
        if (!opens && !reads) {
            EXPECT_EQ(s.trace(), QByteArray()) << c.what;
        }
    }
}

// Ports are hexadecimal without a prefix, and initGPIO lists port and value in turn. Only the
// ports are checked: 2E,87 is accepted although 0x87, taken as a port, would lie in the DMA pages.
// In 2E,87,64,FE it is the 64 that causes the refusal.
INSTANTIATE_TEST_SUITE_P(Models, SystemPortsAtUse, ::testing::Values(
    UseCase{"a clean model", "openaddr=48F\nstatus=48E\nopen1=1\n", true, true, "", true},
    UseCase{"open port 0 (not set up)", "status=48E\n", false, true,
            "The model \"M\" is not set up: its open port is 0.", false},
    UseCase{"open port on the PCI reset register", "openaddr=CF9\nstatus=48E\nopen1=6\n", false, true,
            "The model \"M\" has a system port as its open port: 0x0CF9 is a system port (PCI configuration "
            "and reset, 0CF8-0CFF).", true},
    UseCase{"open port below the keyboard controller", "openaddr=5F\nstatus=48E\nopen1=1\n", false, true,
            "a 16-bit write to 0x005F also writes 0x0060", true},
    UseCase{"no status port", "openaddr=48F\nopen1=1\n", true, false,
            "The model \"M\" has no status port set up: its status port is 0.", true, false},
    UseCase{"status port on CMOS", "openaddr=48F\nstatus=71\n", true, false,
            "The model \"M\" has a system port as its status port: 0x0071 is a system port (CMOS, 0070-0071).",
            true},
    UseCase{"GPIO set-up on the keyboard controller", "GPIO=1\ninitGPIO=2E,87,64,FE\nopenaddr=48F\nstatus=48E\n",
            false, true, "in its GPIO set-up: 0x0064 is a system port", true},
    UseCase{"GPIO set-up on the Super I/O ports", "GPIO=1\ninitGPIO=2E,87,4E,87,2F,1,4F,1\nopenaddr=48F\nstatus=48E\n",
            true, true, "", true},
    UseCase{"open port on the APM/SMI command port", "openaddr=B2\nstatus=48E\nopen1=1\n", false, true,
            "0x00B2 is a system port (APM and SMI command port, 00B2-00B3)", true},
    UseCase{"GPIO set-up on the primary ATA controller", "GPIO=1\ninitGPIO=2E,87,1F7,1\nopenaddr=48F\nstatus=48E\n",
            false, true, "in its GPIO set-up: 0x01F7 is a system port (primary ATA disk controller", true},
    UseCase{"status port on the ATA control port", "openaddr=48F\nstatus=376\n", true, false,
            "as its status port: 0x0376 is a system port (secondary ATA disk control, 0376)", true},
    // No switch lifts port FFFF as a written port; as a status port it is read.
    UseCase{"open port FFFF", "openaddr=FFFF\nstatus=48E\nopen1=1\n", false, true,
            "The model \"M\" has port FFFF as its open port: a 16-bit write to 0xFFFF also reaches port "
            "0x10000", false},
    UseCase{"GPIO set-up on port FFFF", "GPIO=1\ninitGPIO=2E,87,FFFF,1\nopenaddr=48F\nstatus=48E\n", false, true,
            "The model \"M\" has port FFFF in its GPIO set-up: a 16-bit write to 0xFFFF", false},
    UseCase{"status port FFFF", "openaddr=48F\nstatus=FFFF\nopen1=1\n", true, true, "", true},
    UseCase{"a printer model has no ports",
            "connection=printer\ndevice=/dev/usb/lp0\nsleep=100\n", true, true, "", true}));

// The first two pairs, both to port 2E, would be allowed on their own. They must not be sent
// either, so the whole list has to be checked before the first write; otherwise the set-up would
// stop halfway.
TEST(SystemPortsAtUse, PortFFFFWritesNothingNotEvenTheGpioSetUp)
{
    StackSession s("[M]\nGPIO=1\ninitGPIO=2E,87,2E,87,FFFF,0\nopenaddr=48F\nopen1=1\nstatus=48E\n");
    s.core.setAllowSystemPorts(true);
    const CommandResult r = s.core.commands().OnOpenDrawer1();
    EXPECT_EQ(r.status, CommandResult::Status::Refused);
    // The refusal must not suggest the switch: it is already on, and it cannot make port FFFF
    // writable.
    EXPECT_FALSE(r.detail.contains(u"--allow-system-ports"_qs)) << r.detail.toStdString();
    EXPECT_TRUE(s.stack.simulated()->records().empty());
    // The direct call goes round the checks in OnOpenDrawer1, so pulse() has to refuse by itself.
    EXPECT_FALSE(s.core.commands().pulse(*s.core.commands().selectedModel(), 1));
    EXPECT_EQ(s.trace(), QByteArray());
}

// The range check belongs to the back end too, so it holds for callers that never went through the
// model checks.
TEST(SystemPortsAtUse, NoBackEndWritesPastTheLastPort)
{
    SimulatedPortAccess ports;
    // Access has to be started first, so that the refusals below come from the range and not from
    // ports that were never opened.
    ASSERT_TRUE(ports.startAccess());
    EXPECT_FALSE(ports.SetPortVal(0xFFFF, 0x1234, 2));
    // Four bytes from 0xFFFD reach 0xFFFD, 0xFFFE, 0xFFFF and 0x10000; the last one is past the
    // end, so none may be written.
    EXPECT_FALSE(ports.SetPortVal(0xFFFD, 0x1234, 4));
    std::uint32_t v = 0;
    EXPECT_FALSE(ports.GetPortVal(0xFFFF, &v, 2));
    // A refused access leaves no record, so the records show only what really reached the bus.
    EXPECT_TRUE(ports.records().empty());
    // One byte at FFFF, and 16 bits just below it, are within the ports.
    EXPECT_TRUE(ports.SetPortVal(0xFFFE, 0x1234, 2));
    EXPECT_TRUE(ports.SetPortVal(0xFFFF, 0x12, 1));
    EXPECT_TRUE(ports.GetPortVal(0xFFFF, &v, 1));
}

// As with port FFFF, the forbidden port, here 0x70 in the CMOS range, is the last of three pairs,
// so a check made pair by pair would already have written twice. Here the detail does name the
// switch, because it would lift this refusal.
TEST(SystemPortsAtUse, NothingAtAllIsWrittenNotEvenTheGpioSetUp)
{
    StackSession s("[M]\nGPIO=1\ninitGPIO=2E,87,2E,87,70,0\nopenaddr=48F\nopen1=1\nstatus=48E\n");
    const CommandResult r = s.core.commands().OnOpenDrawer2();
    EXPECT_EQ(r.status, CommandResult::Status::Refused);
    EXPECT_TRUE(r.detail.contains(u"--allow-system-ports"_qs)) << r.detail.toStdString();
    EXPECT_TRUE(s.stack.simulated()->records().empty());
    EXPECT_EQ(s.trace(), QByteArray());
    // pulse() itself, the last guard, writes nothing either.
    EXPECT_FALSE(s.core.commands().pulse(*s.core.commands().selectedModel(), 1));
    EXPECT_EQ(s.trace(), QByteArray());
}

// One set of addresses as a user might enter them, with the result of saving it when system ports
// are refused and when they are allowed.
struct EntryCase {
    const char* what;
    std::uint16_t openAddr;
    std::uint16_t statusAddr;
    const char* gpio;  // nullptr: no GPIO
    bool saved;
    bool savedWhenAllowed;
};

class SystemPortsAtEntry : public ::testing::TestWithParam<EntryCase> {};

// Both ways of saving are tried: saveSetting on the model that is there and saveNewModel under
// another name. They have to agree, otherwise an address refused by one could get in through the
// other.
TEST_P(SystemPortsAtEntry, TheSavesRefuseThemAndLeaveTheFileAlone)
{
    const EntryCase& c = GetParam();
    // The CRLF line ends are part of the check: a refused save that only rewrote the file with
    // other line ends would fail the comparison of bytes.
    const QByteArray ini = "[Old]\r\nopenaddr=48F\r\nstatus=48E\r\n";
    for (const bool allow : {false, true}) {
        // A save that succeeds changes the file, so each round starts again from the original
        // bytes.
        StackSession s(ini);
        s.core.setAllowSystemPorts(allow);
        // This edits a copy of the model selected after loading, so the session's own model
        // changes only through a save.
        DrawerModel m = *s.core.currentModel();
        m.openAddr = c.openAddr;
        m.statusAddr = c.statusAddr;
        // Without a list the model keeps the GPIO state it was loaded with, and no GPIO port takes
        // part in the check.
        if (c.gpio) {
            m.useGpio = 1;
            m.gpioInit = QString::fromLatin1(c.gpio).split(u',');
        }
        const bool expected = allow ? c.savedWhenAllowed : c.saved;
        const CommandResult setting = s.core.saveSetting(m);
        EXPECT_EQ(setting.ok(), expected) << c.what;
        // The switch is named where it can help: not for an unset open port
        // nor for port FFFF.
        EXPECT_EQ(setting.detail.contains(u"--allow-system-ports"_qs), !expected && c.savedWhenAllowed) << c.what;
        // The new name makes this an addition instead of a second change to Old.
        m.name = QStringLiteral("New");
        EXPECT_EQ(s.core.saveNewModel(m).ok(), expected) << c.what;
        if (!expected) {
            EXPECT_EQ(s.file.bytes(), ini) << c.what;
            // Only Old may be in the list: a refused model must not appear there while it is
            // missing from the file.
            EXPECT_EQ(s.list.count(), 1);
        }
        // This holds for accepted saves as well: storing a model never sends its GPIO set-up or
        // touches its ports.
        EXPECT_EQ(s.trace(), QByteArray());
    }
}

// An unset status port may be saved, and GET STATUS refuses it later, but an unset open port may
// not be saved at all. Two rows reach a range only through the upper byte of the write: 0x91 + 1 =
// 0x92 and 0x4CF + 1 = 0x4D0. Port FFFF is accepted as a status port because one byte is read
// there.
INSTANTIATE_TEST_SUITE_P(Models, SystemPortsAtEntry, ::testing::Values(
    EntryCase{"clean", 0x48F, 0x48E, nullptr, true, true},
    EntryCase{"open port 0", 0, 0x48E, nullptr, false, false},
    EntryCase{"open port DMA", 0x0C, 0x48E, nullptr, false, true},
    EntryCase{"status port timer", 0x48F, 0x40, nullptr, false, true},
    EntryCase{"no status port (0)", 0x48F, 0, nullptr, true, true},
    EntryCase{"GPIO port FPU", 0x48F, 0x48E, "2E,87,F0,1", false, true},
    EntryCase{"GPIO port next to the system control port", 0x48F, 0x48E, "91,1", false, true},
    EntryCase{"GPIO Super I/O", 0x48F, 0x48E, "2E,87,2F,1,4E,87,4F,1", true, true},
    EntryCase{"open port extended CMOS", 0x73, 0x48E, nullptr, false, true},
    EntryCase{"open port below the interrupt edge/level control", 0x4CF, 0x48E, nullptr, false, true},
    EntryCase{"status port secondary ATA", 0x48F, 0x170, nullptr, false, true},
    EntryCase{"open port FFFF", 0xFFFF, 0x48E, nullptr, false, false},
    EntryCase{"GPIO port FFFF", 0x48F, 0x48E, "2E,87,FFFF,1", false, false},
    EntryCase{"status port FFFF", 0x48F, 0xFFFF, nullptr, true, true}));

} // namespace
