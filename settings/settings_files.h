// quirette.cfg (the default font options) and A4.Dat (the page geometry).
#pragma once

#include <string_view>

#include "settings/settings.h"

// Reads quirette.cfg, when there is one, into font and booklet: each value
// the file holds replaces the one given. A value it cannot hold ends the
// program with the run-time error report.
void ReadConfigFile(FontOptions& font, BookletOptions& booklet);
// Writes font and booklet to quirette.cfg.
void WriteConfigFile(const FontOptions& font, const BookletOptions& booklet);
// Reads A4.Dat, or else the one in the directory softFontMask names, when
// there is one, into geometry (its ReadFrom then names the file).
void ReadGeometryFile(std::string_view softFontMask, PageGeometry& geometry);
