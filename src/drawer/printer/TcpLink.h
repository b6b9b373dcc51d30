#pragma once
// A network printer on its raw printing port: a TCP connection made with a
// deadline (the name lookup included, the time shared among the addresses a
// name gives), bytes sent at once (no Nagle delay) and counted as sent once
// the printer has acknowledged them, no SIGPIPE when the peer has gone, and
// a close that sends no reset.

#include "drawer/printer/FdLink.h"

#include <functional>

namespace kestrune {

class TcpLink final : public FdLink {
public:
    // How many bytes sent on the socket fd its peer has not acknowledged
    // yet: 0 and the count, or an errno. By default the kernel's count
    // (SIOCOUTQ); a test gives a peer that never acknowledges, which no
    // loopback connection can be.
    using UnacknowledgedBytes = std::function<int(int fd, int& count)>;
    static int kernelUnacknowledgedBytes(int fd, int& count);

    static LinkStatus connectTo(const PrinterEndpoint& endpoint, Deadline deadline,
                                std::unique_ptr<PrinterLink>& link,
                                UnacknowledgedBytes unacknowledged = kernelUnacknowledgedBytes);

    ~TcpLink() override;

protected:
    LinkStatus afterWrite(Deadline deadline) override;
    long writeSome(const char* data, std::size_t size) override;
    QString hangUpText() const override;  // "closed the connection"

private:
    TcpLink(int fd, QString device, UnacknowledgedBytes unacknowledged)
        : FdLink(fd, std::move(device)), m_unacknowledged(std::move(unacknowledged))
    {
    }

    UnacknowledgedBytes m_unacknowledged;
};

} // namespace kestrune
