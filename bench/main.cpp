// The sparse LU benchmark: the generated test matrix families at several
// sizes, each factorised and solved by our MA48 and MA28 routines, SuperLU
// (single precision), UMFPACK and KLU (double precision).  Prints one table
// and writes it, with the machine and the date, to the file named by the
// first argument (bench/RESULTS.md from run.sh).
//
//   sparse_bench [RESULTS.md] [--quick]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench.hpp"
#include "test_matrices.hpp"

namespace bench {

// Multiplies column by column, adding each column's share into b, with the second value set d2
// because the solve follows the refactorisation. For n = 4 the solution is 1, 1.25, 1.5, 1.75.
std::vector<double> right_hand_side(const Csc& a) {
  std::vector<double> b(static_cast<size_t>(a.n), 0.0);
  for (int32_t j = 0; j < a.n; ++j) {
    const double xj = 1.0 + static_cast<double>(j) / a.n;
    for (int32_t p = a.colptr[j]; p < a.colptr[j + 1]; ++p) b[static_cast<size_t>(a.rowind[p])] += a.d2[p] * xj;
  }
  return b;
}

double backward_error(const Csc& a, const std::vector<double>& x, const std::vector<double>& b) {
  // r begins as b and becomes the residual, while s gathers |b| + |A| |x| for the same row; one
  // pass over the columns serves both. A row with b = 2 and the terms 1.5 and 0.4 ends with r =
  // 0.1 and s = 3.9, a ratio of about 0.026.
  std::vector<double> r(b), s(b.size());
  for (size_t i = 0; i < b.size(); ++i) s[i] = std::fabs(b[i]);
  for (int32_t j = 0; j < a.n; ++j) {
    for (int32_t p = a.colptr[j]; p < a.colptr[j + 1]; ++p) {
      const double t = a.d2[p] * x[static_cast<size_t>(j)];
      r[static_cast<size_t>(a.rowind[p])] -= t;
      s[static_cast<size_t>(a.rowind[p])] += std::fabs(t);
    }
  }
  double w = 0.0;
  for (size_t i = 0; i < r.size(); ++i) {
    // A row whose scale and residual are both zero adds nothing. A NaN scale fails the first test,
    // and a NaN residual differs from zero, so such a row gives infinity.
    if (s[i] > 0.0) w = std::max(w, std::fabs(r[i]) / s[i]);
    else if (r[i] != 0.0) w = INFINITY;
  }
  return std::isnan(w) ? INFINITY : w;
}

}  // namespace bench

