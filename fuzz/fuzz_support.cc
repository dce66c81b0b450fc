/*
 * Gives the fuzz targets a scripted keyboard and a known state around each run. StartFuzzRun
 * installs the caller's console and output string by address, so both must live until EndFuzzRun.
 * Keys queued by LoadKeys come out through FetchKeys, which runs on_wait first; a FuzzCheck that
 * fails there aborts the process.
 */
#include "fuzz/fuzz_support.h"

#include <cstdio>
#include <cstdlib>

#include "platform/console.h"
#include "platform/exit.h"
#include "platform/program_state.h"
#include "platform/screen.h"
#include "settings/settings.h"
#include "sink/printer.h"
#include "tests/capture_sink.h"
#include "ui/screen_stack.h"

void FuzzCheck(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "fuzz invariant broken: %s\n", what);
  std::abort();
}

void FuzzConsole::LoadKeys(std::string_view bytes, std::size_t max_keys) {
  std::size_t keys = 0;
  for (std::size_t i = 0; i < bytes.size() && keys < max_keys; ++i, ++keys) {
    uint8_t b = static_cast<uint8_t>(bytes[i]);
    // A pair counts as one key: bytes 0, 72, 13 make two. A 0 in last place has no partner and is
    // pressed as it is.
    if (b == 0 && i + 1 < bytes.size()) {
      PressExtended(static_cast<uint8_t>(bytes[++i]));
    } else {
      Press(b);
    }
  }
}

void FuzzConsole::FetchKeys(std::deque<uint8_t>& queue, int timeout_ms) {
  // A timeout of 0 is a poll, not a wait, so it skips the hook.
  if (timeout_ms != 0 && on_wait) on_wait();
  HeadlessBackend::FetchKeys(queue, timeout_ms);
}

void FuzzConsole::Delay(int ms) {
  if (on_wait) on_wait();
  HeadlessBackend::Delay(ms);
}

void StartFuzzRun(FuzzConsole& keys, std::string* printed) {
  ResetProgramState();
  SetExitMessageSink([](const std::string&) {});
  console::SetBackend(&keys);
  CapturePrinter(printed);
}

void EndFuzzRun() {
  console::SetBackend(nullptr);
  CapturePrinter(nullptr);
}

void PaintScreen(uint32_t seed) {
  Screen& s = console::screen();
  for (int row = 1; row <= Screen::kRows; ++row) {
    for (int col = 1; col <= Screen::kCols; ++col) {
      seed = seed * 1103515245u + 12345u;
      Cell c = s.At(col, row);
      // Codes run from 33 to 122, so no cell holds a space. Seed 0 becomes 12345 at the first
      // cell, giving character 33 and attribute 0.
      c.ch = static_cast<uint8_t>(33 + (seed >> 16) % 90);
      c.attr = static_cast<uint8_t>(seed >> 24);
      s.Set(col, row, c);
    }
  }
}
