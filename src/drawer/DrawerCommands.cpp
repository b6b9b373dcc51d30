#include "drawer/DrawerCommands.h"

#include "drawer/PulseStopped.h"
#include "drawer/StatusTest.h"
#include "drawer/printer/ModemLines.h"
#include "drawer/printer/SerialDrawer.h"
#include "model/NumberText.h"
#include "model/PrinterSettings.h"
#include "model/PulseLimit.h"
#include "model/SerialDrawerSettings.h"
#include "model/SystemPorts.h"
#include "ports/TimedSection.h"
#include "ports/Wait.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <chrono>

namespace kestrune {
namespace {

// Enters the configuration mode of a Super I/O chip at 0x2E/0x2F (index and
// data port), selects logical device 7 (GPIO), sets register 0xF1 to all
// outputs, and after 200 ms drives the pins; 0x48F is the GPIO data port.
struct OpenPortStep {
    std::uint16_t port;
    std::uint16_t value;
    std::uint32_t waitAfterMs;
};
constexpr std::array<OpenPortStep, 8> kOpenPortSequence{{
    {0x2E, 0x87, 0},   // enter configuration mode: 0x87 twice
    {0x2E, 0x87, 0},
    {0x2E, 0x07, 0},   // index 7: logical device number
    {0x2F, 0x07, 0},   // device 7
    {0x2E, 0xF1, 0},   // index 0xF1
    {0x2F, 0xFF, 200},
    {0x2F, 0xF1, 0},
    {0x48F, 0x08, 0},
}};
// The key that ends the configuration mode of the chips that 0x87 0x87
// opens it on, written to the index port.
constexpr OpenPortStep kExitConfigurationMode{0x2E, 0xAA, 0};

// Writes the close value when it goes out of scope, whatever the way out.
class CloseOnExit {
public:
    CloseOnExit(PortAccess& ports, std::uint16_t port, std::uint16_t closeValue)
        : m_ports(ports), m_port(port), m_close(closeValue) {}
    ~CloseOnExit() { m_ports.SetPortVal(m_port, m_close, kWriteWidth); }
    CloseOnExit(const CloseOnExit&) = delete;
    CloseOnExit& operator=(const CloseOnExit&) = delete;

private:
    PortAccess& m_ports;
    std::uint16_t m_port;
    std::uint16_t m_close;
};

// Tells the pulse listener (if any) that a pulse begins, and that it has
// ended when it goes out of scope.
class PulseNotice {
public:
    explicit PulseNotice(const DrawerCommands::PulseListener& listener) : m_listener(listener)
    {
        if (m_listener)
            m_listener(true);
    }
    ~PulseNotice()
    {
        if (m_listener)
            m_listener(false);
    }
    PulseNotice(const PulseNotice&) = delete;
    PulseNotice& operator=(const PulseNotice&) = delete;

private:
    const DrawerCommands::PulseListener& m_listener;
};

std::uint16_t hexEntry(const QString& entry)
{
    return static_cast<std::uint16_t>(scanHex(entry).value_or(0));
}

// How long a serial drawer's command waits on this program's timer: the
// warm-up of a powered interface and, to open the drawer, its line pulse (a
// watch that keeps the port powered skips the warm-up: this is the most).
// 0 for other models. A warm-up over its limit is refused when the command
// runs; the progress counts no more than the limit.
std::uint32_t serialDrawerWaitMs(const DrawerModel& model, bool opens)
{
    if (!isSerialModel(model))
        return 0;
    const SerialDrawerLines lines = serialDrawerLinesOf(model);
    std::uint32_t ms = lines.power ? std::min(model.warmupMs, kMaxWarmupMs) : 0;
    if (opens && lines.trigger)
        ms += model.sleepMs;
    return ms;
}

// What Stop does to a serial drawer while its command waits.
QString serialDrawerStopEffect(const DrawerModel& model, bool opens)
{
    if (!isSerialModel(model))
        return QString();
    const SerialDrawerLines lines = serialDrawerLinesOf(model);
    if (opens && lines.trigger) {
        return QCoreApplication::translate("DrawerCommands", "Stop drops the %1 line at once.")
            .arg(QString::fromLatin1(modemLineName(*lines.trigger)).toUpper());
    }
    return opens ? QCoreApplication::translate("DrawerCommands", "Stop ends the warm-up at once; nothing is sent.")
                 : QCoreApplication::translate("DrawerCommands",
                                               "Stop ends the warm-up at once; the status is not read.");
}

} // namespace

QString statusText(bool open)
{
    return open ? QCoreApplication::translate("DrawerCommands", "Status: Open")
                : QCoreApplication::translate("DrawerCommands", "Status: Close");
}

QString noModelSelectedText()
{
    return QCoreApplication::translate(
        "DrawerCommands", "No model is selected. Choose a model in the list (or add one with Add Model) first.");
}

std::vector<PortWrite> gpioSetupWrites(const QStringList& entries)
{
    std::vector<PortWrite> writes;
    for (qsizetype k = 0; k + 1 < entries.size(); k += 2)
        writes.push_back({hexEntry(entries[k]), hexEntry(entries[k + 1])});
    return writes;
}

DrawerCommands::DrawerCommands(ModelTable& table, ModelList& list, PortAccess& ports, Wait& wait)
    : m_table(table), m_list(list), m_ports(ports), m_wait(wait)
{
    m_printer.setWait(&m_wait);
}

int DrawerCommands::selectedIndex() const
{
    const QStringList& names = m_table.names();
    if (names.isEmpty())
        return 0;
    const std::optional<QString> selected = m_list.selectedText();
    if (selected) {
        const qsizetype i = names.indexOf(*selected);
        if (i >= 0)
            return static_cast<int>(i);
    }
    return static_cast<int>(names.size());
}

DrawerModel* DrawerCommands::selectedModel() const
{
    if (m_table.names().isEmpty() || !m_list.selectedText())
        return nullptr;
    const int i = selectedIndex();
    return i < m_table.names().size() ? m_table.slot(i) : nullptr;
}

const DrawerModel* DrawerCommands::selectedModel(CommandResult& refusal) const
{
    const DrawerModel* m = selectedModel();
    if (!m)
        refusal = CommandResult::refused(noModelSelectedText());
    return m;
}

CommandResult DrawerCommands::statusUnreadable(const DrawerModel& model)
{
    return CommandResult::failed(
        QCoreApplication::translate("DrawerCommands", "The status could not be read from port 0x%1.")
            .arg(hexUpper(model.statusAddr)));
}

std::optional<PortBusHold> DrawerCommands::takeBus(BusWait how, CommandResult* refusal, bool* busy)
{
    return takePortBus(m_ports.busLock(), m_wait, how, m_waitListener, refusal, busy);
}

bool DrawerCommands::pulse(const DrawerModel& model, std::uint16_t openValue, CommandResult* notRun)
{
    return pulseWith(model, openValue, BusWait::Bounded, notRun, nullptr).kind == PulseEnd::Kind::Whole;
}

DrawerCommands::PulseEnd DrawerCommands::pulseWith(const DrawerModel& model, std::uint16_t openValue, BusWait how,
                                                   CommandResult* notRun, bool* busy)
{
    // The callers refuse such a model with a message first; this is the last
    // guard, before the first write of any kind.
    if (!pulseWithinLimit(model.sleepMs) || modelPortProblem(model, PortUse::Pulse, m_allowSystemPorts))
        return {};
    // From before the first set-up write until after the close value, no
    // other command's writes come between.
    const std::optional<PortBusHold> turn = takeBus(how, notRun, busy);
    if (!turn)
        return {};
    // Declared after the turn, so "ended" is told after the close value is
    // out and before another command may write.
    const PulseNotice notice(m_pulseListener);
    if (model.useGpio != 0) {
        for (const PortWrite& w : gpioSetupWrites(model.gpioInit))
            m_ports.SetPortVal(w.port, w.value, kWriteWidth);
    }
    // A stop signal during the pulse is held back until the close value is out.
    StopSignalDeferral deferStop;
    // Ctrl-Z, a reader gone or not reading: none reaches the pulse (see TimedSection).
    const TimedSection timed;
    // Armed before the open write: whatever way out, the close value follows.
    CloseOnExit close(m_ports, model.openAddr, model.closeValue);
    // The pulse is timed from the moment the open value is out: whatever
    // holds the thread up before the wait begins (a monitor told) must not
    // lengthen it.
    Wait::TimePoint closeAt;
    m_ports.SetPortValThen(model.openAddr, openValue, kWriteWidth,
                           [&] { closeAt = m_wait.now() + std::chrono::milliseconds(model.sleepMs); });
    if (m_wait.waitUntil(closeAt))
        return {PulseEnd::Kind::Whole};
    // Cut short: the close value follows at once (as close goes out of
    // scope); the drawer was driven from the open write until now.
    const Wait::TimePoint openedAt = closeAt - std::chrono::milliseconds(model.sleepMs);
    return {PulseEnd::Kind::Stopped, heldFor(openedAt, m_wait.now())};
}

CommandResult DrawerCommands::pulseResult(const PulseEnd& end, int drawer, const CommandResult& notRun)
{
    switch (end.kind) {
    case PulseEnd::Kind::Whole:
        return CommandResult::done();
    case PulseEnd::Kind::Stopped:
        return portPulseStopped(drawer, end.heldFor);
    case PulseEnd::Kind::NotRun:
        break;
    }
    return notRun;
}

CommandResult DrawerCommands::runNow(const PreparedCommand& command)
{
    return command.runnable() ? command.run() : command.refusal;
}

PreparedCommand DrawerCommands::prepareOpenDrawer(int drawer)
{
    PreparedCommand command;
    const DrawerModel* m = selectedModel(command.refusal);
    if (!m)
        return command;
    if (const CommandResult refusal = openRefusal(*m); !refusal.ok()) {
        command.refusal = refusal;
        return command;
    }
    command.what =
        QCoreApplication::translate("DrawerCommands", "Opening drawer %1 of \"%2\"").arg(drawer).arg(m->name);
    command.opensDrawer = true;
    command.drawer = drawer;
    // The printer times its own pulse; the window waits for the printer. A
    // serial drawer's warm-up and line pulse are waits of this program: they
    // show and stop as a port pulse does.
    if (usesPrinter(*m)) {
        command.waitsForDevice = true;
        command.pulseMs = serialDrawerWaitMs(*m, true);
        command.stopEffect = serialDrawerStopEffect(*m, true);
    } else {
        command.pulseMs = m->sleepMs;
    }
    // A copy: the table may change (a model added) while the pulse runs.
    command.run = [this, model = *m, drawer] { return openDrawer(model, drawer); };
    if (!command.waitsForDevice) {
        command.runIfBusFree = [this, model = *m, drawer]() -> std::optional<CommandResult> {
            if (const CommandResult refusal = openRefusal(model); !refusal.ok())
                return refusal;
            CommandResult notRun;
            bool busy = false;
            const PulseEnd end =
                pulseWith(model, drawer == 2 ? model.open2Value : model.open1Value, BusWait::NoWait, &notRun, &busy);
            if (end.kind == PulseEnd::Kind::NotRun && busy)
                return std::nullopt;
            return pulseResult(end, drawer, notRun);
        };
    }
    return command;
}

CommandResult DrawerCommands::portRefusal(const DrawerModel& model, bool pulse) const
{
    // A serial drawer without a status line has no switch to read, as a
    // port model with status port 0 has none.
    if (!pulse && isSerialModel(model) && !serialDrawerLinesOf(model).status)
        return serialDrawerWithoutSwitch(model);
    if (const auto p = modelPortProblem(model, pulse ? PortUse::Pulse : PortUse::Status, m_allowSystemPorts))
        return CommandResult::refused(p->message, p->detail);
    return CommandResult::done();
}

CommandResult DrawerCommands::openRefusal(const DrawerModel& model) const
{
    if (!pulseWithinLimit(model.sleepMs))
        return CommandResult::refused(pulseRefusedText(model), pulseRefusedDetail());
    return portRefusal(model, true);
}

CommandResult DrawerCommands::openDrawer(const DrawerModel& model, int drawer)
{
    if (const CommandResult refusal = openRefusal(model); !refusal.ok())
        return refusal;
    if (usesPrinter(model))
        return m_printer.open(model, drawer);
    CommandResult notRun;
    const PulseEnd end =
        pulseWith(model, drawer == 2 ? model.open2Value : model.open1Value, BusWait::Bounded, &notRun, nullptr);
    return pulseResult(end, drawer, notRun);
}

PreparedCommand DrawerCommands::prepareOpenPort()
{
    PreparedCommand command;
    command.pulseMs = 0;
    for (const OpenPortStep& step : kOpenPortSequence)
        command.pulseMs += step.waitAfterMs;
    command.what = QCoreApplication::translate("DrawerCommands", "Running the Open Port sequence");
    command.run = [this] {
        CommandResult notRun;
        const std::optional<PortBusHold> turn = takeBus(BusWait::Bounded, &notRun);
        if (!turn)
            return notRun;
        // The pins are driven within the sequence's 200 ms: timed as a pulse.
        // Its stop signals are held until the sequence has ended one way or
        // the other: the process never ends with the chip half set up.
        const TimedSection timed;
        const Wait::TimePoint start = m_wait.now();
        for (const OpenPortStep& step : kOpenPortSequence) {
            m_ports.SetPortVal(step.port, step.value, kWriteWidth);
            if (step.waitAfterMs == 0 || m_wait.waitMs(step.waitAfterMs))
                continue;
            // Cut in the wait, in configuration mode. The rest of the sequence
            // is not written: its last write drives the GPIO pins, where a
            // drawer may be wired, which is not what a Stop asks for. Nor is
            // the chip left in configuration mode, where any later write to
            // its index and data ports would change its registers: it is
            // taken out of it, with what was set so far (the pins' direction).
            m_ports.SetPortVal(kExitConfigurationMode.port, kExitConfigurationMode.value, kWriteWidth);
            return openPortStopped(heldFor(start, m_wait.now()));
        }
        return CommandResult::done();
    };
    return command;
}

CommandResult DrawerCommands::OnOpenDrawer1()
{
    return runNow(prepareOpenDrawer(1));
}

CommandResult DrawerCommands::OnOpenDrawer2()
{
    return runNow(prepareOpenDrawer(2));
}

std::optional<bool> DrawerCommands::readStatus(const DrawerModel& model, CommandResult* failure)
{
    return readPortStatus(model, BusWait::Bounded, failure, nullptr);
}

std::optional<bool> DrawerCommands::readStatusNow(const DrawerModel& model, bool& busy, CommandResult* failure)
{
    busy = false;
    return readPortStatus(model, BusWait::NoWait, failure, &busy);
}

std::optional<bool> DrawerCommands::readPortStatus(const DrawerModel& model, BusWait how, CommandResult* failure,
                                                   bool* busy)
{
    if (usesPrinter(model))
        return m_printer.status(model, failure);
    if (const CommandResult refusal = portRefusal(model, false); !refusal.ok()) {
        if (failure)
            *failure = refusal;
        return std::nullopt;
    }
    const std::optional<PortBusHold> turn = takeBus(how, failure, busy);
    if (!turn)
        return std::nullopt;
    std::uint32_t v = 0;
    if (!m_ports.GetPortVal(model.statusAddr, &v, kReadWidth)) {
        if (failure)
            *failure = statusUnreadable(model);
        return std::nullopt;
    }
    return statusReadsOpen(v, model);
}

PreparedCommand DrawerCommands::prepareGetStatus()
{
    PreparedCommand command;
    const DrawerModel* m = selectedModel(command.refusal);
    if (!m)
        return command;
    if (const CommandResult refusal = portRefusal(*m, false); !refusal.ok()) {
        command.refusal = refusal;
        return command;
    }
    command.what = QCoreApplication::translate("DrawerCommands", "Reading the status of \"%1\"").arg(m->name);
    command.waitsForDevice = usesPrinter(*m);
    // A powered serial drawer's warm-up comes first: shown and stopped as a pulse.
    command.pulseMs = serialDrawerWaitMs(*m, false);
    command.stopEffect = serialDrawerStopEffect(*m, false);
    command.run = [this, model = *m] {
        CommandResult failure;
        const std::optional<bool> open = readStatus(model, &failure);
        if (!open)
            return failure;
        return CommandResult::done(statusText(*open));
    };
    if (!command.waitsForDevice) {
        command.runIfBusFree = [this, model = *m]() -> std::optional<CommandResult> {
            CommandResult failure;
            bool busy = false;
            const std::optional<bool> open = readStatusNow(model, busy, &failure);
            if (busy)
                return std::nullopt;
            if (!open)
                return failure;
            return CommandResult::done(statusText(*open));
        };
    }
    return command;
}

CommandResult DrawerCommands::OnGetStatus()
{
    return runNow(prepareGetStatus());
}

CommandResult DrawerCommands::OnOpenPort()
{
    return runNow(prepareOpenPort());
}

} // namespace kestrune
