// The table of whole runs (rows in run_table_test.cpp): a row is a name,
// the lines added to the tiny simulation's Command file and the properties
// to check of what the run wrote.  The Command file is the example's
// (examples/example-sim.cmf: the tiny data base copied into the run's
// folder, the standard closure, a REPORT file, the updated data base, a
// Display file, a Solution file and a log file) without a method, with the
// row's shocks and lines; a row may leave statements of it out, make
// copies of the data base under other names, and take files from a first
// run in another folder (an Environment, LU, Equations or BCV file it
// saved).  Every file in the folder before the run is an input of it and
// must be byte for byte the same after it.
//
// The results of a row are compared with references of the same shocks,
// run once and kept: Johansen (for a row that solves once) and Gragg 4-6-8
// extrapolated (for every other row), within the accuracy the run reports
// (the figures of its summaries of convergence) or, for a single
// multi-step solution, within the bound of its method's order.
//
// A row with "simulation = no ;" is a check run: it writes no Solution
// file and no updated data base, and only what does not need them is
// checked.  Rows with extra statements (lines beginning "xfile", "xset",
// ...) check the sets those write, the arrays they copy, and that the
// model's own report and updated data are those of the same run without
// them.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "equations_file_reader.hpp"
#include "file_output.hpp"
#include "lu_file_reader.hpp"
#include "ha_file_reads.hpp"
#include "result_checks.hpp"
#include "run_process.hpp"
#include "solution_reader.hpp"

