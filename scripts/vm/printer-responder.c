/* The printer's side of the USB gadgets in the guest of scripts/test-vm.sh.
 *
 *   printer-responder serve DEVICE MODEFILE LOG
 *       DEVICE is the gadget's end of a printer: /dev/g_printer0 (the host
 *       sees a USB printer, /dev/usb/lp0) or /dev/ttyGS0 (the host sees a
 *       CDC-ACM serial line, /dev/ttyACM0; made raw here). Appends every
 *       chunk read to LOG as "NANOSECONDS HEX HEX ..." (CLOCK_MONOTONIC) and
 *       answers each status query (10 04 n) as MODEFILE says now:
 *         answer HH     the byte HH at once
 *         garbage       0x41, not a status byte
 *         silent        nothing
 *         late MS HH    the byte HH, MS milliseconds after the query
 *         drawer MS     16 (open) for MS milliseconds after a kick (1B 70)
 *                       that came in this mode, else 12 (closed): a
 *                       drawer that opens when kicked
 *         unplug FILE   no answer; 200 ms after the query (the command
 *                       waits for the answer then) writes an empty line to
 *                       FILE (the gadget's UDC: unbound, as if unplugged)
 *         stall MS      reads nothing (keeps the device open) for MS
 *                       milliseconds from when it was set, then acts as
 *                       silent: once the buffers are full, the printer
 *                       takes no bytes
 *       Gone devices (the gadget unbound) are opened again when they come
 *       back. Runs until SIGTERM.
 *   printer-responder serve unix:SOCKET - LOG [MONITOR QEMU-DEVICE]
 *       The same on the host, for a device QEMU emulates (an FTDI adapter,
 *       a 16550) with its chardev on the Unix socket SOCKET (connected to,
 *       again and again until QEMU is there). The guest steers it in band:
 *       a line "NUL NUL NUL mode MODE" sets the mode, "NUL NUL NUL mark
 *       NAME" writes "MARK NAME NANOSECONDS" to LOG (when it arrived; three
 *       NULs never occur in printer traffic here); neither is logged as
 *       bytes. A stall ends by itself:
 *       nothing in band reaches a responder that reads nothing. With
 *       MONITOR, QEMU's human monitor on a Unix socket, and QEMU-DEVICE,
 *       the device's -device text (with its id=), one more mode:
 *         replug MS     no answer; 200 ms after the query removes the
 *                       device from the machine (device_del, as if
 *                       unplugged) and adds it again MS milliseconds later
 *                       (device_add); QEMU's replies go to stderr
 *         replug-in WAIT MS
 *                       as replug, without a query: WAIT milliseconds
 *                       after the mode arrived (a watch of the modem
 *                       lines sends nothing)
 *   printer-responder fill DEVICE
 *       The host's side: writes until the device has taken nothing for
 *       300 ms. A USB printer is then closed (the driver cancels the last
 *       transfer); a serial line is held open until SIGTERM, since closing
 *       it would wait for the output, then flushed and closed (where the
 *       flush does not reach all of it, as on cdc-acm, the close waits
 *       until the next signal).
 *   printer-responder monitor MONITOR COMMAND...
 *       Each COMMAND to QEMU's human monitor on the Unix socket MONITOR;
 *       what QEMU said goes to stderr.
 *   printer-responder lines DEVICE
 *       A 16550 in its loopback mode, where the modem control outputs feed
 *       the status inputs (OUT1 -> RI, RTS -> CTS, DTR -> DSR, OUT2 -> DCD):
 *       opens DEVICE (without waiting for a carrier), sets LOOP and OUT1
 *       (TIOCMBIS) and says "ready"; on SIGUSR1 clears OUT1 (RI drops) and
 *       says "dropped"; on SIGTERM clears both and closes. Nothing is sent.
 *   printer-responder now
 *       CLOCK_MONOTONIC in milliseconds.
 *   printer-responder seed FILE
 *       Credits FILE's bytes (random ones the host made for this boot) to
 *       the kernel's random pool, as a distribution's saved seed at boot:
 *       until the pool is ready, every program that asks for random bytes
 *       (Qt does at its start) waits in the kernel, a second a time under
 *       QEMU's emulation.
 *   printer-responder without-rt COMMAND ARGS...
 *       Runs COMMAND with every real-time signal ignored and blocked, as a
 *       service manager or wrapper may start a program: the dispositions
 *       a program inherits and must not rely on.
 *
 * Opens the devices and sockets named and nothing else. */
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <linux/random.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

