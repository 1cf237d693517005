#include "platform/dos/errors.h"

#include <cerrno>

#include "platform/dos/dos.h"

namespace dos {

int DosError(int hostErrno, int missing) {
  switch (hostErrno) {
    case 0:
      return kOk;
    case ENOENT:
      return missing;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return kPathNotFound;
    case EMFILE:
    case ENFILE:
      return kTooManyOpenFiles;
    case EBADF:
      return kInvalidHandle;
    case EXDEV:
      return kNotSameDevice;
    case EROFS:
      return kWriteProtected;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return kDiskFull;
    case EIO:  // a medium taken out while in use
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
      return kDriveNotReady;
    case EEXIST:
      return kFileExists;
    case EINVAL:
      return kInvalidFunction;
    default:  // EACCES, EPERM, EISDIR, ENOTEMPTY, EBUSY and the rest
      return kAccessDenied;
  }
}

}  // namespace dos
