#pragma once
// A network printer on its raw printing port: a TCP connection made with a
// deadline (the name lookup included, the time shared among the addresses a
// name gives), bytes sent at once (no Nagle delay) and counted as sent once
// the printer has acknowledged them, no SIGPIPE when the peer has gone, and
// a close that sends no reset.

#include "drawer/printer/FdLink.h"

namespace kestrune {

class TcpLink final : public FdLink {
public:
    static LinkStatus connectTo(const PrinterEndpoint& endpoint, Deadline deadline,
                                std::unique_ptr<PrinterLink>& link);

    ~TcpLink() override;

protected:
    LinkStatus afterWrite(Deadline deadline) override;
    long writeSome(const char* data, std::size_t size) override;
    QString hangUpText() const override;  // "closed the connection"

private:
    TcpLink(int fd, QString device) : FdLink(fd, std::move(device)) {}
};

} // namespace kestrune
