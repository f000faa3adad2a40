/*
 * Runs a program as a child with posix_spawn, giving it our environment with the listed entries
 * overriding inherited ones of the same name. Its input comes from /dev/null, and its output and
 * error streams go to temporary files that are read back once it ends. The parent polls every 20
 * ms until the child ends or the deadline passes, when it kills and reaps it. Describe turns a
 * result into a short phrase, checking start, timeout, exit and signal in that order.
 */
#include "child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

extern char** environ;

namespace {

std::string ReadAll(const std::string& APath) {
  std::ifstream in(APath, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// An open, empty file of our own for one stream of the child.
struct TCapture {
  TCapture() {
    char path[] = "/tmp/hardening-output-XXXXXX";
    // mkstemp replaces the Xs and opens the file; Fd stays negative when it fails.
    Fd = mkstemp(path);
    Path = path;
  }
  ~TCapture() {
    if (Fd >= 0) close(Fd);
    // The capture file is removed when the capture goes out of scope, after RunChild has read it.
    std::remove(Path.c_str());
  }
  std::string Path;
  int Fd = -1;
};

}  // namespace

TChildResult RunChild(const std::vector<std::string>& AArguments,
                      const std::vector<std::string>& AEnvironment, int ATimeoutSeconds) {
  TChildResult result;
  TCapture out, err;

  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) environment.emplace_back(*entry);
  // Later entries win: drop inherited ones of the same name.
  for (const std::string& added : AEnvironment) {
    // The name keeps its '=' so that, say, PATH does not also drop PATHEXT.
    const std::string name = added.substr(0, added.find('=') + 1);
    std::erase_if(environment, [&](const std::string& e) { return e.compare(0, name.size(), name) == 0; });
    environment.push_back(added);
  }
  std::vector<char*> argv, envp;
  for (const std::string& a : AArguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (const std::string& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out.Fd, STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err.Fd, STDERR_FILENO);
  pid_t pid = 0;
  // argv[0] must be a path: posix_spawn does not search PATH.
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // Started only when both captures opened and the spawn succeeded.
  if (out.Fd >= 0 && err.Fd >= 0 && spawned == 0) {
    result.Started = true;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(ATimeoutSeconds);
    int status = 0;
    for (;;) {
      const pid_t done = waitpid(pid, &status, WNOHANG);
      if (done == pid) break;
      if (std::chrono::steady_clock::now() > deadline) {
        result.TimedOut = true;
        kill(pid, SIGKILL);
        // The blocking wait reaps the killed child; its signal status is then recorded in Signal
        // too.
        waitpid(pid, &status, 0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (!result.TimedOut && WIFEXITED(status)) {
      result.Exited = true;
      result.ExitCode = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
      result.Signal = WTERMSIG(status);
    }
  }
  // Read even when the child never started, giving whatever the files hold.
  result.Stdout = ReadAll(out.Path);
  result.Stderr = ReadAll(err.Path);
  return result;
}

std::string Describe(const TChildResult& AResult) {
  if (!AResult.Started) return "did not start";
  if (AResult.TimedOut) return "kept running and was killed";
  if (AResult.Exited) return "exited with status " + std::to_string(AResult.ExitCode);
  return "was ended by signal " + std::to_string(AResult.Signal) + " (" + strsignal(AResult.Signal) + ")";
}
