/*
 * Three empty functions: calling any of them changes nothing.
 */
#include "run/settings_files.h"

// Being written.
void ReadConfigFile() {}
void WriteConfigFile() {}
void ReadGeometryFile() {}
