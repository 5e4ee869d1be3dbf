/*
 * Looks up file suffixes by codeword, builds and alters file names, and reports the name of the
 * file on a unit. KQSUF searches one constant table, and version_suffixes gathers its seven
 * entries through it. KQFNRP and KQIEFN both get the name through inquire_name; KQIEFN then hands
 * it to name_comment_line, which can also be called with a name directly. No state is kept here
 * between calls. Failures travel in err, so a caller has to test it before it uses a result.
 */
#include "files/file_names.hpp"

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "files/unit_io.hpp"
#include "runctl/answer_checks.hpp"
#include "runctl/errors.hpp"
#include "runctl/io_failures.hpp"
#include "runctl/line_output.hpp"
#include "runctl/messages.hpp"
#include "runctl/run_control.hpp"

namespace qm {
namespace {

struct Suffix {
  const char* codeword;
  const char* suffix;
};

// The codewords in the order of the lookup.
constexpr Suffix kSuffixes[] = {
    {"sln", ".sl4"}, {"eq", ".eq4"},  {"env", ".en4"}, {"lu", ".lu4"},  {"rhs", ".rh4"},
    {"lhs", ".lh4"}, {"sbt", ".sbt"}, {"stp", ".st4"}, {"smd", ".d4t"}, {"paltre_print", ".pi5"},
    {"for", ".for"}, {"cdc", ".zpc"}, {"cds", ".zp7"}, {"csw", ".zp8"}, {"cmw", ".zpm"},
    {"axs", ".axs"}, {"axt", ".axt"}, {"jvs", ".jvs"}, {"jvt", ".jvt"}, {"exs", ".exs"},
    {"log", ".log"}, {"tab", ".tab"}, {"inf", ".inf"}, {"rec", ".zpr"}, {"inr", ".zp0"},
    {"tbl", ".zpt"}, {"elt", ".zpe"}, {"cve", ".zp5"}, {"cnw", ".zp3"}, {"bcv", ".bcv"},
    {"cwk", ".cwk"}, {"swk", ".swk"}, {"pwk", ".pwk"}, {"ewk", ".ewk"}, {"uwk", ".uwk"},
    {"dwk", ".dwk"}, {"iwk", ".iwk"}, {"xac", ".xac"}, {"ud3", ".ud3"}, {"ud4", ".ud4"},
    {"ud5", ".ud5"}, {"ud6", ".ud6"}, {"ud7", ".ud7"}, {"ud8", ".ud8"}, {"ud9", ".ud9"},
    {"inx", ".inx"},
};
static_assert(sizeof kSuffixes / sizeof kSuffixes[0] == 46, "46 suffix codewords");

// A value needing more than six characters comes back as six asterisks, so the column width holds:
// 123 gives three blanks and the digits, while -100000 (seven characters) gives "******". The
// buffer of 16 has room for the longest 4-byte integer, 11 characters with its sign.
std::string i6(int32_t v) {
  char b[16];
  std::snprintf(b, sizeof b, "%6d", v);
  std::string s(b);
  return s.size() > 6 ? std::string(6, '*') : s;
}

// The two lines of a failed inquiry of a unit's file name.
void inquire_error_lines(int32_t unit, int32_t status) {
  KQTOWE("t", 0, "x", " ");
  KQTOWE("t", 0, "x", "   ** INQUIRE ERROR on unit number " + i6(unit) + ".");
  KQTOWE("t", 0, "x", "      (IOSTAT value is " + i6(status) + ".)");
}

// The name of the file connected to unit: 0 and the name, or EBADF when the
// unit is not connected.
int32_t inquire_name(int32_t unit, std::string& name) {
  if (!unitio::connected(unit)) return EBADF;
  name = unitio::name_of(unit);
  return 0;
}

}  // namespace

// A linear search in which the first match ends the loop. For an unknown codeword suffix is left
// as it was although length is already 4, so length alone does not tell that the lookup worked.
void KQSUF(CChr codeword, Chr suffix, int32_t& length, Chr err) {
  length = 4;
  for (const Suffix& s : kSuffixes) {
    if (eq(codeword, s.codeword)) {
      suffix.assign(s.suffix);
      return;
    }
  }
  error_return("E-Unknown codeword", "KQSUF", err);
}

std::vector<std::string> version_suffixes(const char* who, Chr err) {
  std::vector<std::string> suffixes;
  for (int32_t v = 3; v <= 9; ++v) {
    Text<8> sfx;
    int32_t len = 0;
    KQSUF("ud" + std::to_string(v), sfx, len, err);
    if (failed(err, who)) return {};
    // The test v > 3 keeps suffixes[0] from being read while the vector is still empty. Every
    // later pass finds it filled, since a pass either appends a suffix or returns.
    if (v > 3 && static_cast<size_t>(len) != suffixes[0].size()) {
      error_return("E-Suffix lengths not equal", who, err);
      return {};
    }
    suffixes.push_back(len > 0 ? sfx.sub(1, len).str() : std::string());
  }
  return suffixes;
}

int32_t NLFNAM(CChr name, int32_t /*limit*/, Chr /*err*/) { return name.len_trim(); }

void suffixed_name(CChr root, CChr suffix, Chr name, Chr err) {
  const std::string whole = root.trimmed() + suffix.trimmed();
  // The comparison is made on the joined length before anything is assigned. A name that exactly
  // fills the field is accepted.
  if (static_cast<int64_t>(whole.size()) <= name.len()) {
    name.assign(whole);
    return;
  }
  KQTOG("t", 0, R"(\n \%\% The name of a file of this run, made of \b'%t'\b and its suffix \b'%t',)",
        R"(\n  would be %i characters long: more than the %i characters)",
        R"(\n  a file name may have. Give a shorter name, or run in a folder\n  with a shorter path.)",
        root, suffix, " ", static_cast<int32_t>(whole.size()), name.len(), 0.0f, 0.0f, err);
  if (failed(err, "suffixed_name")) return;
  error_return("E-File name too long", "suffixed_name", err);
}

void KQDFLN(CChr name, CChr newsuffix, bool& done, Chr newname, Chr err) {
  done = false;
  const int32_t l = name.len_trim();
  if (l == 0) return;
  // The suffix lies in the last component of the path.
  int32_t sep = 0;
  for (int32_t i = 1; i <= l; ++i)
    if (name.at(i) == '/' || name.at(i) == '\\') sep = i;
  // Searching from the last separator on keeps a dot in a folder name from being taken for a
  // suffix: "a.b/c" has its separator at 4 and no dot after it, so d stays 0 and nothing is
  // replaced.
  int32_t d = 0;
  for (int32_t i = sep + 1; i <= l; ++i)
    if (name.at(i) == '.') d = i;
  if (d == 0) return;
  // The old suffix is counted with its dot. For "run.sl4" l is 7 and d is 4, so s is 4; with
  // ".st4" the result is "run." and "st4", d + n - 1 = 7 characters.
  const int32_t s = l - d + 1;
  const int32_t n = newsuffix.len_trim();
  if (newsuffix.first() != '.') {
    internal_error("E-Expect . at start of NWSUFF", "KQDFLN", err);
    return;
  }
  // A short old suffix does not restrict the new one below four characters: "run.c" (s is 2) may
  // become "run.st4", but ".long" is refused for it.
  if (n == 1 || n > (s > 4 ? s : 4)) return;
  if (d + n - 1 > newname.len()) return;  // a cut name would name another file
  // The result is put together in a string of its own first, so name and newname may be the same
  // variable.
  const std::string result = name.sub(1, d).str() + newsuffix.sub(2, n).str();
  newname.assign(result);
  done = true;
}

void KQDFNM(bool& again, Chr err) {
  // Set before the first call that can fail, so that every early return means no further attempt.
  again = false;
  bool recovery = false;
  KQREC(recovery, err);
  if (failed(err, "KQDFNM")) return;
  if (!recovery) {
    error_return("E-Unexpected input in non-recovery mode", "KQDFNM", err);
    return;
  }
  KQTO(R"(\n Do you wish to enter a different file name?    [Y/n])", err);
  if (failed(err, "KQDFNM")) return;
  Text<1> answer;
  ANSCK(answer, " yn", err);
  if (failed(err, "KQDFNM")) return;
  // Only "n" declines. A blank reply passes this test and so counts as yes, the default the prompt
  // shows.
  if (answer.first() == 'n') {
    KQTO("  (Not attempting again to open the file.)", err);
    if (failed(err, "KQDFNM")) return;
    again = false;
    return;
  }
  again = true;
}

void KQFNRP(CChr description, int32_t unit, Chr err) {
  const bool fatal = isfatal(err);
  bool stopping = false;
  KQISTP(stopping);
  bool report = false;
  int32_t runit = 0;
  KQRPT(report, runit, err);
  // A failure that KQRPT has just caused is traced here and ends the routine. One that was there
  // on entry, or a run that is stopping, does not keep the entry from being written.
  if (isfatal(err) && !fatal && !stopping) {
    PERET("KQFNRP");
    return;
  }
  // Past the test above, a fatal err was either fatal on entry or belongs to a stopping run. In
  // both cases a unit without a file is passed over in silence below instead of raising a second
  // error.
  const bool tolerant = isfatal(err) || stopping;
  if (!report) return;
  std::string name;
  const int32_t st = inquire_name(unit, name);
  if (st == 0) {
    std::string line = description.str() + " = " + name;
    if (line.size() > 612) line.resize(612);
    KQTOWE("f", runit, "a", CChr(line).trimmed());
    return;
  }
  if (tolerant) return;
  inquire_error_lines(unit, st);
  error_return("E-INQUIRE ERROR", "KQFNRP", err);
}

void KQIEFN(int32_t ounit, int32_t unit, CChr text, Chr err) {
  const bool fatal = isfatal(err);
  std::string name;
  int32_t st = inquire_name(unit, name);
  // A connected unit with a blank name is handled like a failed inquiry, since there would be
  // nothing to put between the quotes.
  if (st != 0 || CChr(name).len_trim() == 0) {
    if (fatal) return;
    inquire_error_lines(unit, st);
    KQTIOS(st);
    error_return("E-INQUIRE ERROR", "KQIEFN", err);
    return;
  }
  name_comment_line(ounit, name, text, err);
}

void name_comment_line(int32_t ounit, const std::string& file, CChr text, Chr err) {
  const bool fatal = isfatal(err);
  std::string name = file;
  if (name.size() > 522) name.resize(522);
  const int32_t l = CChr(name).len_trim();
  name.resize(static_cast<size_t>(l));
  KQTOWE("u", ounit, "x", " ");
  const std::string prefix = ounit == 0 ? "(" : "! (";
  // t counts the text and, on a unit other than the terminal, the two characters "! ". With a text
  // of 20 characters on the terminal a name of 51 gives 71 and stays on one line; a name of 52
  // gives 72 and goes to a second line.
  const int32_t t = text.len() + (ounit != 0 ? 2 : 0);
  if (t + l < 72) {
    KQTOWE("u", ounit, "x", prefix + text.str() + " '" + name + "'.)");
    return;
  }
  KQTOWE("u", ounit, "x", prefix + text.str());
  const std::string second = (ounit == 0 ? " '" : "! '") + name + "'.)";
  if (ounit == 0 && !fatal) {
    // The wrapped line gets an error string of its own, so a failure in writing it does not reach
    // the caller's err. Once the run is failing, the plain line output below is used instead.
    ErrText own;
    KQTO1("%t", second, 0, own);  // wrapped at the terminal width
  } else {
    KQTOWE("u", ounit, "x", second);
  }
}

}  // namespace qm