static volatile sig_atomic_t stopping;

static void on_term(int sig)
{
    (void)sig;
    stopping = 1;
}

static long long now_ns(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

static void read_mode(const char *path, char *mode, size_t size)
{
    if (strcmp(path, "-") == 0)
        return; /* steered in band */
    FILE *f = fopen(path, "r");
    mode[0] = '\0';
    if (!f)
        return;
    if (!fgets(mode, (int)size, f))
        mode[0] = '\0';
    fclose(f);
    mode[strcspn(mode, "\n")] = '\0';
}

/* A non-blocking stream connected to the Unix socket path, or -1. */
static int connect_unix(const char *path)
{
    struct sockaddr_un a;
    memset(&a, 0, sizeof a);
    a.sun_family = AF_UNIX;
    snprintf(a.sun_path, sizeof a.sun_path, "%s", path);
    const int s = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s >= 0 && connect(s, (struct sockaddr *)&a, sizeof a) == 0) {
        fcntl(s, F_SETFL, O_NONBLOCK);
        return s;
    }
    if (s >= 0)
        close(s);
    return -1;
}

static int open_device(const char *path)
{
    if (strncmp(path, "unix:", 5) == 0)
        return connect_unix(path + 5);
    int fd = open(path, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    struct termios t;
    if (fd >= 0 && isatty(fd) && tcgetattr(fd, &t) == 0) {
        cfmakeraw(&t);
        t.c_cc[VMIN] = 0;
        t.c_cc[VTIME] = 0;
        tcsetattr(fd, TCSANOW, &t);
    }
    return fd;
}

static void put_byte(int fd, unsigned char byte)
{
    if (write(fd, &byte, 1) != 1)
        fprintf(stderr, "printer-responder: answer not written: %s\n", strerror(errno));
}

/* Takes the in-band control lines out of buffer (see the usage above) and
 * acts on them; returns how many bytes are left, moved to the front. The
 * state of a control line cut across reads is kept in nuls and control. */
static ssize_t take_control(unsigned char *buffer, ssize_t n, char *mode, size_t mode_size, const char *log_path,
                            int *nuls, char *control, size_t *control_len)
{
    unsigned char in[4096];
    ssize_t kept = 0;
    memcpy(in, buffer, (size_t)n);
    for (ssize_t i = 0; i < n; ++i) {
        const unsigned char c = in[i];
        if (*nuls == 3) {
            if (c == '\n') {
                control[*control_len] = '\0';
                if (strncmp(control, "mode ", 5) == 0) {
                    snprintf(mode, mode_size, "%s", control + 5);
                } else if (strncmp(control, "mark ", 5) == 0) {
                    FILE *log = fopen(log_path, "a");
                    if (log) {
                        fprintf(log, "MARK %s %lld\n", control + 5, now_ns());
                        fclose(log);
                    }
                }
                *nuls = 0;
                *control_len = 0;
            } else if (c != '\r' && *control_len + 1 < 64) {
                control[(*control_len)++] = (char)c;
            }
            continue;
        }
        if (c == 0 && *nuls < 3) {
            ++*nuls;
            continue;
        }
        /* NULs that did not make three are printer bytes after all (at
         * most two, and the buffer has room: two came before). */
        while (*nuls > 0 && kept < 4096) {
            buffer[kept++] = 0;
            --*nuls;
        }
        if (kept < 4096)
            buffer[kept++] = c;
    }
    return kept;
}

static void unbind(const char *udc)
{
    FILE *f = fopen(udc, "w");
    if (f) {
        fputs("\n", f);
        fclose(f);
    }
}

/* QEMU's human monitor on a Unix socket, and the device it plugs and
 * unplugs: its -device text and the id in it. */
struct Qemu {
    const char *monitor;
    const char *device;
    char id[64];
};

/* One command to QEMU's monitor; what QEMU said to it (empty when the
 * command went well) goes to stderr with the command. */
static void monitor_command(const struct Qemu *qemu, const char *command)
{
    const int s = connect_unix(qemu->monitor);
    if (s < 0) {
        fprintf(stderr, "printer-responder: no QEMU monitor at %s: %s\n", qemu->monitor, strerror(errno));
        return;
    }
    /* The greeting ends in a prompt, "(qemu) "; then QEMU echoes the
     * command (redrawing the line for every character), says what it has
     * to say on lines of its own and prompts again. */
    static char reply[65536];
    size_t len = 0;
    const char *greeted = NULL;
    const char *done = NULL;
    const long long until = now_ns() + 2000000000LL;
    while (!done && now_ns() < until && len + 1 < sizeof reply) {
        struct pollfd p = {s, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0)
            continue;
        const ssize_t n = read(s, reply + len, sizeof reply - 1 - len);
        if (n <= 0)
            break;
        len += (size_t)n;
        reply[len] = '\0';
        if (!greeted && (greeted = strstr(reply, "(qemu) ")) != NULL) {
            greeted += 7;
            dprintf(s, "%s\n", command);
        }
        if (greeted)
            done = strstr(greeted, "(qemu) ");
    }
    close(s);
    const char *said = greeted ? strchr(greeted, '\n') : NULL;
    const int length = said && done && said < done ? (int)(done - said - 1) : 0;
    fprintf(stderr, "printer-responder: QEMU monitor, %s: %s%.*s\n", command,
            !greeted ? "no greeting" : !done ? "no prompt after the command" : "", length, said ? said + 1 : "");
}

static int serve(const char *device, const char *mode_path, const char *log_path, const struct Qemu *qemu)
{
    int fd = -1;
    unsigned char last[2] = {0, 0};
    long long late_at = 0;
    long long kicked_at = 0;
    long long unplug_at = 0;
    long long replug_at = 0;
    long long stall_until = 0;
    unsigned replug_ms = 0;
    char unplug_file[48] = "";
    int nuls = 0;            /* NULs in a row: three start a control line */
    char control[64];
    size_t control_len = 0;
    unsigned late_byte = 0;
    char mode[64] = "answer 12";
    char mode_before[64] = "answer 12";
    while (!stopping) {
        read_mode(mode_path, mode, sizeof mode);
        /* A drawer starts closed: kicks of an earlier mode do not open it. */
        if (strcmp(mode, mode_before) != 0) {
            kicked_at = 0;
            snprintf(mode_before, sizeof mode_before, "%s", mode);
        }
        if (fd < 0) {
            fd = open_device(device);
            if (fd < 0) {
                usleep(20000);
                continue;
            }
        }
        if (late_at && now_ns() >= late_at) {
            put_byte(fd, (unsigned char)late_byte);
            late_at = 0;
        }
        if (unplug_at && now_ns() >= unplug_at) {
            if (unplug_file[0] != '\0') {
                unbind(unplug_file);
            } else if (qemu) {
                char command[128];
                snprintf(command, sizeof command, "device_del %s", qemu->id);
                monitor_command(qemu, command);
                replug_at = now_ns() + (long long)replug_ms * 1000000LL;
            }
            unplug_at = 0;
        }
        if (replug_at && now_ns() >= replug_at) {
            char command[512];
            snprintf(command, sizeof command, "device_add %s", qemu->device);
            monitor_command(qemu, command);
            replug_at = 0;
        }
        unsigned stall_ms = 0;
        if (sscanf(mode, "stall %u", &stall_ms) == 1) {
            if (!stall_until)
                stall_until = now_ns() + (long long)stall_ms * 1000000LL;
            if (now_ns() < stall_until) {
                usleep(20000);
                continue;
            }
        } else {
            stall_until = 0;
        }
        struct pollfd p = {fd, POLLIN, 0};
        if (poll(&p, 1, 20) <= 0)
            continue;
        unsigned char buffer[4096];
        ssize_t n = (p.revents & POLLIN) ? read(fd, buffer, sizeof buffer) : -1;
        if (n <= 0) {
            if (n < 0 && (errno == EAGAIN || errno == EINTR))
                continue;
            /* Unbound or hung up: open it again once it is back. */
            close(fd);
            fd = -1;
            usleep(20000);
            continue;
        }
        const long long at = now_ns();
        n = take_control(buffer, n, mode, sizeof mode, log_path, &nuls, control, &control_len);
        FILE *log = n > 0 ? fopen(log_path, "a") : NULL;
        if (log) {
            fprintf(log, "%lld", at);
            for (ssize_t i = 0; i < n; ++i)
                fprintf(log, " %02X", buffer[i]);
            fputc('\n', log);
            fclose(log);
        }
        if (strcmp(mode, mode_before) != 0) {
            unsigned wait_ms = 0;
            kicked_at = 0;
            snprintf(mode_before, sizeof mode_before, "%s", mode);
            if (qemu && sscanf(mode, "replug-in %u %u", &wait_ms, &replug_ms) == 2) {
                unplug_file[0] = '\0';
                unplug_at = at + (long long)wait_ms * 1000000LL;
            }
        }
        for (ssize_t i = 0; i < n; ++i) {
            const int query = last[0] == 0x10 && last[1] == 0x04;
            if (last[1] == 0x1B && buffer[i] == 0x70)
                kicked_at = at;
            last[0] = last[1];
            last[1] = buffer[i];
            if (!query)
                continue;
            last[0] = last[1] = 0;
            read_mode(mode_path, mode, sizeof mode);
            unsigned byte = 0;
            unsigned ms = 0;
            if (sscanf(mode, "answer %x", &byte) == 1)
                put_byte(fd, (unsigned char)byte);
            else if (strcmp(mode, "garbage") == 0)
                put_byte(fd, 0x41);
            else if (sscanf(mode, "late %u %x", &ms, &byte) == 2) {
                late_at = now_ns() + (long long)ms * 1000000LL;
                late_byte = byte;
            } else if (sscanf(mode, "drawer %u", &ms) == 1) {
                const int open = kicked_at && now_ns() - kicked_at < (long long)ms * 1000000LL;
                put_byte(fd, open ? 0x16 : 0x12);
            } else if (sscanf(mode, "unplug %47s", unplug_file) == 1) {
                unplug_at = now_ns() + 200000000LL;
            } else if (qemu && sscanf(mode, "replug %u", &replug_ms) == 1) {
                unplug_file[0] = '\0';
                unplug_at = now_ns() + 200000000LL;
            }
        }
    }
    return 0;
}

/* The kernel's own modem-control bits (asm-generic/termios.h), which the C
 * library's headers leave out. */
#ifndef TIOCM_OUT1
#define TIOCM_OUT1 0x2000
#endif
#ifndef TIOCM_LOOP
#define TIOCM_LOOP 0x8000
#endif

static volatile sig_atomic_t drop_ring;

static void on_usr1(int sig)
{
    (void)sig;
    drop_ring = 1;
}

static int loopback_lines(const char *device)
{
    struct sigaction sa;
    memset(&sa, 0, sizeof sa);
    sa.sa_handler = on_usr1;
    sigaction(SIGUSR1, &sa, NULL);
    const int fd = open(device, O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        perror(device);
        return 1;
    }
    int bits = TIOCM_LOOP | TIOCM_OUT1;
    if (ioctl(fd, TIOCMBIS, &bits) != 0) {
        perror("TIOCMBIS");
        close(fd);
        return 1;
    }
    printf("ready\n");
    fflush(stdout);
    while (!stopping) {
        if (drop_ring == 1) {
            bits = TIOCM_OUT1;
            if (ioctl(fd, TIOCMBIC, &bits) != 0)
                perror("TIOCMBIC");
            printf("dropped\n");
            fflush(stdout);
            drop_ring = 2;
        }
        usleep(1000);
    }
    bits = TIOCM_LOOP | TIOCM_OUT1;
    ioctl(fd, TIOCMBIC, &bits);
    close(fd);
    return 0;
}

static int seed(const char *path)
{
    unsigned char bytes[512];
    FILE *f = fopen(path, "rb");
    const size_t n = f ? fread(bytes, 1, sizeof bytes, f) : 0;
    if (f)
        fclose(f);
    struct rand_pool_info *entropy = malloc(sizeof *entropy + sizeof bytes);
    const int fd = open("/dev/urandom", O_WRONLY | O_CLOEXEC);
    int credited = 0;
    if (entropy && n > 0 && fd >= 0) {
        entropy->entropy_count = (int)(n * 8);
        entropy->buf_size = (int)n;
        memcpy(entropy->buf, bytes, n);
        credited = ioctl(fd, RNDADDENTROPY, entropy) == 0;
    }
    if (!credited)
        fprintf(stderr, "printer-responder: %s not credited: %s\n", path, n == 0 ? "no bytes" : strerror(errno));
    free(entropy);
    if (fd >= 0)
        close(fd);
    return credited ? 0 : 1;
}

static int without_rt(char **command)
{
    sigset_t rt;
    sigemptyset(&rt);
    struct sigaction ignore;
    memset(&ignore, 0, sizeof ignore);
    ignore.sa_handler = SIG_IGN;
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) {
        sigaction(sig, &ignore, NULL);
        sigaddset(&rt, sig);
    }
    sigprocmask(SIG_BLOCK, &rt, NULL);
    execvp(command[0], command);
    perror(command[0]);
    return 127;
}

