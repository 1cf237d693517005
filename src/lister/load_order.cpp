#include "lister/load_order.h"

#include <algorithm>
#include <numeric>
#include <random>

#include "text/text.h"

namespace lister {
namespace {

// A name goes in front of the first entry that is above or equal to it, or that is a
// prefix of it. The entries live in a treap by position, each subtree knowing its size
// and its greatest key, so both kinds of entry are found in logarithmic time. Keys are
// their ranks among the sorted keys, so that the tree compares numbers, not strings.
class Sequence {
 public:
  explicit Sequence(const std::vector<uint32_t>& keys) : keys_(keys), nodes_(keys.size()) {
    std::mt19937 random(1);
    for (Node& node : nodes_) node.priority = random();
  }

  // Position (0-based) of the first entry whose key is not below key; size() if none.
  size_t FirstNotBelow(uint32_t key) const {
    size_t before = 0;
    for (int x = root_; x >= 0;) {
      const Node& n = nodes_[x];
      if (n.left >= 0 && keys_[nodes_[n.left].greatest] >= key) {
        x = n.left;
        continue;
      }
      before += Size(n.left);
      if (keys_[x] >= key) return before;
      ++before;
      x = n.right;
      if (x < 0 || keys_[nodes_[x].greatest] < key) break;
    }
    return Size(root_);
  }

  size_t PositionOf(int x) const {
    size_t at = Size(nodes_[x].left);
    for (int p = nodes_[x].parent; p >= 0; x = p, p = nodes_[p].parent) {
      if (nodes_[p].right == x) at += Size(nodes_[p].left) + 1;
    }
    return at;
  }

  // Down to where x's priority puts it, counting x into the subtrees it passes; there the
  // subtree is split at x's position and becomes its children.
  void InsertAt(int x, size_t at) {
    int* link = &root_;
    int parent = -1;
    while (*link >= 0 && nodes_[*link].priority > nodes_[x].priority) {
      Node& n = nodes_[*link];
      ++n.size;
      if (keys_[x] > keys_[n.greatest]) n.greatest = x;
      parent = *link;
      const size_t before = Size(n.left);
      if (at <= before) {
        link = &n.left;
      } else {
        at -= before + 1;
        link = &n.right;
      }
    }
    auto [a, b] = Split(*link, at);
    nodes_[x].left = a;
    nodes_[x].right = b;
    *link = Update(x);
    nodes_[x].parent = parent;
  }

  void InOrder(int x, std::vector<size_t>& out) const {
    if (x < 0) return;
    InOrder(nodes_[x].left, out);
    out.push_back(static_cast<size_t>(x));
    InOrder(nodes_[x].right, out);
  }
  int Root() const { return root_; }

 private:
  struct Node {
    int left = -1, right = -1, parent = -1, greatest = -1;
    size_t size = 1;
    uint32_t priority = 0;
  };

  size_t Size(int x) const { return x < 0 ? 0 : nodes_[x].size; }

  int Update(int x) {
    Node& n = nodes_[x];
    n.size = 1 + Size(n.left) + Size(n.right);
    n.greatest = x;
    for (int child : {n.left, n.right}) {
      if (child < 0) continue;
      nodes_[child].parent = x;
      if (keys_[nodes_[child].greatest] > keys_[n.greatest]) n.greatest = nodes_[child].greatest;
    }
    return x;
  }

  // The first count entries of x and the rest.
  std::pair<int, int> Split(int x, size_t count) {
    if (x < 0) return {-1, -1};
    Node& n = nodes_[x];
    if (Size(n.left) >= count) {
      auto [a, b] = Split(n.left, count);
      nodes_[x].left = b;
      return {a, Update(x)};
    }
    auto [a, b] = Split(n.right, count - Size(n.left) - 1);
    nodes_[x].right = a;
    return {Update(x), b};
  }

