// The adapter of this program's tree, in the shape struktury.h describes.
#pragma once

#include "sady.h"
#include "u2Strom.h"
#include "uSeznam.h"

#include <cstddef>
#include <memory>
#include <vector>

// This program's tree. Its input is the point list the window would hand it, which the build
// sorts; every query returns a new list, as Hledej does, and the adapter keeps it until the next
// query's list replaces it, as the window and a caller that shows or hands on the result do.
struct tNasStrom {
  static constexpr const char* jmeno = "t2Strom";
  using tVstup = std::unique_ptr<tSeznam>;

  static tVstup Priprav(const std::vector<tBod>& body) {
    auto s = std::make_unique<tSeznam>();
    for (tBod b : body) s->Pridej(b);
    return s;
  }

  explicit tNasStrom(tVstup& vstup, const t2Stavba& stavba = {}) : strom(*vstup, stavba) {}

  std::size_t Dotaz(const tObdelnik& o) {
    vysledek = strom.Hledej(o.x1, o.x2, o.y1, o.y2);
    return static_cast<std::size_t>(vysledek->DejPocet());
  }
  void Vypis(const tObdelnik& o, std::vector<tBod>& kam) {
    Dotaz(o);
    kam.assign(vysledek->begin(), vysledek->end());
  }

  t2Strom strom;
  std::unique_ptr<tSeznam> vysledek;
};

// Views of a built tree, asking it as the adapters below do, without a second tree in memory.
// The other habit of the list form: the result released before the next query is asked.
struct tNasStromUvolneny {
  static constexpr const char* jmeno = "t2Strom_released";
  t2Strom& strom;

  std::size_t Dotaz(const tObdelnik& o) {
    return static_cast<std::size_t>(strom.Hledej(o.x1, o.x2, o.y1, o.y2)->DejPocet());
  }
  void Vypis(const tObdelnik& o, std::vector<tBod>& kam) {
    const std::unique_ptr<tSeznam> r = strom.Hledej(o.x1, o.x2, o.y1, o.y2);
    kam.assign(r->begin(), r->end());
  }
};

// The vector form of the query.
struct tVektorovyDotaz {
  static constexpr const char* jmeno = "t2Strom_vector";
  const t2Strom& strom;
  std::vector<tBod> vystup{};

  std::size_t Dotaz(const tObdelnik& o) {
    vystup.clear();
    strom.Hledej(o.x1, o.x2, o.y1, o.y2, vystup);
    return vystup.size();
  }
  void Vypis(const tObdelnik& o, std::vector<tBod>& kam) {
    Dotaz(o);
    kam.assign(vystup.begin(), vystup.end());
  }
};

// The same tree asked through the vector form of Hledej, into a vector the adapter reuses, as a
// user gathering points for further work would.
struct tNasStromVektor {
  static constexpr const char* jmeno = "t2Strom_vector";
  using tVstup = std::unique_ptr<tSeznam>;

  static tVstup Priprav(const std::vector<tBod>& body) { return tNasStrom::Priprav(body); }

  explicit tNasStromVektor(tVstup& vstup) : strom(*vstup) {}

  std::size_t Dotaz(const tObdelnik& o) { return dotaz.Dotaz(o); }
  void Vypis(const tObdelnik& o, std::vector<tBod>& kam) { dotaz.Vypis(o, kam); }

  t2Strom strom;
  tVektorovyDotaz dotaz{strom};
};

// The same tree built on one thread, as a machine of one core builds it: the figure beside the
// build on every core.
struct tNasStromJednoVlakno : tNasStrom {
  static constexpr const char* jmeno = "t2Strom_1thread";
  explicit tNasStromJednoVlakno(tVstup& vstup)
      : tNasStrom(vstup, t2Stavba{.vlakna = 1, .prubeh = nullptr}) {}
};
