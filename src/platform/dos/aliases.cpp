#include "platform/dos/aliases.h"

#include <algorithm>
#include <numeric>
#include <unordered_map>
#include <unordered_set>

#include "platform/dos/path.h"

namespace dos {
namespace {

// The part of a host name an alias is built from: blanks and dots dropped, other
// characters DOS refuses replaced by '_', upper case.
std::string Cleaned(std::string_view part) {
  std::string out;
  for (char c : part) {
    if (c == ' ' || c == '.') continue;
    out += IsNameChar(c) ? c : '_';
  }
  return Upper(out);
}

struct Basis {
  std::string base;
  std::string ext;
};

// Leading dots do not start an extension (".profile" is PROFILE~1); the last dot does.
Basis BasisOf(std::string_view host) {
  size_t start = host.find_first_not_of('.');
  std::string_view rest = start == std::string_view::npos ? std::string_view{} : host.substr(start);
  size_t dot = rest.rfind('.');
  Basis b;
  b.base = Cleaned(rest.substr(0, dot));
  if (dot != std::string_view::npos) b.ext = Cleaned(rest.substr(dot + 1)).substr(0, 3);
  if (b.base.empty()) b.base = "_";
  return b;
}

std::string Candidate(const Basis& b, int n) {
  std::string tail = "~" + std::to_string(n);
  std::string name = b.base.substr(0, 8 - tail.size()) + tail;
  return b.ext.empty() ? name : name + "." + b.ext;
}

}  // namespace

std::vector<std::string> DosNamesFor(const std::vector<std::string>& hostNames) {
  std::vector<size_t> order(hostNames.size());
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(),
            [&](size_t a, size_t b) { return hostNames[a] < hostNames[b]; });

  std::vector<std::string> dos(hostNames.size());
  std::unordered_set<std::string> taken;
  for (size_t i : order) {
    if (!IsValid83(hostNames[i])) continue;
    std::string upper = Upper(hostNames[i]);
    if (taken.insert(upper).second) dos[i] = std::move(upper);
  }
  // Next number to try per basis, so that many similar names stay linear.
  std::unordered_map<std::string, int> next;
  for (size_t i : order) {
    if (!dos[i].empty()) continue;
    Basis b = BasisOf(hostNames[i]);
    int& n = next.try_emplace(b.base.substr(0, 6) + "." + b.ext, 1).first->second;
    std::string name = Candidate(b, n);
    while (taken.count(name)) name = Candidate(b, ++n);
    taken.insert(name);
    dos[i] = std::move(name);
    ++n;
  }
  return dos;
}

}  // namespace dos
