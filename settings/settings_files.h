// quirette.cfg (the default font options) and A4.Dat (the page geometry).
#pragma once

void ReadConfigFile();
// Writes the current FontOptions to quirette.cfg.
void WriteConfigFile();
void ReadGeometryFile();
