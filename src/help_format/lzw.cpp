#include "help_format/lzw.h"

#include <algorithm>
#include <array>
#include <unordered_map>

namespace help_format {
namespace {

// A string of the dictionary as the code it extends and its last byte, so that an entry
// costs a few bytes however long it is. length 0 is the empty string.
struct Node {
  int32_t prefix = -1;  // code of the string without its last byte; -1 for a single byte
  uint8_t last = 0;
  uint8_t first = 0;
  uint16_t length = 0;
};

class Dictionary {
 public:
  // The string of a code; a code naming no entry gives the empty string.
  Node Of(uint32_t code) const {
    if (code < 256) return {-1, static_cast<uint8_t>(code), static_cast<uint8_t>(code), 1};
    size_t k = code - 256;
    return k < entries_.size() ? entries_[k] : Node{};
  }

  bool Made(uint32_t code) const { return code < 256 || code - 256 < entries_.size(); }

  // Makes the next entry: s followed by one byte, cut to the longest entry.
  void Add(uint32_t sCode, const Node& s, uint8_t byte) {
    if (s.length == 0) {
      entries_.push_back(Node{});
    } else if (s.length >= kMaxEntryLength) {
      entries_.push_back(s);
    } else {
      entries_.push_back(
          {static_cast<int32_t>(sCode), byte, s.first, static_cast<uint16_t>(s.length + 1)});
    }
  }

  // Writes the string of a node at text[at...], as much of it as fits; gives bytes written.
  size_t Expand(const Node& node, std::span<uint8_t> text, size_t at) const {
    std::array<uint8_t, kMaxEntryLength> bytes;
    Node n = node;
    for (size_t i = node.length; i > 0; --i) {
      bytes[i - 1] = n.last;
      if (n.prefix >= 0) n = Of(static_cast<uint32_t>(n.prefix));
    }
    size_t count = std::min<size_t>(node.length, text.size() - at);
    std::copy_n(bytes.begin(), count, text.begin() + at);
    return count;
  }

 private:
  std::vector<Node> entries_;
};

}  // namespace

size_t DecodeCodes(std::span<const uint16_t> codes, std::span<uint8_t> text) {
  if (codes.empty()) return 0;
  Dictionary dict;
  size_t written = 0;
  uint32_t old = codes[0];
  for (size_t i = 1; i < codes.size() && written < text.size(); ++i) {
    Node s = dict.Of(old);
    written += dict.Expand(s, text, written);
    uint32_t next = codes[i];
    uint8_t byte;
    if (next < 256) {
      byte = static_cast<uint8_t>(next);
    } else if (dict.Made(next) && dict.Of(next).length > 0) {
      byte = dict.Of(next).first;
    } else {
      byte = s.first;  // the entry being made now: s followed by its own first byte
    }
    dict.Add(old, s, byte);
    old = next;
  }
  if (written < text.size()) written += dict.Expand(dict.Of(old), text, written);
  return written;
}

std::vector<uint16_t> EncodeText(std::string_view text) {
  std::vector<uint16_t> codes;
  if (text.empty()) return codes;
  // (code << 8 | byte) -> code of the entry that extends code by byte.
  std::unordered_map<uint32_t, uint16_t> entries;
  uint32_t nextCode = 256;
  uint32_t w = static_cast<uint8_t>(text[0]);
  size_t wLength = 1;
  for (size_t i = 1; i < text.size(); ++i) {
    uint32_t key = w << 8 | static_cast<uint8_t>(text[i]);
    if (auto it = entries.find(key); it != entries.end()) {
      w = it->second;
      ++wLength;
      continue;
    }
    codes.push_back(static_cast<uint16_t>(w));
    // The decoder makes an entry for every code; one that it cuts to the longest length
    // repeats an existing string and is never matched here.
    if (wLength < kMaxEntryLength && nextCode <= 0xFFFF)
      entries.emplace(key, static_cast<uint16_t>(nextCode));
    ++nextCode;
    w = static_cast<uint8_t>(text[i]);
    wLength = 1;
  }
  codes.push_back(static_cast<uint16_t>(w));
  return codes;
}

}  // namespace help_format
