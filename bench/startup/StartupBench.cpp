// brinevale_startup_bench: start-up time and memory of the real player.
//
//   brinevale_startup_bench [--runs N] [--hold S] [--exe PATH] [--only windowed|headless]
//                           [--prefs FILE]
//
// Launches the brinevale executable again and again, windowed (SDL's
// offscreen video driver, so no display is needed) and headless, each cold
// (a fresh data folder: no sound cache, no save) and warm (the data folder a
// cold run left behind). The player is armed with BRINEVALE_STARTUP_REPORT:
// it prints a line at the end of the first frame in which the title screen's
// start button can be pressed, runs S seconds more (and until every sound is
// made), prints a closing line and quits. Measured per run:
//   to title   wall time from just before exec to the title line
//   peak RSS   the child's peak resident set over its whole run (wait4)
// The table gives the median and the spread (min..max) of N runs against
// the budgets. --prefs copies FILE into every data folder as prefs.json
// first (to measure another graphics preset; the default is the player's
// first-launch preset). Exit status: 0 all budgets met, 1 a budget missed, 2 a run
// failed (the player did not report, crashed or timed out).

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Budgets {
    double coldSeconds = 0.5;
    double warmSeconds = 0.25;
    double windowedMB = 150;
    double headlessMB = 80;
};

struct Run {
    bool ok = false;
    double toTitle = 0;    // seconds
    double peakMB = 0;     // whole run
    double titleMB = 0;    // resident at the title frame
    std::string error;
};

constexpr double kTimeoutSeconds = 120;

long Field(const std::string& line, const char* name) {
    std::string key = std::string(name) + "=";
    size_t p = line.find(key);
    return p == std::string::npos ? -1 : std::atol(line.c_str() + p + key.size());
}

// One launch of the player; dataDir is its data folder.
Run Launch(const std::string& exe, bool headless, const std::string& dataDir, double hold) {
    Run r;
    int out[2];
    if (pipe(out) != 0) {
        r.error = "pipe failed";
        return r;
    }
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string v = *e;
        if (v.rfind("BRINEVALE_", 0) == 0 || v.rfind("SDL_VIDEODRIVER=", 0) == 0 || v.rfind("SDL_AUDIODRIVER=", 0) == 0)
            continue;
        env.push_back(v);
    }
    env.push_back("BRINEVALE_DATA_DIR=" + dataDir);
    env.push_back("BRINEVALE_STARTUP_REPORT=" + std::to_string(hold));
    env.push_back("SDL_VIDEODRIVER=offscreen");
    env.push_back("SDL_AUDIODRIVER=dummy");
    std::vector<char*> envp;
    for (std::string& v : env) envp.push_back(v.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = {exe};
    if (headless) args.push_back("--headless");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, out[1], 1);
    posix_spawn_file_actions_addclose(&fa, out[0]);
    posix_spawn_file_actions_addclose(&fa, out[1]);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);

    pid_t pid = 0;
    Clock::time_point t0 = Clock::now();
    int rc = posix_spawn(&pid, exe.c_str(), &fa, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&fa);
    close(out[1]);
    if (rc != 0) {
        close(out[0]);
        r.error = std::string("cannot start ") + exe + ": " + std::strerror(rc);
        return r;
    }

    std::string buffer;
    bool title = false, done = false;
    while (!done) {
        double left = kTimeoutSeconds - std::chrono::duration<double>(Clock::now() - t0).count();
        if (left <= 0) {
            kill(pid, SIGKILL);
            r.error = "timed out";
            break;
        }
        pollfd pfd{out[0], POLLIN, 0};
        if (poll(&pfd, 1, int(left * 1000) + 1) <= 0) continue;
        char chunk[512];
        ssize_t n = read(out[0], chunk, sizeof(chunk));
        if (n <= 0) break;  // the player closed its output (quit or crashed)
        Clock::time_point now = Clock::now();
        buffer.append(chunk, size_t(n));
        for (size_t nl; (nl = buffer.find('\n')) != std::string::npos;) {
            std::string line = buffer.substr(0, nl);
            buffer.erase(0, nl + 1);
            if (line.rfind("startup: title", 0) == 0 && !title) {
                title = true;
                r.toTitle = std::chrono::duration<double>(now - t0).count();
                r.titleMB = double(Field(line, "rss_kb")) / 1024.0;
            } else if (line.rfind("startup: done", 0) == 0) {
                done = true;
            }
        }
    }
    close(out[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    r.peakMB = double(usage.ru_maxrss) / 1024.0;
    if (r.error.empty()) {
        if (!title) r.error = "no title line (exit status " + std::to_string(status) + ")";
        else if (!done) r.error = "no closing line (exit status " + std::to_string(status) + ")";
        else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) r.error = "exit status " + std::to_string(status);
    }
    r.ok = r.error.empty();
    return r;
}

// A fresh data folder (with the prefs file copied in when one is given).
std::string MakeTempDir(const std::string& prefs) {
    std::string pattern = (std::filesystem::temp_directory_path() / "brinevale-startup-XXXXXX").string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) return "";
    std::string dir = buf.data();
    std::error_code ec;
    if (!prefs.empty()) std::filesystem::copy_file(prefs, dir + "/prefs.json", ec);
    return dir;
}

