#pragma once
// The program's run once its command line is split: the four ways out of
// start-up ("/savelangfile", "/deleteregkey", the command-line export, the
// windowed run) in their fixed order. The platform's entry point prepares
// the process first and hands over the tokens.

class CommandLine;
class AppState;

// Runs the program; returns the process exit code.
int RunProgram(CommandLine& commandLine);

// The run when nothing before it ended the program: the Windows build opens
// the main window and runs its message loop; the POSIX build, which has no
// window, prints its usage text. Returns the exit code.
int RunWindowed(AppState& app);