static int fill(const char *device)
{
    const int fd = open_device(device);
    if (fd < 0) {
        perror(device);
        return 1;
    }
    char chunk[64];
    memset(chunk, 'F', sizeof chunk);
    long total = 0;
    for (;;) {
        const ssize_t n = write(fd, chunk, sizeof chunk);
        if (n > 0) {
            total += n;
            continue;
        }
        if (n < 0 && errno != EAGAIN) {
            perror(device);
            return 1;
        }
        struct pollfd p = {fd, POLLOUT, 0};
        if (poll(&p, 1, 300) <= 0)
            break;
    }
    /* A USB printer takes one transfer at a time: wait for the last one too. */
    struct pollfd p = {fd, POLLOUT, 0};
    if (!isatty(fd) && poll(&p, 1, 300) > 0) {
        /* It was taken after all: not full yet. */
        fprintf(stderr, "printer-responder: %s still takes bytes\n", device);
        return 1;
    }
    printf("%ld\n", total);
    fflush(stdout);
    if (isatty(fd)) {
        while (!stopping)
            pause();
        tcflush(fd, TCOFLUSH);
    }
    close(fd);
    return 0;
}

int main(int argc, char **argv)
{
    struct sigaction sa;
    memset(&sa, 0, sizeof sa);
    sa.sa_handler = on_term;
    sigaction(SIGTERM, &sa, NULL);
    sigaction(SIGINT, &sa, NULL);
    if (argc == 5 && strcmp(argv[1], "serve") == 0)
        return serve(argv[2], argv[3], argv[4], NULL);
    if (argc == 7 && strcmp(argv[1], "serve") == 0) {
        struct Qemu qemu = {argv[5], argv[6], ""};
        const char *id = strstr(qemu.device, "id=");
        if (!id || sscanf(id + 3, "%63[^,]", qemu.id) != 1) {
            fprintf(stderr, "printer-responder: no id= in %s\n", qemu.device);
            return 2;
        }
        return serve(argv[2], argv[3], argv[4], &qemu);
    }
    if (argc == 3 && strcmp(argv[1], "fill") == 0)
        return fill(argv[2]);
    if (argc >= 4 && strcmp(argv[1], "monitor") == 0) {
        struct Qemu qemu = {argv[2], "", ""};
        for (int i = 3; i < argc; ++i)
            monitor_command(&qemu, argv[i]);
        return 0;
    }
    if (argc == 3 && strcmp(argv[1], "seed") == 0)
        return seed(argv[2]);
    if (argc >= 3 && strcmp(argv[1], "without-rt") == 0)
        return without_rt(argv + 2);
    if (argc == 3 && strcmp(argv[1], "lines") == 0)
        return loopback_lines(argv[2]);
    if (argc == 2 && strcmp(argv[1], "now") == 0) {
        printf("%lld\n", now_ns() / 1000000);
        return 0;
    }
    fputs("usage: printer-responder serve DEVICE MODEFILE LOG [MONITOR QEMU-DEVICE] | fill DEVICE |\n"
          "       monitor MONITOR COMMAND... | lines DEVICE | now | seed FILE | without-rt COMMAND ARGS...\n",
          stderr);
    return 2;
}
