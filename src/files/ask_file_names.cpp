// Asking for file names and opening the files named.
#include "files/ask_file_names.hpp"

#include <algorithm>
#include <string>

#include "files/file_names.hpp"
#include "files/open_sequential.hpp"
#include "runctl/errors.hpp"
#include "runctl/messages.hpp"
#include "runctl/prompted_input.hpp"
#include "runctl/run_control.hpp"

namespace qm {
namespace {

// Room for one answer. A known name longer than this is refused below, whereas a typed one is
// limited by what fits in the variable.
constexpr int32_t kAnswerLen = 512;

// A fault of the caller's arguments: the code, the banner, the origin lines.
void internal(CChr code, Chr err) {
  internal_error(code, "OPSFL", err);
}

}  // namespace

// Each pass of the loop gets a name, builds the full form and tries to open it. Only a failed open
// in recovery mode, with a typed name and a wish to retry, leads to another pass.
void OPSFL(int32_t unit, bool known, CChr given, CChr status, CChr kind, bool append, CChr suffix,
           bool offerdef, CChr defname, int32_t reqrecl, int32_t& reclused, Chr name,
           int32_t& namelen, bool essential, bool& ok, Chr err) {
  err.blank_out();
  // Set before anything can fail; name itself stays untouched until a full name has been built.
  namelen = 1;
  ok = false;
  const int32_t most = name.len();
  int32_t sl = 0;
  if (append) {
    sl = NLFNAM(suffix, suffix.len(), err);
    if (failed(err, "OPSFL")) return;
    if (sl < 1) return internal("E-Invalid SUFFIX", err);
  }
  const CChr suf = suffix.sub(1, sl);
  bool offer = offerdef;
  for (;;) {
    Text<kAnswerLen> answer;
    bool defused = false;
    bool usable = true;
    if (known) {
      // A blank given name counts as one blank, so the length is at least 1.
      const int32_t g = std::max(NLFNAM(given, given.len(), err), 1);
      if (failed(err, "OPSFL")) return;
      if (g > kAnswerLen) return internal("E-NAMEXS too short", err);
      answer = given.sub(1, g);
    } else {
      if (append) {
        KQTO(R"(\n Input the full name (excluding suffix) of this file.)", err);
        if (failed(err, "OPSFL")) return;
        KQTO2("  (The suffix '%s' will be ", "appended automatically to your input.)", suf, " ", 0, 0,
              err);
        if (failed(err, "OPSFL")) return;
      } else {
        KQTO(R"(\n Input the full name (INCLUDING suffix) of this file.)", err);
        if (failed(err, "OPSFL")) return;
      }
      int32_t dl = 0;
      if (offer) {
        dl = NLFNAM(defname, defname.len(), err);
        if (failed(err, "OPSFL")) return;
        if (dl < 1) return internal("E-Unexpected DEFNM", err);
        // Added in 64 bits. With room for 20 characters and a 4-character suffix, a default of 17
        // gives 21 and is refused, not cut as a typed answer would be.
        if (append && int64_t{dl} + sl > most) return internal("E-DEFNM plus SUFFIX too long", err);
        KQTO1(R"(   Enter a CARRIAGE-RETURN to use the name \b   '%t'.)", defname.sub(1, dl), 0, err);
        if (failed(err, "OPSFL")) return;
      }
      KQINCS(answer, err);
      if (failed(err, "OPSFL")) return;
      // Without a default an empty reply also begins with a blank, so it is refused here. With
      // one, a wholly blank reply selects the default.
      if (!offer) {
        if (answer.first() == ' ') {
          KQTO(" Filenames should not begin with a blank character.", err);
          if (failed(err, "OPSFL")) return;
          usable = false;  // counts as a failed open
        }
      } else if (answer.blank()) {
        answer = defname.sub(1, dl);
        defused = true;
      }
    }

    if (usable) {
      // The full name: the answer, cut or refused when too long, and the suffix.
      int32_t n = NLFNAM(answer, answer.len(), err);
      if (failed(err, "OPSFL")) return;
      std::string full;
      if (!append) {
        n = std::max(n, 1);
        if (known && n > most) return internal("E-NAME too long", err);
        n = std::min(n, most);
        full = answer.sub(1, n).str();
      } else if (known) {
        if (int64_t{n} + sl > most) return internal("E-NAME plus SUFFIX too long", err);
        full = answer.sub(1, n).str() + suf.str();
      } else {
        // A typed answer is cut so that the suffix survives: with most = 12 and a 4-character
        // suffix, ten characters typed keep their first 8.
        const int32_t room = most - sl;
        full = room <= 0 ? suf.str() : answer.sub(1, std::min(n, room)).str() + suf.str();
      }
      const int32_t flen = static_cast<int32_t>(full.size());
      if (flen < 1) return internal("E-Invalid LUSNAM", err);
      name.assign(full);
      const int32_t nl = NLFNAM(name, name.len(), err);
      if (failed(err, "OPSFL")) return;
      // The name must read back at its full length; a single blank, which may measure 0, is the
      // one exception.
      if (nl != flen && !(full == " " && nl == 0)) return internal("E-Unexpected NLFNAM value", err);
      namelen = flen;
      OPSFPN(unit, name.sub(1, flen), status, kind, reqrecl, reclused, ok, err);
      if (failed(err, "OPSFL")) return;
      if (ok) return;
    }

    // The open failed.
    if (essential) {
      error_return("E-Unable to open an essential file", "OPSFL", err);
      return;
    }
    bool recovery = false;
    KQREC(recovery, err);
    if (failed(err, "OPSFL")) return;
    // Comes before the test of known: outside recovery mode even a known name that fails to open
    // gives an error, not just ok = false.
    if (!recovery) {
      error_return("E-Unexpected input in non-recovery mode", "OPSFL", err);
      return;
    }
    if (known) return;
    bool again = false;
    KQDFNM(again, err);
    if (failed(err, "OPSFL")) return;
    if (!again) return;
    // A typed name that fails leaves the default on offer.
    if (defused) offer = false;  // the default failed once: it is not offered again
  }
}

void OPFILE(int32_t unit, CChr status, CChr kind, Chr name, bool& ok, Chr err) {
  int32_t reclused = 0, namelen = 0;
  OPSFL(unit, false, " ", status, kind, false, " ", false, " ", 0, reclused, name, namelen, false,
        ok, err);
  if (failed(err, "OPFILE")) return;
}

void OPAPPS(int32_t unit, CChr status, CChr kind, CChr suffix, Chr name, bool& ok, Chr err) {
  int32_t reclused = 0, namelen = 0;
  OPSFL(unit, false, " ", status, kind, true, suffix, false, " ", 0, reclused, name, namelen, false,
        ok, err);
  if (failed(err, "OPAPPS")) return;
}

// As the name is known, the loop runs once: stem "run1" with suffix ".log" tries "run1.log" and
// returns.
void OPFLPS(int32_t unit, CChr status, CChr kind, CChr stem, CChr suffix, Chr name, bool& ok,
            Chr err) {
  int32_t reclused = 0, namelen = 0;
  OPSFL(unit, true, stem, status, kind, true, suffix, false, " ", 0, reclused, name, namelen, false,
        ok, err);
  if (failed(err, "OPFLPS")) return;
}

// When append is set, defname must come without the suffix, which is added to the default as to a
// typed answer.
void OPSFOD(int32_t unit, CChr defname, CChr status, CChr kind, bool append, CChr suffix, Chr name,
            bool& ok, Chr err) {
  int32_t reclused = 0, namelen = 0;
  OPSFL(unit, false, " ", status, kind, append, suffix, true, defname, 0, reclused, name, namelen,
        false, ok, err);
  if (failed(err, "OPSFOD")) return;
}

}  // namespace qm
