// Whole reads and writes at a position of an image file or a block device: the short
// transfers and interruptions of pread and pwrite are retried.
#pragma once

#include <cstddef>
#include <cstdint>

namespace dos {

bool ReadFully(int fd, uint64_t offset, void* buffer, size_t bytes);
bool WriteFully(int fd, uint64_t offset, const void* buffer, size_t bytes);

}  // namespace dos
