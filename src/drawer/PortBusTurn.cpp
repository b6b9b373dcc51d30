/*
 * Gets a command its turn on the port bus, or the words that tell the user why it did not get one.
 * takePortBus tries the lock once or waits for it up to kBusWaitLimit, brings both ways to one
 * LockWaitEnd, and from that returns a PortBusHold or fills in a refusal. The holder's process
 * number, as the lock reports it, goes into the waiting and refusal texts. A caller must take the
 * turn before its first port write, because the refusals say that nothing was written.
 */
#include "drawer/PortBusTurn.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <pwd.h>
#include <unistd.h>

#include <system_error>

namespace kestrune {
namespace {

// A holder of 0, the value takePortBus starts with, means that no process number was reported, so
// the text names none.
QString byWhom(qint64 holder)
{
    return holder > 0 ? QCoreApplication::translate("PortBusTurn", "another command (process %1)").arg(holder)
                      : QCoreApplication::translate("PortBusTurn", "another command");
}

// Whole seconds come out without decimals: 2000 ms gives "2", 1500 ms gives "1.5".
QString seconds(std::chrono::milliseconds ms)
{
    return QString::number(static_cast<double>(ms.count()) / 1000.0);
}

// This user's login name, for the command that adds it to the group.
QString userName()
{
    // getpwuid gives null for a user id that has no account entry; the bare number then stands in
    // the text.
    const passwd* user = ::getpwuid(::getuid());
    return user ? QString::fromLocal8Bit(user->pw_name) : QString::number(::getuid());
}

// Why the bus lock file cannot be used; at once, before any write.
CommandResult lockFileRefusal(const PortBusLock& lock)
{
    const QString group = QString::fromLatin1(kPortGroup);
    const QString folder = QFileInfo(lock.lockFile()).path();
    // The two cases with a remedy of their own return here; the others break out to the general
    // message below.
    switch (lock.fileFailure()) {
    case LockFileFailure::NotPermitted:
        return CommandResult::failed(
            QCoreApplication::translate("PortBusTurn",
                                        "The ports need the group %1, and this session is not in it; nothing was "
                                        "written.")
                .arg(group),
            QCoreApplication::translate("PortBusTurn",
                                        "An administrator adds the user with \"adduser %1 %2\"; the group counts "
                                        "from the next login.")
                .arg(userName(), group));
    case LockFileFailure::FolderMissing:
        return CommandResult::failed(
            QCoreApplication::translate("PortBusTurn", "The lock folder %1 does not exist; nothing was written.")
                .arg(folder),
            QCoreApplication::translate("PortBusTurn",
                                        "The package makes it at start-up, for root and the group %1 only; "
                                        "\"systemd-tmpfiles --create kestrune.conf\" makes it now. %2 names "
                                        "another lock folder.")
                .arg(group, QString::fromLatin1(kLockFolderVariable)));
    case LockFileFailure::FolderOpenToOthers:
    case LockFileFailure::Unusable:
    case LockFileFailure::None:
        break;
    }
    // An open folder is a finding about permissions, not a system error, so it gets its own words;
    // otherwise fileError() is read as an errno value.
    const QString reason =
        lock.fileFailure() == LockFileFailure::FolderOpenToOthers
            ? QCoreApplication::translate("PortBusTurn", "users outside its group may write in the folder %1")
                  .arg(folder)
            : QString::fromStdString(std::generic_category().message(lock.fileError()));
    // Both values go in with one arg() call, so a "%2" inside the file path is not taken for a
    // place marker.
    return CommandResult::failed(
        QCoreApplication::translate("PortBusTurn", "The port lock file %1 cannot be used: %2. Nothing was written.")
            .arg(lock.lockFile(), reason),
        QCoreApplication::translate("PortBusTurn",
                                    "Every member of the group %1 must be able to open it; the package makes its "
                                    "folder at start-up. %2 names another lock folder.")
            .arg(group, QString::fromLatin1(kLockFolderVariable)));
}

} // namespace

QString busWaitingText(qint64 holder)
{
    return holder > 0 ? QCoreApplication::translate("PortBusTurn",
                                                    "Waiting for another command on the ports (process %1) to end...")
                            .arg(holder)
                      : QCoreApplication::translate("PortBusTurn", "Waiting for another command on the ports to end...");
}

std::optional<PortBusHold> takePortBus(PortBusLock& lock, Wait& wait, BusWait how, const BusWaitListener& onWaiting,
                                       CommandResult* refusal, bool* busy)
{
    qint64 holder = 0;
    LockWaitEnd end = LockWaitEnd::Taken;
    // A busy lock counts as a wait that timed out at once, so both ways share the cases below.
    if (how == BusWait::NoWait) {
        switch (lock.tryTake(&holder)) {
        case LockTry::Taken: end = LockWaitEnd::Taken; break;
        case LockTry::Busy: end = LockWaitEnd::TimedOut; break;
        case LockTry::Failed: end = LockWaitEnd::Failed; break;
        }
    } else {
        end = lock.take(wait, wait.now() + kBusWaitLimit, [&](qint64 h) {
            // Kept for the refusal, which names the holder if the wait then runs out.
            holder = h;
            if (onWaiting)
                onWaiting(busWaitingText(h));
        });
    }
    // Written on every path, and false when the lock file failed: runIfBusFree then reports that
    // failure instead of returning nullopt as if another command held the bus.
    if (busy)
        *busy = end == LockWaitEnd::TimedOut || end == LockWaitEnd::Stopped;
    CommandResult why;
    switch (end) {
    case LockWaitEnd::Taken:
        return PortBusHold(lock);
    case LockWaitEnd::TimedOut:
        why = CommandResult::refused(
            how == BusWait::NoWait
                ? QCoreApplication::translate("PortBusTurn", "The ports are in use by %1; nothing was written.")
                      .arg(byWhom(holder))
                : QCoreApplication::translate("PortBusTurn",
                                              "The ports were still in use by %1 after %2 s; nothing was written.")
                      .arg(byWhom(holder), seconds(kBusWaitLimit)),
            QCoreApplication::translate("PortBusTurn",
                                        "Only one command at a time may use the ports. Try again once the other "
                                        "command has ended."));
        break;
    case LockWaitEnd::Stopped:
        why = CommandResult::refused(QCoreApplication::translate(
            "PortBusTurn", "Stopped while waiting for another command on the ports; nothing was written."));
        break;
    case LockWaitEnd::Failed:
        why = lockFileRefusal(lock);
        break;
    }
    // Reached only without a turn; on success the caller's refusal keeps what it held.
    if (refusal)
        *refusal = why;
    return std::nullopt;
}

} // namespace kestrune
