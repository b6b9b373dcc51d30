#include "drawer/printer/SerialDrawer.h"

#include "drawer/PulseStopped.h"
#include "drawer/printer/CommandLink.h"
#include "drawer/printer/PrinterDrawer.h"
#include "model/ByteText.h"
#include "model/PulseLimit.h"
#include "model/SerialDrawerSettings.h"
#include "ports/TimedSection.h"

#include <QCoreApplication>

#include <cerrno>

namespace kestrune {
namespace {

// Drops a raised line when it goes out of scope, whatever the way out.
class LineDropOnExit {
public:
    LineDropOnExit(PrinterLink& link, ModemLine line) : m_link(link), m_line(line) {}
    ~LineDropOnExit()
    {
        if (m_armed)
            m_link.setModemLine(m_line, false);
    }
    LineDropOnExit(const LineDropOnExit&) = delete;
    LineDropOnExit& operator=(const LineDropOnExit&) = delete;

    // Drops the line now, telling how that went.
    LinkStatus dropNow()
    {
        m_armed = false;
        return m_link.setModemLine(m_line, false);
    }

private:
    PrinterLink& m_link;
    ModemLine m_line;
    bool m_armed = true;
};

// The lines of a port this command has just opened: the trigger line down,
// the power line up.
LinkStatus setUpLines(PrinterLink& link, const SerialDrawerLines& lines)
{
    if (lines.trigger) {
        if (LinkStatus s = link.setModemLine(*lines.trigger, false); !s.ok())
            return s;
    }
    if (lines.power)
        return link.setModemLine(*lines.power, true);
    return LinkStatus::done();
}

bool noLines(const LinkStatus& status)
{
    return status.errnum == ENOTTY || status.errnum == EINVAL;
}

QString failureHint(const PrinterEndpoint& endpoint, const LinkStatus& status)
{
    return noLines(status) ? modemLinesHint() : printerHint(endpoint, status);
}

} // namespace

QString modemLinesHint()
{
    return QCoreApplication::translate("SerialDrawer",
                                       "A line trigger (trigger=dtr or rts), power and a status line need a serial "
                                       "port with modem lines (RS-232 or a USB serial adapter). A pseudo-terminal "
                                       "has none: on it only trigger=data with power=none and statusline=none "
                                       "works.");
}

std::optional<QByteArray> serialKickBytes(const DrawerModel& model, int drawer)
{
    const QString& text = drawer == 2 ? model.kick2 : model.kick1;
    const QByteArray bytes = parseHexBytes(text).value_or(QByteArray());
    if (!bytes.isEmpty())
        return bytes;
    if (drawer == 2)
        return std::nullopt;
    return QByteArray(1, kDefaultSerialKick);
}

LinkStatus SerialDrawer::takeLink(const DrawerModel& model, CommandLink& used,
                                  std::optional<std::chrono::milliseconds>& stoppedAfter)
{
    stoppedAfter.reset();
    LinkStatus status = commandLink(m_links, m_endpoint, PrinterClock::now() + kPrinterOpenTime, false, used);
    if (!status.ok() || !used.fresh)
        return status;
    const SerialDrawerLines lines = m_endpoint.serialDrawer.value_or(SerialDrawerLines{});
    status = setUpLines(*used.link, lines);
    // Whatever the command, the interface gets its warm-up once it is
    // powered: a watch that reads the status first keeps the port for the
    // kick that follows.
    if (status.ok() && lines.power && model.warmupMs > 0) {
        const Wait::TimePoint powered = m_wait.now();
        if (!m_wait.waitMs(model.warmupMs))
            stoppedAfter = heldFor(powered, m_wait.now());
    }
    return status;
}

LinkStatus SerialDrawer::pulseLine(PrinterLink& link, ModemLine line, std::uint32_t ms,
                                   std::optional<std::chrono::milliseconds>& stoppedAfter)
{
    // Ctrl-Z, a reader gone or not reading: none reaches the pulse (see TimedSection).
    const TimedSection timed;
    // Armed before the raise: whatever way out, the line drops (a drop of a
    // line the raise left down does no harm).
    LineDropOnExit drop(link, line);
    if (LinkStatus s = link.setModemLine(line, true); !s.ok())
        return s;
    // Timed from the moment the line is up.
    const Wait::TimePoint dropAt = m_wait.now() + std::chrono::milliseconds(ms);
    // A stop signal or a cancel ends the wait early: the line drops at once.
    if (!m_wait.waitUntil(dropAt))
        stoppedAfter = heldFor(dropAt - std::chrono::milliseconds(ms), m_wait.now());
    return drop.dropNow();
}

CommandResult SerialDrawer::open(const DrawerModel& model, int drawer)
{
    const SerialDrawerLines lines = m_endpoint.serialDrawer.value_or(SerialDrawerLines{});
    std::optional<QByteArray> bytes;
    if (!lines.trigger) {
        bytes = serialKickBytes(model, drawer);
        if (!bytes) {
            return CommandResult::refused(
                QCoreApplication::translate("SerialDrawer", "Drawer 2 of \"%1\" is not wired: it has no kick2 bytes.")
                    .arg(model.name),
                QCoreApplication::translate("SerialDrawer",
                                            "Nothing was sent. Give the bytes that open drawer 2 with Setting (or "
                                            "kestrunectl set kick2=BYTES)."));
        }
    } else if (drawer == 2) {
        return CommandResult::refused(
            QCoreApplication::translate("SerialDrawer", "The drawer of \"%1\" opens by its %2 line: it has no drawer 2.")
                .arg(model.name, QLatin1String(modemLineName(*lines.trigger))));
    }
    // The last guard before a line goes up (the commands refuse such a
    // model with a message first).
    if (lines.trigger && !pulseWithinLimit(model.sleepMs))
        return CommandResult::refused(pulseRefusedText(model), pulseRefusedDetail());

    // A stop signal is held back until the kick is out (or the line down
    // again), so the drawer never gets half a command.
    StopSignalDeferral deferStop;
    CommandLink used;
    std::optional<std::chrono::milliseconds> warmUpStoppedAfter;
    std::optional<std::chrono::milliseconds> pulseStoppedAfter;
    LinkStatus status = takeLink(model, used, warmUpStoppedAfter);
    if (status.ok() && warmUpStoppedAfter) {
        used.owned.reset();
        return warmUpStoppedOpen(drawer, *warmUpStoppedAfter);
    }
    if (status.ok()) {
        const TimedSection kick;  // the kick's bytes go out whole (a line pulse has its own)
        status = bytes ? used.link->send(*bytes, PrinterClock::now() + kPrinterSendTime)
                       : pulseLine(*used.link, *lines.trigger, model.sleepMs, pulseStoppedAfter);
    }
    if (!status.ok())
        used.failed();
    // Closed (power dropped, the port's settings put back) before the result
    // is shown, unless a watch keeps it for the status reads that follow.
    used.owned.reset();
    if (!status.ok()) {
        return CommandResult::failed(
            QCoreApplication::translate("PrinterDrawer", "Drawer %1 was not opened. %2").arg(drawer).arg(status.error),
            failureHint(m_endpoint, status));
    }
    // Cut short, the line down again: never reported as done.
    if (pulseStoppedAfter)
        return linePulseStopped(drawer, *pulseStoppedAfter, QString::fromLatin1(modemLineName(*lines.trigger)));
    return CommandResult::done();
}

std::optional<bool> SerialDrawer::status(const DrawerModel& model, CommandResult* failure)
{
    const SerialDrawerLines lines = m_endpoint.serialDrawer.value_or(SerialDrawerLines{});
    const auto fail = [&](const CommandResult& result) -> std::optional<bool> {
        if (failure)
            *failure = result;
        return std::nullopt;
    };
    if (!lines.status)
        return fail(serialDrawerWithoutSwitch(model));
    CommandLink used;
    std::optional<std::chrono::milliseconds> warmUpStoppedAfter;
    LinkStatus status = takeLink(model, used, warmUpStoppedAfter);
    if (status.ok() && warmUpStoppedAfter)
        return fail(warmUpStoppedStatus(*warmUpStoppedAfter));
    ModemLineSet high = 0;
    if (status.ok())
        status = used.link->readModemLines(high);
    if (!status.ok()) {
        used.failed();
        return fail(CommandResult::failed(
            QCoreApplication::translate("PrinterDrawer", "The status could not be read. %1").arg(status.error),
            failureHint(m_endpoint, status)));
    }
    const bool switchHigh = (high & lineBit(*lines.status)) != 0;
    return switchHigh != (model.statusInvert != 0);
}

CommandResult serialDrawerWithoutSwitch(const DrawerModel& model)
{
    return CommandResult::refused(
        QCoreApplication::translate("SerialDrawer",
                                    "The model \"%1\" has no drawer switch set up: its statusline is none.")
            .arg(model.name),
        QCoreApplication::translate("SerialDrawer",
                                    "Nothing was read from the port. Enter the modem line the drawer switch is "
                                    "wired to with Setting (or kestrunectl set statusline=ri)."));
}

} // namespace kestrune
