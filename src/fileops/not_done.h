// The box of a file operation that did not happen or was not finished, saying why.
#pragma once

#include <string_view>

#include "platform/dos/dos.h"

namespace fileops {

// what, then the reason and the file: "GRESKA!!! Opis nije obrisan... Disk je pun:
// A:\IGRE\DESCRIPT.ION".
void ShowNotDone(std::string_view what, const dos::Fault& fault);

// The fault of the description file of directory that could not be rewritten.
dos::Fault DescriptionFault(int code, std::string_view directory);

}  // namespace fileops
