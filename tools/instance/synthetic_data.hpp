// The seeded generator of the model's synthetic data base: the element
// names and orders of the ten sets, the subset maps, and the 31 data
// coefficients, built from whole numbers so that every accounting identity
// the formulas rely on holds exactly in single precision (docs/INSTANCE.md,
// sections 2 and 6).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace qm::instance {

// The parameters of one case.
struct CaseDef {
  std::string name;
  int32_t n1 = 2, n2 = 1, n7 = 0, n8 = 1, n9 = 1, n10 = 1;  // AREA, WARE, RESTIED, RESFREE, BUILDER, STOCKRES
  uint64_t seed = 1;
  bool taxes = true;
  int32_t cap = 16;
  // A variant that spoils one thing on purpose (blank: none):
  // "zero-viws", "zero-govexp", "zero-vpa", "nan-vst".
  std::string spoil{};
};

// The preset cases "tiny", "shape", "bench-m", "bench-l" and "bench-xl";
// false for any other name.
bool preset_case(const std::string& name, CaseDef& casedef);
// The names of the presets, in order.
std::vector<std::string> preset_names();

// Element k (from 1) of a set of setsize elements whose names begin with
// prefix: the number with leading zeros, at least two digits and as many as
// the set's size has ("bild02", "ware123" when the set has 100 or more).
std::string element_name(const char* prefix, int32_t k, int32_t setsize);

// The random stream of a case (a 64-bit state moved by a fixed odd step and
// mixed on output).
class Stream {
public:
  explicit Stream(uint64_t seed) : state_(seed) {}
  uint64_t next();
  // lo + next() mod (hi - lo + 1); hi >= lo.
  int64_t draw(int64_t lo, int64_t hi);
private:
  uint64_t state_;
};

// Splits a whole total into whole parts in proportion to the weights (all
// >= 0, their sum > 0): floors first, then +1 to the largest remainders, the
// lower index first among equal remainders.
std::vector<int64_t> partition(int64_t total, const std::vector<int64_t>& weights);

// The generated data base of one case.
struct DataBase {
  CaseDef casedef;
  int32_t magnitude = 0;                 // M
  std::array<int32_t, 11> size{};        // sizes of sets 1..10 (index 0 unused)
  // Element names of each set in file order.
  std::array<std::vector<std::string>, 11> names;
  // Relation s (1..10): for each element of the small set, in file order,
  // its position (1-based) in the big set's file order.
  std::array<std::vector<int32_t>, 11> map;
  // Values of the data coefficients 1..23 and 27..34 in file order, first
  // index fastest over the coefficient's sets (index = coefficient number).
  std::array<std::vector<float>, 35> values;
  // Figures of the generator's own checks, by area (natural order = file
  // order of set 1): saving, net investment, trade balance, investment,
  // income of set 10.
  std::vector<int64_t> save, netinv, tb, reginv, stockinc;
};

// Builds the data base of the case; "" on success, else the reason the case
// is refused (sizes out of range, a bound of exactness broken, a failed
// identity, no acceptable element order).
std::string generate(const CaseDef& casedef, DataBase& db);

}  // namespace qm::instance
