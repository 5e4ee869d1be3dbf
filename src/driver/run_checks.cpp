/*
 * Tallies the extra statements of a stored Command file in one forward pass, and separately prints
 * what the run is able to do, with an error when that is nothing and the caller asks for a stop.
 * The tally reads each statement's first word and, for some kinds, its later words or raw
 * characters. For the report, capability_report reduces its inputs to the arguments of ZPCDPD,
 * which prints through text_line and count_line and remembers whether a line came out. Failures
 * travel in err, tested after each call that can set it.
 */
#include "driver/run_checks.hpp"

#include <cctype>
#include <string>

#include "cmdfile/statement_lookup.hpp"
#include "runctl/errors.hpp"
#include "runctl/messages.hpp"
#include "runctl/number_text.hpp"

namespace qm {
namespace {

// A word equal to a lower-case keyword, letters in either case.
bool word_is(CChr word, const std::string& key) {
  const std::string w = word.trimmed();
  if (w.size() != key.size()) return false;
  // Only the word is lowered, so key must already be lower-case. The cast keeps a negative char
  // from reaching tolower, where it would be undefined.
  for (size_t i = 0; i < w.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(w[i])) != key[i]) return false;
  return true;
}

// The number of characters ch in statement k.
int32_t count_of(Arr<char> CMCH, Arr<int32_t> CMST, Arr<int32_t> CMEN, int32_t k, char ch) {
  int32_t n = 0;
  // Both ends are inclusive; a statement whose end lies before its start gives 0.
  for (int32_t p = CMST(k); p <= CMEN(k); ++p)
    if (CMCH(p) == ch) ++n;
  return n;
}

}  // namespace

void ZVIPFL(RunFiles& f) { f = RunFiles(); }

void ZVCEXS(bool CMFON, int32_t MMCMCH, Arr<char> CMCH, int32_t MMCM, Arr<int32_t> CMST,
            Arr<int32_t> CMEN, int32_t NCM, ExtraCounts& x, int32_t ndebg, Arr<int32_t> DEBG,
            Chr err) {
  // Clearing first means a failure part-way leaves partial counts with NEXIG still 0, since the
  // sum is formed after the loop.
  x = ExtraCounts();
  if (!CMFON) return;
  Text<128> word;
  // Every statement is looked at once, in order; a taken one is skipped.
  for (int32_t k = 1; k <= NCM; ++k) {
    // A start position of zero or less marks a statement already taken.
    if (CMST(k) <= 0) continue;
    int32_t end = 0;
    CMGNWC(word, k, 1, end, 0, MMCMCH, CMCH, MMCM, CMST, CMEN, err);
    if (failed(err, "ZVCEXS")) return;
    if (eq(word, "xfile")) {
      x.NEXFL += 1;
    } else if (eq(word, "xset")) {
      x.NEXST += 1;
      // The further words until the kind of the set shows.
      int32_t counted = 0;
      while (true) {
        // Passing end as both start and result makes each call continue behind the previous word.
        CMGNWC(word, k, end, end, 0, MMCMCH, CMCH, MMCM, CMST, CMEN, err);
        if (failed(err, "ZVCEXS")) return;
        if (word.trimmed().find('-') != std::string::npos) {
          counted = 1;
          break;
        }
        if (word_is(word, "union") || word_is(word, "intersect")) {
          counted = 2;
          break;
        }
        if (eq(word, ";")) break;
      }
      x.NEXSS += counted;
      // With "=", an xset raises NEXSS and NEXSSX by 2 together: a union gives 2 + 0, a difference
      // 1 + 1, neither 0 + 2.
      if (count_of(CMCH, CMST, CMEN, k, '=') > 0) x.NEXSSX += 2 - counted;
    } else if (eq(word, "xsubset")) {
      x.NEXSS += 1;
    } else if (eq(word, "xwrite") || eq(word, "xdisplay")) {
      (eq(word, "xwrite") ? x.NEXWR : x.NEXDS) += 1;
      // Two quote characters make one text, rounded up: 4 give 2, and an unpaired third also gives
      // 2.
      const int32_t quoted = (count_of(CMCH, CMST, CMEN, k, '"') + 1) / 2;
      x.NEXSTX += quoted;
      x.NEXSSX += quoted;
    } else if (eq(word, "xtransfer")) {
      x.NEXTR += 1;
    }
  }
  x.NEXIG = x.NEXFL + x.NEXST + x.NEXSS + x.NEXWR + x.NEXDS + x.NEXTR;
  // The size test must come first, so that DEBG(81) is not read from a shorter table.
  if (ndebg >= 81 && DEBG(81) != 0) {
    KQTO2(" NEXFL=%i, NEXIG=%i", R"(\x)", " ", " ", x.NEXFL, x.NEXIG, err);
    if (failed(err, "ZVCEXS")) return;
    KQTO2(" NEXST=%i, NEXSS=%i", R"(\x)", " ", " ", x.NEXST, x.NEXSS, err);
    if (failed(err, "ZVCEXS")) return;
    KQTO2(" NEXWR=%i, NEXDS=%i", R"(\x)", " ", " ", x.NEXWR, x.NEXDS, err);
    if (failed(err, "ZVCEXS")) return;
    KQTO1(" NEXTR=%i", " ", x.NEXTR, err);
    if (failed(err, "ZVCEXS")) return;
  }
}

