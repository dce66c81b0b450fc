// Signals: an interrupt, terminate, hang-up or any other signal that ends a
// process by default (the user signals, timers, I/O, power, a CPU limit, the
// real-time signals) only
// records the signal, and the program acts on it at its next look at the keyboard or the screen,
// ending through the exit chain (so the terminal comes back first). A crash
// signal restores the terminal with a fixed reset string and then dies.
#pragma once

#include <termios.h>

#include <cstddef>

// Installs the handlers (once; later calls do nothing more). A broken pipe
// and a file-size limit are ignored, so that the write fails with an error
// (EPIPE, EFBIG) instead.
void InstallSignalHandlers();

// What a crash writes to fd before dying: the fixed reset string, and the
// terminal mode put back (mode nullptr: the mode is left alone). fd -1 turns
// the emergency restore off.
void SetEmergencyRestore(int fd, const termios* mode);

// The signal recorded and not yet acted on; 0 when none.
int PendingSignal();

// Ends the program with exit code 128 + signal when a signal is recorded
// (Halt runs the exit chain); otherwise returns at once. A question set with
// SetSignalQuestion runs first.
void ActOnSignal();

// A question to put to the user before a signal ends the program (the editor
// asks whether to save a changed text); nullptr for none. It runs once, with
// the signal, and not after a hang-up (the terminal is gone); a second signal
// while it runs ends the program at once.
using SignalQuestion = void (*)(int signal);
void SetSignalQuestion(SignalQuestion question);

// In a run without a screen Ctrl-C is the user's Esc: while on, SIGINT
// ends nothing by itself. TakeInterrupt answers true once for each Ctrl-C
// not yet taken (InterruptPending until then); Interrupted stays true after
// the first.
void TreatInterruptAsKey(bool on);
bool TakeInterrupt();
bool InterruptPending();
bool Interrupted();

// The signals that are recorded and end the program with 128 + signal
// (with the real-time signals SIGRTMIN to SIGRTMAX).
extern const int kEndingSignals[];
extern const std::size_t kEndingSignalCount;

// The bytes a crash writes to the terminal: normal colours, cursor shown,
// main screen back.
extern const char kTerminalResetString[];
