// The printer device "lpt1": one sink per process. Every open of "lpt1" and
// every byte the program prints go into it, in order.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace printer {

// Opens the sink named by QUIRETTE_LPT1 (a device, FIFO, file or "|command"),
// else the file lpt1.pcl in the current directory. False with a run-time
// error number and a description of the failing step when it cannot.
bool Open(int* error, std::string* place);
bool IsOpen();

// Appends bytes; a failure that the user does not retry ends the program
// with the run-time error report.
void Write(std::string_view bytes);
// A group of commands is complete. Bytes are handed on in large blocks;
// everything is handed on before the program waits for the user (Drain).
void Flush();
// Hands every buffered byte to the device now.
void Drain();
// The BIOS printer status byte; bit 7 set means not busy.
uint8_t Status();
// Drains and closes the sink (at program end).
void Close();

// Ends the print job now: for a spooler command its input is closed, so the
// job prints, and its exit status is checked; other sinks are drained. Runs
// by itself before every wait for the user once the sink is open.
void EndJob();
// While kept, waits do not end the spooler job: set it around the title
// question, whose page belongs to the back pass's job (a new job would reset
// the font the back pass left), and clear it before the completion screen.
void KeepJobAcrossWaits(bool keep);
// Bytes sent at the start of every spooler job that begins after this call
// (not the one under way), since a spooled job starts from the printer's
// defaults: set it right after sending the job header.
void SetJobPrologue(std::string_view bytes);

// The BIOS status byte for a printer port status read with LPGETSTATUS from
// a device of the given major number (6: parallel port, 180: USB printer).
uint8_t StatusFromDevice(unsigned major, int raw);

// For tests: closes any sink without asking anything and forgets it all.
void ResetForTest();

// For tests: print into a string instead of a device; Open is then not needed.
void CaptureForTest(std::string* out);
// For tests: the status byte Status reports while capturing.
void SetCaptureStatusForTest(uint8_t status);

}  // namespace printer
