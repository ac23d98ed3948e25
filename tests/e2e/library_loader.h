// What the end-to-end host needs from its system: loading the component's library and finding the
// factory by name, the directory of the running program, and a few file and environment helpers.
#pragma once

#include <string>

#include "roompanels/roompanels.h"

// Loads the library and looks up "CreateOldMjVARO". On failure returns null and says why in error.
CreateOldMjVAROFunc LoadFactory(std::string& error);
// Unloads the library loaded by LoadFactory.
void UnloadLibrary();

// The directory of the running program, ending in its path separator.
std::string ProgramDirectory();

bool WriteFile(const std::string& path, const std::string& bytes);
// The file's bytes, or false if it does not exist (yet).
bool ReadFile(const std::string& path, std::string& bytes);
void RemoveFile(const std::string& path);
void SleepMilliseconds(int ms);

// Creates the directory if it does not exist yet.
bool MakeDirectory(const std::string& path);

// Linux only: puts dir in front of PATH and makes path executable.
void PrependToPath(const std::string& dir);
bool MakeExecutable(const std::string& path);
