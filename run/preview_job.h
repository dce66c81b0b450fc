// The preview of the job on the form: the text scanned as F2 scans it (the
// same refusals and notices), the whole job printed into memory instead of
// to the printer, and its sides shown (screens/preview_screen.h).
#pragma once

#include "settings/settings.h"

// How the preview ended: F2 (print the job now), Esc, or never shown (a
// refusal, Esc during the scan); the screen beneath is back cell for cell.
enum class PreviewResult { kPrint, kBack, kNotShown };

// The job settings would print.
PreviewResult PreviewTheJob(const Settings& settings);
