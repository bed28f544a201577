/*
 * Turns what a query's observer recorded, and what a built tree looks like, into flat lists of
 * steps that can be shown or written out. For a query, the recorded nodes are checked link by link
 * against the tree, given their paths from the root and joined with running counts of the points
 * found; those steps then feed the CSV text and the choice of rows in the shown list. For the
 * build, nothing is recorded: the nodes are filed by level and first leaf, and the queue is
 * replayed over them. A record or a tree that contradicts itself ends in std::logic_error. The
 * steps hold plain pointers to nodes and own none of them.
 */
#include "uKroky.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <map>
#include <stdexcept>
#include <utility>

const char* JmenoDruhu(tDruhKroku druh) {
  switch (druh) {
  case tDruhKroku::cesta:
    return "cesta";
  case tDruhKroku::rozdeleni:
    return "rozdeleni";
  case tDruhKroku::vlevo:
    return "vlevo";
  case tDruhKroku::vpravo:
    return "vpravo";
  case tDruhKroku::podstrom:
    return "podstrom";
  case tDruhKroku::list:
    return "list";
  }
  // Reached only by a value outside the enumerators; the result is still a string, which KrokyCSV
  // can append without a check.
  return "?";
}

const char* JmenoStavby(tDruhStavby druh) {
  switch (druh) {
  case tDruhStavby::list:
    return "list";
  case tDruhStavby::par:
    return "par";
  case tDruhStavby::jediny:
    return "jediny";
  case tDruhStavby::neseny:
    return "neseny";
  }
  return "?";
}

// Goes left down to a leaf, because only a leaf's `klic` is its own x; an inner node's is the
// largest x of its left child.
std::int32_t NejlevejsiX(const t2Uzel& uzel) {
  const t2Uzel* u = &uzel;
  while (!u->JeList()) u = u->levy.get();
  return u->klic;
}

std::int32_t NejpravejsiX(const t2Uzel& uzel) {
  const t2Uzel* u = &uzel;
  while (!u->JeList()) u = u->pravy ? u->pravy.get() : u->levy.get();
  return u->klic;
}

namespace {
// Nodes of the secondary descent towards y1, root and leaf included, as the query takes it.
int HloubkaY(const t2Uzel& uzel, std::int32_t y1) {
  int n = 0;
  for (const tUzel* u = uzel.korenY; u != nullptr; u = tStrom::Krok(u, y1)) {
    ++n;
    // The leaf is counted before the loop ends, so a tree of one leaf gives 1 and a missing
    // secondary tree 0.
    if (u->JeList()) break;
  }
  return n;
}

// Does not return, and the callers rely on it: the code after each check uses what the check has
// established.
[[noreturn]] void Nesedi(const char* co) {
  throw std::logic_error(std::string("Záznam hledání nesedí: ") + co + ".");
}

// The path of `dite` into `kam` when it is a child of `rodic`, whose path is `cesta`.
bool Potomek(const t2Uzel& rodic, const t2Uzel* dite, const std::string& cesta, std::string& kam) {
  if (rodic.levy.get() == dite) {
    kam = cesta + 'L';
    return true;
  }
  // The test for an existing `pravy` keeps a null `dite` from matching the missing child of a
  // single-child node. When neither child matches, `kam` is left as it was.
  if (rodic.pravy && rodic.pravy.get() == dite) {
    kam = cesta + 'R';
    return true;
  }
  return false;
}

tKrok Krok(tDruhKroku druh, const t2Uzel& uzel, std::string cesta) {
  tKrok k;
  k.druh = druh;
  k.uzel = &uzel;
  k.cesta = std::move(cesta);
  k.odX = NejlevejsiX(uzel);
  k.doX = NejpravejsiX(uzel);
  return k;
}
} // namespace

