#include "pruvodceZaznam.h"

#include <algorithm>
#include <limits>
#include <unordered_map>
#include <utility>

void tZaznamHledani::Prispevek(const t2Uzel& uzel, std::int32_t odX, std::int32_t doX,
                               std::int64_t pocet) {
  prispevky.push_back({&uzel, odX, doX, pocet, celkem});
  celkem += pocet;
}

void ZaznamenejHledani(const t2Strom& strom, tObdelnik dotaz, tZaznamHledani& zaznam,
                       std::vector<tBod>& nalezene) {
  zaznam = tZaznamHledani{};
  nalezene.clear();
  strom.Hledej(dotaz.x1, dotaz.x2, dotaz.y1, dotaz.y2, nalezene, zaznam);
}

std::int32_t NejmensiX(const t2Uzel& uzel) {
  const t2Uzel* n = &uzel;
  while (!n->JeList()) n = n->levy.get();
  return n->klic;
}

std::int32_t NejvetsiX(const t2Uzel& uzel) {
  const t2Uzel* n = &uzel;
  while (!n->JeList()) n = n->pravy ? n->pravy.get() : n->levy.get();
  return n->klic;
}

tUdajeStromu Zmer(const t2Strom& strom) {
  tUdajeStromu u;
  const t2Uzel* koren = strom.DejKoren();
  if (koren == nullptr) return u;
  // Over the whole y-span, a secondary tree holds at most one node for each distinct y of its
  // list; a bound taken from the span keeps this a walk over the primary nodes only.
  std::int32_t minY = std::numeric_limits<std::int32_t>::max();
  std::int32_t maxY = std::numeric_limits<std::int32_t>::min();
  for (const tBod b : koren->strom->DejSeznam()) {
    minY = std::min(minY, b.y);
    maxY = std::max(maxY, b.y);
  }
  const std::int64_t rozpetiY = std::int64_t{maxY} - minY + 1;
  std::int64_t sekundarnich = 0;

  std::vector<std::pair<const t2Uzel*, std::int64_t>> zasobnik{{koren, 1}};
  while (!zasobnik.empty()) {
    const auto [n, hladina] = zasobnik.back();
    zasobnik.pop_back();
    ++u.uzlu;
    u.hladin = std::max(u.hladin, hladina);
    const std::int64_t bodu = n->strom->DejSeznam().DejPocet();
    u.bodu += bodu;
    sekundarnich += std::min(bodu, rozpetiY);
    if (n->JeList()) ++u.ruznychX;
    if (n->pravy) zasobnik.push_back({n->pravy.get(), hladina + 1});
    if (n->levy) zasobnik.push_back({n->levy.get(), hladina + 1});
  }
  const auto uzlu = static_cast<std::uint64_t>(u.uzlu);
  u.bajtu = uzlu * (sizeof(t2Uzel) + sizeof(tStrom) + sizeof(tSeznam)) +
            static_cast<std::uint64_t>(u.bodu) * sizeof(tPrvek) +
            static_cast<std::uint64_t>(sekundarnich) * sizeof(tList);
  u.minX = NejmensiX(*koren);
  u.maxX = NejvetsiX(*koren);
  u.minY = minY;
  u.maxY = maxY;
  return u;
}

namespace {

class tRozvrhovac {
public:
  tRozvrhovac(const tZaznamHledani* zaznam, bool cely) : zaznam(zaznam), cely(cely) {
    if (zaznam == nullptr) return;
    for (const t2Uzel* n : zaznam->sestup) role[n] |= roleSestup;
    if (const t2Uzel* s = zaznam->Rozdeleni()) role[s] |= roleRozdeleni;
    for (const t2Uzel* n : zaznam->levaCesta) role[n] |= roleLeva;
    for (const t2Uzel* n : zaznam->pravaCesta) role[n] |= rolePrava;
    for (std::size_t i = 0; i < zaznam->prispevky.size(); ++i) {
      const t2Uzel* n = zaznam->prispevky[i].uzel;
      role[n] |= rolePrispevek;
      prispevek[n] = static_cast<int>(i);
    }
  }

