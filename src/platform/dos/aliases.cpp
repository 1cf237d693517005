#include "platform/dos/aliases.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <numeric>

#include "platform/dos/host_text.h"
#include "platform/dos/name_order.h"
#include "platform/dos/path.h"

namespace dos {
namespace {

constexpr size_t kPrefix = 3;
constexpr int kHashDigits = 4;

// One character of an alias for one character of the host name: blanks and dots dropped,
// letters of other alphabets by their nearest ASCII letter, the rest DOS refuses as '_'.
void AppendCleaned(std::string& out, char32_t ch) {
  char c = ch < 0x80 ? static_cast<char>(ch) : NearestAscii(ch);
  if (c == ' ' || c == '.') return;
  out += c != 0 && IsNameChar(c) ? c : '_';
}

std::string Cleaned(std::string_view part) {
  std::string out;
  if (!ForEachUtf8(part, [&](char32_t ch) { AppendCleaned(out, ch); })) {
    for (char c : part) AppendCleaned(out, static_cast<unsigned char>(c) < 0x80 ? c : 0xFFFD);
  }
  return Upper(out);
}

struct Basis {
  std::string base;
  std::string ext;
};

// Leading dots do not start an extension (".profile" is PRO~....); the last dot does.
Basis BasisOf(std::string_view host) {
  size_t start = host.find_first_not_of('.');
  std::string_view rest = start == std::string_view::npos ? std::string_view{} : host.substr(start);
  size_t dot = rest.rfind('.');
  Basis b;
  b.base = Cleaned(rest.substr(0, dot)).substr(0, kPrefix);
  if (dot != std::string_view::npos) b.ext = Cleaned(rest.substr(dot + 1)).substr(0, 3);
  if (b.base.empty()) b.base = "_";
  return b;
}

// FNV-1a over the host name, and over the salt for a second choice.
uint64_t HashOf(std::string_view host, int salt) {
  uint64_t h = 14695981039346656037ull;
  auto mix = [&](unsigned char c) { h = (h ^ c) * 1099511628211ull; };
  for (char c : host) mix(static_cast<unsigned char>(c));
  for (int s = salt; s > 0; s >>= 8) mix(static_cast<unsigned char>(s & 0xFF));
  return h;
}

std::string Candidate(const Basis& b, std::string_view host, int salt) {
  static constexpr std::string_view kDigits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  uint64_t h = HashOf(host, salt);
  std::string name = b.base + "~";
  for (int i = 0; i < kHashDigits; ++i, h /= kDigits.size()) name += kDigits[h % kDigits.size()];
  return b.ext.empty() ? name : name + "." + b.ext;
}

// The DOS names taken in a directory, by their places in names (given ones stay where
// they are), in an open-addressing table of 4-byte slots sized once for all of them: a
// node per name costs more than the name.
class TakenNames {
 public:
  explicit TakenNames(const std::vector<std::string>& names)
      : names_(names), slots_(std::bit_ceil(2 * names.size() + 2), kEmpty) {}
  bool Has(std::string_view name) const { return slots_[SlotOf(name)] != kEmpty; }
  void Add(size_t at) { slots_[SlotOf(names_[at])] = static_cast<uint32_t>(at); }

 private:
  static constexpr uint32_t kEmpty = UINT32_MAX;
  // Where the name lies, or the empty slot it would take.
  size_t SlotOf(std::string_view name) const {
    size_t mask = slots_.size() - 1;
    size_t at = HashOf(name, 0) & mask;
    while (slots_[at] != kEmpty && names_[slots_[at]] != name) at = (at + 1) & mask;
    return at;
  }
  const std::vector<std::string>& names_;
  std::vector<uint32_t> slots_;
};

// The DOS names given in the order of the indexes; clashed tells whether two names
// wanted one DOS name, where the order decided which got it.
std::vector<std::string> NamesInOrder(const std::vector<std::string>& hostNames,
                                      const std::vector<size_t>& order, const AliasMemory& memory,
                                      bool& clashed) {
  auto earlier = [&](size_t i) {
    return memory.earlier ? memory.earlier(hostNames[i]) : std::string_view{};
  };
  std::vector<std::string> dos(hostNames.size());
  TakenNames taken(dos);
  clashed = false;
  auto untaken = [&](std::string_view name) {
    if (!taken.Has(name)) return true;
    clashed = true;
    return false;
  };
  // Real names first, then the aliases given earlier, then new aliases.
  for (size_t i : order) {
    if (!IsValid83(hostNames[i])) continue;
    std::string upper = Upper(hostNames[i]);
    std::string_view was = earlier(i);
    if ((was.empty() || was == upper) && untaken(upper)) {
      dos[i] = std::move(upper);
      taken.Add(i);
    }
  }
  for (size_t i : order) {
    std::string_view was = earlier(i);
    if (dos[i].empty() && !was.empty() && untaken(was)) {
      dos[i] = was;
      taken.Add(i);
    }
  }
  for (size_t i : order) {
    if (!dos[i].empty()) continue;
    dos[i] = NewAlias(hostNames[i], [&](const std::string& name) {
      return !untaken(name) || (memory.retired && memory.retired(name));
    });
    taken.Add(i);
  }
  return dos;
}

}  // namespace

// The order of the host names decides only where two of them want one DOS name: names
// where none do are named as they come, without sorting them.
std::vector<std::string> DosNamesFor(const std::vector<std::string>& hostNames,
                                     const AliasMemory& memory) {
  std::vector<size_t> given(hostNames.size());
  std::iota(given.begin(), given.end(), 0);
  bool clashed = false;
  std::vector<std::string> dos = NamesInOrder(hostNames, given, memory, clashed);
  if (!clashed) return dos;
  std::vector<size_t> order =
      NameOrder(hostNames.size(), [&](size_t i) { return std::string_view(hostNames[i]); });
  return NamesInOrder(hostNames, order, memory, clashed);
}

std::string NewAlias(std::string_view host,
                     const std::function<bool(const std::string& dos)>& unavailable) {
  Basis b = BasisOf(host);
  std::string name = Candidate(b, host, 0);
  for (int salt = 1; unavailable(name); ++salt) name = Candidate(b, host, salt);
  return name;
}

}  // namespace dos
