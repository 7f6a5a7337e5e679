// zeq <option> <parameter>: one command per run.
#include <unistd.h>

#include <cstdlib>

#include "data/model.h"
#include "platform/clock.h"
#include "platform/console_window.h"
#include "platform/ending_signals.h"
#include "platform/keyboard.h"
#include "shell/startup.h"

// Wires the clock, keyboard and console window into the program state and runs one command. z
// holds plain pointers to objects owned here, so those must live until RunProgram returns; its
// result is the exit status.
int main(int argc, char** argv) {
  zeq::InstallEndingSignalHandlers();
  static zeq::State z;  // large: kept off the stack
  zeq::SystemClock clock;
  std::unique_ptr<zeq::Keyboard> keys = zeq::MakeConsoleKeyboard(STDIN_FILENO);
  z.SystemClock = &clock;
  z.Keys = keys.get();
  std::unique_ptr<zeq::ConsoleWindow> window = zeq::MakeConsoleWindow(STDOUT_FILENO);
  z.Window = window.get();
  z.DataVariable = std::getenv("ZEQ_DATA");
  return zeq::RunProgram(z, argc, argv);
}
