// The program's ways out, as the DOS run-time library had them: a normal end with an exit
// code, and the run-time error stop ("Runtime error N"). Every way out runs the exit hooks
// first (terminal restored, break hook removed), newest first, so that nothing is left
// half done whichever path ends the program.
#pragma once

#include <functional>
#include <string_view>

namespace core {

// Registers an action for every way out; returns an id for RemoveExitHook.
int AddExitHook(std::function<void()> hook);
void RemoveExitHook(int id);

// Runs the exit hooks once (later calls do nothing until a hook is added again).
void RunExitHooks();

// Ends the program with the given exit code after the exit hooks.
[[noreturn]] void Exit(int code);

// The run-time error stop: exit hooks, then the line "Runtime error N" on the console
// (the terminal's normal screen by then), exit code N.
[[noreturn]] void RuntimeError(int code);

// Writes a line to the plain console after the full-screen session (stdout).
void WritePlainLine(std::string_view text);

}  // namespace core
