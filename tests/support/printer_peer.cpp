// A test printer for the end-to-end tests of kestrunectl, as a program:
//   kestrune_printer_peer pty|tcp answer BYTE|silent|garbage|close-early|never-read LOG
// prints the device text for the model ("/dev/pts/N" or "tcp:127.0.0.1:PORT")
// on its first line, then serves until SIGTERM or SIGINT, appending every
// byte received to LOG as upper-case hex pairs separated by blanks.

#include "PrinterPeers.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>

using namespace kestrune::testing;

namespace {

volatile std::sig_atomic_t g_stop = 0;

void onStop(int)
{
    g_stop = 1;
}

int usage()
{
    std::fputs("usage: kestrune_printer_peer pty|tcp answer BYTE|silent|garbage|close-early|never-read LOG\n",
               stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4)
        return usage();
    const std::string kind = argv[1];
    const std::string mode = argv[2];
    PeerBehaviour behaviour = PeerBehaviour::Answer;
    std::uint8_t answer = 0x12;
    int next = 3;
    if (mode == "answer") {
        if (argc < 5)
            return usage();
        answer = static_cast<std::uint8_t>(std::strtoul(argv[3], nullptr, 16));
        next = 4;
    } else if (mode == "silent") {
        behaviour = PeerBehaviour::Silent;
    } else if (mode == "garbage") {
        behaviour = PeerBehaviour::Garbage;
    } else if (mode == "close-early") {
        behaviour = PeerBehaviour::CloseEarly;
    } else if (mode == "never-read") {
        behaviour = PeerBehaviour::NeverRead;
    } else {
        return usage();
    }
    if (argc != next + 1)
        return usage();
    const char* logPath = argv[next];

    std::unique_ptr<PrinterPeer> peer;
    if (kind == "pty")
        peer = std::make_unique<PtyPrinter>(behaviour, answer);
    else if (kind == "tcp")
        peer = std::make_unique<LoopbackPrinter>(behaviour, answer);
    else
        return usage();

    std::signal(SIGTERM, onStop);
    std::signal(SIGINT, onStop);
    std::printf("%s\n", peer->device().toLocal8Bit().constData());
    std::fflush(stdout);

    qsizetype logged = 0;
    while (!g_stop) {
        ::usleep(10'000);
        const QByteArray bytes = peer->received();
        if (bytes.size() > logged) {
            if (FILE* log = std::fopen(logPath, "a")) {
                for (qsizetype i = logged; i < bytes.size(); ++i)
                    std::fprintf(log, "%s%02X", i == 0 ? "" : " ", static_cast<unsigned char>(bytes[i]));
                std::fclose(log);
            }
            logged = bytes.size();
        }
    }
    return 0;
}