  // Adds the box of `n` and those of its shown children; returns its column.
  double Pridej(const t2Uzel& n, int rodic, int hladina, bool uvnitr) {
    const unsigned r = RoleUzlu(&n) | (uvnitr ? roleUvnitr : 0u);
    const bool naCeste = (r & (roleSestup | roleLeva | rolePrava)) != 0;
    bool rozbaleny;
    if (n.JeList())
      rozbaleny = false;
    else if (cely)
      rozbaleny = true;
    else if (zaznam != nullptr)
      rozbaleny = naCeste;
    else
      rozbaleny = hladina + 1 < hladinBezDotazu;

    const int ja = static_cast<int>(rozvrh.uzly.size());
    tKresbaUzlu k;
    k.uzel = &n;
    k.rodic = rodic;
    k.hladina = hladina;
    k.slozeny = !n.JeList() && !rozbaleny;
    k.role = r;
    k.bodu = n.strom->DejSeznam().DejPocet();
    if (const auto i = prispevek.find(&n); i != prispevek.end()) {
      const tPrispevekHledani& p = zaznam->prispevky[static_cast<std::size_t>(i->second)];
      k.prispevek = i->second;
      k.odX = p.odX;
      k.doX = p.doX;
      k.dano = p.pocet;
    } else if (k.slozeny || n.JeList()) {
      k.odX = NejmensiX(n);
      k.doX = NejvetsiX(n);
    }
    rozvrh.uzly.push_back(k);
    rozvrh.hladin = std::max(rozvrh.hladin, hladina + 1);

    double prvni = -1;
    double posledni = -1;
    if (rozbaleny) {
      const bool dolePrispevek = uvnitr || (r & rolePrispevek) != 0;
      for (const t2Uzel* d : {n.levy.get(), n.pravy.get()}) {
        if (d == nullptr || !Ukaz(*d)) continue;
        const double s = Pridej(*d, ja, hladina + 1, dolePrispevek);
        if (prvni < 0) prvni = s;
        posledni = s;
      }
    }
    const double sloupec =
        prvni < 0 ? static_cast<double>(rozvrh.sloupcu++) : (prvni + posledni) / 2;
    rozvrh.uzly[static_cast<std::size_t>(ja)].sloupec = sloupec;
    return sloupec;
  }

  tRozvrh rozvrh;

private:
  unsigned RoleUzlu(const t2Uzel* n) const {
    const auto i = role.find(n);
    return i == role.end() ? 0u : i->second;
  }
  // Below an unfolded node of a large tree with a query, only the paths and what they asked.
  bool Ukaz(const t2Uzel& d) const { return cely || zaznam == nullptr || RoleUzlu(&d) != 0; }

  const tZaznamHledani* zaznam;
  bool cely;
  std::unordered_map<const t2Uzel*, unsigned> role;
  std::unordered_map<const t2Uzel*, int> prispevek;
};

} // namespace

tRozvrh Rozvrhni(const t2Strom& strom, const tZaznamHledani* zaznam, std::int64_t listu,
                 int nejviceListu) {
  const t2Uzel* koren = strom.DejKoren();
  if (koren == nullptr) return {};
  tRozvrhovac r(zaznam, listu <= nejviceListu);
  r.rozvrh.cely = listu <= nejviceListu;
  r.Pridej(*koren, -1, 0, false);
  return std::move(r.rozvrh);
}

tVyberRadku RadkyPrispevku(const tZaznamHledani& zaznam, std::size_t i,
                           std::optional<tPoradi> poradi, const std::vector<tBod>& zobrazene,
                           std::size_t nejvice) {
  tVyberRadku v;
  if (i >= zaznam.prispevky.size()) return v;
  const tPrispevekHledani& p = zaznam.prispevky[i];
  if (!poradi) {
    // Unsorted, the found list is the answer itself: the contribution's rows follow those of the
    // contributions before it.
    if (p.pocet > 0 && nejvice > 0) v.useky.push_back({p.od, p.od + p.pocet});
    v.radku = p.pocet;
    v.vsechnyUseky = nejvice > 0 || p.pocet == 0;
    return v;
  }
  // Sorted, its points are the found points in its x-range: the subtrees a query asks cover
  // disjoint x-ranges, and every found point lies in the y-interval already. By (x, y) they are
  // one run of rows; by (y, x) they are spread over the list.
  const auto n = static_cast<std::int64_t>(zobrazene.size());
  for (std::int64_t r = 0; r < n; ++r) {
    const tBod b = zobrazene[static_cast<std::size_t>(r)];
    if (b.x < p.odX || b.x > p.doX) continue;
    ++v.radku;
    if (!v.useky.empty() && v.useky.back().second == r) {
      ++v.useky.back().second;
    } else if (v.useky.size() < nejvice) {
      v.useky.push_back({r, r + 1});
    } else {
      v.vsechnyUseky = false;
    }
  }
  return v;
}
