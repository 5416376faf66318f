// Saved scenes: every storable numeric value and numeric array of every node,
// as text with a checksum, so that a damaged file is refused before anything changes.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string_view>

#include <quilhost/session.h>
#include <quilhost/hostAccess.h>

#include "common/checksum.h"
#include "common/quoteToken.h"
#include "common/writeFileAtomic.h"

#include "host/src/hostModel.h"
#include "host/src/hostState.h"

using quilhost::HostAccess;

using quil::common::quoteToken;
using quilhost_detail::Attribute;
using quilhost_detail::hostState;

namespace quilhost {

namespace {
constexpr std::string_view kHeader = "quilMorphScene 1";
// A scene in which some deformer input has a membership; a scene without one keeps version 1, which every
// reader of scenes loads.
constexpr std::string_view kHeaderWithMembers = "quilMorphScene 2";

// Without a format or precision, to_chars writes the shortest text that reads back as the same
// double, and does not depend on the locale: 0.1 is written as 0.1.
std::string number(double v) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

// The width is fixed at 16 lower-case digits, padded with zeros, because loading compares the
// checksum as text; the buffer's 17th byte is the terminator.
std::string hex64(uint64_t v) {
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
  return buf;
}

// Saving and loading both ask this, so a scene names only attributes that loading accepts.
bool isSavedNumber(const Attribute& a) { return a.storable && a.kind == Attribute::Kind::Numeric; }

// logical and values run in parallel: values[i] belongs to the element at logical[i].
struct SavedArray {
  std::string attribute;
  std::vector<uint32_t> logical;
  std::vector<double> values;
};

// A node as read from the file, held here until the whole scene has been checked.
struct SavedNode {
  std::string type;
  std::string name;
  std::vector<std::pair<std::string, double>> values;
  std::vector<SavedArray> arrays;
  std::map<unsigned int, std::vector<int>> membership;
};

// What the host itself would have written for the attribute: a value it holds unchanged.
bool fitsType(const Attribute& a, double v) {
  // A short would wrap 40000 to -25536, so 40000 is refused for it. NaN never equals itself, so
  // the second test lets NaN pass where the attribute holds it as NaN.
  const double held = quilhost_detail::coerceNumber(a, v);
  return held == v || (v != v && held != held);
}

// The whole word must be used up: "1.5x" stops at the x and is refused.
bool parseDouble(std::string_view s, double& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// A minus sign or a number above 4294967295 is refused, not wrapped.
bool parseU32(std::string_view s, uint32_t& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// The words are views into the line, so they are valid only as long as the text behind it. Runs of
// spaces count as one separator, and an empty line gives no words.
std::vector<std::string_view> words(std::string_view line) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    size_t j = i;
    while (j < line.size() && line[j] != ' ') ++j;
    if (j > i) out.push_back(line.substr(i, j - i));
    i = j;
  }
  return out;
}

}  // namespace

bool Session::saveScene(const std::string& path, std::string& error) const {
  std::ostringstream out;
  bool anyMembership = false;
  for (const auto& rec : hostState().nodes) anyMembership = anyMembership || !rec->membership.empty();
  out << (anyMembership ? kHeaderWithMembers : kHeader) << '\n';
  for (const auto& rec : hostState().nodes) {
    out << "node " << rec->type->name << ' ' << rec->name << '\n';
    // The set first: it tells how far the stored arrays may reach.
    for (const auto& [multiIndex, members] : rec->membership) {
      out << "members " << multiIndex << ' ' << members.size() << '\n';
      for (int v : members) out << v << '\n';
    }
    for (size_t k = 0; k < rec->type->attributes.size(); ++k) {
      const Attribute& a = *rec->type->attributes[k];
      if (!isSavedNumber(a)) continue;
      const quilhost_detail::Value& v = rec->values[k];
      if (!a.array) {
        out << "value " << a.longName << ' ' << number(v.number) << '\n';
        continue;
      }
      const auto& arr = *v.array;
      out << "array " << a.longName << ' ' << arr.count << '\n';
      for (uint32_t i : arr.logicalIndices()) out << i << ' ' << number(arr.numbers[i]) << '\n';
    }
    out << "end\n";
  }
  std::string body = out.str();
  body += "checksum " + hex64(quil::common::fnv1a64(body, quil::common::kSceneChecksumBasis)) + "\n";
  return quil::common::writeFileAtomic(path, body, error);
}

bool Session::loadScene(const std::string& path, std::vector<MObject>& nodes, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open scene " + path;
    return false;
  }
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string bad = "scene " + path + " is damaged or not a scene: ";
  // The last line holds the checksum of everything before it.
  if (text.size() < 2 || text.back() != '\n') {
    error = bad + "it does not end with a complete line";
    return false;
  }
  size_t lastStart = text.rfind('\n', text.size() - 2);
  lastStart = lastStart == std::string::npos ? 0 : lastStart + 1;
  std::string_view body(text.data(), lastStart);
  std::string_view last(text.data() + lastStart, text.size() - lastStart - 1);
  if (last != "checksum " + hex64(quil::common::fnv1a64(body, quil::common::kSceneChecksumBasis))) {
    error = bad + "checksum mismatch (truncated or changed)";
    return false;
  }

