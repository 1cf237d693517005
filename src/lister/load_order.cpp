#include "lister/load_order.h"

#include <random>
#include <string_view>
#include <unordered_map>

#include "text/text.h"

namespace lst {
namespace {

// A name goes in front of the first entry that is above or equal to it, or that is a
// prefix of it. The entries live in a treap by position, each subtree knowing its size
// and its greatest key, so both kinds of entry are found in logarithmic time.
class Sequence {
 public:
  explicit Sequence(const std::vector<std::string>& keys) : keys_(keys), nodes_(keys.size()) {
    std::mt19937 random(1);
    for (Node& node : nodes_) node.priority = random();
  }

  // Position (0-based) of the first entry whose key is not below key; size() if none.
  size_t FirstNotBelow(std::string_view key) const {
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

  void InsertAt(int x, size_t at) {
    auto [a, b] = Split(root_, at);
    root_ = Merge(Merge(a, Update(x)), b);
    nodes_[root_].parent = -1;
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

  int Merge(int a, int b) {
    if (a < 0) return b;
    if (b < 0) return a;
    if (nodes_[a].priority > nodes_[b].priority) {
      nodes_[a].right = Merge(nodes_[a].right, b);
      return Update(a);
    }
    nodes_[b].left = Merge(a, nodes_[b].left);
    return Update(b);
  }

  const std::vector<std::string>& keys_;
  std::vector<Node> nodes_;
  int root_ = -1;
};

}  // namespace

std::vector<size_t> ProgramListOrder(const std::vector<std::string>& names) {
  // Upper-case keys once per load, not once per comparison.
  std::vector<std::string> keys;
  keys.reserve(names.size());
  for (const std::string& name : names) keys.push_back(txt::UpperText(name));
  Sequence list(keys);
  // The newest entry of each key is the first of its equals: it went in front of them.
  std::unordered_map<std::string_view, int> newest;
  for (size_t i = 0; i < keys.size(); ++i) {
    std::string_view key = keys[i];
    size_t at = list.FirstNotBelow(key);
    for (size_t length = 0; length < key.size(); ++length) {
      auto prefix = newest.find(key.substr(0, length));
      if (prefix != newest.end()) at = std::min(at, list.PositionOf(prefix->second));
    }
    list.InsertAt(static_cast<int>(i), at);
    newest[key] = static_cast<int>(i);
  }
  std::vector<size_t> order;
  order.reserve(keys.size());
  list.InOrder(list.Root(), order);
  return order;
}

}  // namespace lst
