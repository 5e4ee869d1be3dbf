// ZVWCLI and VNCSVI: the Closure Information and Set/Variable Information
// listings.
#include "text/information_listings.hpp"

#include <cerrno>
#include <string>

#include "closure/information_files.hpp"
#include "files/file_names.hpp"
#include "files/open_sequential.hpp"
#include "files/unit_pool.hpp"
#include "runctl/errors.hpp"
#include "runctl/io_failures.hpp"
#include "runctl/messages.hpp"

namespace qm {
namespace {

// n right-justified in w columns; false when it does not fit.
bool field(int64_t n, size_t w, std::string& out) {
  // The sign takes a column too. With w 5, 42 is appended as three blanks and 42, while 123456
  // returns false and leaves out unchanged.
  const std::string s = std::to_string(n);
  if (s.size() > w) return false;
  out += std::string(w - s.size(), ' ') + s;
  return true;
}

// Divides the variables between the two listings: ZVWCLI takes those that pass and VNCSVI those
// that do not. Both must keep using this one test, or a variable would be listed twice or not at
// all.
bool reported_letter(CChr s) { return eq(s, "c") || eq(s, "b"); }

}  // namespace

// Goes through the variables twice, first to count the reported ones so that the tables can be
// allocated, then to fill them. ENWCLI gets views of the arrays in rep, so these must stay
// allocated and unmoved during that call.
void ZVWCLI(CChr action, CChr filename, int32_t& unit, const ListingSets& sets,
            const ListingVariables& vars, const int32_t* exocounts, ReportedVariables& rep,
            int32_t dbvcsn, const CharArray& types, int32_t mmlist, Arr<const int32_t> exlst,
            const ListingSubsets& subsets, Chr err) {
  static constexpr const char* kWho = "ZVWCLI";
  const bool cli = eq(action, "cli");
  if (!cli && !eq(action, "svi")) {
    internal_error("E-Unexpected ACTION " + CChr(action).trimmed(), kWho, err);
    return;
  }
  unit = 0;
  KQUNIT("new", unit, err);
  if (failed(err, kWho)) return;
  KQUNIT("w132", unit, err);
  if (failed(err, kWho)) return;
  bool ok = false;
  OPFLPN(unit, filename, "new", "formatted", ok, err);
  if (failed(err, kWho)) return;
  if (!ok) {
    // The unit is given back with a separate error text, so the outcome of that call does not mix
    // with the open error put into err below.
    ErrText own;
    KQUNIT("end", unit, own);
    unit = 0;
    error_return("E-Unable to open Closure Info file", kWho, err);
    return;
  }

  // The reported variables, in working copies of the tables.
  int32_t n = 0;
  for (int32_t j = 1; j <= vars.nvar; ++j)
    if (reported_letter((*vars.status)(j))) ++n;
  // The tables get at least one entry even when no variable is reported; n keeps the true count
  // and is passed beside m.
  const int32_t m = n > 0 ? n : 1;
  rep.n = n;
  rep.names.allocate(15, {m});
  rep.labels.allocate(80, {m});
  rep.status.allocate(1, {m});
  rep.sizes.allocate({m});
  rep.nargs.allocate({m});
  rep.exo.allocate({m});
  rep.argsets.allocate({dbvcsn > 0 ? dbvcsn : 1});
  rep.nargsets = 0;
  int32_t i = 0, ncond = 0;
  int64_t offset = 0;
  for (int32_t j = 1; j <= vars.nvar; ++j) {
    const int32_t na = vars.nargs[j - 1];
    // Checked for skipped variables as well, because offset runs over the arguments of the whole
    // table.
    if (na < 0 || offset + na > vars.mmargs) {
      internal_error("E-Unexpected argument count", kWho, err);
      return;
    }
    const CChr st = (*vars.status)(j);
    if (reported_letter(st)) {
      ++i;
      rep.names(i).assign((*vars.names)(j));
      rep.labels(i).assign((*vars.labels)(j));
      rep.status(i).assign(st);
      rep.sizes(i) = vars.sizes[j - 1];
      rep.nargs(i) = na;
      // exocounts has entries for "c" only, so ncond advances only there: statuses c, b, c take
      // exocounts[0], 0 and exocounts[1].
      rep.exo(i) = eq(st, "c") ? exocounts[ncond++] : 0;
      // Tested before copying, so argsets is not overrun: with capacity 175 and 170 used, 5 more
      // arguments fit and 6 are an error.
      if (int64_t{rep.nargsets} + na > dbvcsn) {
        internal_error("E-DBVCSN error", kWho, err);
        return;
      }
      for (int32_t a = 0; a < na; ++a) rep.argsets(++rep.nargsets) = vars.argsets[offset + a];
    }
    // Must also advance past variables that are not reported, or the next reported one would get
    // their argument sets.
    offset += na;
  }

  ENWCLI(action, unit, sets.mmnst, sets.numst, *sets.stnm, Arr<const int32_t>(sets.ssz, sets.mmnst),
         *sets.stlb, *sets.stelst, Arr<const int32_t>(sets.elad, sets.mmnst), *sets.stelst,
         sets.mmel, *sets.stel, 0, m, n, rep.names, Arr<const int32_t>(rep.nargs.data(), m),
         rep.labels, Arr<const int32_t>(rep.sizes.data(), m), Arr<const int32_t>(rep.exo.data(), m),
         dbvcsn > 0 ? dbvcsn : 1, Arr<const int32_t>(rep.argsets.data(), dbvcsn > 0 ? dbvcsn : 1),
         mmlist, exlst, 1, rep.status, types, 1, subsets.mmnss, subsets.numss,
         Arr<const int32_t>(subsets.ssltsn, subsets.mmnss > 0 ? subsets.mmnss : 1),
         Arr<const int32_t>(subsets.ssbgsn, subsets.mmnss > 0 ? subsets.mmnss : 1), err);
  if (failed(err, kWho)) return;
  KQIEFN(0, unit, cli ? "Closure Information file is" : "Set/Variable Information file is", err);
  if (failed(err, kWho)) return;
}

void VNCSVI(CChr action, int32_t unit, const ListingVariables& vars, Chr err) {
  static constexpr const char* kWho = "VNCSVI";
  if (!eq(action, "svi")) {
    internal_error("E-Unexpected ACTION", kWho, err);
    return;
  }
  // Returns false once err is set, which lets each caller stop at the first line that fails.
  auto line = [&](const std::string& text) {
    KQTOG("u", unit, "%t", R"(\x)", R"(\x)", text, " ", " ", 0, 0, 0.0f, 0.0f, err);
    return !failed(err, kWho);
  };
  // Reports a number too wide for its columns as EOVERFLOW. Lines written before it stay in the
  // listing.
  auto too_wide = [&]() {
    KQIWER(EOVERFLOW, err);
    PERETM(kWho, err);
  };
  // The count stands ahead of the variable lines, so it needs a pass of its own.
  int32_t count = 0;
  for (int32_t j = 1; j <= vars.nvar; ++j)
    if (!reported_letter((*vars.status)(j))) ++count;
  if (!line("#NCVARIABLES")) return;
  std::string head;
  if (!field(count, 5, head)) return too_wide();
  if (!line(head)) return;
  int64_t offset = 0;
  for (int32_t j = 1; j <= vars.nvar; ++j) {
    const int32_t na = vars.nargs[j - 1];
    if (na < 0 || offset + na > vars.mmargs) {
      internal_error("E-Unexpected argument count", kWho, err);
      return;
    }
    if (!reported_letter((*vars.status)(j))) {
      std::string l;
      // The number is the position in the full variable table, not within this section: with
      // statuses c, B the only line here is numbered 2.
      if (!field(j, 5, l)) return too_wide();
      // Text<15> gives the name a fixed width, so the size field starts in the same column on each
      // line.
      l += " " + Text<15>((*vars.names)(j)).str() + " ";
      if (!field(vars.sizes[j - 1], 10, l)) return too_wide();
      l += " ";
      if (!field(na, 5, l)) return too_wide();
      l += " s" + (*vars.labels)(j).trimmed();
      if (!line(l)) return;
      if (na > 0) {
        std::string a;
        for (int32_t k = 0; k < na; ++k)
          if (!field(vars.argsets[offset + k], 5, a)) return too_wide();
        if (!line(a)) return;
      }
    }
    offset += na;
  }
}

}  // namespace qm
