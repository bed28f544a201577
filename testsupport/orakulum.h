// Test-only: the tree's answers checked against the scan (uSken.h, the check the second window,
// --check and the benchmarks use too), in the form the tree's tests and its fuzz target (which
// aborts where the tests report) want.
#pragma once

#include "uObdelnik.h"
#include "uSeznam.h"
#include "uSken.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace testy {

inline bool PredXY(tBod a, tBod b) {
  return Porovnej(a, b, podleX) < 0;
}
inline bool PredYX(tBod a, tBod b) {
  return Porovnej(a, b, podleY) < 0;
}

inline std::vector<tBod> SeradXY(std::vector<tBod> body) {
  std::sort(body.begin(), body.end(), PredXY);
  return body;
}

// Every point of `body` inside the closed rectangle, in the order of `body`: the scan, with the
// bounds in the order Hledej takes them.
inline std::vector<tBod> HrubouSilou(const std::vector<tBod>& body, std::int32_t x1,
                                     std::int32_t x2, std::int32_t y1, std::int32_t y2) {
  return Sken(body, tObdelnik{x1, x2, y1, y2});
}

// " 2 missing, the first (3, -1)"
inline std::string TextOdchylky(std::int64_t kolik, const char* jak, tBod prvni) {
  char t[96];
  std::snprintf(t, sizeof t, " %lld %s, the first (%d, %d)", static_cast<long long>(kolik), jak,
                prvni.x, prvni.y);
  return t;
}

// What is wrong with `nalezene` as the tree's answer over `body` (a tree `vyska` levels above its
// leaves), or an empty text. It must be the scan's answer as a multiset, and made of at most
// 2 * vyska + 2 contributions, each sorted by (y, x): the points of one x column always come from
// one contribution, so they must be in y order, and the answer splits into no more (y, x)-sorted
// runs than there can be contributions.
inline std::string ChybaOdpovedi(const std::vector<tBod>& body, int vyska,
                                 const std::vector<tBod>& nalezene, std::int32_t x1,
                                 std::int32_t x2, std::int32_t y1, std::int32_t y2) {
  const tOvereni o = Over(body, tObdelnik{x1, x2, y1, y2}, nalezene);
  if (!o.Shodne()) {
    std::string t = "not the scan's answer:";
    if (o.chybi) t += TextOdchylky(o.chybiCelkem, "missing", *o.chybi);
    if (o.navic) t += TextOdchylky(o.navicCelkem, "extra", *o.navic);
    return t;
  }
  int behu = nalezene.empty() ? 0 : 1;
  std::map<std::int32_t, std::int32_t> posledniY;
  for (std::size_t i = 0; i < nalezene.size(); ++i) {
    const tBod b = nalezene[i];
    if (i > 0 && PredYX(b, nalezene[i - 1])) ++behu;
    auto [it, novy] = posledniY.try_emplace(b.x, b.y);
    if (!novy && it->second > b.y) return "column " + std::to_string(b.x) + " out of y order";
    it->second = b.y;
  }
  if (behu > 2 * vyska + 2) return "more (y, x) runs than contributions";
  return {};
}

} // namespace testy
