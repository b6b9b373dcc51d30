/* The kick on the real USB printer path, timed in the guest of
 * scripts/test-vm.sh:
 *
 *   kick-timer GADGET N COMMAND...
 *   kick-timer pty:LINK N COMMAND...
 *
 * runs COMMAND (kestrunectl ... open 1) N times, one after the other, and
 * reads the printer's end meanwhile: the gadget's end of a USB printer
 * (/dev/g_printer0), or the master of a new pseudo-terminal whose slave
 * LINK points to (the model's device), for the same figure without USB:
 * the time from starting the command to reading the last of the 5 kick
 * bytes there, and to the command's exit. Prints one line of figures (median, p99
 * and max in milliseconds) and exits 1 when a kick was lost or a command
 * failed. */
#define _GNU_SOURCE
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec * 1000.0 + (double)t.tv_nsec / 1e6;
}

static int by_value(const void *a, const void *b)
{
    const double x = *(const double *)a, y = *(const double *)b;
    return (x > y) - (x < y);
}

static void figures(const char *what, double *v, int n)
{
    if (n == 0) {
        printf(" %s: none;", what);
        return;
    }
    qsort(v, (size_t)n, sizeof *v, by_value);
    printf(" %s: median %.1f ms, p99 %.1f ms, max %.1f ms;", what, v[(n - 1) / 2], v[(int)(0.99 * (n - 1))],
           v[n - 1]);
}

int main(int argc, char **argv)
{
    if (argc < 4) {
        fputs("usage: kick-timer GADGET N COMMAND...\n", stderr);
        return 2;
    }
    const int n = atoi(argv[2]);
    int gadget = -1;
    if (strncmp(argv[1], "pty:", 4) == 0) {
        gadget = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        const char *slave = gadget >= 0 && grantpt(gadget) == 0 && unlockpt(gadget) == 0 ? ptsname(gadget) : NULL;
        /* Held open, so the slave keeps its settings between commands. */
        if (!slave || open(slave, O_RDWR | O_NOCTTY) < 0) {
            perror("pseudo-terminal");
            return 2;
        }
        unlink(argv[1] + 4);
        if (symlink(slave, argv[1] + 4) != 0) {
            perror(argv[1] + 4);
            return 2;
        }
    } else {
        gadget = open(argv[1], O_RDWR | O_NONBLOCK | O_CLOEXEC);
    }
    if (gadget < 0 || n <= 0) {
        perror(argv[1]);
        return 2;
    }
    double *to_byte = calloc((size_t)n, sizeof(double));
    double *to_exit = calloc((size_t)n, sizeof(double));
    int delivered = 0, succeeded = 0;
    char buffer[4096];
    while (read(gadget, buffer, sizeof buffer) > 0) {
        /* old bytes are no kick of this run */
    }
    for (int i = 0; i < n; ++i) {
        const double start = now_ms();
        const pid_t child = fork();
        if (child == 0) {
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            execv(argv[3], argv + 3);
            _exit(127);
        }
        int got = 0, status = 0, exited = 0;
        double last = 0;
        /* The kick and the exit, whichever comes first; 5 s at most. */
        while ((got < 5 || !exited) && now_ms() - start < 5000) {
            if (!exited && waitpid(child, &status, WNOHANG) == child) {
                exited = 1;
                to_exit[i] = now_ms() - start;
            }
            struct pollfd p = {gadget, POLLIN, 0};
            if (got < 5 && poll(&p, 1, 5) > 0) {
                const ssize_t r = read(gadget, buffer, sizeof buffer);
                if (r > 0) {
                    got += (int)r;
                    last = now_ms();
                }
            } else if (got >= 5) {
                usleep(1000);
            }
        }
        if (!exited) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
        }
        if (got >= 5)
            to_byte[delivered++] = last - start;
        if (exited && WIFEXITED(status) && WEXITSTATUS(status) == 0)
            ++succeeded;
    }
    printf("kicks %d, delivered %d, exit 0: %d;", n, delivered, succeeded);
    figures("command to the last kick byte at the printer's end", to_byte, delivered);
    figures("command to exit", to_exit, n);
    putchar('\n');
    return delivered == n && succeeded == n ? 0 : 1;
}