std::vector<tKrok> SestavKroky(const t2Uzel* koren, const tZapisKroku& zapis, tObdelnik dotaz) {
  std::vector<tKrok> kroky;
  // An empty tree or an empty descent gives no steps, but only if nothing else was recorded
  // either.
  if (koren == nullptr || zapis.sestup.empty()) {
    if (!zapis.prispevky.empty() || !zapis.leva.empty() || !zapis.prava.empty())
      Nesedi("příspěvky bez sestupu");
    return kroky;
  }
  if (zapis.sestup.front() != koren) Nesedi("sestup nezačíná v kořeni");
  // Every node visited, with its path: the contributions are found among them or their
  // children.
  std::map<const t2Uzel*, std::string> cesty;
  // Stays empty for the root, whose path is ""; from the second node on, Potomek fills it with the
  // parent's path and one letter.
  std::string cesta;
  for (std::size_t i = 0; i < zapis.sestup.size(); ++i) {
    const t2Uzel& u = *zapis.sestup[i];
    if (i > 0 && !Potomek(*zapis.sestup[i - 1], &u, cesty[zapis.sestup[i - 1]], cesta))
      Nesedi("sestup přeskočil uzel");
    cesty[&u] = cesta;
    // The last node of the descent is the split node. A descent of one node makes the root the
    // split node, with no `cesta` step before it.
    const bool posledni = i + 1 == zapis.sestup.size();
    kroky.push_back(Krok(posledni ? tDruhKroku::rozdeleni : tDruhKroku::cesta, u, cesta));
  }
  const t2Uzel& rozdeleni = *zapis.sestup.back();
  // Both walks start again from the split node, and each node must be a child of the one before
  // it. The paths go into `cesty` as well, as the contributions below look them up there.
  auto cestaOd = [&](const std::vector<const t2Uzel*>& uzly, tDruhKroku druh) {
    const t2Uzel* predchozi = &rozdeleni;
    for (const t2Uzel* u : uzly) {
      std::string c;
      if (!Potomek(*predchozi, u, cesty[predchozi], c)) Nesedi("cesta přeskočila uzel");
      cesty[u] = c;
      kroky.push_back(Krok(druh, *u, c));
      predchozi = u;
    }
  };
  cestaOd(zapis.leva, tDruhKroku::vlevo);
  cestaOd(zapis.prava, tDruhKroku::vpravo);
  // The walks' nodes, where a contribution hangs off.
  std::vector<const t2Uzel*> navstivene = zapis.leva;
  navstivene.insert(navstivene.end(), zapis.prava.begin(), zapis.prava.end());
  std::int64_t nalezeno = 0;
  for (const tZapisKroku::tPrispevek& p : zapis.prispevky) {
    tKrok k;
    k.uzel = p.uzel;
    k.odX = p.odX;
    k.doX = p.doX;
    k.pocet = p.pocet;
    // Taken before this contribution is added: contributions of 2 and 3 points get `od` 0 and 2,
    // and `nalezeno` 2 and 5.
    k.od = nalezeno;
    // A node that already has a path was itself visited, so it can only be the leaf where a walk
    // or the descent ended. Any other contribution has to be a child of a walk's node.
    if (const auto it = cesty.find(p.uzel); it != cesty.end()) {
      if (!p.uzel->JeList()) Nesedi("příspěvek na cestě není list");
      k.druh = tDruhKroku::list;
      k.cesta = it->second;
    } else {
      k.druh = tDruhKroku::podstrom;
      bool nalezen = false;
      for (const t2Uzel* u : navstivene)
        if (Potomek(*u, p.uzel, cesty[u], k.cesta)) {
          nalezen = true;
          break;
        }
      if (!nalezen) Nesedi("příspěvek nevisí na cestě");
    }
    if (p.odX < dotaz.x1 || p.doX > dotaz.x2) Nesedi("příspěvek přesahuje x-rozsah");
    k.hloubkaY = HloubkaY(*p.uzel, dotaz.y1);
    nalezeno += p.pocet;
    k.nalezeno = nalezeno;
    kroky.push_back(std::move(k));
  }
  return kroky;
}

std::vector<tKrok> KrokyHledani(const t2Strom& strom, tObdelnik dotaz,
                                std::vector<tBod>& nalezene) {
  nalezene.clear();
  tZapisKroku zapis;
  strom.Hledej(dotaz.x1, dotaz.x2, dotaz.y1, dotaz.y2, nalezene, zapis);
  std::vector<tKrok> kroky = SestavKroky(strom.DejKoren(), zapis, dotaz);
  // Contributions stand last, so the final one carries the total. Without one there is no total to
  // compare.
  if (!kroky.empty() && kroky.back().JePrispevek() &&
      kroky.back().nalezeno != static_cast<std::int64_t>(nalezene.size()))
    Nesedi("součet příspěvků není počet nalezených");
  return kroky;
}

std::string KrokyCSV(const std::vector<tKrok>& kroky) {
  std::string text = "krok,druh,uzel,x_od,x_do,pocet\n";
  auto cislo = [&](std::int64_t n, char za) {
    // The longest 64-bit value, sign included, takes 20 characters, so the conversion always fits.
    // std::to_chars writes no terminating zero, hence the append up to the returned pointer.
    char b[24];
    text.append(b, std::to_chars(b, b + sizeof b, n).ptr);
    text.push_back(za);
  };
  for (std::size_t i = 0; i < kroky.size(); ++i) {
    const tKrok& k = kroky[i];
    cislo(static_cast<std::int64_t>(i + 1), ',');
    text += JmenoDruhu(k.druh);
    text.push_back(',');
    // Consists of 'L' and 'R' alone, so it needs no quoting; the root leaves the field empty, as
    // in "1,rozdeleni,,1,4,0".
    text += k.cesta;
    text.push_back(',');
    cislo(k.odX, ',');
    cislo(k.doX, ',');
    cislo(k.pocet, '\n');
  }
  return text;
}

