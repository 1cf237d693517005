// The controlling terminal's line modes and the ways out. Whatever the programs do to the
// terminal (raw input, alternate screen, keypad mode), every way out puts back what was
// found at start: the normal end, the run-time error stop, an uncaught exception, and the
// signals that end the process (SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, the crashes, the
// timers, the user signals), and a stop (SIGTSTP) until the process is continued. SIGXFSZ
// is ignored: the write that outgrows the limit fails instead.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace tty {

// Remembers the modes of the terminal on inFd (keys) and outFd (screen) and installs the
// signal handlers. False when inFd or outFd is not a terminal. Called once.
bool Begin(int inFd, int outFd);

// Raw input: bytes as typed, no echo, no line editing, Ctrl+C and Ctrl+Z as bytes, CR
// and LF kept apart. Output processing is left as it is.
void SetRawInput();
// The modes found at start.
void SetOriginalModes();

// While the terminal is taken, a fatal signal writes leaveBytes (leave the alternate
// screen and keypad mode, show the cursor) and puts back the modes found at start before
// the process dies of it. Release: the terminal is back in its own state.
void Take(std::string_view leaveBytes);
void Release();
bool Taken();

// Runs restore on the normal end (also a return from main), the run-time error stop and
// std::terminate. It must be harmless when the terminal is already restored.
void RestoreOnEveryWayOut(std::function<void()> restore);

// True once after each change of the terminal's size (SIGWINCH).
bool TakeResized();

// True once after the process is continued after a stop (SIGCONT): the terminal was
// given back as for a fatal signal (Take), and the shell has had it meanwhile.
bool TakeContinued();

// Stops the program's process group as the terminal's suspend key does outside raw input.
void StopProcessGroup();

// Where the terminal's cursor stands (1-based), as it answers the position request; false
// when it gives no answer within a moment. Keys typed meanwhile are handed back in typed.
// Input is raw while it waits; the modes are put back as they were.
bool CursorPosition(int& row, int& column, std::string& typed);

// The terminal's size in columns and rows.
void WindowSize(int& width, int& height);

// Writes all bytes to the screen (outFd), past interrupted writes.
void WriteAll(std::string_view bytes);

}  // namespace tty
