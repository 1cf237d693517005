// The one place where a DOS error and its file become the text the user reads.
#include "screen/toolkit/toolkit.h"

namespace toolkit {
namespace {

// The place changes the wording only for a missing directory and a locked file; the other codes
// read the same everywhere.
std::string Reason(int code, FaultPlace place) {
  switch (code) {
    case dos::kFileNotFound:
    case dos::kPathNotFound:
      return place == FaultPlace::kCatalogue ? "Direktorij kataloga ne postoji"
                                             : "Direktorij ne postoji";
    case dos::kAccessDenied:
      return "Nema dozvole za pisanje";
    case dos::kWriteProtected:
      return "Disk je zasticen od pisanja";
    case dos::kDriveNotReady:
      return "Disk nije spreman";
    case dos::kDiskFull:
      return "Disk je pun";
    case dos::kReadFailed:
      return "Ne mogu citati";
    case dos::kTooManyOpenFiles:
      return "Previse otvorenih datoteka";
    case dos::kLockViolation:  // and not waited for
      return place == FaultPlace::kCatalogue ? "Katalog mijenja drugi program"
                                             : "Datoteku drzi drugi program";
    default:
      // A code without its own text still reaches the user as a number.
      return "DOS greska " + std::to_string(code);
  }
}

}  // namespace

// A full disk, for example, gives "GRESKA!!! Disk je pun: " and then the path.
std::string FaultText(const dos::Fault& fault, FaultPlace place) {
  return "GRESKA!!! " + Reason(fault.code, place) + ": " + fault.path;
}

// A fault that tests false shows nothing, so a result can be passed on unchecked; otherwise this
// returns after a key.
void ShowFault(const dos::Fault& fault, FaultPlace place) {
  if (fault) ShowMessage(FaultText(fault, place));
}

}  // namespace toolkit
