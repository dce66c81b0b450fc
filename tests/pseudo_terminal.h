// A pseudo terminal for tests: the code under test works on slave(); a
// thread on the master side, where a terminal emulator would sit, collects
// everything written to the terminal and may answer it.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

class PseudoTerminal {
 public:
  // Called on the collecting thread, with the lock held, each time bytes
  // arrive; all is everything collected since the last Take().
  using Listener = std::function<void(const std::string& all)>;

  PseudoTerminal() = default;
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;
  ~PseudoTerminal() { Close(); }

  // Opens the pair and starts collecting; false when no pair can be had.
  bool Open(Listener listener = nullptr);
  // Stops collecting and closes both sides; a second call does nothing.
  void Close();

  int master() const { return master_; }
  int slave() const { return slave_; }
  // Gives the terminal a size, as the emulator does when its window changes.
  void SetSize(int cols, int rows);
  // What was collected since the last Take(), which is then forgotten.
  std::string Take();
  // What was collected since the last Take(), kept.
  std::string Collected();

 private:
  int master_ = -1;
  int slave_ = -1;
  Listener listener_;
  std::thread collector_;
  std::atomic<bool> stop_{false};
  std::mutex mu_;
  std::string collected_;
};
