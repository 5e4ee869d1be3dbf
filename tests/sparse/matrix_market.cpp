// Matrix Market coordinate files (see matrix_market.hpp).
#include "matrix_market.hpp"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace qm::testmat {

namespace {
std::string lower(std::string s) {
  // The cast comes first because tolower has no defined result for a negative char other than EOF,
  // and a byte above 127 can be negative.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Parses a whole-word integer; refuses values outside int32_t.
bool to_int(const std::string& w, int64_t& v) {
  if (w.empty()) return false;
  char* end = nullptr;
  // strtoll reports overflow through errno and does not clear it, so an error left by an earlier
  // call would make a good number fail.
  errno = 0;
  const long long x = std::strtoll(w.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || x < INT32_MIN || x > INT32_MAX) return false;
  v = x;
  return true;
}

bool to_real(const std::string& w, double& v) {
  // An empty word, such as the value missing from a short entry line, must be caught here: strtod
  // would stop at its terminator and the test on `end` would pass.
  if (w.empty()) return false;
  char* end = nullptr;
  v = std::strtod(w.c_str(), &end);
  return *end == '\0';
}
}  // namespace

bool parse_matrix_market(const std::string& text, Coo& a, std::string& why) {
  // Entries from an earlier use are dropped first. After a failure further down, `a` may hold the
  // entries read so far.
  a = Coo();
  std::istringstream in(text);
  std::string line;
  if (!std::getline(in, line)) {
    why = "empty file";
    return false;
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  std::istringstream h(lower(line));
  std::string banner, object, format, field, symmetry;
  h >> banner >> object >> format >> field >> symmetry;
  if (banner != "%%matrixmarket" || object != "matrix" || format != "coordinate") {
    why = "not a Matrix Market coordinate matrix";
    return false;
  }
  const bool pattern = field == "pattern";
  if (!pattern && field != "real" && field != "integer" && field != "double") {
    why = "unsupported field '" + field + "'";
    return false;
  }
  const bool sym = symmetry == "symmetric", skew = symmetry == "skew-symmetric";
  if (!sym && !skew && symmetry != "general") {
    why = "unsupported symmetry '" + symmetry + "'";
    return false;
  }
  // Size line: the first line that is not a comment or blank.
  int64_t m = 0, n = 0, nz = 0;
  for (;;) {
    if (!std::getline(in, line)) {
      why = "no size line";
      return false;
    }
    // The text may have CRLF line ends. Without this a blank line would still hold '\r' and be
    // refused as a bad size line.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '%') continue;
    std::istringstream s(line);
    std::string w1, w2, w3, extra;
    s >> w1 >> w2 >> w3;
    // A missing word stays empty and to_int refuses it, while a fourth word lands in `extra`, so
    // exactly three numbers pass.
    if (!to_int(w1, m) || !to_int(w2, n) || !to_int(w3, nz) || (s >> extra) || m < 0 || n < 0 ||
        nz < 0) {
      why = "bad size line '" + line + "'";
      return false;
    }
    break;
  }
  if ((sym || skew) && m != n) {
    why = "symmetric file with m != n";
    return false;
  }
  a.m = static_cast<int32_t>(m);
  a.n = static_cast<int32_t>(n);
  int64_t got = 0;
  // `got` counts entry lines, not stored entries, since a mirrored line adds two. Lines after the
  // declared number are not read.
  while (got < nz && std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '%') continue;
    std::istringstream s(line);
    std::string wi, wj, wv, extra;
    s >> wi >> wj;
    if (!pattern) s >> wv;
    int64_t i = 0, j = 0;
    // Pattern files keep this value. A third word on their lines goes to `extra` and fails the
    // line.
    double v = 1.0;
    if (!to_int(wi, i) || !to_int(wj, j) || (!pattern && !to_real(wv, v)) || (s >> extra)) {
      why = "bad entry line '" + line + "'";
      return false;
    }
    if (i < 1 || i > m || j < 1 || j > n) {
      why = "entry index out of range in '" + line + "'";
      return false;
    }
    const float f = static_cast<float>(v);
    a.add(static_cast<int32_t>(i), static_cast<int32_t>(j), f);
    // A skew-symmetric line "3 1 2.5" gives (3, 1, 2.5) and (1, 3, -2.5). A diagonal entry is its
    // own mirror and is added once, or it would become a duplicate.
    if ((sym || skew) && i != j) a.add(static_cast<int32_t>(j), static_cast<int32_t>(i), skew ? -f : f);
    ++got;
  }
  if (got < nz) {
    why = "file ends after " + std::to_string(got) + " of " + std::to_string(nz) + " entries";
    return false;
  }
  return true;
}

bool read_matrix_market(const std::string& path, Coo& a, std::string& why) {
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    why = "cannot open '" + path + "'";
    return false;
  }
  std::ostringstream s;
  s << f.rdbuf();
  return parse_matrix_market(s.str(), a, why);
}

bool write_matrix_market(const std::string& path, const Coo& a) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  std::fprintf(f, "%%%%MatrixMarket matrix coordinate real general\n%d %d %d\n", a.m, a.n, a.ne());
  for (int32_t k = 0; k < a.ne(); ++k) {
    const auto s = static_cast<size_t>(k);
    std::fprintf(f, "%d %d %.9g\n", a.row[s], a.col[s], static_cast<double>(a.val[s]));
  }
  // Buffered output may be written only at this point, so a failure of that last write shows in
  // the result of fclose.
  return std::fclose(f) == 0;
}

}  // namespace qm::testmat
