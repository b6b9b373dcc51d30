// startup_timer: times the start-up of programs to their first shown window,
// run after run, alternating between them so that both see the same machine
// state, and prints a small table.
//
//   startup_timer RUNS NAME=COMMAND [NAME=COMMAND ...]
//
// Each COMMAND is split at spaces and started with posix_spawn, its output
// thrown away, with LD_PRELOAD set to $STARTUP_TIMER_PRELOAD (the show probe)
// when that is set. A run is the wall time from the
// spawn to the end of the process; one warm-up round is not counted. A run
// that does not end with status 0 fails the measurement. The first program
// is the yardstick: the table gives every program's median as a multiple of
// its median.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <numeric>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

struct Program {
    std::string name;
    std::vector<std::string> argv;
    std::vector<double> ms;
};

std::vector<std::string> childEnvironment()
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        if (std::strncmp(*e, "LD_PRELOAD=", 11) != 0)
            env.emplace_back(*e);
    }
    if (const char* preload = std::getenv("STARTUP_TIMER_PRELOAD"))
        env.push_back(std::string("LD_PRELOAD=") + preload);
    return env;
}

std::vector<char*> pointers(const std::vector<std::string>& strings)
{
    std::vector<char*> result;
    for (const std::string& s : strings)
        result.push_back(const_cast<char*>(s.c_str()));
    result.push_back(nullptr);
    return result;
}

double runOnce(const Program& p, const std::vector<std::string>& env, bool* ok)
{
    std::vector<char*> argv = pointers(p.argv);
    std::vector<char*> envp = pointers(env);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) {
        *ok = false;
        return 0;
    }
    // A program the probe did not end (no window shown) is killed after 30 s.
    const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (pidfd >= 0) {
        pollfd ready{pidfd, POLLIN, 0};
        if (poll(&ready, 1, 30000) == 0) {
            std::fprintf(stderr, "startup_timer: %s showed no window within 30 s\n", p.name.c_str());
            kill(pid, SIGKILL);
        }
        close(pidfd);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    const auto end = std::chrono::steady_clock::now();
    *ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return std::chrono::duration<double, std::milli>(end - start).count();
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fputs("usage: startup_timer RUNS NAME=COMMAND [NAME=COMMAND ...]\n", stderr);
        return 2;
    }
    const int runs = std::max(1, std::atoi(argv[1]));
    std::vector<Program> programs;
    for (int i = 2; i < argc; ++i) {
        const char* eq = std::strchr(argv[i], '=');
        if (!eq) {
            std::fprintf(stderr, "startup_timer: %s is not NAME=COMMAND\n", argv[i]);
            return 2;
        }
        Program p;
        p.name.assign(argv[i], static_cast<std::size_t>(eq - argv[i]));
        std::string word;
        for (const char* c = eq + 1;; ++c) {
            if (*c == ' ' || *c == '\0') {
                if (!word.empty())
                    p.argv.push_back(word);
                word.clear();
                if (*c == '\0')
                    break;
            } else {
                word += *c;
            }
        }
        programs.push_back(p);
    }

    const std::vector<std::string> env = childEnvironment();
    for (int round = -1; round < runs; ++round) {
        for (Program& p : programs) {
            bool ok = false;
            const double ms = runOnce(p, env, &ok);
            if (!ok) {
                std::fprintf(stderr, "startup_timer: %s did not end with status 0 (round %d)\n",
                             p.name.c_str(), round);
                return 1;
            }
            if (round >= 0)
                p.ms.push_back(ms);
        }
    }

    const double base = median(programs.front().ms);
    std::printf("%-14s %6s %10s %10s %10s %12s\n", "program", "runs", "median ms", "min ms", "mean ms",
                "x yardstick");
    for (const Program& p : programs) {
        const double mean = std::accumulate(p.ms.begin(), p.ms.end(), 0.0) / static_cast<double>(p.ms.size());
        std::printf("%-14s %6zu %10.1f %10.1f %10.1f %12.2f\n", p.name.c_str(), p.ms.size(), median(p.ms),
                    *std::min_element(p.ms.begin(), p.ms.end()), mean, median(p.ms) / base);
    }
    return 0;
}
