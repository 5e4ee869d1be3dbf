// The Auxiliary Table file (see auxiliary_table.hpp).  Arrays are written in
// the order in which the program reads them; the readers find them by
// header, so the order is for the reader of a dump only.
#include "auxiliary_table.hpp"

#include <vector>

#include "file_output.hpp"
#include "model_tables.hpp"

namespace qm::instance {

namespace {

using Strings = std::vector<std::string>;
using Ints = std::vector<int32_t>;

// The header becomes part of the description, so "CSNM" gives "Auxiliary table CSNM".
std::string long_name(const char* header) { return std::string("Auxiliary table ") + header; }

// Writers that stop at the first error (ok false from then on).
struct Out {
  // Copied when Out is built, so the file has to be open by then.
  int32_t unit;
  Chr err;
  // Held by reference: the caller's set must outlive this object, as it does within
  // write_auxiliary_table.
  const std::set<std::string>& omit;
  // Reads the shared err. Once a put_ call sets a fatal error, the later calls on Out do nothing,
  // which is why the table functions below make no checks of their own.
  bool ok() const { return !isfatal(err); }
  void strings(const char* header, const Strings& v, int32_t slen) {
    if (!ok() || omit.count(header) > 0) return;
    put_strings(unit, header, v, slen, long_name(header), err);
  }
  void ints(const char* header, const Ints& v) {
    if (!ok() || omit.count(header) > 0) return;
    put_ints(unit, header, v, long_name(header), err);
  }
  // The values of v run column by column: with zero-based row r and column c, the entry stands at
  // c * nrow + r.
  void matrix(const char* header, const Ints& v, int32_t nrow, int32_t ncol) {
    if (!ok() || omit.count(header) > 0) return;
    put_int_matrix(unit, header, v, nrow, ncol, long_name(header), err);
  }
};

// n must not be negative, since the cast would turn it into a huge length.
Strings repeat(const std::string& s, int32_t n) { return Strings(static_cast<size_t>(n), s); }
Ints repeat_int(int32_t x, int32_t n) { return Ints(static_cast<size_t>(n), x); }

// Groups are numbered from 1. A number with no active group keeps a blank type in IGTP and a count
// of 0 in NCSR, so both arrays have kNumGroup entries whatever is active.
void statement_groups(Out& o) {
  Strings igtp = repeat("  ", kNumGroup);
  Ints ncsr = repeat_int(0, kNumGroup), csri;
  for (const Group& g : active_groups()) {
    igtp[static_cast<size_t>(g.number - 1)] = g.type;
    ncsr[static_cast<size_t>(g.number - 1)] = static_cast<int32_t>(g.entries.size());
  }
  // The entries group after group, in group order.
  std::vector<const Group*> byno(static_cast<size_t>(kNumGroup + 1), nullptr);
  // The addresses are used after this loop, so active_groups() has to give a reference to a
  // lasting container and not a fresh copy.
  for (const Group& g : active_groups()) byno[static_cast<size_t>(g.number)] = &g;
  // CSRI has no separators; a group's part is found by adding up NCSR over the groups before it.
  // With counts 2, 0 and 3, group 3 holds positions 3 to 5. This works only if the entries follow
  // the group numbers, whatever order active_groups() has.
  for (int32_t k = 1; k <= kNumGroup; ++k)
    if (byno[static_cast<size_t>(k)])
      csri.insert(csri.end(), byno[static_cast<size_t>(k)]->entries.begin(), byno[static_cast<size_t>(k)]->entries.end());
  o.strings("IGTP", igtp, 2);
  o.ints("NCSR", ncsr);
  o.ints("CSRI", csri);
}

// Per-coefficient arrays are filled in coefficient number order. CSTN joins the set numbers of all
// coefficients, and CNIN tells how many belong to each: with counts 2, 0, 1 the third
// coefficient's set is at position 3.
void coefficient_tables(Out& o) {
  Strings csnm, csnu, cslb;
  Ints cnin, cstn, csdi, dwkp;
  for (int32_t c = 1; c <= kNumCoef; ++c) {
    const Coefficient& co = coefficients()[static_cast<size_t>(c - 1)];
    csnm.push_back(co.name);
    cnin.push_back(static_cast<int32_t>(co.sets.size()));
    cstn.insert(cstn.end(), co.sets.begin(), co.sets.end());
    csnu.push_back(needed_in_simulation(c) ? "y" : "n");
    // Both ends count: coefficients 27 and 34 get 0, while 26 and 35 would get 1.
    csdi.push_back(c >= 27 && c <= 34 ? 0 : 1);
    cslb.push_back(coefficient_label(c));
    dwkp.push_back(has_update_array(c) ? 1 : 0);
  }
  o.strings("CSNM", csnm, 12);
  o.ints("CNIN", cnin);
  o.ints("CSTN", cstn);
  o.strings("CSOW", repeat("n", kNumCoef), 1);
  o.strings("CSTP", repeat("r", kNumCoef), 1);
  o.ints("CSPS", repeat_int(1, kNumCoef));
  o.strings("CSAS", repeat("a", kNumCoef), 1);
  o.strings("CSNU", csnu, 1);
  o.ints("CSMD", repeat_int(0, kNumCoef));
  o.ints("CSMC", repeat_int(0, kNumCoef));
  o.ints("CSDI", csdi);
  o.strings("CSLB", cslb, 80);
  o.ints("CSRP", repeat_int(0, kNumCoef));
  // The braces make a list of one element, so this array is the single value 1; likewise NUCS
  // below is one value and not 89 entries.
  o.ints("TPCR", {1});
  o.strings("CSRT", {"n"}, 1);
  o.ints("NUCS", {89});
  o.strings("CSRC", repeat("n", kNumCoef), 1);
  o.ints("DWKP", dwkp);
}

void set_tables(Out& o) {
  Strings stnm, stlb, steh;
  for (int32_t k = 1; k <= kNumSet; ++k) {
    const SetDef& s = sets()[static_cast<size_t>(k - 1)];
    stnm.push_back(s.name);
    stlb.push_back(s.label);
    // Gives EL07 for 7 and EL10 for 10, filling the width of 4. sweep_statements builds the same
    // names for the statement file, so a change here has to be made there too.
    steh.push_back(k < 10 ? "EL0" + std::to_string(k) : "EL" + std::to_string(k));
  }
  o.strings("STNM", stnm, 12);
  // The set records of the statement file carry the same 0 as SZUB0; the two must stay equal.
  o.ints("SZUB", repeat_int(0, kNumSet));
  o.ints("ELAD", repeat_int(0, kNumSet));
  o.strings("STLB", stlb, 80);
  o.strings("STEH", steh, 4);
  o.ints("STEF", repeat_int(1, kNumSet));
  // Every set's element names are read from SETDEFS (EL01 ... EL10) during the run.
  o.strings("ELST", repeat("r", kNumSet), 1);
  o.strings("STTP", repeat("n", kNumSet), 1);
  o.ints("STIS", repeat_int(0, kNumSet));
  o.ints("STIE", repeat_int(0, kNumSet));
  o.ints("STSI", repeat_int(0, kNumSet));
  o.ints("STEI", repeat_int(0, kNumSet));
  o.strings("STTM", repeat(" ", kNumSet), 6);

  Ints ssls, ssbs, ssef;
  Strings sseh;
  for (const SubsetDef& s : subsets()) {
    ssls.push_back(s.small);
    ssbs.push_back(s.big);
    ssef.push_back(s.file);
    sseh.push_back(s.header);
  }
  o.ints("SSLS", ssls);
  o.ints("SSBS", ssbs);
  o.ints("SSEF", ssef);
  o.strings("SSEH", sseh, 4);
  Ints ssms = repeat_int(0, kNumSubset);
  // One entry more than there are subsets: kNumSubset zeros, then this 1.
  ssms.push_back(1);
  o.ints("SSMS", ssms);
}

void file_tables(Out& o) {
  Strings fltp, flfm, flln, flus;
  // These four arrays take their length from logical_files() and the others below from kNumFile,
  // so the two must agree.
  for (const LogicalFile& f : logical_files()) {
    fltp.push_back(f.type);
    flfm.push_back(std::string(1, f.form));
    flln.push_back(f.name);
    flus.push_back(std::string(1, f.updated));
  }
  flus.push_back("n");  // the extra-data row: nothing read from the terminal
  o.strings("FLSM", repeat("y", kNumFile), 1);
  o.strings("FLTP", fltp, 3);
  o.strings("FLST", repeat(" ", kNumFile), 1);
  o.strings("FLFM", flfm, 1);
  o.strings("FLLN", flln, 20);
  o.strings("FLAN", repeat(" ", kNumFile), 40);
  o.strings("FLTO", repeat("row", kNumFile), 3);
  o.strings("FLSP", repeat(" ", kNumFile), 1);
  o.ints("FLDR", repeat_int(0, kNumFile));
  o.strings("FLUS", flus, 1);
}

void read_tables(Out& o) {
  // One row per READ and seven columns, one per argument place; places the coefficient does not
  // use stay 0.
  Ints rdfn, rdag(static_cast<size_t>(kNumRead * 7), 0);
  Strings rdin, rdhd;
  for (int32_t k = 1; k <= kNumRead; ++k) {
    const ReadDef& r = reads()[static_cast<size_t>(k - 1)];
    rdfn.push_back(r.file);
    rdin.push_back(std::string(1, r.rdin));
    rdhd.push_back(r.header);
    const auto& st = coefficients()[static_cast<size_t>(r.coef - 1)].sets;
    // Stores column by column, as matrix() expects: the second set (a = 1) of READ 3 goes to index
    // kNumRead + 2. A coefficient with more than seven sets would run past the end.
    for (size_t a = 0; a < st.size(); ++a) rdag[a * kNumRead + static_cast<size_t>(k - 1)] = st[a];
  }
  o.ints("RDDR", repeat_int(0, kNumRead));
  o.ints("RDFN", rdfn);
  o.matrix("RDAG", rdag, kNumRead, 7);
  o.strings("RDIN", rdin, 1);
  o.strings("RDHD", rdhd, 4);
  o.ints("TRF1", {});
  o.ints("TRF2", {});
  o.strings("TRHD", {}, 4);
  Ints wrfn;
  Strings wrhd;
  for (const ShowDef& s : shows()) {
    // shows() also holds displays, which are skipped here. The conversion to std::string makes
    // this compare the text and not two pointers.
    if (std::string(s.action) != "wr") continue;
    wrfn.push_back(s.file);
    wrhd.push_back(s.header);
  }
  o.ints("WRFN", wrfn);
  o.strings("WRHD", wrhd, 4);
  o.matrix("CSDM", repeat_int(0, kNumCoef * 7), kNumCoef, 7);
  o.ints("UCWS", repeat_int(0, kNumCoef + 1));
}

// VSTN and ESTN join set numbers as CSTN does, with VNIN and ENIN as the counts. The BPNF block of
// the statement file states vstn_length() and estn_length(), which have to match what is gathered
// here.
void variable_tables(Out& o) {
  Strings vcnm, vcst, vclb, cvtp, bvtp;
  Ints vnin, vstn;
  for (const Variable& v : variables()) {
    vcnm.push_back(v.name);
    vcst.push_back(std::string(1, v.status));
    vnin.push_back(static_cast<int32_t>(v.sets.size()));
    vstn.insert(vstn.end(), v.sets.begin(), v.sets.end());
    vclb.push_back(std::string("variable ") + v.name);
    // CVTP and BVTP skip variables of other statuses, so they are not indexed by variable number.
    // One 'c' variable followed by one 'b' gives CVTP one entry and BVTP two.
    if (v.status == 'c') cvtp.push_back(std::string(1, v.type));
    if (v.status == 'c' || v.status == 'b') bvtp.push_back(std::string(1, v.type));
  }
  o.strings("VCNM", vcnm, 15);
  o.strings("VCST", vcst, 1);
  o.ints("VNIN", vnin);
  o.ints("VSTN", vstn);
  o.strings("VCPG", repeat(" ", kNumVar), 1);
  o.strings("VCLB", vclb, 80);
  Ints ncsv = repeat_int(0, kNumVar);
  // The whole length of CSMV is counted under the first variable and the rest stay 0, so NCSV
  // still adds up to csmv_length().
  ncsv[0] = csmv_length();
  o.ints("NCSV", ncsv);
  o.ints("CSMV", equation_coefficients());
  o.ints("VCLV", repeat_int(0, kNumVar));
  o.strings("VCLC", repeat(" ", kNumVar), 16);
  o.strings("CVTP", cvtp, 1);
  o.strings("BVTP", bvtp, 1);

  Strings eqnm, eqlb, eqst;
  Ints enin, estn;
  for (const Equation& e : equations()) {
    eqnm.push_back(e.name);
    eqlb.push_back(std::string("equation ") + e.name);
    eqst.push_back(std::string(1, e.status));
    enin.push_back(static_cast<int32_t>(e.sets.size()));
    estn.insert(estn.end(), e.sets.begin(), e.sets.end());
  }
  o.strings("EQNM", eqnm, 20);
  o.strings("EQLB", eqlb, 80);
  o.strings("EQST", eqst, 1);
  o.ints("ENIN", enin);
  o.ints("ESTN", estn);
  o.strings("EQPG", repeat(" ", kNumEq), 1);
  o.matrix("VCDM", repeat_int(0, kNumVar * 7), kNumVar, 7);
  o.ints("VCWS", repeat_int(0, kNumVar + 1));
  o.matrix("CPIN", {}, 11, 0);
  o.strings("CPCH", {}, 63);
}

}  // namespace

void write_auxiliary_table(const std::string& path, Chr err, const std::set<std::string>& omit) {
  int32_t u = 0;
  open_new_header_file(path, u, err);
  if (failed(err, "write_auxiliary_table")) return;
  // Built after the open, because it copies the unit number that the open sets.
  Out o{u, err, omit};
  // The statement file's BPNF block carries the same stamp at the same width of 40.
  o.strings("DTXT", {kCreationStamp}, 40);
  o.strings("90CD", {"y"}, 1);
  statement_groups(o);
  coefficient_tables(o);
  set_tables(o);
  file_tables(o);
  read_tables(o);
  variable_tables(o);
  // One check serves all the arrays above, since Out skips everything after the first fatal error.
  if (failed(err, "write_auxiliary_table")) return;
  close_new_header_file(u, err);
  if (failed(err, "write_auxiliary_table")) return;
}

}  // namespace qm::instance
