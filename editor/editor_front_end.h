// F4 on the job screen: the text in the full-screen editor, inside a frame
// with a title, a ruler and a status line, saved with a backup.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Edits the file named until the user leaves; the file is then saved or left
// as the user chose. Load, save and memory errors end the program with exit
// code 1 after a message on the bottom line.
void EditFile(std::string_view name);

// The routine the kit calls on every keyboard poll: the clock now and then,
// the lock keys when they changed.
void EditorStatusHook(uint16_t kind, uint16_t flags);

// " HH:MM " for the time of day now.
std::string EditorClockText();
