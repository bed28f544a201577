// Test-only: a list's contents as plain vectors, read with the list's own walk (which never moves
// its cursor), and lists made from vectors.
#pragma once

#include "uSeznam.h"

#include <memory>
#include <vector>

namespace testy {

// The points of `s`, first to last.
inline std::vector<tBod> Body(const tSeznam& s) {
  return {s.begin(), s.end()};
}

// The elements of `s`, first to last: the identities a sort must keep.
inline std::vector<tPrvek*> Prvky(tSeznam& s) {
  std::vector<tPrvek*> prvky;
  for (auto it = s.begin(); it != s.end(); ++it) prvky.push_back(s.Prvek(it));
  return prvky;
}

inline void Napln(tSeznam& s, const std::vector<tBod>& body) {
  for (tBod b : body) s.Pridej(b);
}

inline std::unique_ptr<tSeznam> NovySeznam(const std::vector<tBod>& body) {
  auto s = std::make_unique<tSeznam>();
  Napln(*s, body);
  return s;
}

} // namespace testy
