// Where the running program lies, as DOS tells a program its own file name.
#pragma once

#include <string>

namespace dos {

// The directory of the running program as a DOS path ("C:\DORVEX\BIN"); empty when no
// drive maps it.
std::string ProgramDirectory();

}  // namespace dos
