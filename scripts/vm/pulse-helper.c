/* What the guest of scripts/test-vm.sh does around a pulse, where a shell
 * alone would guess at times (scripts/vm/pulse-events-guest.sh).
 *
 *   pulse-helper await PORT MASK VALUE HOLD_MS LIMIT_MS
 *       Reads the 8-bit I/O port PORT through /dev/port every millisecond
 *       until (byte & MASK) == VALUE has held for HOLD_MS milliseconds (the
 *       numbers in hexadecimal, the times in decimal); exit 0 then, 1 when
 *       LIMIT_MS pass first. Reading has no effect on the devices read here:
 *       the latch of QEMU's pc-testdev at E0 (the last value written, which
 *       a model's open and close values go to) and a 16550's modem control
 *       register (its DTR and RTS as the kernel set them last).
 *   pulse-helper job PIDFILE LIMIT_S COMMAND ARGS...
 *       Runs COMMAND in a process group of its own, as a shell with job
 *       control runs a job: the kernel lets stop signals (SIGTSTP from a
 *       terminal's Ctrl-Z) act only on a group with a parent outside it in
 *       the same session, which a child of init alone is not. Writes
 *       COMMAND's process id to PIDFILE, waits for it and exits as it did
 *       (128 + the signal when one ended it); after LIMIT_S seconds it
 *       ends the group with SIGKILL.
 *   pulse-helper drop-lines DEVICE
 *       Opens the serial port DEVICE (the kernel raises DTR and RTS) and
 *       drops both: on a port whose HUPCL is off they stay down after the
 *       close, as a port is before a command.
 *   pulse-helper no-reader COMMAND ARGS...
 *       Runs COMMAND with its standard output a pipe whose reading end is
 *       already closed: "COMMAND | true" once true has ended, whatever the
 *       order the two would start in.
 */
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static long long now_ms(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (long long)t.tv_sec * 1000LL + t.tv_nsec / 1000000;
}

static int await_port(long port, unsigned mask, unsigned value, long hold_ms, long limit_ms)
{
    const int fd = open("/dev/port", O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        perror("/dev/port");
        return 2;
    }
    const long long until = now_ms() + limit_ms;
    long long held_since = -1;
    for (;;) {
        unsigned char byte = 0;
        if (pread(fd, &byte, 1, port) != 1) {
            perror("/dev/port");
            close(fd);
            return 2;
        }
        const long long now = now_ms();
        if ((byte & mask) == value) {
            if (held_since < 0)
                held_since = now;
            if (now - held_since >= hold_ms) {
                close(fd);
                return 0;
            }
        } else {
            held_since = -1;
        }
        if (now >= until) {
            close(fd);
            return 1;
        }
        usleep(1000);
    }
}

static volatile sig_atomic_t out_of_time;

static void on_alarm(int sig)
{
    (void)sig;
    out_of_time = 1;
}

static int job(const char *pid_file, unsigned limit_s, char **command)
{
    const pid_t child = fork();
    if (child < 0) {
        perror("fork");
        return 127;
    }
    if (child == 0) {
        setpgid(0, 0);
        execvp(command[0], command);
        perror(command[0]);
        _exit(127);
    }
    setpgid(child, child); /* whichever of the two runs first */
    FILE *f = fopen(pid_file, "w");
    if (f) {
        fprintf(f, "%d\n", (int)child);
        fclose(f);
    }
    struct sigaction sa;
    memset(&sa, 0, sizeof sa);
    sa.sa_handler = on_alarm;
    sigaction(SIGALRM, &sa, NULL);
    alarm(limit_s);
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return 127;
        if (out_of_time) {
            kill(-child, SIGKILL);
            out_of_time = 0;
        }
    }
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

static int drop_lines(const char *device)
{
    const int fd = open(device, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        perror(device);
        return 1;
    }
    const int lines = TIOCM_DTR | TIOCM_RTS;
    const int dropped = ioctl(fd, TIOCMBIC, &lines) == 0;
    if (!dropped)
        perror("TIOCMBIC");
    close(fd);
    return dropped ? 0 : 1;
}

static int no_reader(char **command)
{
    int ends[2];
    if (pipe(ends) != 0) {
        perror("pipe");
        return 127;
    }
    close(ends[0]);
    if (dup2(ends[1], STDOUT_FILENO) < 0) {
        perror("dup2");
        return 127;
    }
    close(ends[1]);
    /* As a shell starts a pipeline's commands: SIGPIPE at its default. */
    signal(SIGPIPE, SIG_DFL);
    execvp(command[0], command);
    perror(command[0]);
    return 127;
}

int main(int argc, char **argv)
{
    if (argc == 7 && strcmp(argv[1], "await") == 0)
        return await_port(strtol(argv[2], NULL, 16), (unsigned)strtoul(argv[3], NULL, 16),
                          (unsigned)strtoul(argv[4], NULL, 16), atol(argv[5]), atol(argv[6]));
    if (argc >= 5 && strcmp(argv[1], "job") == 0)
        return job(argv[2], (unsigned)atoi(argv[3]), argv + 4);
    if (argc == 3 && strcmp(argv[1], "drop-lines") == 0)
        return drop_lines(argv[2]);
    if (argc >= 3 && strcmp(argv[1], "no-reader") == 0)
        return no_reader(argv + 2);
    fputs("usage: pulse-helper await PORT MASK VALUE HOLD_MS LIMIT_MS | job PIDFILE LIMIT_S COMMAND ARGS... |\n"
          "       drop-lines DEVICE | no-reader COMMAND ARGS...\n",
          stderr);
    return 2;
}
