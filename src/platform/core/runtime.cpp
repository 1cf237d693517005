/*
 * Both endings run the hooks, flush stdout and call std::exit with the code; the stop helpers lead
 * to RuntimeError, and the line writers flush at once.
 */
#include "platform/core/runtime.h"

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace core {
namespace {

struct Hook {
  int id;
  std::function<void()> action;
};

// Made at first use, so a hook can be added even while other files' globals are being initialised.
std::vector<Hook>& Hooks() {
  static std::vector<Hook> hooks;
  return hooks;
}

int nextId = 1;

}  // namespace

int AddExitHook(std::function<void()> hook) {
  Hooks().push_back({nextId, std::move(hook)});
  return nextId++;
}

// An unknown id, or one whose hook has already been taken to run, changes nothing.
void RemoveExitHook(int id) {
  auto& hooks = Hooks();
  for (auto it = hooks.begin(); it != hooks.end(); ++it) {
    if (it->id == id) {
      hooks.erase(it);
      return;
    }
  }
}

void RunExitHooks() {
  // Take the list first: a hook that fails and ends the program must not run twice.
  std::vector<Hook> hooks;
  hooks.swap(Hooks());
  for (auto it = hooks.rbegin(); it != hooks.rend(); ++it) it->action();
}

void Exit(int code) {
  RunExitHooks();
  std::fflush(stdout);
  std::exit(code);
}

void RuntimeError(int code) {
  RunExitHooks();
  std::printf("Runtime error %d\n", code);
  std::fflush(stdout);
  std::exit(code);
}

void StopIf(bool failed, int code) {
  if (failed) RuntimeError(code);
}

void StopOn(int dosError) {
  // Code 39 stops as 101, any other nonzero code as itself; 0 returns to the caller.
  StopIf(dosError != 0, dosError == kDosDiskFull ? kStopWriteFailed : dosError);
}

void WritePlainLine(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

void WriteErrorLine(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
}

bool WriteOutput(std::string_view bytes) {
  const size_t written = std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  // The flush comes first because fwrite may only have filled the buffer, and a full disk shows
  // when it is emptied.
  return std::fflush(stdout) == 0 && written == bytes.size() && !std::ferror(stdout);
}

}  // namespace core