namespace {

// "     o can <verb>" + the count without blanks + what.
void count_line(int32_t unit, const char* verb, int32_t n, const char* what, Chr err) {
  Text<12> num;
  int32_t len = 0;
  KQPITC(n, num, len, err);
  if (failed(err, "ZPCDPD")) return;
  // The blanks around the number come from verb and what: 3 with "produce " and " DISPLAYs" gives
  // "o can produce 3 DISPLAYs".
  Text<78> line(std::string("     o can ") + verb + num.trimmed() + what);
  KQTOG("u", unit, "%t", R"(\x)", R"(\x)", line, " ", " ", 0, 0, 0.0f, 0.0f, err);
  failed(err, "ZPCDPD");
}

void text_line(int32_t unit, CChr text, Chr err) {
  Text<78> line(text);
  KQTOG("u", unit, "%t", R"(\x)", R"(\x)", line, " ", " ", 0, 0, 0.0f, 0.0f, err);
  failed(err, "ZPCDPD");
}

}  // namespace

void ZPCDPD(int32_t unit, int32_t NEQDO, int32_t NSYSCD, int32_t NSYSFL, int32_t NDSPDO,
            int32_t NWRDO, int32_t NASRDO, int32_t NUMTR, bool EQFOK, bool DOSIM, bool NOACST,
            Chr err) {
  bool any = false;
  if (NEQDO > 0) {
    if (!EQFOK) {
      internal_error("E-SKPSMD problem", "ZPCDPD", err);
      return;
    }
    text_line(unit,
              NSYSCD == NSYSFL ? "     o can create the Equations file"
                               : "     o can create the Equations file (for the condensed system)",
              err);
    if (isfatal(err)) return;
    any = true;
  }
  const struct {
    int32_t n;
    const char* verb;
    const char* what;
  } counts[] = {{NDSPDO, "produce ", " DISPLAYs"},
                {NWRDO, "carry out ", " WRITEs"},
                {NASRDO, "check ", " ASSERTIONs"},
                {NUMTR, "carry out ", " TRANSFERs"}};
  for (const auto& c : counts) {
    // A zero count prints nothing and leaves any unchanged.
    if (c.n <= 0) continue;
    count_line(unit, c.verb, c.n, c.what, err);
    if (isfatal(err)) return;
    any = true;
  }
  if (DOSIM) {
    text_line(unit, "     o can carry out multi-step simulations", err);
    if (isfatal(err)) return;
    any = true;
  }
  if (any) return;
  text_line(unit, "     o can carry out no actions (as yet)", err);
  if (isfatal(err)) return;
  // Without NOACST an idle run returns here with no error raised, so the caller can go on.
  if (!NOACST) return;
  KQTO(R"(\n \%\% Stopping because are no actions to carry out.)", err);
  if (failed(err, "ZPCDPD")) return;
  error_return("E-No actions to carry out", "ZPCDPD", err);
}

void capability_report(const CapabilityInputs& c, Chr err) {
  ZPCDPD(0, c.NEQDO, c.NSYSCD, c.NSYSFL, c.NDSPDO, c.NWRDO, c.NASRDO, c.DOWR ? c.NUMTR : 0,
         c.EQFOK, c.DOSIM, !(c.HASCLS || c.SVION), err);
}

}  // namespace qm
