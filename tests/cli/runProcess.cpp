/*
 * Runs a child with fork and execv, its stdout on a pipe and its stderr on a second pipe or a
 * pseudo-terminal. The parent closes its copies of the write ends first, because a stream ends
 * only once nobody holds it open for writing. It then polls both streams in one loop, so a child
 * that fills one while the other is silent cannot stall. The child is reaped after the loop, which
 * gives the exit code.
 */
#include "tests/cli/runProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

ProcessResult runProcess(const std::vector<std::string>& argv, bool onTerminal) {
  ProcessResult result;
  int outPipe[2], errPipe[2] = {-1, -1};
  int master = -1, slave = -1;
  if (pipe(outPipe) != 0) return result;
  if (onTerminal) {
    if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) {
      close(outPipe[0]);
      close(outPipe[1]);
      result.noTerminal = true;
      return result;
    }
  } else if (pipe(errPipe) != 0) {
    return result;
  }
  pid_t pid = fork();
  if (pid == 0) {
    int devnull = open("/dev/null", O_RDONLY);
    dup2(devnull, 0);
    dup2(outPipe[1], 1);
    dup2(onTerminal ? slave : errPipe[1], 2);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    // Reached only when execv fails. _exit skips the exit handlers and stdio buffers copied from
    // the parent, which would otherwise run or be flushed twice.
    _exit(127);
  }
  close(outPipe[1]);
  int errFd = onTerminal ? master : errPipe[0];
  if (onTerminal) {
    close(slave);
  } else {
    close(errPipe[1]);
  }
  // Read both until the child closes them (a pty reports EIO at the end).
  struct pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errFd, POLLIN, 0}};
  int open = 2;
  while (open > 0) {
    if (poll(fds, 2, -1) < 0) break;
    for (auto& f : fds) {
      // A finished stream has fd -1, which poll ignores, so the other one can go on alone.
      if (f.fd < 0 || !(f.revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buf[4096];
      ssize_t n = read(f.fd, buf, sizeof buf);
      if (n > 0) {
        (f.fd == outPipe[0] ? result.out : result.err).append(buf, static_cast<size_t>(n));
      } else {
        close(f.fd);
        f.fd = -1;
        --open;
      }
    }
  }
  int status = 0;
  waitpid(pid, &status, 0);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}