std::vector<std::pair<std::int64_t, std::int64_t>>
RadkyKroku(const std::vector<tKrok>& kroky, std::size_t poloha, std::optional<tPoradi> poradi,
           const std::vector<tBod>& zobrazene, std::size_t nejvice) {
  std::vector<std::pair<std::int64_t, std::int64_t>> useky;
  std::vector<std::pair<std::int32_t, std::int32_t>> rozsahy;
  std::int64_t nalezeno = 0;
  // A `poloha` beyond the last step counts as all of them. The last contribution seen leaves its
  // running total in `nalezeno`.
  for (std::size_t i = 0; i < std::min(poloha, kroky.size()); ++i)
    if (kroky[i].JePrispevek()) {
      rozsahy.push_back({kroky[i].odX, kroky[i].doX});
      nalezeno = kroky[i].nalezeno;
    }
  if (nejvice == 0) return useky;
  // Runs must come in ascending order: one that starts where the last ended extends it, so [0, 3)
  // and [3, 5) become [0, 5). This works even when `nejvice` runs are held; only a new separate
  // run is then dropped.
  auto pridej = [&](std::int64_t od, std::int64_t po) {
    if (od >= po) return;
    if (!useky.empty() && useky.back().second == od)
      useky.back().second = po;
    else if (useky.size() < nejvice)
      useky.push_back({od, po});
  };
  if (!poradi) {
    // The answer's own order: the contributions' points are its first ones.
    pridej(0, std::min<std::int64_t>(nalezeno, static_cast<std::int64_t>(zobrazene.size())));
    return useky;
  }
  // The contributions cover disjoint x-ranges and their points lie in the y-interval already:
  // a found point is theirs when its x lies in one of the ranges.
  std::sort(rozsahy.begin(), rozsahy.end());
  if (*poradi == podleX) {
    for (const auto& [odX, doX] : rozsahy) {
      // Both ends of a range are inclusive: with x values 1, 2, 2, 3, 5 the range 2..3 gives the
      // rows [1, 4).
      const auto od = std::lower_bound(zobrazene.begin(), zobrazene.end(), odX,
                                       [](tBod b, std::int32_t x) { return b.x < x; });
      const auto po = std::upper_bound(od, zobrazene.end(), doX,
                                       [](std::int32_t x, tBod b) { return x < b.x; });
      pridej(od - zobrazene.begin(), po - zobrazene.begin());
    }
    return useky;
  }
  for (std::size_t r = 0; r < zobrazene.size() && useky.size() <= nejvice; ++r) {
    const std::int32_t x = zobrazene[r].x;
    // `za` is the first range starting beyond x, so only the one before it can hold x. With ranges
    // 1..3 and 6..9, x = 4 is tried against 1..3 and refused, x = 7 against 6..9 and taken.
    const auto za =
        std::upper_bound(rozsahy.begin(), rozsahy.end(), x,
                         [](std::int32_t v, const auto& rozsah) { return v < rozsah.first; });
    if (za != rozsahy.begin() && x <= std::prev(za)->second)
      pridej(static_cast<std::int64_t>(r), static_cast<std::int64_t>(r) + 1);
  }
  return useky;
}

// --- The build

namespace {
// The level a node was made on: one above its left child, a leaf on 0.
int Hladina(const t2Uzel& uzel) {
  int j = 0;
  // Only the left side tells the level, because a right child may be a carried node made lower
  // down. With 5 leaves the root is 3 steps above its leftmost leaf but 2 above its rightmost.
  for (const t2Uzel* u = &uzel; !u->JeList(); u = u->levy.get()) ++j;
  return j;
}

std::int64_t Bodu(const t2Uzel& uzel) {
  // A node without a secondary tree counts as holding no points.
  return uzel.strom ? uzel.strom->DejSeznam().DejPocet() : 0;
}

// Every node with the level it was made on and its first leaf, from the top down.
void Sber(const t2Uzel& uzel, std::int64_t prvni,
          std::map<std::pair<int, std::int64_t>, const t2Uzel*>& kam) {
  const int j = Hladina(uzel);
  // A carried node is filed once, under the level it was made on, not under those it was carried
  // through.
  kam[{j, prvni}] = &uzel;
  if (uzel.JeList()) return;
  Sber(*uzel.levy, prvni, kam);
  // The left child fills 2^(j-1) leaves, so the right one starts that much further: under a root
  // on level 3 it starts at leaf 4.
  if (uzel.pravy) Sber(*uzel.pravy, prvni + (std::int64_t{1} << (j - 1)), kam);
}
} // namespace

