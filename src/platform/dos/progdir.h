// Where the running program lies, as DOS tells a program its own file name.
#pragma once

#include <string>

namespace dos {

// The directory of the running program as a DOS path ("C:\DORVEX\BIN"); empty when no
// drive maps it.
std::string ProgramDirectory();

// The directory of the program's own data files as a DOS path: the data directory of an
// installed tree (<prefix>/share/dorvex for <prefix>/bin/zavi) when there is one, else
// the program's directory (a build tree keeps them beside the programs).
std::string ProgramDataDirectory();

}  // namespace dos
