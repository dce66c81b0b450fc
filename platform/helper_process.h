// A helper program of our own run as a filter: what the program sends goes
// to its standard input, what it writes comes back from its standard output,
// both through pipes that never block the program for long. Only a program
// TrustedProgram accepts is run; its error output is dropped (the screen is
// the program's).
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

class HelperProcess {
 public:
  HelperProcess() = default;
  // Ends the helper: its input is closed, and a helper that has not gone
  // after a short while is killed.
  ~HelperProcess();
  HelperProcess(const HelperProcess&) = delete;
  HelperProcess& operator=(const HelperProcess&) = delete;

  // Runs program with args (argv[1] on). False with *why.
  bool Start(const std::string& program, const std::vector<std::string>& args, std::string* why);

  // Hands all of data to the helper; what it writes meanwhile is appended
  // to *out, so a helper that answers as it reads never stalls. False with
  // *why when the helper has gone or stopped reading.
  bool Send(std::string_view data, std::string* out, std::string* why);

  // Appends what the helper has written to *out; with wait, waits until it
  // has written something. False with *why once it has gone or when it says
  // nothing for long.
  bool Receive(std::string* out, bool wait, std::string* why);

  bool running() const { return child_ > 0; }

 private:
  // Reads what is there; false at the end of its output.
  bool ReadAvailable(std::string* out, std::string* why);
  // How the helper ended, once its output has ended.
  std::string HowItEnded();
  void Stop();

  std::string program_;
  pid_t child_ = -1;
  int in_ = -1;     // its standard input
  int out_ = -1;    // its standard output
  int status_ = 0;  // as waitpid gave it, once it has ended
};

// In the helper: what there is on its standard input, up to size bytes,
// waiting for at least one; 0 at its end or on an error.
std::size_t ReadSomeInput(char* data, std::size_t size);
