// Start to the login dialog: the program's start (startup_probe, linked as
// the program is) against the floor of a bare Qt dialog (startup_floor),
// each started as a new process, interleaved, on the offscreen platform and,
// when DISPLAY is set, on X. A run is the time from just before the process
// is started to the dialog painted; prints the medians and their ratio (the
// goal is at most 1.3). Usage: startup_bench [runs]
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

extern char** environ;

namespace {

long long monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec;
}

// Starts `program` on `platform` and answers the milliseconds until it
// stamped its painted dialog; negative when it failed.
double runOnce(const std::string& program, const std::string& platform) {
    int out[2];
    if (pipe(out) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("QT_QPA_PLATFORM=", 0) != 0) env.emplace_back(*e);
    env.push_back("QT_QPA_PLATFORM=" + platform);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string path = program;
    char* argv[] = {path.data(), nullptr};
    pid_t pid = 0;
    const long long started = monotonicNs();
    const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return -1;
    }
    std::string text;
    char buffer[64];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (text.empty() || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return double(std::atoll(text.c_str()) - started) / 1e6;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(3, std::atoi(argv[1])) : 15;
    std::string folder = argv[0];
    folder = folder.substr(0, folder.find_last_of('/') + 1);
    const std::string probe = folder + "startup_probe", floor = folder + "startup_floor";
    std::vector<std::string> platforms{"offscreen"};
    if (std::getenv("DISPLAY")) platforms.push_back("xcb");
    for (const std::string& platform : platforms) {
        // One of each first, not counted: the files in the page cache.
        runOnce(probe, platform);
        runOnce(floor, platform);
        std::vector<double> program, bare;
        for (int i = 0; i < runs; ++i) {
            const double p = runOnce(probe, platform);
            const double f = runOnce(floor, platform);
            if (p < 0 || f < 0) {
                std::fprintf(stderr, "%s: a start failed\n", platform.c_str());
                return 1;
            }
            program.push_back(p);
            bare.push_back(f);
        }
        std::fprintf(
            stderr,
            "%-9s  start to login dialog %.1f ms, bare Qt dialog %.1f ms, ratio %.2f (goal <= 1.3; "
            "medians of %d)\n",
            platform.c_str(), median(program), median(bare), median(program) / median(bare), runs);
    }
    return 0;
}
