#pragma once
// The part of every real printer link that is a non-blocking file
// descriptor: writes and reads that wait with poll() up to a deadline, and
// error texts that name the device and the errno text. SerialLink,
// DeviceLink and TcpLink build on it.

#include "drawer/printer/DeviceLockFile.h"
#include "drawer/printer/PrinterLink.h"

#include <functional>
#include <memory>

namespace kestrune {

// The errno text of errnum ("Permission denied").
QString errnoText(int errnum);

// Milliseconds from now to the deadline for poll(), rounded up; 0 when it
// has passed.
int msUntil(Deadline deadline);

// Waits until fd has one of events or the deadline passes; poll() calls cut
// short by a signal are repeated. Returns the events seen, 0 when the
// deadline passed, -1 on an error (errno set).
int pollUntil(int fd, short events, Deadline deadline);
// The same, asking stopped() (when set) every kStopCheckTick: true ends the
// wait with -1 and errno ECANCELED.
int pollUntil(int fd, short events, Deadline deadline, const std::function<bool()>& stopped);
inline constexpr std::chrono::milliseconds kStopCheckTick{10};

class FdLink : public PrinterLink {
public:
    // Takes over fd (non-blocking); device names it in messages.
    FdLink(int fd, QString device);
    ~FdLink() override;
    FdLink(const FdLink&) = delete;
    FdLink& operator=(const FdLink&) = delete;

    LinkStatus send(const QByteArray& bytes, Deadline deadline) override;
    LinkStatus receive(std::uint8_t& byte, Deadline deadline) override;
    // Reads and drops what has come, then what comes within
    // staleInputQuiet() of the last byte (a driver that starts reading at
    // open hands over the printer's old bytes a moment later).
    void dropStaleInput(Deadline deadline) override;
    // No modem lines: a serial port (SerialLink) has them.
    LinkStatus setModemLine(ModemLine line, bool high) override;
    LinkStatus readModemLines(ModemLineSet& high) override;

    // The device's lock, held until the descriptor is closed: the next
    // command opens the device only once this one is done with it.
    void keepLockUntilClosed(std::unique_ptr<DeviceLockFile> lock);
    bool othersWaiting() const override { return m_lock && m_lock->othersWaiting(); }
    // Asked while a write or a read waits; true ends the wait (a cancelled
    // probe). Not for kicks: half a kick is worse than a late one.
    void setStopped(std::function<bool()> stopped) { m_stopped = std::move(stopped); }

protected:
    int fd() const { return m_fd; }
    const QString& device() const { return m_device; }
    // One write(2) of up to size bytes (a socket avoids SIGPIPE here).
    virtual long writeSome(const char* data, std::size_t size);
    // After every byte is written: wait until the device has taken them, if
    // the transport can tell.
    virtual LinkStatus afterWrite(Deadline) { return LinkStatus::done(); }
    // How the other end going away reads: "hung up". It goes into whole
    // sentences after the device ("%1 %2 without answering.").
    virtual QString hangUpText() const;
    // Why a device may not take bytes, as a question for the message.
    virtual QString stuckText() const;
    // A serial line: its failures say so, for the hint.
    virtual bool isSerialLine() const { return false; }
    // Drops input the kernel holds before reading (a tty's input queue).
    virtual void flushInput() {}
    // How long dropStaleInput() waits for old bytes still on their way.
    virtual std::chrono::milliseconds staleInputQuiet() const { return std::chrono::milliseconds{0}; }
    // A failure of this link, naming its device.
    LinkStatus fail(QString error, int errnum) const
    {
        return LinkStatus::failed(std::move(error), errnum, isSerialLine());
    }
    // "DEVICE did not take the bytes in time (QUESTION)".
    LinkStatus notTaken() const;
    // "Cannot write to DEVICE: ERRNO TEXT."
    LinkStatus cannotWrite(int errnum) const;
    // "DEVICE closed the connection before taking all the bytes."
    LinkStatus goneBeforeTaking() const;
    // Closes the descriptor now (subclasses that must undo settings first).
    void closeFd();
    // Hands the descriptor to the caller, which closes it (its own way).
    int releaseFd();
    // pollUntil on the descriptor, ended by setStopped's check.
    int pollFor(short events, Deadline deadline) const { return pollUntil(m_fd, events, deadline, m_stopped); }

private:
    int m_fd;
    QString m_device;
    std::function<bool()> m_stopped;
    std::unique_ptr<DeviceLockFile> m_lock;  // destroyed after the descriptor is closed
};

} // namespace kestrune
