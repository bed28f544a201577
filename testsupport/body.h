// Test-only: a list's contents as plain vectors, read with the list's own walk (which never moves
// its cursor), lists made from vectors, and random points over the whole range.
#pragma once

#include "uSeznam.h"

#include <cstdint>
#include <memory>
#include <random>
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

// `pocet` points over the whole 32-bit range, the same for the same seed: the longest lines a
// point file holds.
inline std::vector<tBod> NahodneBody(std::size_t pocet, std::uint32_t seminko = 1) {
  std::mt19937 nahoda(seminko);
  std::vector<tBod> body(pocet);
  for (tBod& bod : body)
    bod = {static_cast<std::int32_t>(nahoda()), static_cast<std::int32_t>(nahoda())};
  return body;
}

} // namespace testy
