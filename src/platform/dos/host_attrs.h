// DOS attributes of host files. Read-only comes from the host's write permission (from
// the attribute itself on a FAT file system); hidden, system and archive are kept in the
// extended attribute user.DOSATTRIB as the DOS-compatible tools of Linux keep them (the
// text "0xNN", possibly followed by a binary block), or by the FAT attribute ioctls on a
// FAT file system. A file with nothing stored reads as archive, a dot-file as hidden too.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace dos {

inline constexpr char kDosAttribXattr[] = "user.DOSATTRIB";

// The attribute byte of a user.DOSATTRIB value; false when it holds no hex text.
bool ParseDosAttrib(const char* data, size_t size, uint8_t& attr);

uint8_t HostAttr(const std::string& hostPath, const struct stat& st, std::string_view hostName,
                 bool fat, bool readOnlyMount);
// attr without the directory and volume bits.
int SetHostAttr(const std::string& hostPath, const struct stat& st, uint8_t attr, bool fat);

}  // namespace dos
