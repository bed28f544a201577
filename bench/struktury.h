// The structures under comparison, each behind the same small adapter:
//
//   using tVstup = ...;                            the structure's own input container
//   static tVstup Priprav(const std::vector<tBod>&); made outside the timed build
//   explicit S(tVstup&);                           the build (timed); may sort or consume its input
//   std::size_t Dotaz(const tObdelnik&);           the query as a user would write it (timed);
//                                                  returns how many points it found
//   void Vypis(const tObdelnik&, std::vector<tBod>&); the same query, its points as tBod, for the
//                                                  check against the scan (not timed)
//
// Each adapter keeps the output container a user would reuse (a vector it clears) as a member, so
// that a steady-state query allocates only where the structure itself makes it allocate. The
// query rectangle is closed on all four sides, like t2Strom::Hledej; peers with half-open ranges
// get the upper bounds one higher, which the coordinates (below 2^30) always allow.
#pragma once

#include "sady.h"
#include "uSeznam.h"

#if POROVNANI_S_T2STROM
#include "nas_strom.h"
#endif

// The peers' headers are system headers already (/usr/include); the pragmas keep it so should
// they ever come from elsewhere.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <CGAL/Fuzzy_iso_box.h>
#include <CGAL/Kd_tree.h>
#include <CGAL/Range_segment_tree_traits.h>
#include <CGAL/Range_tree_k.h>
#include <CGAL/Search_traits_2.h>
#include <CGAL/Simple_cartesian.h>
#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>
#pragma GCC diagnostic pop

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <vector>

// The points in a peer's own point type, built from (x, y).
template <class Vstup> Vstup Preved(const std::vector<tBod>& body) {
  Vstup v;
  v.reserve(body.size());
  for (tBod b : body) v.emplace_back(b.x, b.y);
  return v;
}

// The scan over a vector (uSken.h): the check's own algorithm, measured as a structure too.
struct tPlnySken {
  static constexpr const char* jmeno = "scan";
  using tVstup = std::vector<tBod>;
  static tVstup Priprav(const std::vector<tBod>& body) { return body; }

  explicit tPlnySken(tVstup& vstup) : body(vstup) {}

  std::size_t Dotaz(const tObdelnik& o) {
    vystup.clear();
    Sken(body, o, vystup);
    return vystup.size();
  }
  void Vypis(const tObdelnik& o, std::vector<tBod>& kam) {
    Dotaz(o);
    kam.assign(vystup.begin(), vystup.end());
  }

  std::vector<tBod> body;
  std::vector<tBod> vystup;
};

// Boost.Geometry's R-tree, bulk-loaded by its packing constructor (sort-tile-recursive packing;
// the R*-tree parameters matter only for later insertions, the node capacity of 16 for both).
struct tBoostRStrom {
  static constexpr const char* jmeno = "boost_rtree";
  using tBod2 = boost::geometry::model::point<std::int32_t, 2, boost::geometry::cs::cartesian>;
  using tBox = boost::geometry::model::box<tBod2>;
  using tStrom = boost::geometry::index::rtree<tBod2, boost::geometry::index::rstar<16>>;
  using tVstup = std::vector<tBod2>;

  static tVstup Priprav(const std::vector<tBod>& body) { return Preved<tVstup>(body); }

  explicit tBoostRStrom(tVstup& vstup) : strom(vstup.begin(), vstup.end()) {}

  std::size_t Dotaz(const tObdelnik& o) {
    vystup.clear();
    // `intersects` of a point and a box includes the box's boundary.
    strom.query(boost::geometry::index::intersects(tBox(tBod2(o.x1, o.y1), tBod2(o.x2, o.y2))),
                std::back_inserter(vystup));
    return vystup.size();
  }
  void Vypis(const tObdelnik& o, std::vector<tBod>& kam) {
    Dotaz(o);
    kam.clear();
    for (const tBod2& b : vystup)
      kam.push_back({boost::geometry::get<0>(b), boost::geometry::get<1>(b)});
  }

  tStrom strom;
  tVstup vystup;
};

// CGAL's kernel over the same 32-bit integers: exact, and the smallest points CGAL can hold.
using tCgalJadro = CGAL::Simple_cartesian<std::int32_t>;

// CGAL's two-level range tree. Its window is half-open, [low, high), in both coordinates.
struct tCgalRozsahovyStrom {
  static constexpr const char* jmeno = "cgal_range_tree";
  using tTraits = CGAL::Range_segment_tree_set_traits_2<tCgalJadro>;
  using tStrom = CGAL::Range_tree_2<tTraits>;
  using tKlic = tTraits::Key;
  using tVstup = std::vector<tKlic>;

  static tVstup Priprav(const std::vector<tBod>& body) { return Preved<tVstup>(body); }

  // The construction sorts the input range in place, which is why each build gets a fresh copy.
  explicit tCgalRozsahovyStrom(tVstup& vstup) : strom(vstup.begin(), vstup.end()) {}

  std::size_t Dotaz(const tObdelnik& o) {
    vystup.clear();
    const tTraits::Interval okno(tKlic(o.x1, o.y1), tKlic(o.x2 + 1, o.y2 + 1));
    strom.window_query(okno, std::back_inserter(vystup));
    return vystup.size();
  }
  void Vypis(const tObdelnik& o, std::vector<tBod>& kam) {
    Dotaz(o);
    kam.clear();
    for (const tKlic& k : vystup) kam.push_back({k.x(), k.y()});
  }

  tStrom strom;
  tVstup vystup;
};

// CGAL's kd-tree (sliding midpoint, buckets of 10), searched with a box of zero fuzziness, which
// is closed. The tree builds itself lazily on the first search; the build here forces it.
struct tCgalKdStrom {
  static constexpr const char* jmeno = "cgal_kd_tree";
  using tTraits = CGAL::Search_traits_2<tCgalJadro>;
  using tStrom = CGAL::Kd_tree<tTraits>;
  using tBox = CGAL::Fuzzy_iso_box<tTraits>;
  using tBod2 = tCgalJadro::Point_2;
  using tVstup = std::vector<tBod2>;

  static tVstup Priprav(const std::vector<tBod>& body) { return Preved<tVstup>(body); }

  explicit tCgalKdStrom(tVstup& vstup) : strom(vstup.begin(), vstup.end()) { strom.build(); }

  std::size_t Dotaz(const tObdelnik& o) {
    vystup.clear();
    strom.search(std::back_inserter(vystup), tBox(tBod2(o.x1, o.y1), tBod2(o.x2, o.y2), 0));
    return vystup.size();
  }
  void Vypis(const tObdelnik& o, std::vector<tBod>& kam) {
    Dotaz(o);
    kam.clear();
    for (const tBod2& b : vystup) kam.push_back({b.x(), b.y()});
  }

  tStrom strom;
  tVstup vystup;
};
