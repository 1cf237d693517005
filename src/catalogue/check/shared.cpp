// What the steps of the check share: names of files and records, the field checks and the
// renewal of keys.
#include <algorithm>
#include <map>

#include "catalogue/check/analysis.h"
#include "catalogue/session/recordbytes.h"
#include "config/config.h"
#include "text/text.h"

namespace check {
namespace {

bool Control(uint8_t c) {
  return c < 0x20 || c == 0x7F;
}

// The side file that keeps a damaged tail: the extension's first letter made "~".
std::string SideName(std::string_view extension) {
  return FileName(".~" + std::string(extension.substr(2)));
}

}  // namespace

void CollectField(const RawFile& file, size_t offset, std::set<int32_t>& keys) {
  for (size_t i = 0; i < file.Count(); ++i) keys.insert(session::GetI32(file.At(i) + offset));
}

std::string Shown(std::string_view name) {
  std::string shown(name);
  std::replace_if(
      shown.begin(), shown.end(), [](char c) { return Control(c); }, '?');
  return shown;
}

std::string FileName(std::string_view extension) {
  return config::Config().IME_KATALOGA + std::string(extension);
}

std::string RecordPlace(std::string_view extension, size_t position) {
  return FileName(extension) + ", zapis " + text::NumberText(static_cast<int32_t>(position + 1));
}

void CheckTail(const RawFile& file, Analysis& a) {
  if (file.Tail() == 0) return;
  a.Add(FileName(file.extension) + ": nepotpun zapis od " +
            text::NumberText(static_cast<int32_t>(file.Tail())) + " By na kraju datoteke",
        "spremljen u " + SideName(file.extension), file.extension);
}

void CheckText(const uint8_t* field, size_t capacity, bool name, std::string_view what,
               const std::string& where, std::string& text, const std::string& extension,
               Analysis& a) {
  const std::string cap = text::NumberText(static_cast<int32_t>(capacity));
  if (field[0] > capacity) {
    a.Add(where + ": " + std::string(what) + " ima " + text::NumberText(field[0]) +
              " znakova, a najvise " + cap,
          "skraceno na " + cap + " znakova", extension);
  }
  if (name && std::any_of(text.begin(), text.end(), [](char c) { return Control(c); })) {
    a.Add(where + ": " + std::string(what) + " sadrzi kontrolne znakove", "zamijenjeni znakom ?",
          extension);
    text = Shown(text);
  }
}

void CheckSize(int32_t& value, std::string_view what, const std::string& where,
               const std::string& extension, Analysis& a) {
  if (value >= 0) return;
  a.Add(
      where + ": " + std::string(what) + " je manje od 0 (" + text::GroupedNumberText(value) + ")",
      "postavljeno na 0", extension);
  value = 0;
}

bool Ascending(const std::vector<int32_t>& keys) {
  return std::is_sorted(keys.begin(), keys.end());
}

std::vector<std::optional<int32_t>> RenewKeys(std::vector<int32_t>& keys, const KeySpace& space,
                                              std::string_view keyWord,
                                              const std::vector<std::string>& places,
                                              const std::string& extension, Analysis& a) {
  const std::string word(keyWord);
  const size_t n = keys.size();
  std::vector<bool> need(n, false);
  std::vector<size_t> findingOf(n, 0);
  std::map<int32_t, size_t> first;
  for (size_t i = 0; i < n; ++i) {
    const int32_t k = keys[i];
    if (k < 1 || k > space.max) {
      a.Add(places[i] + ": " + word + " " + text::NumberText(k) + " nije od 1 do " +
                text::NumberText(space.max),
            "", extension);
    } else if (auto [at, fresh] = first.try_emplace(k, i); !fresh) {
      a.Add(places[i] + ": " + word + " " + text::NumberText(k) + " ima i zapis " +
                text::NumberText(static_cast<int32_t>(space.firstPosition + at->second + 1)),
            "", extension);
    } else {
      continue;
    }
    need[i] = true;
    findingOf[i] = a.findings.size() - 1;
  }

  std::set<int32_t> taken;
  for (const auto& [k, i] : first) taken.insert(k);
  // The keys of the nearest records before and after i that keep theirs.
  auto before = [&](size_t i) -> int32_t {
    for (size_t j = i; j-- > 0;) {
      if (!need[j]) return keys[j];
    }
    return 0;
  };
  auto after = [&](size_t i) -> int32_t {
    for (size_t j = i + 1; j < n; ++j) {
      if (!need[j]) return keys[j];
    }
    return space.max + 1;
  };
  int32_t lowestFree = 1;
  std::vector<std::optional<int32_t>> renewed(n);
  for (size_t i = 0; i < n; ++i) {
    if (!need[i]) continue;
    int32_t low = 0, high = space.max + 1;
    if (space.ordered) {
      low = before(i);
      high = after(i);
    }
    int32_t key = 0;
    for (auto c = space.named.upper_bound(low); c != space.named.end() && *c < high; ++c) {
      if (*c >= 1 && *c <= space.max && !taken.contains(*c) && !space.reserved.contains(*c)) {
        key = *c;
        break;
      }
    }
    while (key == 0 && lowestFree <= space.max) {
      if (!taken.contains(lowestFree) && !space.named.contains(lowestFree) &&
          !space.reserved.contains(lowestFree)) {
        key = lowestFree;
      }
      ++lowestFree;
    }
    if (key == 0) continue;  // every key taken: the finding stays without a repair
    taken.insert(key);
    a.findings[findingOf[i]].repair = "novi " + word + " " + text::NumberText(key) +
                                      (space.note ? space.note(i, keys[i], key) : "");
    renewed[i] = keys[i];
    keys[i] = key;
  }
  return renewed;
}

}  // namespace check