  std::vector<std::string_view> lines;
  for (size_t i = 0; i < body.size();) {
    size_t j = body.find('\n', i);
    lines.push_back(body.substr(i, j - i));
    i = j + 1;
  }
  if (lines.empty() || (lines[0] != kHeader && lines[0] != kHeaderWithMembers)) {
    error = bad + "unknown header";
    return false;
  }
  const bool withMembers = lines[0] == kHeaderWithMembers;
  std::vector<SavedNode> saved;
  size_t at = 1;
  auto fail = [&](const std::string& why) {
    error = bad + "line " + std::to_string(at + 1) + ": " + why;
    return false;
  };
  while (at < lines.size()) {
    auto w = words(lines[at]);
    if (w.size() != 3 || w[0] != "node") return fail("expected a node");
    SavedNode node{std::string(w[1]), std::string(w[2]), {}, {}, {}};
    quilhost_detail::NodeType* type = hostState().typeByName(node.type);
    if (!type) return fail("node type " + quoteToken(node.type) + " is not registered (load its module first)");
    ++at;
    for (;; ++at) {
      if (at >= lines.size()) return fail("node without end");
      w = words(lines[at]);
      if (w.size() == 1 && w[0] == "end") break;
      if (w.size() != 3) return fail("malformed line");
      if (w[0] == "members" && withMembers && node.values.empty() && node.arrays.empty()) {
        uint32_t multiIndex = 0, count = 0;
        if (!parseU32(w[1], multiIndex) || !parseU32(w[2], count) || count > lines.size() - at - 1) {
          return fail("bad membership");
        }
        if (node.membership.count(multiIndex) > 0)
          return fail("input " + std::to_string(multiIndex) + " has two memberships");
        std::vector<int>& members = node.membership[multiIndex];
        members.reserve(count);
        for (uint32_t k = 0; k < count; ++k) {
          ++at;
          auto e = words(lines[at]);
          uint32_t v = 0;
          if (e.size() != 1 || !parseU32(e[0], v) || v > 0x7fffffffu ||
              (!members.empty() && static_cast<int>(v) <= members.back())) {
            return fail("bad member");
          }
          members.push_back(static_cast<int>(v));
        }
        continue;
      }
      const Attribute* a = type->find(std::string(w[1]));
      if (!a || type->indexOf(a) < 0 || !isSavedNumber(*a)) return fail("no storable attribute " + quoteToken(w[1]));
      if (w[0] == "value" && !a->array) {
        double v = 0;
        if (!parseDouble(w[2], v)) return fail("not a number");
        if (!fitsType(*a, v)) return fail("value " + quoteToken(w[2]) + " does not fit " + a->longName);
        node.values.emplace_back(a->longName, v);
      } else if (w[0] == "array" && a->array) {
        uint32_t count = 0;
        if (!parseU32(w[2], count) || count > lines.size() - at - 1) return fail("bad element count");
        SavedArray arr{a->longName, {}, {}};
        arr.logical.reserve(count);
        arr.values.reserve(count);
        for (uint32_t k = 0; k < count; ++k) {
          ++at;
          auto e = words(lines[at]);
          uint32_t logical = 0;
          double v = 0;
          if (e.size() != 2 || !parseU32(e[0], logical) || !parseDouble(e[1], v)) return fail("bad element");
          if (!fitsType(*a, v)) return fail("element value " + quoteToken(e[1]) + " does not fit " + a->longName);
          if (logical > quilhost_detail::ArrayValue::kMaxLogicalIndex ||
              (!arr.logical.empty() && logical <= arr.logical.back())) {
            return fail("bad logical index");
          }
          arr.logical.push_back(logical);
          arr.values.push_back(v);
        }
        // Arrays are held densely: a few elements far out would cost memory for every index below them,
        // unless the node's set reaches that far (a deformer applied to a few vertices stores only theirs).
        uint64_t reach = 16ull * count + 1024;
        for (const auto& [multiIndex, members] : node.membership) {
          if (!members.empty()) reach = std::max<uint64_t>(reach, static_cast<uint64_t>(members.back()));
        }
        if (!arr.logical.empty() && arr.logical.back() > reach) {
          return fail("array " + arr.attribute + " is too sparse (" + std::to_string(count) +
                      " elements up to logical index " + std::to_string(arr.logical.back()) + ")");
        }
        node.arrays.push_back(std::move(arr));
      } else {
        return fail("malformed line");
      }
    }
    ++at;
    saved.push_back(std::move(node));
  }

  // Everything checked: now build.
  nodes.clear();
  for (const SavedNode& s : saved) {
    MObject node = createNode(s.type, error);
    if (node.isNull()) return false;
    static_cast<quilhost_detail::NodeRecord*>(HostAccess::impl(node).get())->name = s.name;
    for (const auto& [name, v] : s.values) setNumber(node, name, v);
    for (const SavedArray& arr : s.arrays) setArray(node, arr.attribute, arr.logical, arr.values);
    // A loaded set is the state the scene was saved in, not an edit: no callback.
    static_cast<quilhost_detail::NodeRecord*>(HostAccess::impl(node).get())->membership = s.membership;
    nodes.push_back(node);
  }
  return true;
}

}  // namespace quilhost
