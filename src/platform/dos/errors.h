// Host error numbers as the DOS error codes of dos.h.
#pragma once

namespace dos {

// missing: the code for ENOENT (kFileNotFound for a name, kPathNotFound for a directory).
int DosError(int hostErrno, int missing);

}  // namespace dos