namespace {

using bench::Csc;
using bench::Result;
using qm::testmat::Coo;

// Relies on merged() returning the entries by column and then by row without duplicates, so the
// arrays can be copied straight across without sorting.
Csc to_csc(const Coo& c) {
  const Coo a = qm::testmat::merged(c);  // by column, then row
  Csc m;
  m.n = a.n;
  m.colptr.assign(static_cast<size_t>(a.n) + 1, 0);
  // The columns of the coordinates count from 1, so the count of a column lands one place after
  // its 0-based start and the running sum yields the starts directly. Columns 1, 1, 3 with n = 3
  // give the counts 0, 2, 0, 1 and then colptr 0, 2, 2, 3.
  for (int32_t k = 0; k < a.ne(); ++k) ++m.colptr[static_cast<size_t>(a.col[k])];
  for (int32_t j = 1; j <= a.n; ++j) m.colptr[static_cast<size_t>(j)] += m.colptr[static_cast<size_t>(j - 1)];
  m.rowind.resize(static_cast<size_t>(a.ne()));
  for (int32_t k = 0; k < a.ne(); ++k) m.rowind[static_cast<size_t>(k)] = a.row[k] - 1;
  m.v1 = a.val;
  m.v2.resize(m.v1.size());
  for (size_t k = 0; k < m.v1.size(); ++k) {
    // New values on the same pattern: each entry scaled by 0.9 .. 1.1.
    const float f = 0.9f + 0.02f * static_cast<float>((k * 7919u) % 11u);
    m.v2[k] = m.v1[k] * f;
  }
  // The doubles are widened from the floats, so the packages of either precision work on exactly
  // the same matrix.
  m.d1.assign(m.v1.begin(), m.v1.end());
  m.d2.assign(m.v2.begin(), m.v2.end());
  m.row1 = a.row;
  m.col1 = a.col;
  return m;
}

// Takes the matrix by value because permute changes it in place, which lets a generator's result
// be passed straight in.
Coo permuted(Coo a, uint64_t seed) {
  qm::testmat::permute(a, seed);
  return a;
}

// An economic-model-like pattern: many blocks of order 1 around irreducible
// blocks of order `big`, about 4 entries per column inside a big block and
// 2 per column above the diagonal blocks; rows and columns permuted.
Coo model_like(int32_t n, int32_t big, uint64_t seed) {
  // Each round adds ten blocks of order 1 and one of order `big`, the last being cut to fit. For n
  // = 1000 and big = 60, fourteen rounds make 980, ten single blocks follow, and the last block
  // has order 10. The orders therefore add up to exactly n.
  std::vector<int32_t> orders;
  int32_t total = 0;
  while (total < n) {
    for (int k = 0; k < 10 && total < n; ++k, ++total) orders.push_back(1);
    const int32_t o = std::min(big, n - total);
    if (o > 0) orders.push_back(o);
    total += o;
  }
  return permuted(qm::testmat::block_triangular(orders, 4.0 / big, 2.0 / n, seed), seed + 1);
}

// Holds a generator instead of the matrix, so a matrix is built only when its turn comes, and
// entries dropped by --quick or BENCH_ONLY cost nothing.
struct Matrix {
  std::string name;
  std::function<Coo()> make;
};

// Takes seconds and prints milliseconds, with three decimals below 10 ms and one from there on:
// 0.0042 becomes 4.200 and 0.0421 becomes 42.1. Negative input is the mark for "not measured" in
// Result and prints as a dash.
std::string fmt_ms(double s) {
  if (s < 0) return "-";
  char buf[32];
  std::snprintf(buf, sizeof buf, s * 1e3 < 10 ? "%.3f" : "%.1f", s * 1e3);
  return buf;
}

// A negative value means that no error was computed, since a real backward error is at least zero.
std::string fmt_e(double v) {
  if (v < 0) return "-";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1e", v);
  return buf;
}

// The BLAS the program loaded (the path of the library in the process map).
std::string blas_in_use() {
  // Takes the first mapped file whose path contains "blas" in lower case, directories included. A
  // BLAS linked statically has no mapping of its own, so the answer may then be "unknown".
  std::ifstream f("/proc/self/maps");
  std::string line;
  while (std::getline(f, line)) {
    const size_t p = line.find('/');
    if (p == std::string::npos) continue;
    const std::string path = line.substr(p);
    if (path.find("blas") != std::string::npos) return path;
  }
  return "unknown";
}

// Least-squares slope of log t against log n.
double growth_exponent(const std::vector<std::pair<double, double>>& nt) {
  // If t grows as n to the power p, the logarithms lie on a line of slope p; a time that
  // quadruples when n doubles gives 2. All times must be positive and there must be two different
  // orders at least, or the divisor is zero; main sees to both.
  double sx = 0, sy = 0, sxx = 0, sxy = 0;
  const double k = static_cast<double>(nt.size());
  for (const auto& [n, t] : nt) {
    const double x = std::log(n), y = std::log(t);
    sx += x;
    sy += y;
    sxx += x * x;
    sxy += x * y;
  }
  return (k * sxy - sx * sy) / (k * sxx - sx * sx);
}

// Values of zero or below, among them the -1 for a phase not timed, give a dash, so callers can
// pass the fields of a Result unchecked.
std::string ratio(double x, double y) {
  if (x <= 0 || y <= 0) return "-";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", x / y);
  return buf;
}

// Commas are put around both the list and the name so that only whole names match: "MA48,KLU"
// becomes ",MA48,KLU," and is searched for ",KLU,". A blank after a comma in the list would
// prevent the match. Without the variable all packages run.
bool wanted(const std::string& package) {
  const char* only = std::getenv("BENCH_PACKAGES");  // e.g. "MA48,KLU"
  if (only == nullptr) return true;
  const std::string list = std::string(",") + only + ",";
  return list.find("," + package + ",") != std::string::npos;
}

std::string cpu_model() {
  std::ifstream f("/proc/cpuinfo");
  std::string line;
  // The name starts two characters after the colon, past the colon and the blank. The first
  // processor listed stands for the machine.
  while (std::getline(f, line))
    if (line.rfind("model name", 0) == 0) return line.substr(line.find(':') + 2);
  return "unknown";
}

}  // namespace

