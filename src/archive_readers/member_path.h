// Which member paths may be handed to an extractor: none that climbs out ("..") or starts
// at the root ("/", "\"), and none with control characters.
#pragma once

#include <string_view>

namespace archive_readers {

bool SafeMemberPath(std::string_view path);

}  // namespace archive_readers