namespace qm::drivertest {

// The properties of a row, each checked from what the run wrote.
enum RunCheck : unsigned {
  // exit status 0, no internal-error banner, and "(The program has
  // completed without error.)"
  kCompleted = 1u << 0,
  // the shocks on the Solution file ("SHCK") are the Command file's
  kShocksRecorded = 1u << 1,
  // the results agree with the reference of the same shocks
  kAgrees = 1u << 2,
  // the results satisfy A x = b on the Equations file the run wrote or used
  kEquationsHold = 1u << 3,
  // the updated data base balances (docs/INSTANCE.md 6.4)
  kBalanced = 1u << 4,
  // every file in the folder before the run is unchanged after it
  kInputsUnchanged = 1u << 5,
  // NUD: no updated data base is written
  kNoUpdatedData = 1u << 6,
  // NWR: no new data file: report.har neither created nor replaced
  kNoNewFiles = 1u << 7,
  // NRP: the run reuses no pivots and decomposes more often than the same
  // run without the row's option line
  kMoreAnalyses = 1u << 8,
  // KZ2: later steps keep more nonzeros than the same run without the
  // row's option line
  kMoreNonzeros = 1u << 9,
  // SUP all: the intermediate updated versions of the multi-step
  // solutions stay, one a solution
  kKeptVersions = 1u << 10,
  // SSL all: one block a multi-step solution on the Solution file
  kSeparateSolutions = 1u << 11,
  // subtotals: one block a subtotal, adding up to the total
  kSubtotalsAdd = 1u << 12,
  // the run refuses: exit status 1 with the row's messages, no banner, no
  // Solution file and no updated data base, and the inputs unchanged
  kRefused = 1u << 13,
  // extra statements: every set the row writes has the names it lists,
  // on xout.har, in xout.txt or on the terminal
  kSetsWritten = 1u << 14,
  // extra statements: every array the row lists as copied equals its
  // source in the data base
  kArraysCopied = 1u << 15,
  // extra statements: the report and the updated data base are those of
  // the same run without the row's extra statements
  kSameWithoutExtras = 1u << 16,
  // a single solution of a second-order method (midpoint, Gragg): nearer
  // the reference than a hundredth of the Johansen solution's distance
  // from it
  kSecondOrder = 1u << 17,
  // scale equations: the new LU file ("save LU file") keeps the row and
  // column factors in its "SCAL" section (not all 1), and the results
  // differ from those of the same run without the row's option line
  kScaled = 1u << 18,
  // the backsolves and the updates echo their progress in the first step
  // of the first subinterval only; with "EAA = yes ;" in every step
  kEchoed = 1u << 19,
  // "use LU file": the decomposition comes from the LU file, none is
  // calculated
  kLuFromFile = 1u << 20,
  // "extrapolation accuracy file = yes": the file sim.xac holds, for every
  // result on the Solution file, the extrapolated value written there
  kAccuracyFile = 1u << 21,
  // automatic accuracy redid a subinterval: the accuracy log sim.aal shows
  // more subintervals than the one asked for, each completing more of the
  // simulation, the last all of it
  kRedone = 1u << 22,
};

inline constexpr unsigned kCommon =
    kCompleted | kShocksRecorded | kAgrees | kBalanced | kInputsUnchanged;
inline constexpr unsigned kRefusal = kRefused | kInputsUnchanged;

// Where an extra WRITE put a set's elements: a header of xout.har, the
// text file xout.txt, or the terminal.
enum class Place { header, text, terminal };

// A set written by an extra statement: where, the header or the set's
// name, and the names it must have.
struct WrittenSet {
  Place place;
  const char* what;
  std::vector<std::string> names;
};

// An array copied by an extra TRANSFER: the file written, its header, and
// the data base file it came from.
struct CopiedArray {
  const char* file;
  const char* header;
  const char* from;  // "tiny-sets.har" or "tiny-data.har"
};

// A uniform shock to every component of a variable.
struct UniformShock {
  const char* variable;
  float value;
};

struct RunCase {
  const char* name;
  std::vector<std::string> lines;  // appended to the tiny simulation's Command file
  unsigned checks;
  std::vector<UniformShock> shocks = {{"pop", 1.0f}};
  // Statements of the example and shock statements left out, by their
  // first words.
  std::vector<std::string> drop = {};
  // Copies of the tiny data files in the folder: {from, to}.
  std::vector<std::pair<std::string, std::string>> copies = {};
  // Text files in the folder: {name, content}.
  std::vector<std::pair<std::string, std::string>> texts = {};
  // A first run (the example with these lines, in a folder of its own) and
  // the files taken from it: {its name there, its name here}.
  std::vector<std::string> before = {};
  std::vector<std::pair<std::string, std::string>> carry = {};
  // Lines the run prints (kRefused: the refusal's).
  std::vector<std::string> messages = {};
  // kMoreAnalyses, kMoreNonzeros, kScaled: the line whose effect is compared.
  const char* option = "";
  // kSetsWritten, kArraysCopied: what the extra statements wrote.
  std::vector<WrittenSet> sets = {};
  std::vector<CopiedArray> copied = {};
  // Files the run must have written besides its results.
  std::vector<std::string> written = {};
  // Files the run must not leave (a refused output's name).
  std::vector<std::string> absent = {};
  // Settings of the program's test hooks, made in the child process the
  // row's run is (run_in_child) when not null.
  void (*hooks)() = nullptr;
  // Words of the command line after "-cmf sim.cmf" ("-log", a name).
  std::vector<std::string> args = {};
};

// A row shows in the test's messages by its name.
inline void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

namespace runtable {

// The example's statements without a method and without the shocks.
inline std::vector<std::string> example_statements() {
  std::string closure = kStandardClosure;
  while (!closure.empty() && closure.back() == '\n') closure.pop_back();
  return {"file SETDEFS = tiny-sets.har ;",
          "file BASEDATA = tiny-data.har ;",
          "file REPORT = report.har ;",
          "updated file BASEDATA = upd.har ;",
          "display file = sim.dis ;",
          "solution file = sim ;",
          "verbal description = run table ;",
          closure,
          "rest endogenous ;",
          "log file = sim.log ;"};
}

inline std::string shock_lines(const std::vector<UniformShock>& shocks) {
  std::string s;
  for (const UniformShock& k : shocks) {
    std::ostringstream v;
    v << k.value;
    s += std::string("shock ") + k.variable + " = uniform " + v.str() + " ;\n";
  }
  return s;
}

inline bool starts_with(const std::string& s, const std::string& p) {
  return s.compare(0, p.size(), p) == 0;
}

// The Command file of the example with the shocks and lines, without the
// statements that begin with one of drop.
inline std::string command_file(const std::vector<std::string>& lines,
                                const std::vector<UniformShock>& shocks,
                                const std::vector<std::string>& drop = {}) {
  std::vector<std::string> statements = example_statements();
  for (const UniformShock& k : shocks) {
    std::string one = shock_lines({k});
    one.pop_back();
    statements.push_back(one);
  }
  std::string s;
  for (const std::string& st : statements) {
    bool left = false;
    for (const std::string& d : drop) left = left || starts_with(st, d);
    if (!left) s += st + "\n";
  }
  for (const std::string& l : lines) s += l + "\n";
  return s;
}

// The folder of a run with the tiny data base.
inline void put_data_base(const Workdir& w) {
  for (const char* f : {"tiny-sets.har", "tiny-data.har"})
    fs::copy_file(fs::path(QM_EXAMPLES_DIR) / f, w.path() / f,
                  fs::copy_options::overwrite_existing);
}

// The value of a statement "key = value ;" (or "key value ;") among the
// lines, blank when there is none.
inline std::string value_of(const std::vector<std::string>& lines, const std::string& key) {
  for (const std::string& l : lines) {
    if (!starts_with(l, key)) continue;
    std::istringstream in(l.substr(key.size()));
    std::string w;
    in >> w;
    if (w == "=") in >> w;
    return w;
  }
  return "";
}

// An extra statement of the Command file ("xfile", "xset", "xsubset",
// "xwrite", "xdisplay", "xtransfer").
inline bool extra_statement(const std::string& line) {
  for (const char* k : {"xfile ", "xset ", "xsubset ", "xwrite ", "xdisplay ", "xtransfer "})
    if (starts_with(line, k)) return true;
  return false;
}

// How a row solves, from its lines.
struct Plan {
  std::string method = "gragg";
  std::vector<int> steps = {2, 4, 6};
  int subintervals = 1;
  bool automatic = false;
  bool simulates = true;  // false for a check run ("simulation = no ;")
  // The multi-step solutions that "SSL =" puts on the Solution file and
  // "SUP =" keeps the updated data of.
  size_t ssl = 0, sup = 0;
  // One solve of the whole shock: Johansen, or Euler in one step.
  bool once() const {
    return method == "johansen" || (method == "euler" && steps == std::vector<int>{1});
  }
  bool extrapolated() const { return method != "johansen" && steps.size() > 1; }
  // The steps of one solution over all subintervals.
  int total_steps() const { return steps.empty() ? 1 : steps.back() * subintervals; }
  int order() const { return method == "euler" ? 1 : 2; }
};

inline Plan plan_of(const std::vector<std::string>& lines) {
  Plan p;
  const std::string m = value_of(lines, "method");
  if (!m.empty()) p.method = m == "midpoint" ? "midpoint" : m;
  for (const std::string& l : lines) {
    if (!starts_with(l, "steps =")) continue;
    p.steps.clear();
    std::istringstream in(l.substr(7));
    for (std::string w; in >> w && w != ";";) p.steps.push_back(std::stoi(w));
  }
  // A single multi-step solution ignores "subintervals =".
  const std::string s = value_of(lines, "subintervals");
  if (!s.empty() && p.steps.size() > 1) p.subintervals = std::stoi(s);
  p.automatic = value_of(lines, "automatic accuracy") == "yes";
  p.simulates = value_of(lines, "simulation") != "no";
  auto solutions = [&p](const std::string& v) -> size_t {
    return v == "all" ? p.steps.size() : v == "last" ? 1 : 0;
  };
  p.ssl = solutions(value_of(lines, "SSL"));
  p.sup = solutions(value_of(lines, "SUP"));
  return p;
}

// The references of one set of shocks.
struct Reference {
  SolutionRead johansen, extrapolated;
  int figures = 0;  // the accuracy the extrapolated reference reports
};

inline const Reference& reference(const std::vector<UniformShock>& shocks) {
  static std::map<std::string, Reference> kept;
  const std::string key = shock_lines(shocks);
  const auto found = kept.find(key);
  if (found != kept.end()) return found->second;
  Reference r;
  for (const char* method : {"method = johansen ;", "method = gragg ;\nsteps = 4 6 8 ;"}) {
    Workdir w;
    put_data_base(w);
    w.write("sim.cmf", command_file({method}, shocks));
    const Result run_ = run(w, {"-cmf", "sim.cmf"});
    EXPECT_EQ(run_.status, 0) << run_.out;
    const SolutionRead s = read_solution((w.path() / "sim.sl4").string());
    EXPECT_EQ(s.error, "") << method;
    if (std::string(method) == "method = johansen ;") {
      r.johansen = s;
    } else {
      r.extrapolated = s;
      r.figures = fewest_figures(run_.out);
    }
  }
  return kept.emplace(key, std::move(r)).first->second;
}

// The files of a folder with their bytes.
inline std::map<std::string, std::string> contents(const Workdir& w) {
  std::map<std::string, std::string> m;
  for (const std::string& f : w.files()) m[f] = w.read(f);
  return m;
}

// The most nonzeros a later step of the run kept, as it reports them.
inline int most_nonzeros(const std::string& out) {
  static const std::regex re(R"(\(There are now (\d+) nonzeros in those parts of)");
  int most = 0;
  for (std::sregex_iterator i(out.begin(), out.end(), re), e; i != e; ++i)
    most = std::max(most, std::stoi((*i)[1]));
  return most;
}

// What a row's run left.
struct RowRun {
  Result result;
  SolutionRead sln;
  std::map<std::string, std::string> before, after;  // the folder's files and bytes
  std::vector<std::string> files;                     // the folder's files after the run
};

// What a comparison run leaves out of the row's lines.
enum class Without { nothing, option, extras };

// Runs the Command file of the row (with its option line or its extra
// statements left out, as without says) in w, after its copies and its
// first run.
inline RowRun run_row(const RunCase& c, const Workdir& w, Without without = Without::nothing) {
  put_data_base(w);
  for (const auto& [from, to] : c.copies) fs::copy_file(w.path() / from, w.path() / to);
  for (const auto& [name, text] : c.texts) w.write(name, text);
  if (!c.before.empty()) {
    Workdir first;
    put_data_base(first);
    first.write("sim.cmf", command_file(c.before, c.shocks));
    const Result r = run(first, {"-cmf", "sim.cmf"});
    EXPECT_EQ(r.status, 0) << "the first run\n" << r.out;
    for (const auto& [from, to] : c.carry) {
      EXPECT_TRUE(first.has(from)) << from;
      if (first.has(from)) fs::copy_file(first.path() / from, w.path() / to);
    }
  }
  std::vector<std::string> lines;
  for (const std::string& l : c.lines)
    if (!(without == Without::option && l == c.option) &&
        !(without == Without::extras && extra_statement(l)))
      lines.push_back(l);
  w.write("sim.cmf", command_file(lines, c.shocks, c.drop));
  RowRun r;
  r.before = contents(w);
  std::vector<std::string> words = {"-cmf", "sim.cmf"};
  words.insert(words.end(), c.args.begin(), c.args.end());
  r.result = c.hooks != nullptr ? run_in_child(w, words, c.hooks) : run(w, words);
  r.after = contents(w);
  r.files = w.files();
  if (w.has("sim.sl4")) r.sln = read_solution((w.path() / "sim.sl4").string());
  else r.sln.error = "no Solution file";
  return r;
}

inline const char* const kBanner = "This is probably the result of an internal program error.";
inline const char* const kDone = "(The program has completed without error.)";

// The shocks on the Solution file: every component of each shocked
// variable with its uniform shock, no other component.
inline void expect_shocks_recorded(const SolutionRead& s, const std::vector<UniformShock>& shocks) {
  ASSERT_EQ(s.shkcounts.size(), s.names.size());
  size_t at = 0, listed = 0;
  std::vector<std::string> seen;
  for (size_t v = 0; v < s.names.size(); ++v) {
    const int32_t n = s.shkcounts[v];
    if (n == 0) continue;
    const auto k = std::find_if(shocks.begin(), shocks.end(),
                                [&](const UniformShock& u) { return s.names[v] == u.variable; });
    ASSERT_NE(k, shocks.end()) << s.names[v] << " is shocked on the Solution file";
    seen.push_back(s.names[v]);
    EXPECT_EQ(n, s.sizes[v]) << s.names[v] << ": every component is shocked";
    if (n != s.sizes[v]) listed += static_cast<size_t>(n);
    for (int32_t j = 0; j < n; ++j, ++at) {
      ASSERT_LT(at, s.shocks.size());
      EXPECT_EQ(s.shocks[at], k->value) << s.names[v] << " component " << j + 1;
    }
  }
  EXPECT_EQ(at, s.shocks.size());
  EXPECT_EQ(listed, s.shklist.size());
  for (const UniformShock& u : shocks)
    EXPECT_NE(std::find(seen.begin(), seen.end(), u.variable), seen.end())
        << u.variable << " is not shocked on the Solution file";
}

// The results agree with the reference: a row that solves once with the
// Johansen reference (to single-precision rounding); an extrapolated row
// or one under automatic accuracy with the extrapolated reference within
// the fewer figures the two runs report; a single multi-step solution of
// n steps in all with the extrapolated reference within 1.5 / n^order of
// the Johansen solution's distance from it.
inline void expect_agreement(const Plan& p, const RowRun& r, const Reference& ref) {
  const std::vector<float>& x = r.sln.cums;
  const std::vector<float>& J = ref.johansen.cums;
  const std::vector<float>& R = ref.extrapolated.cums;
  ASSERT_EQ(x.size(), J.size());
  ASSERT_EQ(x.size(), R.size());
  const double scale = max_abs(R);
  ASSERT_GT(scale, 0.0);
  if (p.once()) {
    for (size_t i = 0; i < x.size(); ++i)
      EXPECT_NEAR(x[i], J[i], 1e-5 * scale) << "result " << i + 1;
    return;
  }
  if (p.extrapolated() || p.automatic) {
    const int figures = std::min(fewest_figures(r.result.out), ref.figures);
    ASSERT_LT(figures, 99) << "the run reports no accuracy";
    const double share = std::pow(10.0, 1 - figures);
    for (size_t i = 0; i < x.size(); ++i)
      EXPECT_LE(std::fabs(x[i] - R[i]),
                share * (std::max(std::fabs(x[i]), std::fabs(R[i])) + scale * 0.1))
          << "result " << i + 1 << ": " << x[i] << " against " << R[i] << " (" << figures
          << " figures)";
    return;
  }
  const double johansen_off = max_diff(J, R);
  ASSERT_GT(johansen_off, 0.0);
  const double bound = 1.5 * johansen_off / std::pow(p.total_steps(), p.order());
  EXPECT_LE(max_diff(x, R), bound) << "Johansen is " << johansen_off << " off";
}

// The number of passes whose backsolve and update echo: one, or with
// "EAA = yes ;" every pass of every solution and subinterval (Gragg's
// solutions have one pass more than steps).
inline int echoed_passes(const RunCase& c, const Plan& p) {
  const bool all = std::find(c.lines.begin(), c.lines.end(), "EAA = yes ;") != c.lines.end();
  if (!all) return 1;
  int passes = 0;
  for (int n : p.steps) passes += n + (p.method == "gragg" ? 1 : 0);
  return passes * p.subintervals;
}

// The names a WRITE of the set put into the text (a text file, or what the
// run printed): the lines after its "strings length" line below the line
// that names the set.
inline std::vector<std::string> names_in_text(const std::string& text, const std::string& set) {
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
inline std::map<std::string, std::vector<std::string>> arrays_of(const fs::path& file) {
  std::map<std::string, std::vector<std::string>> m;
  for (const std::string& h : array_headers(file))
    if (h.compare(0, 2, "XX") != 0) m[h] = array_records(file, h);
  return m;
}

// What the extra statements wrote: the sets, the copies, and the model's
// own report and updated data as without them.
inline void check_extras(const RunCase& c, const Plan& p, const Workdir& w, const RowRun& r) {
  ErrText err;
  qm::instance::output_setup(err);  // the file layer of this process
  if (c.checks & kSetsWritten) {
    for (const WrittenSet& s : c.sets) {
      SCOPED_TRACE(s.what);
      switch (s.place) {
        case Place::header:
          EXPECT_EQ(array_strings(w.path() / "xout.har", s.what), s.names);
          break;
        case Place::text:
          EXPECT_EQ(names_in_text(w.read("xout.txt"), s.what), s.names) << w.read("xout.txt");
          break;
        case Place::terminal:
          EXPECT_EQ(names_in_text(r.result.out, s.what), s.names) << r.result.out;
          break;
      }
    }
  }
  if (c.checks & kArraysCopied) {
    for (const CopiedArray& a : c.copied) {
      SCOPED_TRACE(std::string(a.file) + " " + a.header);
      const std::vector<std::string> copy = array_records(w.path() / a.file, a.header);
      EXPECT_GE(copy.size(), 2u);
      EXPECT_EQ(copy, array_records(w.path() / a.from, a.header));
    }
  }
  if (c.checks & kSameWithoutExtras) {
    Workdir plain;
    const RowRun without = run_row(c, plain, Without::extras);
    ASSERT_EQ(without.result.status, 0) << without.result.out;
    EXPECT_EQ(arrays_of(w.path() / "report.har"), arrays_of(plain.path() / "report.har"));
    if (p.simulates) {
      const auto data = arrays_of(w.path() / "upd.har");
      EXPECT_FALSE(data.empty());
      EXPECT_EQ(data, arrays_of(plain.path() / "upd.har"));
    }
  }
}

// The lines of an Extrapolation Accuracy file: under "-->  Variable 'x'"
// a line a component, its number, the results of the solutions, the
// extrapolated result and the judgement.  Each extrapolated result is the
// one on the Solution file (to the 6 or 7 figures printed), and every
// result on the Solution file has its line.
inline void expect_accuracy_file(const std::string& text, const SolutionRead& s) {
  static const std::regex head(R"(^ *-->  Variable '([^']+)')");
  static const std::regex line(R"(^ +(\d+)((?: +-?\d+\.\d+(?:E[-+]\d+)?)+) +[A-Z0-9?!]+( |$))");
  std::string var;
  size_t seen = 0;
  for (const std::string& l : split_lines(text)) {
    std::smatch m;
    if (std::regex_search(l, m, head)) {
      var = m[1];
      continue;
    }
    if (var.empty() || !std::regex_search(l, m, line)) continue;
    std::istringstream values(m[2].str());
    std::vector<double> v;
    for (double x; values >> x;) v.push_back(x);
    const auto at = s.where.find(var);
    if (at == s.where.end()) continue;
    const auto comp = at->second.find(std::stoi(m[1]));
    if (comp == at->second.end()) continue;
    ++seen;
    const double want = s.cums[comp->second];
    EXPECT_NEAR(v.back(), want, 1e-5 * std::fabs(want) + 1e-12) << var << "(" << m[1] << ")";
  }
  EXPECT_EQ(seen, s.cums.size());
}

// The name of the Equations file the row writes or uses, blank when none.
inline std::string equations_file_of(const std::vector<std::string>& lines) {
  std::string n = value_of(lines, "equations file");
  if (n.empty()) n = value_of(lines, "use equations file");
  return n.empty() ? n : n + ".eq4";
}

inline void check_row(const RunCase& c, const Workdir& w, const RowRun& r) {
  const Plan p = plan_of(c.lines);
  const std::string& out = r.result.out;
  EXPECT_FALSE(contains(out, kBanner)) << out;
  if (c.checks & kInputsUnchanged) {
    for (const auto& [name, bytes] : r.before) {
      const auto now = r.after.find(name);
      if (now == r.after.end()) {
        ADD_FAILURE() << name << " is gone";
      } else {
        EXPECT_TRUE(now->second == bytes)
            << name << " has changed (" << bytes.size() << " bytes, now " << now->second.size()
            << ")";
      }
    }
  }
  if (c.checks & kRefused) {
    EXPECT_EQ(r.result.status, 1) << out;
    EXPECT_FALSE(c.messages.empty());
    for (const std::string& m : c.messages) EXPECT_TRUE(contains(out, m)) << m << "\n" << out;
    EXPECT_TRUE(contains(out, "(The program terminated with an error.)")) << out;
    // (No result of the run is left; one in the folder before it, an
    // earlier run's, is an input and is there as it was.)
    for (const char* f : {"sim.sl4", "upd.har"}) EXPECT_EQ(w.has(f), r.before.count(f) == 1) << f;
    for (const std::string& f : c.absent) EXPECT_FALSE(w.has(f)) << f;
    return;
  }
  if (c.checks & kCompleted) {
    ASSERT_EQ(r.result.status, 0) << out;
    EXPECT_TRUE(contains(out, kDone)) << out;
  }
  for (const std::string& m : c.messages) EXPECT_TRUE(contains(out, m)) << m << "\n" << out;
  for (const std::string& f : c.written) EXPECT_TRUE(w.has(f)) << f;
  check_extras(c, p, w, r);
  if (!p.simulates) {
    // A check run writes no results.
    for (const char* f : {"sim.sl4", "upd.har"}) EXPECT_FALSE(w.has(f)) << f;
    return;
  }
  ASSERT_EQ(r.sln.error, "") << out;
  if (c.checks & kShocksRecorded) expect_shocks_recorded(r.sln, c.shocks);
  if (c.checks & kAgrees) expect_agreement(p, r, reference(c.shocks));
  if (c.checks & kSecondOrder) {
    const Reference& ref = reference(c.shocks);
    EXPECT_LT(max_diff(r.sln.cums, ref.extrapolated.cums),
              0.01 * max_diff(ref.johansen.cums, ref.extrapolated.cums));
  }
  if (c.checks & kEchoed) {
    const int n = echoed_passes(c, p);
    EXPECT_EQ(occurrences(out, " Backsolving for variable 'qpm' using equation 'PHHLDAGRIMP'"), n);
    EXPECT_EQ(occurrences(out, " Update of 'URATIO'"), n);
    EXPECT_EQ(occurrences(out, " Update of 'VFM'"), 2 * n);  // its two UPDATE statements
  }
  if (c.checks & kScaled) {
    const std::string lu = value_of(c.lines, "save LU file");
    ASSERT_FALSE(lu.empty()) << "the row saves no LU file";
    const LuScaling f = lu_scaling((w.path() / (lu + ".lu4")).string());
    ASSERT_EQ(f.error, "");
    ASSERT_TRUE(f.found) << lu << ".lu4 has no SCAL section";
    for (const std::vector<float>* v : {&f.rows, &f.cols}) {
      EXPECT_EQ(v->size(), 197u);
      EXPECT_TRUE(std::any_of(v->begin(), v->end(), [](float x) { return x != 1.0f; }));
    }
  }
  if (c.checks & kEquationsHold) {
    const std::string eq = equations_file_of(c.lines);
    ASSERT_FALSE(eq.empty()) << "the row names no Equations file";
    ASSERT_TRUE(w.has(eq)) << eq;
    ErrText err;
    qm::instance::output_setup(err);
    const EquationsMatrix m = read_equations_matrix((w.path() / eq).string(), err);
    const std::vector<double> x =
        tiny_standard_columns(m, r.sln.cums, (w.path() / "tiny-sets.har").string(), err);
    expect_equations_satisfied(m, x);
  }
  if (c.checks & kBalanced) {
    Workdir w2;
    expect_balanced(w, w2, true);
  }
  if (c.checks & kNoUpdatedData) {
    for (const std::string& f : r.files)
      EXPECT_FALSE(starts_with(f, "upd.")) << f << " is updated data";
  }
  if (c.checks & kNoNewFiles) {
    EXPECT_EQ(r.before.count("report.har"), r.after.count("report.har"))
        << "report.har created or deleted";
  }
  if (c.checks & (kMoreAnalyses | kMoreNonzeros | kScaled)) {
    Workdir plain;
    const RowRun without = run_row(c, plain, Without::option);
    ASSERT_EQ(without.result.status, 0) << without.result.out;
    const std::string& o = without.result.out;
    if (c.checks & kScaled) {
      ASSERT_EQ(without.sln.error, "");
      EXPECT_NE(r.sln.cums, without.sln.cums) << "the same results as without " << c.option;
    }
    if (c.checks & kMoreAnalyses) {
      // Every analysis of the pivots reports the room it needs.
      const char* reuse = "(Calculating the LU decomposition reusing pivots.)";
      const char* analysis = "(Minimum size of MMNZ and MMNZ1 to allow LU decomposition";
      EXPECT_GT(occurrences(o, reuse), 0) << "the run without " << c.option << " reuses no pivots";
      EXPECT_EQ(occurrences(out, reuse), 0);
      EXPECT_GT(occurrences(out, analysis), occurrences(o, analysis));
    }
    if (c.checks & kMoreNonzeros) {
      EXPECT_GT(most_nonzeros(out), most_nonzeros(o));
    }
  }
  if (c.checks & kLuFromFile) {
    EXPECT_TRUE(contains(out, "(Old LU decomposition read.)")) << out;
    EXPECT_FALSE(contains(out, "(Calculating the LU decomposition")) << out;
  }
  if (c.checks & kAccuracyFile) {
    ASSERT_TRUE(w.has("sim.xac"));
    expect_accuracy_file(w.read("sim.xac"), r.sln);
  }
  if (c.checks & kRedone) {
    ASSERT_TRUE(w.has("sim.aal"));
    static const std::regex done(R"(^ Subinterval (\d+)\. Completed ([0-9.]+) percent\.)");
    std::vector<double> completed;
    for (const std::string& l : split_lines(w.read("sim.aal"))) {
      std::smatch m;
      if (std::regex_search(l, m, done)) completed.push_back(std::stod(m[2]));
    }
    ASSERT_GT(completed.size(), 1u) << w.read("sim.aal");
    for (size_t k = 1; k < completed.size(); ++k) EXPECT_GT(completed[k], completed[k - 1]);
    EXPECT_DOUBLE_EQ(completed.back(), 100.0);
  }
  if (c.checks & kKeptVersions) {
    int kept = 0;
    for (const std::string& f : r.files) {
      if (!starts_with(f, "upd.ud")) continue;
      ++kept;
      EXPECT_NE(r.after.at(f), r.after.at("tiny-data.har")) << f;
    }
    EXPECT_EQ(kept, static_cast<int>(p.sup));
  }
  if (c.checks & kSeparateSolutions) {
    ASSERT_EQ(r.sln.stls.size(), p.ssl);
    ASSERT_GT(p.ssl, 0u);
    // The extrapolated results lie closer to the solution of most steps
    // than to the Johansen solution, and (with all of them) than to that
    // of fewest steps.
    const std::vector<float>& last = r.sln.stls.back().values;
    EXPECT_LT(max_diff(r.sln.cums, last), max_diff(r.sln.cums, reference(c.shocks).johansen.cums));
    if (p.ssl > 1) {
      EXPECT_LT(max_diff(r.sln.cums, last), max_diff(r.sln.cums, r.sln.stls.front().values));
    }
  }
  if (c.checks & kSubtotalsAdd) {
    int subtotals = 0;
    for (const std::string& l : c.lines) subtotals += starts_with(l, "subtotal ") ? 1 : 0;
    ASSERT_EQ(static_cast<int>(r.sln.stls.size()), subtotals);
    const std::vector<float>& total = r.sln.cums;
    const double tol = 16 * 1.1920929e-7 * max_abs(total);
    for (size_t i = 0; i < total.size(); ++i) {
      double sum = 0;
      for (const SolutionBlock& b : r.sln.stls) {
        ASSERT_EQ(b.values.size(), total.size());
        sum += b.values[i];
      }
      EXPECT_NEAR(sum, total[i], tol) << "result " << i + 1;
    }
    for (const SolutionBlock& b : r.sln.stls) EXPECT_GT(max_abs(b.values), 1e-2) << b.description;
  }
}

}  // namespace runtable
}  // namespace qm::drivertest
