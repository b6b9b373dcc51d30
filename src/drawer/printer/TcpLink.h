#pragma once
// A network printer on its raw printing port: a TCP connection made with a
// deadline (the name lookup included), bytes sent at once (no Nagle delay),
// and no SIGPIPE when the peer has gone.

#include "drawer/printer/FdLink.h"

namespace kestrune {

class TcpLink final : public FdLink {
public:
    static LinkStatus connectTo(const PrinterEndpoint& endpoint, Deadline deadline,
                                std::unique_ptr<PrinterLink>& link);

protected:
    long writeSome(const char* data, std::size_t size) override;
    QString hangUpText() const override;  // "closed the connection"

private:
    TcpLink(int fd, QString device) : FdLink(fd, std::move(device)) {}
};

} // namespace kestrune
