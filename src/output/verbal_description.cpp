// The verbal description (see the header).
#include "output/verbal_description.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "model/command_store.hpp"
#include "cmdfile/command_file.hpp"
#include "cmdfile/statement_lookup.hpp"
#include "runctl/compact_listings.hpp"
#include "runctl/errors.hpp"
#include "runctl/messages.hpp"
#include "runctl/numeric_facts.hpp"
#include "runctl/prompted_input.hpp"
#include "runctl/run_control.hpp"
#include "runctl/startup.hpp"
#include "runctl/words.hpp"

namespace qm {

namespace VERBAL_DESCRIPTION {
// Builds the table of description lines that other code reads as DESC(1..NUMDES). FXVDCF cuts them
// out of the stored Command file and VBDSC collects them from typed input; both break overlong
// lines with description_pieces, size the table through allocate_lines and end with VBDSCE, which
// appends the generated lines. The table, its capacity and its line count are shared module state,
// so a new description replaces the former one, and reset drops all three together.
void reset() {
  DESC.deallocate();
  MMDESC = 0;
  NUMDES = 0;
}
}  // namespace VERBAL_DESCRIPTION

namespace {

namespace VD = VERBAL_DESCRIPTION;

// Replaces the table by n blank lines and sets the count in use to 0. Callers must therefore have
// their lines collected elsewhere first and set NUMDES after filling.
void allocate_lines(int32_t n, CChr who, Chr err) {
  VD::DESC.deallocate();
  VD::MMDESC = n;
  VD::DESC.allocate(VD::kLineLen, {n});
  for (int32_t i = 1; i <= n; ++i) VD::DESC(i).blank_out();
  VD::NUMDES = 0;
  (void)who;
  (void)err;
}

}  // namespace

// Builds the text at full length and cuts it last, so a long list of steps loses the end of the
// sentence, including the closing bracket. m.steps must hold nsol entries; it is not read when
// nsol is 0.
Text<79> method_line(const DescribedMethod& m) {
  std::string s = "[Solution method is " + CChr(m.method).trimmed() + "." + " Steps = ";
  for (int32_t k = 0; k < m.nsol; ++k) {
    if (k > 0) s += ",";
    s += std::to_string(m.steps[k]);
  }
  // Automatic accuracy takes precedence: the number of subintervals is then not stated.
  if (m.autacc) s += ". Automatic accuracy.]";
  else if (m.nsubin == 1) s += ".]";
  else s += ". " + std::to_string(m.nsubin) + " subintervals.]";
  if (s.size() > 100) s.resize(100);
  return Text<79>(CChr(s));
}

void VBDSCE(int32_t MMDESC, int32_t& NUMDES, CharArray& DESC, const DescribedMethod& m,
            Chr err) {
  constexpr const char* kWho = "VBDSCE";
  // With a full table the method line is left out without an error, and the file lines below are
  // still considered.
  if (NUMDES < MMDESC) {
    ++NUMDES;
    DESC(NUMDES).assign(method_line(m));
  }
  bool cmf = false;
  KQCMDF(cmf, err);
  if (failed(err, kWho)) return;
  if (!cmf) return;
  const std::string name = KQBAS1::CMDFIL.trimmed();
  const int32_t l = static_cast<int32_t>(name.size());
  // The opening text has 11 characters and the bracket needs one more, so this is l + 12 divided
  // by 79, rounded up. A name of 67 characters fills one line exactly (11 + 67 + 1 = 79); one of
  // 68 needs a second line for the bracket alone.
  const int32_t lines = (l + 11) / 79 + 1;
  // Tested before any line is stored, so a name that does not fit leaves no part of itself behind.
  if (NUMDES + lines > MMDESC) return;
  const std::string all = "[CMF file: " + name;
  for (int32_t k = 0; k < lines; ++k) {
    const size_t from = static_cast<size_t>(k) * 79;
    // When the text ends exactly at a line's end, the last line has nothing left to take and is
    // made blank. For a name of 68 characters, from = 79 equals the size of the text.
    DESC(NUMDES + k + 1).assign(from < all.size() ? CChr(all.substr(from, 79)) : CChr(" "));
  }
  // "]" right after the last non-blank character of the last line.
  Chr last = DESC(NUMDES + lines);
  // A blank last line gives 0, so the bracket goes to column 1.
  const int32_t t = last.len_trim();
  if (t < last.len()) last.at(t + 1) = ']';
  NUMDES += lines;
}

void FXVDCF(const DescribedMethod& m, Chr err) {
  constexpr const char* kWho = "FXVDCF";
  Text<1> mark;
  int32_t ml = 0;
  // Fetches the character that separates the description's lines within the stored statement.
  KQBNFC("npch", mark, ml, err);
  if (failed(err, kWho)) return;
  Arr<char> CMCH = KQCM::CMCH.view();
  Arr<int32_t> CMST = KQCM::CMST.view(), CMEN = KQCM::CMEN.view();
  int32_t num = 0;
  CMGNCK("verbal", num, KQCM::MMCMCH, CMCH, KQCM::MMCM, CMST, CMEN, KQCM::NCM, err);
  if (failed(err, kWho)) return;
  if (num == 0) {
    KQTO(R"(\n Verbal description missing.)", err);
    if (failed(err, kWho)) return;
    error_return("E-no verbal description", kWho, err);
    return;
  }
  // The start may be held as a negative number; its magnitude is the position in CMCH.
  const int32_t s = CMST(num) < 0 ? -CMST(num) : CMST(num);
  const int32_t e = CMEN(num);
  // The character after the statement's words ("verbal description").
  Text<80> w;
  int32_t end = 0;
  CMGNWC(w, num, 1, end, 1, KQCM::MMCMCH, CMCH, KQCM::MMCM, CMST, CMEN, err);
  if (failed(err, kWho)) return;
  // end counts from the statement's start, beginning at 1, so it is turned into a position in
  // CMCH: start 101 and end 19 give 119. Blanks before the "=" are then skipped, but not beyond e.
  int32_t eqpos = s + end - 1;
  while (eqpos <= e && CMCH(eqpos) == ' ') ++eqpos;
  if (eqpos > e || CMCH(eqpos) != '=') {
    internal_error("E-expected =", kWho, err);
    return;
  }
  // The loop below stops before e and relies on this test to leave out the semicolon and nothing
  // else.
  if (CMCH(e) != ';') {
    internal_error("E-expected ;", kWho, err);
    return;
  }
  const char mk = mark.first();
  // The lines between the marks; one longer than the description's lines
  // (the words on the statement's own line, which the reader stores as
  // words, not as a kept line) is broken as a kept line is: at the last
  // blank from column 79 down to 50, else after the 79th character.  Its
  // end was dropped.
  std::vector<std::string> kept(1);
  for (int32_t i = eqpos + 1; i < e; ++i) {
    const char c = CMCH(i);
    if (c == mk) {
      kept.emplace_back();
    } else {
      kept.back().push_back(c);
    }
  }
  std::vector<std::string> shown;
  for (const std::string& piece : kept)
    for (const std::string& line : description_pieces(piece)) shown.push_back(line);
  const int32_t lines = static_cast<int32_t>(shown.size());
  // Three lines more than the user's: one for the method and two for the file name. A name of up
  // to 146 characters fits ((146 + 11) / 79 + 1 = 2); a longer one needs three lines and VBDSCE
  // leaves it out.
  allocate_lines(std::max(lines + 3, 1), kWho, err);
  int32_t cur = 0;
  for (const std::string& line : shown) {
    ++cur;
    if (cur > VD::MMDESC) {
      internal_error("E-CURNUM,MMDES error ", kWho, err);
      return;
    }
    VD::DESC(cur).blank_out();
    VD::DESC(cur).assign(line);
  }
  VD::NUMDES = cur;
  // The same keyword is looked up once more; any statement found now is a repeat. The first
  // description is already in the table when this error is raised.
  int32_t again = 0;
  CMGNCK("verbal", again, KQCM::MMCMCH, CMCH, KQCM::MMCM, CMST, CMEN, KQCM::NCM, err);
  if (failed(err, kWho)) return;
  if (again != 0) {
    KQTO(R"(\n At least two verbal descriptions have been found in the Command file.)", err);
    if (failed(err, kWho)) return;
    KQTO("  This is not allowed.", err);
    if (failed(err, kWho)) return;
    error_return("E-Repeated verbal description", kWho, err);
    return;
  }
  // Must follow the setting of NUMDES, since the generated lines go right after the last user
  // line.
  VBDSCE(VD::MMDESC, VD::NUMDES, VD::DESC, m, err);
  if (failed(err, kWho)) return;
  KQTO(R"(\n VERBAL DESCRIPTION IS AS FOLLOWS:\n)", err);
  if (failed(err, kWho)) return;
  KQTOAC("t", 0, VD::MMDESC, VD::DESC, 1, VD::NUMDES, err);
  failed(err, kWho);
}

void VBDSC(const DescribedMethod& m, Chr err) {
  constexpr const char* kWho = "VBDSC";
  KQTO(R"(\n VERBAL DESCRIPTION)", err);
  if (failed(err, kWho)) return;
  bool full = false;
  KQFPRT(full, err);
  if (failed(err, kWho)) return;
  if (full) {
    KQTO1(R"( Type in the description, one line at a time, and\n%s)",
          "     press RETURN after each line.", 0, err);
    if (failed(err, kWho)) return;
    KQTO1("  Each line can have at most %i characters.", " ", VD::kLineLen, err);
    if (failed(err, kWho)) return;
    KQTO1(" After the last line is typed, press %s", "RETURN and then type", 0, err);
    if (failed(err, kWho)) return;
    KQTO1("%t               (followed by RETURN)", "**end", 0, err);
    if (failed(err, kWho)) return;
    KQTO(" at the beginning of the next line.", err);
  } else {
    KQTO1(" (Type '%t' to end it.)", "**end", 0, err);
  }
  if (failed(err, kWho)) return;
  KQTO(" ", err);
  if (failed(err, kWho)) return;
  // Lines are gathered here first because their number is known only at the end mark, while the
  // table is allocated in one go.
  std::vector<Text<79>> typed;
  for (;;) {
    // Much wider than a description line, so that long input arrives whole and can be broken up
    // below.
    Text<512> line;
    KQINCS(line, err);
    if (failed(err, kWho)) return;
    bool end = false;
    ICCEQ2(line, "**end", end, err);
    if (failed(err, kWho)) return;
    if (end) break;
    // A line typed longer than the description's lines is kept in lines of
    // their length, broken as a Command file's line is (its end was dropped
    // without a word, then words were cut in two).
    for (const std::string& piece : description_pieces(line.sub(1, std::max(1, line.len_trim())).str()))
      typed.emplace_back(CChr(piece));
  }
  const int32_t n = static_cast<int32_t>(typed.size());
  // One line more than typed, for the method line. With no typed lines the table has just that
  // one.
  allocate_lines(n + 1, kWho, err);
  for (int32_t i = 1; i <= n; ++i) VD::DESC(i).assign(typed[static_cast<size_t>(i - 1)]);
  VD::NUMDES = n;
  VBDSCE(VD::MMDESC, VD::NUMDES, VD::DESC, m, err);
  failed(err, kWho);
}

}  // namespace qm
