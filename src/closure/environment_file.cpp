// The Environment file: writer and reader.
#include "closure/environment_file.hpp"

#include <string>
#include <vector>

#include "closure/old_file_variables.hpp"
#include "closure/pointer_blocks.hpp"
#include "files/model_identifier.hpp"
#include "files/record_layout.hpp"
#include "files/saved_file_checks.hpp"
#include "runctl/errors.hpp"
#include "runctl/io_failures.hpp"
#include "runctl/messages.hpp"

namespace qm {

namespace {

constexpr const char* kTag = "    ";

}  // namespace

void WREN4(int32_t unit, CChr modelname, int32_t version, CChr identifier, int32_t NVAR,
           const CharArray& names, Arr<const int32_t> sizes, Arr<const int32_t> exocounts,
           Arr<const int32_t> endcounts, int32_t mmlist, int32_t exoT,
           Arr<const int32_t> exolist, int32_t endT, Arr<const int32_t> endlist, int32_t mmrli,
           int32_t mmrlch, Chr err) {
  const Text<8> name(modelname);
  const Text<60> ident(identifier);
  const int32_t v = version;
  int32_t st = records::write(unit, "MODL", 4);
  if (st == 0) {
    st = records::write(unit, {{kTag, 4}, {name.data(), name.len()}, {&v, 4},
                               {ident.data(), ident.len()}});
  }
  if (st != 0) {
    KQWERR(unit, st, err);
    PERETM("WREN4", err);
    return;
  }
  WRVARS(unit, NVAR, NVAR, names, sizes, mmrli, mmrlch, kTag, err);
  if (failed(err, "WREN4")) return;
  WRPTR(unit, "OREX", kTag, mmrli, NVAR, NVAR, exocounts, exoT, mmlist, exolist, err);
  if (failed(err, "WREN4")) return;
  WRPTR(unit, "ORND", kTag, mmrli, NVAR, NVAR, endcounts, endT, mmlist, endlist, err);
  if (failed(err, "WREN4")) return;
}

namespace {

// Each list is sound on its own (RPTRD); together they must split every
// variable's components, each component exogenous or endogenous and not
// both, as every closure the program saves does.  A damaged file can give
// lists that do not (one changed entry makes a component both and another
// neither), and would be taken as a valid closure with other results.
void check_split(int32_t unit, int32_t NVAR, const CharArray& names, Arr<const int32_t> sizes,
                 Arr<const int32_t> exocounts, Arr<const int32_t> exolist, Arr<const int32_t> endcounts,
                 Arr<const int32_t> endlist, Chr err) {
  std::vector<char> exogenous;
  int32_t pe = 0, pn = 0;  // where the variable's entries start in each list
  for (int32_t i = 1; i <= NVAR; ++i) {
    const int32_t n = sizes(i), ex = exocounts(i), en = endcounts(i);
    const std::string name = names(i).trimmed();
    if (ex + en != n) {
      return damaged_file(unit, "", "variable '" + name + "' has " + std::to_string(n) +
                          " components, but " + std::to_string(ex) + " exogenous and " + std::to_string(en) +
                          " endogenous ones",
                          "RDEN4", err);
    }
    if (ex == 0 || en == 0) continue;  // wholly one or the other: no entries
    exogenous.assign(static_cast<size_t>(n) + 1, 0);
    for (int32_t k = 0; k < ex; ++k) exogenous[static_cast<size_t>(exolist(pe + k + 1))] = 1;
    for (int32_t k = 0; k < en; ++k) {
      const int32_t c = endlist(pn + k + 1);
      if (!exogenous[static_cast<size_t>(c)]) continue;
      return damaged_file(unit, "", "component " + std::to_string(c) + " of variable '" + name +
                          "' is both exogenous and endogenous",
                          "RDEN4", err);
    }
    pe += ex;
    pn += en;
  }
}

}  // namespace

void RDEN4(int32_t unit, Chr modelname, int32_t& version, Chr identifier, int32_t mmvar,
           CChr mmvarname, int32_t mmcomp, CChr mmcompname, int32_t& NVAR, CharArray& names,
           Arr<int32_t> sizes, Arr<int32_t> exocounts, Arr<int32_t> endcounts, int32_t mmlist,
           CChr listname, int32_t& exoT, Arr<int32_t> exolist, int32_t& endT,
           Arr<int32_t> endlist, bool echo, Chr err) {
  [&] {
    // The model record is read at its own field lengths, whatever the
    // lengths of the caller's fields.
    Text<8> name;
    Text<60> ident;
    Text<4> work;
    RMODEL(unit, name, version, ident, work, err);
    if (failed(err, "RDEN4")) return;
    modelname.assign(name);
    identifier.assign(ident);
    if (echo) {
      KQTO(" INFORMATION FROM THE OLD FILE IS AS FOLLOWS:", err);
      if (failed(err, "RDEN4")) return;
      TMODEL(0, name, version, ident, err);
      if (failed(err, "RDEN4")) return;
    }
    RDVARS(unit, mmvar, mmvarname, mmcomp, mmcompname, NVAR, names, sizes, kTag, work, err);
    if (failed(err, "RDEN4")) return;
    const Arr<const int32_t> known(sizes.data(), NVAR);
    RPTRD(unit, "OREX", NVAR, known, exocounts, exoT, mmlist, listname, exolist, kTag, work, err);
    if (failed(err, "RDEN4")) return;
    RPTRD(unit, "ORND", NVAR, known, endcounts, endT, mmlist, listname, endlist, kTag, work, err);
    if (failed(err, "RDEN4")) return;
    check_split(unit, NVAR, names, known, Arr<const int32_t>(exocounts.data(), NVAR),
                Arr<const int32_t>(exolist.data(), exoT), Arr<const int32_t>(endcounts.data(), NVAR),
                Arr<const int32_t>(endlist.data(), endT), err);
  }();
  name_refused_file(unit, err);
}

}  // namespace qm