int main(int argc, char** argv) {
  std::string out_path;
  bool quick = false;
  // An argument other than --quick is taken as the output path, and the last one given wins.
  for (int i = 1; i < argc; ++i) {
    const std::string s = argv[i];
    if (s == "--quick") quick = true;
    else out_path = s;
  }
  using qm::testmat::arrow;
  using qm::testmat::banded;
  using qm::testmat::convection_diffusion_2d;
  using qm::testmat::cycle_plus_diagonal;
  using qm::testmat::grid_3d;
  using qm::testmat::random_sparse;
  std::vector<Matrix> mats = {
      {"random 1k", [] { return permuted(random_sparse(1000, 1000, 4.0 / 1000, 1, true), 2); }},
      {"model-like 1k", [] { return model_like(1000, 60, 3); }},
      {"conv-diff 32x32", [] { return convection_diffusion_2d(32, 32); }},
      {"random 3k", [] { return permuted(random_sparse(3000, 3000, 2.5 / 3000, 4, true), 5); }},
      {"model-like 10k", [] { return model_like(10000, 400, 6); }},
      {"conv-diff 100x100", [] { return convection_diffusion_2d(100, 100); }},
      {"conv-diff 224x224", [] { return convection_diffusion_2d(224, 224); }},
      {"banded 200k", [] { return banded(200000, 2, 1, 8); }},
      {"cycle 20k", [] { return permuted(cycle_plus_diagonal(20000, 11), 12); }},
      {"3-D Laplacian 16^3", [] { return grid_3d(16, 16, 16, false); }},
      {"3-D Laplacian 22^3", [] { return grid_3d(22, 22, 22, false); }},
      {"3-D Laplacian 27^3", [] { return grid_3d(27, 27, 27, false); }},
      {"3-D conv-diff 16^3", [] { return grid_3d(16, 16, 16, true); }},
      {"3-D conv-diff 22^3", [] { return grid_3d(22, 22, 22, true); }},
      {"3-D conv-diff 27^3", [] { return grid_3d(27, 27, 27, true); }},
  };
  // Arrows: a dense last row and column, diagonally dominant.
  for (int32_t n : {2000, 5000, 20000, 50000, 100000, 200000, 400000})
    mats.push_back({"arrow " + std::to_string(n / 1000) + "k", [n] { return arrow(n, 13); }});
  // The cut comes before the BENCH_ONLY filter, so with both in force the filter searches only the
  // first three matrices.
  if (quick) mats.resize(3);
  // Matches any part of the name, so "3-D" keeps all the three-dimensional grids. If nothing
  // matches, the tables are printed with their headings alone.
  if (const char* only = std::getenv("BENCH_ONLY")) {
    std::vector<Matrix> keep;
    for (const auto& m : mats)
      if (m.name.find(only) != std::string::npos) keep.push_back(m);
    mats = keep;
  }

  std::ostringstream table;
  table << "| matrix | n | entries | package | analyse ms | factorise ms | refactorise ms | solve ms | "
           "factor entries | backward error | note |\n";
  table << "|---|---:|---:|---|---:|---:|---:|---:|---:|---:|---|\n";
  // The main table goes out row by row as the packages finish, while these two are collected and
  // printed after the last matrix.
  std::ostringstream summary, analysis;
  summary << "| matrix | refactorise MA48 / KLU | solve MA48 / KLU | refactorise MA48 / SuperLU | "
             "solve MA48 / SuperLU |\n|---|---:|---:|---:|---:|\n";
  analysis << "| matrix | n | MA48A ms | MA48B ms | MA48A / MA48B | compressions | MA48A with 2 LA / MA48B "
              "(compressions) | (MA48A + MA48B) / SuperLU | MA28AX / SuperLU |\n"
              "|---|---:|---:|---:|---:|---:|---:|---:|---:|\n";
  // Times in seconds, with -1 or a smaller mark of "not measured" left in; the fit below filters
  // them out.
  struct ArrowRow {
    int32_t n;
    double ma48a, ma48ab, ma28, slu;
  };
  std::vector<ArrowRow> arrows;
  std::cout << table.str() << std::flush;
  for (const Matrix& m : mats) {
    const Csc a = to_csc(m.make());
    // Larger matrices get fewer repetitions: five up to order 2000, three up to 20000, then one.
    // This is an upper limit where best_of is used, as it also stops after a second in total.
    const int reps = a.n <= 2000 ? 5 : a.n <= 20000 ? 3 : 1;
    std::vector<Result> rs;
    std::cerr << m.name << ": MA48" << std::endl;
    if (wanted("MA48")) {
      // The plain run must come before the refined one, because find() below returns the first
      // package whose name begins with "MA48" and the ratios are meant for the plain solve.
      rs.push_back(bench::run_ma48(a, reps, false));
      rs.push_back(bench::run_ma48(a, reps, true));
    }
    // The MA28 family is left out on the 2-D grid of 50k and the 3-D grids
    // above 11k, where it takes minutes (its fill is large).
    const bool is_arrow = m.name.rfind("arrow", 0) == 0;
    // The first condition drops the 224x224 grid of order 50176 but not the cycle of exactly
    // 20000. The second works on the 3-D grids: 22^3 = 10648 still runs and 27^3 = 19683 does not.
    const bool ma28_slow = (a.n > 20000 && !is_arrow && m.name.rfind("banded", 0) != 0) ||
                           (m.name.rfind("3-D", 0) == 0 && a.n > 11000);
    std::cerr << m.name << ": MA28" << std::endl;
    if (wanted("MA28") && !ma28_slow) rs.push_back(bench::run_ma28(a, reps));
    std::cerr << m.name << ": SuperLU" << std::endl;
    if (wanted("SuperLU")) rs.push_back(bench::run_superlu(a, reps));
    // UMFPACK's time grows as the square of the order on the arrows: left
    // out above 20k.
    std::cerr << m.name << ": UMFPACK" << std::endl;
    if (wanted("UMFPACK") && (!is_arrow || a.n <= 20000)) rs.push_back(bench::run_umfpack(a, reps));
    std::cerr << m.name << ": KLU" << std::endl;
    if (wanted("KLU")) rs.push_back(bench::run_klu(a, reps));
    for (size_t k = 0; k < rs.size(); ++k) {
      const Result& r = rs[k];
      // The comparison is with the full package name, so it has to stay equal to the one run_ma48
      // gives its refined result.
      const bool refined = r.package == "MA48 (solve with refinement)";
      std::ostringstream row;
      // The refined row differs from the plain one only in the solve and the error, so the other
      // columns show "=". A missing factorise time beside a present analyse time is shown as "(in
      // analyse)", for packages that do both in one call.
      row << "| " << m.name << " | " << a.n << " | " << a.nnz() << " | " << r.package << " | "
          << (refined ? "=" : fmt_ms(r.analyse)) << " | "
          << (refined ? "=" : r.factorise < 0 && r.analyse >= 0 ? "(in analyse)" : fmt_ms(r.factorise)) << " | "
          << (refined ? "=" : fmt_ms(r.refactorise)) << " | " << fmt_ms(r.solve) << " | "
          << (r.factor_entries < 0 || refined ? (refined ? "=" : "-") : std::to_string(r.factor_entries)) << " | "
          << fmt_e(r.backward_error) << " | " << r.note << " |\n";
      table << row.str();
      std::cout << row.str() << std::flush;
    }
    // Returns a pointer into rs, so it may be called only after the last push_back, which could
    // move the elements.
    auto find = [&rs](const std::string& p) -> const Result* {
      for (const auto& r : rs)
        if (r.package.rfind(p, 0) == 0) return &r;
      return nullptr;
    };
    // Stands in for a package that was not run. Its fields are all -1, which turns every ratio and
    // time built from it into a dash, so the lines below need no null checks.
    const Result none;
    const Result *ma48 = find("MA48"), *ma28 = find("MA28"), *slu = find("SuperLU"), *klu = find("KLU");
    if (ma48 == nullptr) ma48 = &none;
    if (ma28 == nullptr) ma28 = &none;
    if (slu == nullptr) slu = &none;
    if (klu == nullptr) klu = &none;
    summary << "| " << m.name << " | " << ratio(ma48->refactorise, klu->refactorise) << " | "
            << ratio(ma48->solve, klu->solve) << " | " << ratio(ma48->refactorise, slu->refactorise) << " | "
            << ratio(ma48->solve, slu->solve) << " |\n";
    // The sum is formed only when both parts were timed; otherwise it is -1, and a single phase
    // cannot pass for the total.
    const double slu_total = slu->analyse > 0 && slu->factorise > 0 ? slu->analyse + slu->factorise : -1;
    const double ma48_total = ma48->analyse > 0 && ma48->factorise > 0 ? ma48->analyse + ma48->factorise : -1;
    analysis << "| " << m.name << " | " << a.n << " | " << fmt_ms(ma48->analyse) << " | " << fmt_ms(ma48->factorise)
             << " | " << ratio(ma48->analyse, ma48->factorise) << " | " << ma48->compressions << " | "
             << ratio(ma48->analyse2, ma48->factorise) << " (" << ma48->compressions2 << ") | "
             << ratio(ma48_total, slu_total) << " | " << ratio(ma28->analyse, slu_total) << " |\n";
    // For MA28 the analyse time stands alone, since that call already includes the factorisation
    // and compares with the sums of the others.
    if (is_arrow) arrows.push_back({a.n, ma48->analyse, ma48_total, ma28->analyse, slu_total});
  }
  std::ostringstream growth;
  if (!arrows.empty()) {
    growth << "| n | MA48A ms | MA48A + MA48B ms | MA28AX ms | SuperLU order + factorise ms |\n"
              "|---:|---:|---:|---:|---:|\n";
    std::vector<std::pair<double, double>> f48, f28;
    for (const auto& r : arrows) {
      growth << "| " << r.n << " | " << fmt_ms(r.ma48a) << " | " << fmt_ms(r.ma48ab) << " | " << fmt_ms(r.ma28)
             << " | " << fmt_ms(r.slu) << " |\n";
      // The arrow of order 2000 appears in the table but not in the fit. Missing times are left
      // out as well, because their logarithm does not exist.
      if (r.n >= 5000 && r.ma48a > 0) f48.emplace_back(r.n, r.ma48a);
      if (r.n >= 5000 && r.ma28 > 0) f28.emplace_back(r.n, r.ma28);
    }
    char buf[160];
    // With fewer than two points no slope is defined, and 0.00 is printed in its place.
    std::snprintf(buf, sizeof buf, "\nFitted growth exponent of the time against the order, 5,000 and up: MA48A %.2f, "
                  "MA28AX %.2f.\n", f48.size() > 1 ? growth_exponent(f48) : 0.0,
                  f28.size() > 1 ? growth_exponent(f28) : 0.0);
    growth << buf;
  }
  std::cout << "\n" << analysis.str() << "\n" << growth.str() << "\n" << summary.str();
  // The file is opened only after all the runs, so a run that breaks off leaves an earlier result
  // file untouched; the rows finished by then are already on standard output.
  if (!out_path.empty()) {
    std::ofstream f(out_path);
    const std::time_t now = std::time(nullptr);
    char date[64];
    std::strftime(date, sizeof date, "%Y-%m-%d %H:%M %Z", std::localtime(&now));
    f << "# Sparse LU benchmark\n\n";
    f << "Machine: " << std::thread::hardware_concurrency() << " processors (nproc), " << cpu_model()
      << "; date " << date << "; BLAS loaded: " << blas_in_use() << ".\n\n";
    f << "Written by `bench/run.sh` (bench/main.cpp). Times are the best of several runs, in "
         "milliseconds, one thread (OPENBLAS_NUM_THREADS=1), with the BLAS named above for every "
         "package. MA48 and MA28 work in single precision like SuperLU; UMFPACK "
         "and KLU in double precision. UMFPACK is left out on the arrows above order 20,000 (its "
         "time grows as the square of the order there) and MA28 on the 2-D grid of 50k and the 3-D grids above order 11,000 (minutes each).\n\n";
    f << "- analyse: MA48A; MA28AX (analysis and factorisation in one call); SuperLU's COLAMD order; "
         "umfpack_di_symbolic; klu_analyze.\n"
         "- factorise: MA48B JOB 1; sgssvx with DOFACT; umfpack_di_numeric; klu_factor.\n"
         "- refactorise, new values on the same pattern: MA48B JOB 2 (same pivots); MA28BX; sgssvx with "
         "SamePattern_SameRowPerm; umfpack_di_numeric with the same symbolic analysis (pivots chosen "
         "again); klu_refactor (same pivots).\n"
         "- solve: one solve with the refactorised matrix (MA48C JOB 1; MA28C; sgstrs; umfpack_di_solve "
         "without refinement; klu_solve); the row 'MA48 (solve with refinement)' is MA48C JOB 3.\n"
         "- factor entries: entries of L and U with the diagonal counted once, the dense remainder of "
         "MA48's blocks counted in full, plus the entries of the off-diagonal blocks kept by MA48, MA28 "
         "and KLU.\n"
         "- backward error: componentwise, max |b - A x| / (|A| |x| + |b|), in double precision, for the "
         "refactorised matrix and b = A x with x_j = 1 + j/n.\n"
         "- thresholds 0.1 everywhere, no scaling; MA48 and MA28 storage sized by an untimed first run.\n\n";
    // The same four tables as on standard output, put under headings and each after the text that
    // explains its ratios.
    f << table.str() << "\n## The analysis against the factorisation (time ratios)\n\n"
      << "MA48A / MA48B: the analysis against the factorisation JOB 1 that follows it, with the storage "
         "the factorisation is run with (compressions: INFO(2) of the analysis), and with twice that "
         "storage. (MA48A + MA48B) / SuperLU and MA28AX / SuperLU: against SuperLU's COLAMD order plus "
         "its factorisation.\n\n"
      << analysis.str() << "\n## Arrows: the analysis against the order\n\n" << growth.str()
      << "\n## MA48 against KLU and SuperLU (time ratios, below 1 is faster)\n\n" << summary.str();
  }
  return 0;
}
