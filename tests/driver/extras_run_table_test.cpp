// The extra statements of the Command file in whole runs, as a table: each
// row a Command file of the tiny data base with several extra statements
// (every kind of SET and SUBSET, FILE, WRITE and DISPLAY to the terminal, a
// text file and a Header Array file, TRANSFER of one header, UNREAD and
// UNWRITTEN; each kind last of its group in one row and followed by others
// in another), run as a check run (no simulation) and as Euler 2-4-6,
// Gragg 2-4-6 and Johansen simulations.  Each run is judged by what it
// wrote: the element names of every set written, wherever it was written;
// the arrays transferred, equal to their sources; and the model's own
// report and the updated data, equal to those of the same run without the
// extra statements.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "file_output.hpp"
#include "ha_file_reads.hpp"
#include "run_process.hpp"

namespace {

using namespace qm::drivertest;

// How a run is made: its own lines of the Command file, after the files.
struct Method {
  const char* name;
  bool simulates;
  std::string lines;
};

const std::string kSimulation = "updated file BASEDATA = upd.har ;\nsolution file = sim ;\n"
                                "verbal description = population up by 1 per cent ;\n" +
                                kStandardClosure + "rest endogenous ;\nshock pop = uniform 1 ;\n";

const Method kMethods[] = {
    {"check", false, "simulation = no ;\n"},
    {"euler-2-4-6", true, "method = euler ;\nsteps = 2 4 6 ;\n" + kSimulation},
    {"gragg-2-4-6", true, "method = gragg ;\nsteps = 2 4 6 ;\n" + kSimulation},
    {"johansen", true, "method = johansen ;\n" + kSimulation},
};

std::string command_file(const Method& m, const std::vector<std::string>& extras) {
  const std::string d = QM_EXAMPLES_DIR;
  std::string cmf = "file SETDEFS = " + d + "/tiny-sets.har ;\nfile BASEDATA = " + d +
                    "/tiny-data.har ;\nfile REPORT = report.har ;\n" + m.lines;
  for (const std::string& l : extras) cmf += l + "\n";
  return cmf;
}

// Where a set's elements were written: a header of xout.har, the text file
// xout.txt, or the terminal.
enum class Place { header, text, terminal };

struct Written {
  Place place;
  const char* what;  // the header, or the set's name
  std::vector<std::string> names;
};

// An array the run copied: its header on the file written and the file it
// came from ("sets" or "data": the data base's SETDEFS or BASEDATA).
struct Copied {
  const char* file;
  const char* header;
  const char* from;
};

struct Row {
  const char* name;
  std::vector<std::string> extras;
  std::vector<Written> sets;
  std::vector<Copied> copies;
  std::vector<std::string> simulation_extras;  // only in the simulations
};

const std::string kFiles[] = {R"(xfile (new) XOUT "xout.har" ;)",
                              R"(xfile (new, text) XTXT "xout.txt" ;)",
                              R"(xfile (new) XUNR "xunr.har" ;)",
                              R"(xfile (new) XUNW "xunw.har" ;)"};

std::vector<std::string> with_files(std::vector<std::string> extras) {
  extras.insert(extras.begin(), std::begin(kFiles), std::end(kFiles));
  return extras;
}

const Row kRows[] = {
    // Sets whose names come at run time (read from a file, intertemporal)
    // before listed ones; a product last of the SET statements; TRANSFER of
    // one header last.
    {"run-time-sets-then-lists-product-last",
     with_files({R"(xset S read elements from file SETDEFS header "EL06" ;)",
                 "xset L (a, b) ;",
                 "xset (intertemporal) T size 2 (p[0] - p[1]) ;",
                 "xset R (c1 - c3) ;",
                 "xset Q (q) ;",
                 "xset P = Q x S ;",
                 R"(xwrite (set) S to file XOUT header "XS01" ;)",
                 R"(xwrite (set) L to file XOUT header "XS02" ;)",
                 "xwrite (set) T to file XTXT ;",
                 "xwrite (set) R to terminal ;",
                 R"(xwrite (set) P to file XOUT header "XS05" ;)",
                 "xdisplay SAVE ;",
                 "xwrite SAVE to file XTXT ;",
                 R"(xtransfer "MP04" from file SETDEFS to file XOUT ;)"}),
     {{Place::header, "XS01", {"tres01", "fres01"}},
      {Place::header, "XS02", {"a", "b"}},
      {Place::text, "T", {"p[0]", "p[1]"}},
      {Place::terminal, "R", {"c1", "c2", "c3"}},
      {Place::header, "XS05", {"q_tres01", "q_fres01"}}},
     {{"xout.har", "MP04", "sets"}},
     {}},
    // Equality, UNION, INTERSECT, "+" and "-" of listed sets, then a SUBSET
    // by elements last of the SET and SUBSET statements, with no WRITE to
    // the terminal or a text file after it (the shocks wait for the
    // subset); UNREAD and UNWRITTEN, a DISPLAY last.
    {"set-operations-subset-last",
     with_files({"xset A (a, b) ;",
                 "xset B (a, b, c) ;",
                 "xset E = B ;",
                 "xset U = A UNION E ;",
                 "xset I = U INTERSECT A ;",
                 "xset C1 (d) ;",
                 "xset D = A + C1 ;",
                 "xset M = U - A ;",
                 "xsubset A is subset of B ;",
                 R"(xwrite (set) E to file XOUT header "XS01" ;)",
                 R"(xwrite (set) U to file XOUT header "XS02" ;)",
                 R"(xwrite (set) I to file XOUT header "XS03" ;)",
                 R"(xwrite (set) D to file XOUT header "XS04" ;)",
                 R"(xwrite (set) M to file XOUT header "XS05" ;)",
                 "xtransfer unread from file SETDEFS to file XUNR ;",
                 "xtransfer unwritten from file BASEDATA to file XUNW ;",
                 "xdisplay (all,r,AREA) SAVE(r) ;"}),
     {{Place::header, "XS01", {"a", "b", "c"}},
      {Place::header, "XS02", {"a", "b", "c"}},
      {Place::header, "XS03", {"a", "b"}},
      {Place::header, "XS04", {"a", "b", "d"}},
      {Place::header, "XS05", {"c"}}},
     {{"xunr.har", "ZNUM", "sets"}, {"xunw.har", "D001", "data"}, {"xunw.har", "D017", "data"}},
     {}},
    // A SUBSET by numbers followed by other statements; an intertemporal
    // set and its product; the complement of two sets of the model last,
    // whose implied subset is the last SUBSET (no WRITE to the terminal or a
    // text file after it); a DISPLAY last.
    {"subset-by-numbers-complement-last",
     with_files({"xset ZONE2 (zone02) ;",
                 "xsubset (by_numbers) ZONE2 is subset of AREA read element numbers from file "
                 R"(SETDEFS header "ZNUM" ;)",
                 "xset (intertemporal) T size 3 (p[0] - p[2]) ;",
                 "xset A (a, b) ;",
                 "xset P = A x T ;",
                 "xset NF = RESOURCE - RESFREE ;",
                 R"(xwrite (all,r,ZONE2) SAVE(r) to file XOUT header "XSAV" ;)",
                 R"(xwrite (set) T to file XOUT header "XS01" ;)",
                 R"(xwrite (set) P to file XOUT header "XS02" ;)",
                 R"(xwrite (set) ZONE2 to file XOUT header "XS03" ;)",
                 "xdisplay (all,j,NF)(all,r,AREA) EVOA(j,r) ;"}),
     {{Place::header, "XS01", {"p[0]", "p[1]", "p[2]"}},
      {Place::header, "XS02", {"a_p[0]", "b_p[0]", "a_p[1]", "b_p[1]", "a_p[2]", "b_p[2]"}},
      {Place::header, "XS03", {"zone02"}}},
     {},
     {}},
    // A set read from a file and its equality, union, intersection and
    // complement, all known only at run time, a range, then an
    // intertemporal set last of the SET statements; UNWRITTEN followed by
    // a WRITE to a Header Array file last; in the simulations UNREAD to the
    // updated file last.
    {"run-time-operations-intertemporal-last",
     with_files({R"(xset S read elements from file SETDEFS header "EL01" ;)",
                 "xset S2 = S ;",
                 "xset L (k1 - k2) ;",
                 "xset V = S UNION L ;",
                 "xset W = S INTERSECT S2 ;",
                 "xset X = V - L ;",
                 "xset (intertemporal) T size 2 (p[0] - p[1]) ;",
                 R"(xwrite (set) S2 to file XOUT header "XS01" ;)",
                 R"(xwrite (set) L to file XOUT header "XS02" ;)",
                 R"(xwrite (set) V to file XOUT header "XS03" ;)",
                 "xwrite (set) W to file XTXT ;",
                 "xwrite (set) X to terminal ;",
                 "xwrite (set) T to terminal ;",
                 "xtransfer unwritten from file BASEDATA to file XUNW ;",
                 R"(xwrite SAVE to file XOUT header "XSAV" ;)"}),
     {{Place::header, "XS01", {"zone01", "zone02"}},
      {Place::header, "XS02", {"k1", "k2"}},
      {Place::header, "XS03", {"zone01", "zone02", "k1", "k2"}},
      {Place::text, "W", {"zone01", "zone02"}},
      {Place::terminal, "X", {"zone01", "zone02"}},
      {Place::terminal, "T", {"p[0]", "p[1]"}}},
     {{"xunw.har", "D003", "data"}},
     {"xtransfer unread from file BASEDATA to updated file ;"}},
};

// The names a WRITE of the set put into the text (a text file, or what the
// run printed): the lines after its "strings length" line below the line
// that names the set.
std::vector<std::string> names_in_text(const std::string& text, const std::string& set) {
  const std::vector<std::string> lines = split_lines(text);
  const std::string mark = "! Elements of the set '" + set + "'";
  for (size_t k = 0; k < lines.size(); ++k) {
    if (!contains(lines[k], mark)) continue;
    for (size_t j = k + 1; j < lines.size() && j < k + 6; ++j) {
      const size_t at = lines[j].find(" strings length");
      if (at == std::string::npos) continue;
      const int n = std::stoi(lines[j].substr(0, at));
      std::vector<std::string> v;
      for (int i = 1; i <= n && j + i < lines.size(); ++i) {
        std::string l = lines[j + static_cast<size_t>(i)];
        l.erase(0, l.find_first_not_of(' '));
        l.erase(l.find_last_not_of(' ') + 1);
        v.push_back(l);
      }
      return v;
    }
  }
  return {};
}

// The arrays of a Header Array file by header, the creation and history
// arrays (XX...) left out: they carry the clock.
std::map<std::string, std::vector<std::string>> arrays_of(const fs::path& file) {
  std::map<std::string, std::vector<std::string>> m;
  for (const std::string& h : array_headers(file))
    if (h.compare(0, 2, "XX") != 0) m[h] = array_records(file, h);
  return m;
}

class ExtrasRunTable : public ::testing::Test {
protected:
  // The unit pool and the messages of this process, for the readers.
  void SetUp() override {
    qm::ErrText err;
    qm::instance::output_setup(err);
    ASSERT_FALSE(qm::isfatal(err)) << err.trimmed();
  }
  // Runs the row in the kind of run and checks what it wrote; the run's
  // folder stays until the next call.
  const Workdir& check(const Row& row, const Method& m);
  std::unique_ptr<Workdir> last;
  // The report and updated data of each method's run without extras.
  struct Plain {
    std::map<std::string, std::vector<std::string>> report, updated;
  };
  static std::map<std::string, Plain>& plain() {
    static std::map<std::string, Plain> p;
    return p;
  }
  static const Plain& plain_run(const Method& m) {
    auto it = plain().find(m.name);
    if (it != plain().end()) return it->second;
    Workdir w;
    w.write("plain.cmf", command_file(m, {}));
    const Result r = run(w, {"-cmf", "plain.cmf"});
    EXPECT_EQ(r.status, 0) << m.name << r.out;
    Plain p;
    p.report = arrays_of(w.path() / "report.har");
    if (m.simulates) p.updated = arrays_of(w.path() / "upd.har");
    EXPECT_FALSE(p.report.empty()) << m.name;
    EXPECT_TRUE(!m.simulates || !p.updated.empty()) << m.name;
    return plain()[m.name] = p;
  }
};

// One row in one kind of run.
const Workdir& ExtrasRunTable::check(const Row& row, const Method& m) {
  const fs::path sets = fs::path(QM_EXAMPLES_DIR) / "tiny-sets.har";
  const fs::path data = fs::path(QM_EXAMPLES_DIR) / "tiny-data.har";
  const Plain& p = plain_run(m);
  std::vector<std::string> extras = row.extras;
  if (m.simulates)
    extras.insert(extras.end(), row.simulation_extras.begin(), row.simulation_extras.end());
  last = std::make_unique<Workdir>();
  const Workdir& w = *last;
  w.write("x.cmf", command_file(m, extras));
  const Result r = run(w, {"-cmf", "x.cmf"});
  EXPECT_EQ(r.status, 0) << r.out;
  if (r.status != 0) return w;
  EXPECT_FALSE(contains(r.out, "internal program error")) << r.out;
  EXPECT_TRUE(contains(r.out, "(The program has completed without error.)")) << r.out;

  for (const Written& s : row.sets) {
    SCOPED_TRACE(s.what);
    switch (s.place) {
      case Place::header:
        EXPECT_EQ(array_strings(w.path() / "xout.har", s.what), s.names);
        break;
      case Place::text:
        EXPECT_EQ(names_in_text(w.read("xout.txt"), s.what), s.names) << w.read("xout.txt");
        break;
      case Place::terminal:
        EXPECT_EQ(names_in_text(r.out, s.what), s.names) << r.out;
        break;
    }
  }
  for (const Copied& c : row.copies) {
    SCOPED_TRACE(std::string(c.file) + " " + c.header);
    const std::vector<std::string> copy = array_records(w.path() / c.file, c.header);
    EXPECT_GE(copy.size(), 2u);
    EXPECT_EQ(copy, array_records(std::string(c.from) == "sets" ? sets : data, c.header));
  }
  // What the model itself wrote is what it writes without the extra
  // statements.
  EXPECT_EQ(arrays_of(w.path() / "report.har"), p.report);
  if (m.simulates) {
    EXPECT_EQ(arrays_of(w.path() / "upd.har"), p.updated);
  }
  return w;
}

// The other ways of simulating, each with a SUBSET statement last among
// the SET and SUBSET statements and no WRITE to the terminal or a text file
// after it (so the closure and the shocks wait for the subset): the run
// ends as without it, with the same updated data, and what its options
// announce is there.
TEST_F(ExtrasRunTable, ASubsetLastInTheOtherWaysOfSimulating) {
  const Row subset_last{"subset-last",
                        with_files({"xset A (a, b) ;", "xset B (a, b, c) ;",
                                    "xsubset A is subset of B ;",
                                    R"(xwrite (set) A to file XOUT header "XS01" ;)"}),
                        {{Place::header, "XS01", {"a", "b"}}},
                        {},
                        {}};
  struct Way {
    Method method;
    std::vector<std::string> files;  // written besides the updated data
    const char* mark;                // what the Solution file then holds
  };
  const Way ways[] = {
      {{"midpoint-2-4-6", true, "method = midpoint ;\nsteps = 2 4 6 ;\n" + kSimulation},
       {"sim.sl4"}, "CUMS"},
      {{"automatic-accuracy", true,
        "method = euler ;\nsteps = 2 4 6 ;\nautomatic accuracy = yes ;\nsubintervals = 2 ;\n" +
            kSimulation},
       {"sim.sl4"}, "CUMS"},
      {{"subtotals", true,
        "method = gragg ;\nsteps = 2 4 6 ;\nsubtotal pop = population ;\n" + kSimulation},
       {"sim.sl4"}, "STLS"},
      {{"saving", true,
        "method = johansen ;\nBCV file = keep ;\nsave environment file keep ;\n"
        "save LU file keep ;\n" + kSimulation},
       {"sim.sl4", "keep.bcv", "keep.en4", "keep.lu4"}, "CUMS"},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.method.name);
    const Workdir& w = check(subset_last, way.method);
    for (const std::string& f : way.files) EXPECT_TRUE(w.has(f)) << f;
    EXPECT_TRUE(contains(w.read("sim.sl4"), way.mark));
  }
}

TEST_F(ExtrasRunTable, EveryRowInEveryKindOfRun) {
  for (const Row& row : kRows) {
    for (const Method& m : kMethods) {
      SCOPED_TRACE(std::string(row.name) + " / " + m.name);
      check(row, m);
    }
  }
}

}  // namespace
