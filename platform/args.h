// The command-line arguments, numbered from 1 as DOS numbers them.
#pragma once

#include <string>
#include <vector>

void SetArgs(std::vector<std::string> args);
int ParamCount();
// Argument i; empty when there is no such argument.
std::string ParamStr(int i);