struct Stats {
    double median = 0, min = 0, max = 0;
};

Stats Summarise(std::vector<double> v) {
    Stats s;
    if (v.empty()) return s;
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    s.median = n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
    s.min = v.front();
    s.max = v.back();
    return s;
}

struct Row {
    std::string what;
    Stats stats;
    std::string unit;
    double budget;
};

void Usage(const char* argv0) {
    std::fprintf(stderr, "usage: %s [--runs N] [--hold SECONDS] [--exe PATH] [--only windowed|headless] [--prefs FILE]\n",
                 argv0);
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 5;
    double hold = 2.0;
    std::string exe = BRINEVALE_EXE;
    std::string only, prefs;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (a == "--runs" && (v = value())) runs = std::atoi(v);
        else if (a == "--hold" && (v = value())) hold = std::atof(v);
        else if (a == "--exe" && (v = value())) exe = v;
        else if (a == "--only" && (v = value())) only = v;
        else if (a == "--prefs" && (v = value())) prefs = v;
        else {
            Usage(argv[0]);
            return 2;
        }
    }
    if (runs < 1 || runs > 100 || !(hold >= 0 && hold <= 60) || (!only.empty() && only != "windowed" && only != "headless")) {
        Usage(argv[0]);
        return 2;
    }
    if (access(exe.c_str(), X_OK) != 0) {
        std::fprintf(stderr, "%s: cannot run %s\n", argv[0], exe.c_str());
        return 2;
    }
    if (!prefs.empty() && access(prefs.c_str(), R_OK) != 0) {
        std::fprintf(stderr, "%s: cannot read %s\n", argv[0], prefs.c_str());
        return 2;
    }

    Budgets budget;
    std::vector<Row> rows;
    bool failedRun = false;
    std::printf("Brinevale start-up: %s, %d runs per line, %.1f s held after the title%s%s\n", exe.c_str(), runs, hold,
                prefs.empty() ? "" : ", prefs ", prefs.c_str());
    std::fflush(stdout);
    for (bool headless : {false, true}) {
        const char* mode = headless ? "headless" : "windowed";
        if (!only.empty() && only != mode) continue;
        std::vector<double> coldT, warmT, coldM, warmM, titleM;
        // Cold: a fresh data folder every run.
        for (int i = 0; i < runs; ++i) {
            std::string dir = MakeTempDir(prefs);
            Run r = Launch(exe, headless, dir, hold);
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
            if (!r.ok) {
                std::fprintf(stderr, "%s cold run %d: %s\n", mode, i + 1, r.error.c_str());
                failedRun = true;
                continue;
            }
            coldT.push_back(r.toTitle);
            coldM.push_back(r.peakMB);
        }
        // Warm: one cold run leaves the cache and a save, then every run
        // reuses that folder.
        std::string dir = MakeTempDir(prefs);
        Run prime = Launch(exe, headless, dir, hold);
        if (!prime.ok) {
            std::fprintf(stderr, "%s priming run: %s\n", mode, prime.error.c_str());
            failedRun = true;
        }
        for (int i = 0; i < runs && prime.ok; ++i) {
            Run r = Launch(exe, headless, dir, hold);
            if (!r.ok) {
                std::fprintf(stderr, "%s warm run %d: %s\n", mode, i + 1, r.error.c_str());
                failedRun = true;
                continue;
            }
            warmT.push_back(r.toTitle);
            warmM.push_back(r.peakMB);
            titleM.push_back(r.titleMB);
        }
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        double mem = headless ? budget.headlessMB : budget.windowedMB;
        std::string m = mode;
        if (!coldT.empty()) rows.push_back({m + " cold: exec to title", Summarise(coldT), "s", budget.coldSeconds});
        if (!warmT.empty()) rows.push_back({m + " warm: exec to title", Summarise(warmT), "s", budget.warmSeconds});
        if (!coldM.empty()) rows.push_back({m + " cold: peak RSS", Summarise(coldM), "MB", mem});
        if (!warmM.empty()) rows.push_back({m + " warm: peak RSS", Summarise(warmM), "MB", mem});
        if (!titleM.empty()) rows.push_back({m + " warm: RSS at title", Summarise(titleM), "MB", 0});
    }

    bool missed = false;
    std::printf("%-30s %9s %9s %9s %9s  %s\n", "what", "median", "min", "max", "budget", "result");
    for (const Row& r : rows) {
        bool seconds = r.unit == "s";
        double k = seconds ? 1000.0 : 1.0;
        const char* u = seconds ? "ms" : "MB";
        std::string budgetText = r.budget > 0 ? std::to_string(int(r.budget * k)) + " " + u : "-";
        const char* result = r.budget <= 0 ? "" : (r.stats.median <= r.budget ? "pass" : "FAIL");
        if (r.budget > 0 && r.stats.median > r.budget) missed = true;
        std::printf("%-30s %6.0f %s %6.0f %s %6.0f %s %9s  %s\n", r.what.c_str(), r.stats.median * k, u, r.stats.min * k, u,
                    r.stats.max * k, u, budgetText.c_str(), result);
    }
    std::fflush(stdout);
    if (failedRun) return 2;
    return missed ? 1 : 0;
}
