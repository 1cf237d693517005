// Copies for commands: a file of an image or CD drive has no host path, so the command
// gets a copy below TMP_PATH (as an archive member does) and the drive gets back what the
// command changed, when the user says so.
#include "archives/extract.h"
#include "config/config.h"
#include "hotkeys/hotkeys.h"
#include "platform/core/runtime.h"
#include "platform/dos/dos.h"
#include "screen/toolkit/toolkit.h"

namespace hotkeys {
namespace {

std::string NameOf(const std::string& dosPath) {
  return dosPath.substr(dosPath.find_last_of(":\\") + 1);
}

std::string ErrorText(int error) {
  return " (greska " + std::to_string(error) + ")";
}

}  // namespace

bool CopyOut(const std::string& file, OutsideCopy& copy) {
  copy = OutsideCopy{};
  dos::Fault fault;
  copy.directory = archives::FreshDirectory(fault);
  if (copy.directory.empty()) {
    toolkit::ShowFault(fault);
    return false;
  }
  if (int error = swap::CopyForChild(file, copy.directory, copy.file)) {
    swap::RemoveChildDirectory(copy.directory);
    copy = OutsideCopy{};
    toolkit::ShowMessage("GRESKA!!! " + NameOf(file) + " se ne moze kopirati" + ErrorText(error));
    return false;
  }
  copy.exitHook = core::AddExitHook([dir = copy.directory] { swap::RemoveChildDirectory(dir); });
  return true;
}

// Every file of a CD is read-only, and so is a file the drive must keep as it is.
void FinishCopy(OutsideCopy& copy) {
  if (copy.directory.empty()) return;
  uint8_t attr = dos::kReadOnly;
  dos::GetAttr(copy.file.file, attr);
  if (!(attr & dos::kReadOnly) && swap::CopyChanged(copy.file) &&
      toolkit::AskYesNo("Datoteka je promijenjena. Da je vratim na disk? (D/N)")) {
    if (int error = swap::PutCopyBack(copy.file)) {
      toolkit::ShowMessage("GRESKA!!! " + NameOf(copy.file.file) + " nije vracena na disk" +
                           ErrorText(error));
    }
  }
  core::RemoveExitHook(copy.exitHook);
  swap::RemoveChildDirectory(copy.directory);
  copy = OutsideCopy{};
}

}  // namespace hotkeys