  const std::vector<uint32_t>& keys_;
  std::vector<Node> nodes_;
  int root_ = -1;
};

// Each name's key as its rank among the distinct sorted keys, and for each rank the rank
// of the longest other key that is a prefix of it (-1 for none). In sorted order the keys
// that begin with a key follow it at once, so a stack of the current chain finds them.
// The names in sorted order, equal keys the later name first, are kept too.
struct RankedKeys {
  std::vector<uint32_t> rankOf;   // by name
  std::vector<int32_t> prefixOf;  // by rank
  std::vector<size_t> sorted;     // names
};

// The first eight bytes of a key as a number that orders as the bytes do; the rest of the
// key decides only between keys that begin alike.
uint64_t Lead(std::string_view key) {
  uint64_t lead = 0;
  for (size_t i = 0; i < 8; ++i)
    lead = lead << 8 | (i < key.size() ? static_cast<uint8_t>(key[i]) : 0);
  return lead;
}

RankedKeys Rank(const std::vector<std::string_view>& keys) {
  struct Sorted {
    uint64_t lead;
    uint32_t name;
  };
  std::vector<Sorted> sorted(keys.size());
  for (uint32_t i = 0; i < keys.size(); ++i) sorted[i] = {Lead(keys[i]), i};
  // By the leads alone first, numbers compared; then each run of keys that begin alike by
  // the whole key.
  std::sort(sorted.begin(), sorted.end(), [](const Sorted& a, const Sorted& b) {
    return a.lead != b.lead ? a.lead < b.lead : a.name > b.name;
  });
  for (auto run = sorted.begin(); run != sorted.end();) {
    auto end =
        std::find_if(run, sorted.end(), [&run](const Sorted& s) { return s.lead != run->lead; });
    if (end - run > 1) {
      std::sort(run, end, [&keys](const Sorted& a, const Sorted& b) {
        const int order = keys[a.name].compare(keys[b.name]);
        return order != 0 ? order < 0 : a.name > b.name;
      });
    }
    run = end;
  }
  RankedKeys ranked{std::vector<uint32_t>(keys.size()), {}, {}};
  ranked.sorted.reserve(keys.size());
  std::vector<const std::string_view*> distinct;  // the key of each rank
  std::vector<uint32_t> chain;                    // ranks, each key a prefix of the next
  for (const Sorted& at : sorted) {
    const std::string_view& key = keys[at.name];
    if (distinct.empty() || key != *distinct.back()) {
      while (!chain.empty() && !key.starts_with(*distinct[chain.back()])) chain.pop_back();
      ranked.prefixOf.push_back(chain.empty() ? -1 : static_cast<int32_t>(chain.back()));
      chain.push_back(static_cast<uint32_t>(distinct.size()));
      distinct.push_back(&key);
    }
    ranked.rankOf[at.name] = static_cast<uint32_t>(distinct.size() - 1);
    ranked.sorted.push_back(at.name);
  }
  return ranked;
}

}  // namespace

std::vector<size_t> ProgramListOrder(const std::vector<std::string>& names) {
  return ProgramListOrder(names.size(), [&names](size_t i) { return std::string_view(names[i]); });
}

std::vector<size_t> ProgramListOrder(size_t count,
                                     const std::function<std::string_view(size_t)>& name) {
  // Upper-case keys once per load, not once per comparison, side by side in one text.
  std::string names;
  for (size_t i = 0; i < count; ++i) names += name(i);
  const std::string upper = text::UpperText(names);
  std::vector<std::string_view> keys;
  keys.reserve(count);
  for (size_t i = 0, at = 0; i < count; at += keys.back().size(), ++i)
    keys.emplace_back(upper.data() + at, name(i).size());
  RankedKeys ranked = Rank(keys);
  // Where no name begins with another (equal ones aside), every name went in front of the
  // first one not below it: the list is in key order, equal keys newest first.
  if (std::all_of(ranked.prefixOf.begin(), ranked.prefixOf.end(),
                  [](int32_t p) { return p < 0; })) {
    return std::move(ranked.sorted);
  }
  std::vector<size_t> order;
  order.reserve(keys.size());
  Sequence list(ranked.rankOf);
  // The newest entry of each key is the first of its equals: it went in front of them.
  std::vector<int> newest(ranked.prefixOf.size(), -1);
  for (size_t i = 0; i < keys.size(); ++i) {
    const uint32_t key = ranked.rankOf[i];
    size_t at = list.FirstNotBelow(key);
    for (int32_t prefix = ranked.prefixOf[key]; prefix >= 0; prefix = ranked.prefixOf[prefix]) {
      if (newest[prefix] >= 0) at = std::min(at, list.PositionOf(newest[prefix]));
    }
    list.InsertAt(static_cast<int>(i), at);
    newest[key] = static_cast<int>(i);
  }
  list.InOrder(list.Root(), order);
  return order;
}

}  // namespace lister
