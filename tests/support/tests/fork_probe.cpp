// A program for the fork server's tests, linked as a test binary is
// (--wrap=main): it prints what its process sees.
//   ids            init=<pid at load> pid=<pid> ppid=<parent> pgrp=<group>
//   args ...       each argument, argv[0] too, as [text] on a line
//   cwd            the working folder
//   echo           standard input to standard output, a line to standard error
//   count          a counter kept from load to exit, after one step
//   env NAME       the variable's value, or (unset)
//   exit N         exits with N
//   signal N       raises signal N
//   wait FILE      writes its pid to FILE and waits for a signal
//   spawn FILE [thread|fork]
//                  starts `sleep 1000` through the test support (from a
//                  thread that ends before it goes on, with "thread"; from a
//                  test body forked by ChildProcess(env, body), with "fork"),
//                  writes "<pid> [<the body's pid>] <the child's pid>" to
//                  FILE and waits for a signal
// With FORK_PROBE_THREAD set it starts a thread while loading, with
// FORK_PROBE_FOLDER it makes a temporary folder.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <memory>
#include <thread>

#include "testsupport/child_process.h"
#include "testsupport/temp_dir.h"

namespace {

const pid_t g_init_pid = ::getpid();
int g_counter = 0;

struct LoadThread {
  LoadThread() {
    if (std::getenv("FORK_PROBE_THREAD") != nullptr) std::thread([] { ::pause(); }).detach();
  }
} g_load_thread;

struct LoadFolder {
  std::unique_ptr<testsupport::TempDir> dir;
  LoadFolder() {
    if (std::getenv("FORK_PROBE_FOLDER") != nullptr) dir = std::make_unique<testsupport::TempDir>("fork-probe");
  }
} g_load_folder;

}  // namespace

int main(int argc, char** argv) {
  const std::string action = argc > 1 ? argv[1] : "";
  if (action == "ids") {
    std::printf("init=%d pid=%d ppid=%d pgrp=%d\n", g_init_pid, ::getpid(), ::getppid(), ::getpgrp());
  } else if (action == "args") {
    for (int i = 0; i < argc; ++i) std::printf("[%s]\n", argv[i]);
  } else if (action == "cwd") {
    char buf[4096];
    std::printf("%s\n", ::getcwd(buf, sizeof(buf)) ? buf : "(none)");
  } else if (action == "echo") {
    std::cout << std::cin.rdbuf();
    std::cerr << "to stderr\n";
  } else if (action == "count") {
    std::printf("%d\n", ++g_counter);
  } else if (action == "env" && argc > 2) {
    const char* value = std::getenv(argv[2]);
    std::printf("%s\n", value ? value : "(unset)");
  } else if (action == "exit" && argc > 2) {
    return std::atoi(argv[2]);
  } else if (action == "signal" && argc > 2) {
    std::fflush(stdout);
    ::raise(std::atoi(argv[2]));
    return 100;
  } else if (action == "wait" && argc > 2) {
    {
      std::ofstream(std::string(argv[2]) + ".tmp") << ::getpid() << "\n";
    }
    std::rename((std::string(argv[2]) + ".tmp").c_str(), argv[2]);
    for (;;) ::pause();
  } else if (action == "spawn" && argc > 2) {
    const std::string how = argc > 3 ? argv[3] : "";
    const std::string pid = std::to_string(::getpid());
    std::unique_ptr<testsupport::ChildProcess> child;
    auto start = [&] { child = testsupport::ChildProcess::Spawn({"sleep", "1000"}); };
    auto report = [&](const std::string& pids) {
      std::ofstream(std::string(argv[2]) + ".tmp") << pids << "\n";
      std::rename((std::string(argv[2]) + ".tmp").c_str(), argv[2]);
      for (;;) ::pause();
    };
    if (how == "fork") {
      testsupport::ChildProcess body({}, [&] {
        start();
        report(pid + " " + std::to_string(::getpid()) + " " + std::to_string(child->pid()));
      });
      for (;;) ::pause();
    }
    if (how == "thread") {
      std::thread(start).join();
    } else {
      start();
    }
    report(pid + " " + std::to_string(child->pid()));
  } else {
    std::fprintf(stderr, "fork_probe: unknown action %s\n", action.c_str());
    return 2;
  }
  return 0;
}
