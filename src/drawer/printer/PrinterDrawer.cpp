/*
 * Runs the open and status commands of a drawer model: for a printer model they go over a link as
 * kick or query bytes, while a serial model is handed on to SerialDrawer. Either command first
 * passes refusal(), then builds an endpoint that carries this object's wait and listener. The link
 * comes from commandLink(), and a send or receive that fails on it is reported back through its
 * failed(). Link errors end up in a CommandResult, with the link's own sentence and a hint chosen
 * by errno.
 */
#include "drawer/printer/PrinterDrawer.h"

#include "drawer/StatusTest.h"
#include "drawer/printer/CommandLink.h"
#include "drawer/printer/EscPos.h"
#include "drawer/printer/SerialDrawer.h"
#include "drawer/printer/PrinterWatch.h"
#include "model/PrinterSettings.h"
#include "ports/TimedSection.h"
#include "ports/Wait.h"

#include <QCoreApplication>
#include <QFile>

#include <grp.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

namespace kestrune {
namespace {

// Whole seconds come without decimals: 1000 ms reads "1", 1500 ms reads "1.5".
QString seconds(std::chrono::milliseconds ms)
{
    return QString::number(static_cast<double>(ms.count()) / 1000.0);
}

} // namespace

// Looks up the node's owner group and mode at the time of the call, so the advice fits the rules
// in force on this computer.
QString deviceGroupHint(const QString& path)
{
    struct stat st {};
    // A node that cannot be looked up, say because it has just been unplugged, gets only the
    // general advice.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return QCoreApplication::translate("PrinterDrawer", "Check who may use %1 (ls -l %1).").arg(path);
    const group* g = ::getgrgid(st.st_gid);
    // Joining the group helps only if the group has some permission, has a name to join, and is
    // not root's. A node with mode 0600 therefore gets the owner-only text, one with mode 0660 and
    // a named group the advice to join it.
    if (st.st_gid == 0 || !g || !(st.st_mode & S_IRWXG)) {
        return QCoreApplication::translate(
                   "PrinterDrawer",
                   "Only its owner may use %1 (ls -l %1); a udev rule can give it a group of its own.")
            .arg(path);
    }
    // getgrgid() returns storage that a later lookup may overwrite, so the name is copied at once.
    const QString name = QString::fromLocal8Bit(g->gr_name);
    return QCoreApplication::translate(
               "PrinterDrawer", "%1 belongs to the group %2: join it (sudo adduser $USER %2) and log in again.")
        .arg(path, name);
}

// Goes by errnum alone first, then by the kind of device where one errno has several likely
// causes. An errno without a case, including 0, gives an empty hint.
QString printerHint(const PrinterEndpoint& endpoint, const LinkStatus& failure)
{
    const bool network = endpoint.address.kind == PrinterAddress::Kind::Tcp;
    switch (failure.errnum) {
    case EACCES:
    case EPERM:
        // A TCP address has no device node whose group could be read, so a network printer gets no
        // hint here.
        return network ? QString() : deviceGroupHint(endpoint.address.path);
    case ENOENT:
    case ENODEV:
    case ENXIO:
        return QCoreApplication::translate("PrinterDrawer", "Is the printer connected and switched on? "
                                                            "\"kestrunectl scan\" lists the printer devices present.");
    case EBUSY:
        return QCoreApplication::translate("PrinterDrawer", "Close the other program; a print spooler such as CUPS "
                                                            "may be holding the printer.");
    case ECONNREFUSED:
        return QCoreApplication::translate("PrinterDrawer", "Is this the printer's address, and is its raw printing "
                                                            "port (usually 9100) on?");
    case ETIMEDOUT:
        if (network)
            return QCoreApplication::translate("PrinterDrawer", "Is the printer switched on, online and loaded with "
                                                                "paper, and is this its address?");
        if (failure.serialLine)
            return QCoreApplication::translate("PrinterDrawer", "Is the printer switched on and online, and are the "
                                                                "speed (baud) and flow control those the printer is "
                                                                "set to?");
        return QCoreApplication::translate("PrinterDrawer", "Is the printer switched on, online and loaded with "
                                                            "paper, and is its cable plugged in?");
    case EHOSTUNREACH:
    case ENETUNREACH:
        return QCoreApplication::translate("PrinterDrawer", "Check the printer's address and this computer's "
                                                            "network connection.");
    }
    return QString();
}

// Leaves the listener, the wait and the probe flags at their defaults; endpointFor() adds the
// first two for a command. An address or flow setting that cannot be read falls back silently,
// which is why refusal() has to check the settings beforehand.
PrinterEndpoint endpointOf(const DrawerModel& model)
{
    PrinterEndpoint e;
    e.device = model.device.trimmed();
    e.address = parsePrinterAddress(model.device).value_or(PrinterAddress{});
    e.baud = model.baud;
    if (isSerialModel(model)) {
        e.serialDrawer = serialDrawerLinesOf(model);  // no flow control: RTS is the drawer's
    } else {
        e.flow = flowOf(model).value_or(SerialFlow::None);
    }
    return e;
}

// One exchange in fixed order: get the link, drop old input, send, receive. Dropping must come
// before sending, or it could swallow the answer to this very query. byte is meaningful only when
// the returned status is ok.
LinkStatus queryStatusByte(PrinterLinkFactory& links, const PrinterEndpoint& endpoint, const QByteArray& query,
                           std::chrono::milliseconds answerTime, std::uint8_t& byte)
{
    Deadline start = PrinterClock::now();
    CommandLink used;
    LinkStatus status = commandLink(links, endpoint, start + kPrinterOpenTime, true, used);
    if (!status.ok())
        return status;
    // The send and overall limits below count from what limitsFrom() returns, while the open above
    // was limited from the time of the call.
    start = limitsFrom(start);
    // Dropping may take 300 ms but must not run past the send deadline: with 100 ms left until
    // that, it gets 100 ms.
    if (used.staleInputToDrop)
        used.link->dropStaleInput(std::min(PrinterClock::now() + kStaleInputTime, start + kPrinterSendTime));
    status = used.link->send(query, start + kPrinterSendTime);
    if (!status.ok()) {
        used.failed();
        return status;
    }
    // The answer time starts after the send, but the limit for the whole command caps it. A query
    // sent 1700 ms after start with an answer time of 1500 ms is waited for until 2800 ms, not
    // 3200 ms.
    const Deadline answerBy = std::min(PrinterClock::now() + answerTime, start + kPrinterCommandTime);
    status = used.link->receive(byte, answerBy);
    if (!status.ok())
        used.failed();
    // Only the sentence is replaced; errnum and serialLine stay, so printerHint() can still choose
    // its advice by them.
    if (status.errnum == ETIMEDOUT) {
        status.error = QCoreApplication::translate("PrinterDrawer", "%1 sent no status byte within %2 s.")
                           .arg(endpoint.device, seconds(answerTime));
    }
    return status;
}

// The fallback is static, so the pointer endpointFor() stores stays good after this call, and
// thread_local, so commands on different threads do not share one wait. It must not be used once
// its thread has ended.
Wait& PrinterDrawer::wait()
{
    static thread_local MonotonicWait own;
    return m_wait ? *m_wait : own;
}

// The endpoint points to the wait without owning it, so a wait given to setWait() has to outlive
// the command. The cast is there because wait() is not const.
PrinterEndpoint PrinterDrawer::endpointFor(const DrawerModel& model) const
{
    PrinterEndpoint endpoint = endpointOf(model);
    endpoint.onWaiting = m_onWaiting;
    // Stop and Cancel end a wait for the device as they end a pulse.
    endpoint.wait = &const_cast<PrinterDrawer*>(this)->wait();
    return endpoint;
}

// nullopt means the command may go on, and from then on m_links may be dereferenced. Unusable
// settings count as refused, a missing factory as failed.
std::optional<CommandResult> PrinterDrawer::refusal(const DrawerModel& model) const
{
    if (const QString problem = printerSettingsProblem(model); !problem.isEmpty()) {
        if (isSerialModel(model))
            return CommandResult::refused(
                QCoreApplication::translate("PrinterDrawer", "The serial drawer settings of \"%1\" cannot be used: %2")
                    .arg(model.name, problem));
        return CommandResult::refused(
            QCoreApplication::translate("PrinterDrawer", "The printer settings of \"%1\" cannot be used: %2")
                .arg(model.name, problem));
    }
    if (!m_links)
        return CommandResult::failed(
            QCoreApplication::translate("PrinterDrawer", "Receipt printers cannot be reached from here."));
    return std::nullopt;
}

// The result is done once send() reports the bytes as taken; nothing is read back, so it does not
// tell whether the drawer moved.
CommandResult PrinterDrawer::open(const DrawerModel& model, int drawer)
{
    if (std::optional<CommandResult> refused = refusal(model))
        return *refused;
    const PrinterEndpoint endpoint = endpointFor(model);
    // Branches off before StopSignalDeferral is set up: a stop signal may end a serial drawer's
    // pulse early, whereas a printer's kick has to go out whole.
    if (isSerialModel(model))
        return SerialDrawer(*m_links, endpoint, wait()).open(model, drawer);
    const Deadline start = PrinterClock::now();
    // A stop signal is held back until the kick is out or has failed, so
    // the printer never gets half a command; every step has a deadline.
    StopSignalDeferral deferStop;
    CommandLink used;
    LinkStatus status = commandLink(*m_links, endpoint, start + kPrinterOpenTime, false, used);
    if (status.ok()) {
        const TimedSection kick;  // the kick's bytes go out whole, Ctrl-Z or a reader gone
        status = used.link->send(escpos::kickBytes(model, drawer), limitsFrom(start) + kPrinterSendTime);
        if (!status.ok())
            used.failed();
    }
    // Closed (and a serial port put back) before the result is shown, unless
    // a watch keeps it for the status reads that follow.
    used.owned.reset();
    // The error text is inserted last. Put in before the drawer number, a "%1" within it would be
    // taken for a placeholder.
    if (!status.ok()) {
        return CommandResult::failed(
            QCoreApplication::translate("PrinterDrawer", "Drawer %1 was not opened. %2").arg(drawer).arg(status.error),
            printerHint(endpoint, status));
    }
    return CommandResult::done();
}

// On the printer path *failure is written only when nullopt is returned, so a caller must look at
// the result first. nullopt means unknown, not closed.
std::optional<bool> PrinterDrawer::status(const DrawerModel& model, CommandResult* failure)
{
    // Callers may pass a null failure if the reason does not matter to them.
    const auto fail = [&](const CommandResult& result) -> std::optional<bool> {
        if (failure)
            *failure = result;
        return std::nullopt;
    };
    if (std::optional<CommandResult> refused = refusal(model))
        return fail(*refused);
    const PrinterEndpoint endpoint = endpointFor(model);
    if (isSerialModel(model))
        return SerialDrawer(*m_links, endpoint, wait()).status(model, failure);
    const QByteArray query = escpos::statusQueryBytes(model);
    std::uint8_t byte = 0;
    const LinkStatus status = queryStatusByte(*m_links, endpoint, query, kPrinterAnswerTime, byte);
    if (!status.ok()) {
        return fail(CommandResult::failed(
            QCoreApplication::translate("PrinterDrawer", "The status could not be read. %1").arg(status.error),
            printerHint(endpoint, status)));
    }
    // The byte's form is checked only for a real-time status query; the answer to another query of
    // the model's own is taken as it comes, since its layout is not known here.
    if (escpos::isRealTimeStatusQuery(query) && !escpos::isStatusByte(byte)) {
        // Out of step with the printer, or not talking to one: a watch
        // opens the link afresh for its next read.
        if (PrinterWatch* watch = PrinterWatch::current())
            watch->drop();
        // The byte is shown as two hex digits filled with zeros, so 5 reads 0x05.
        return fail(CommandResult::failed(
            QCoreApplication::translate("PrinterDrawer", "The status could not be read. %1 answered 0x%2, which is "
                                                         "not a printer status byte.")
                .arg(endpoint.device, QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0'))),
            status.serialLine
                ? QCoreApplication::translate("PrinterDrawer", "Check the speed (baud) of the serial line; a printer "
                                                               "of another command set may need its own statusquery "
                                                               "bytes.")
                : QCoreApplication::translate("PrinterDrawer",
                                              "A printer of another command set may need its own statusquery bytes.")));
    }
    return statusReadsOpen(byte, model);
}

} // namespace kestrune