// Finds the index of the last leaf by going right and adding up the blocks passed on the left.
// With 5 leaves the root on level 3 adds 4, its right child has a single child and adds nothing,
// and the result is 4 + 1.
std::int64_t PocetListu(const t2Strom& strom) {
  const t2Uzel* u = strom.DejKoren();
  if (u == nullptr) return 0;
  // The left child of a node made on level j covers a full block of 2^(j-1) leaves.
  std::int64_t prvni = 0;
  while (!u->JeList()) {
    if (u->pravy) {
      prvni += std::int64_t{1} << (Hladina(*u) - 1);
      u = u->pravy.get();
    } else {
      u = u->levy.get();
    }
  }
  return prvni + 1;
}

std::vector<tKrokStavby> KrokyStavby(const t2Strom& strom, std::int64_t nejviceListu) {
  std::vector<tKrokStavby> kroky;
  const t2Uzel* koren = strom.DejKoren();
  if (koren == nullptr) return kroky;
  const std::int64_t listu = PocetListu(strom);
  // Tested before the nodes are gathered, so a large tree costs only the walk that counts its
  // leaves.
  if (listu > nejviceListu) return kroky;
  const tTvarStromu tvar = t2Strom::Tvar(listu);
  std::map<std::pair<int, std::int64_t>, const t2Uzel*> uzly;
  Sber(*koren, 0, uzly);
  // Finds the node made as number i of level j by its first leaf. A miss means the tree and the
  // shape computed from its leaf count disagree.
  auto najdi = [&](int j, std::int64_t i) -> const t2Uzel* {
    const auto it = uzly.find({j, tvar.Od(j, i)});
    if (it == uzly.end()) throw std::logic_error("Strom neodpovídá svému tvaru.");
    return it->second;
  };
  // Level j's queue: what was made there, and its carried last node from below.
  std::vector<const t2Uzel*> fronta;
  for (std::int64_t i = 0; i < listu; ++i) {
    const t2Uzel* u = najdi(0, i);
    fronta.push_back(u);
    kroky.push_back({0, i, tDruhStavby::list, u, nullptr, nullptr, u->klic, Bodu(*u)});
  }
  // Replays the queue: each level is built from the one below. Five leaves give 5 leaf steps, then
  // two pairs and a single, then a pair and a carried node, then the root: 11 steps.
  for (int j = 1; j <= tvar.Urovni(); ++j) {
    std::vector<const t2Uzel*> dalsi;
    for (std::size_t i = 0; i < fronta.size(); i += 2) {
      const auto index = static_cast<std::int64_t>(dalsi.size());
      tKrokStavby k;
      k.hladina = j;
      k.index = index;
      if (i + 1 < fronta.size()) {
        k.druh = tDruhStavby::par;
        k.uzel = najdi(j, index);
        k.levy = fronta[i];
        k.pravy = fronta[i + 1];
        // Compared by address with the queue's nodes, so a right child that was carried up must be
        // the very same node.
        if (k.uzel->levy.get() != k.levy || k.uzel->pravy.get() != k.pravy)
          throw std::logic_error("Strom neodpovídá svému tvaru.");
      } else if (j == 1) {
        k.druh = tDruhStavby::jediny;
        k.uzel = najdi(j, index);
        k.levy = fronta[i];
      } else {
        k.druh = tDruhStavby::neseny;
        // Taken from the queue, not through `najdi`, since `uzly` has it under a lower level.
        k.uzel = fronta[i];
      }
      k.klic = k.uzel->klic;
      k.bodu = Bodu(*k.uzel);
      dalsi.push_back(k.uzel);
      kroky.push_back(k);
    }
    fronta = std::move(dalsi);
  }
  return kroky;
}

// Works from the shape and the root alone, without visiting every node, so it has no limit on the
// leaves.
std::vector<tHladinaStavby> HladinyStavby(const t2Strom& strom) {
  std::vector<tHladinaStavby> hladiny;
  const t2Uzel* koren = strom.DejKoren();
  if (koren == nullptr) return hladiny;
  const tTvarStromu tvar = t2Strom::Tvar(PocetListu(strom));
  // The root's list holds all the points, and so do the lists of each level together, so one count
  // serves every level.
  const std::int64_t bodu = Bodu(*koren);
  for (int j = 0; j <= tvar.Urovni(); ++j) {
    tHladinaStavby h;
    h.hladina = j;
    h.uzlu = tvar.Uzlu(j);
    // On level 0 every leaf is newly made, so their number is used directly; `Novych`, `Neseny`
    // and `Jediny` are asked only from level 1 up.
    h.novych = j == 0 ? tvar.Listu() : tvar.Novych(j);
    h.neseny = j > 0 && tvar.Neseny(j);
    h.jediny = j == 1 && tvar.Jediny();
    h.bodu = bodu;
    hladiny.push_back(h);
  }
  return hladiny;
}
