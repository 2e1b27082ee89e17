// Runs a list of commands in interleaved rounds and prints, for each, the
// median wall time, the median CPU time and the median of its per-round ratio
// to the first command (the reference). Every command is spawned the same way:
// one exec straight from here, standard input from /dev/null, standard error
// to /dev/null and standard output to /dev/null or to a file that the child
// opens (created, truncated) before its exec, all inside the timed span.
//   time_rounds ROUNDS < PLAN
// PLAN has one command a line, fields separated by tabs:
//   LABEL  REMOVE  STDOUT  PROGRAM  ARGUMENTS...
// REMOVE is a file deleted before each run, untimed ("-" for none); STDOUT is
// a file or "-" for /dev/null. One untimed warm-up round comes first; each
// round starts one command later in the list, so no command always follows
// the same one.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Command {
  std::string label, remove, out;
  std::vector<std::string> argv;
  std::vector<double> wall, cpu, ratio;  // microseconds; ratio to the reference
};

double Now() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}

double Micros(const timeval& t) { return t.tv_sec * 1e6 + t.tv_usec; }

// One run: wall and CPU (user + system) microseconds.
std::pair<double, double> RunOnce(const Command& c) {
  if (c.remove != "-") unlink(c.remove.c_str());
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, 1, c.out == "-" ? "/dev/null" : c.out.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  for (const std::string& a : c.argv) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  const double start = Now();
  pid_t pid;
  if (posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ) != 0) {
    std::perror(argv[0]);
    std::exit(1);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  const double end = Now();
  posix_spawn_file_actions_destroy(&files);
  if (!WIFEXITED(status)) {
    std::fprintf(stderr, "time_rounds: %s did not exit\n", c.label.c_str());
    std::exit(1);
  }
  return {end - start, Micros(usage.ru_utime) + Micros(usage.ru_stime)};
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 21;
  std::vector<Command> commands;
  std::string line;
  while (std::getline(std::cin, line)) {
    if (line.empty()) continue;
    std::istringstream fields(line);
    Command c;
    std::string field;
    std::getline(fields, c.label, '\t');
    std::getline(fields, c.remove, '\t');
    std::getline(fields, c.out, '\t');
    while (std::getline(fields, field, '\t')) c.argv.push_back(field);
    if (c.argv.empty()) {
      std::fprintf(stderr, "time_rounds: no program on the line of %s\n", c.label.c_str());
      return 2;
    }
    commands.push_back(std::move(c));
  }
  if (commands.empty() || rounds < 1) {
    std::fprintf(stderr, "usage: time_rounds ROUNDS < PLAN\n");
    return 2;
  }
  const size_t n = commands.size();
  for (const Command& c : commands) RunOnce(c);  // warm-up: page cache, binaries
  for (int round = 0; round < rounds; ++round) {
    std::vector<double> wall(n);
    for (size_t k = 0; k < n; ++k) {
      const size_t i = (k + round) % n;
      const auto [w, cpu] = RunOnce(commands[i]);
      wall[i] = w;
      commands[i].wall.push_back(w);
      commands[i].cpu.push_back(cpu);
    }
    for (size_t i = 0; i < n; ++i) commands[i].ratio.push_back(wall[i] / wall[0]);
  }
  // label, wall us, cpu us, ratio (median of the rounds' ratios), cpu ratio
  const double referenceCpu = Median(commands[0].cpu);
  for (const Command& c : commands) {
    const double cpu = Median(c.cpu);
    std::printf("%s\t%.0f\t%.0f\t%.2f\t%.2f\n", c.label.c_str(), Median(c.wall), cpu,
                Median(c.ratio), referenceCpu > 0 ? cpu / referenceCpu : 0.0);
  }
  return 0;
}
