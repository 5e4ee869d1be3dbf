// The result blocks of the Solution file (see the header).
#include "output/solution_results.hpp"

#include <string>

#include "closure/membership_flags.hpp"
#include "closure/pointer_blocks.hpp"
#include "files/blocked_records.hpp"
#include "files/file_position.hpp"
#include "files/record_layout.hpp"
#include "output/model_info_blocks.hpp"
#include "runctl/errors.hpp"
#include "runctl/io_failures.hpp"
#include "runctl/messages.hpp"
#include "runctl/numeric_facts.hpp"

namespace qm {

namespace {

// Writes one block of solution values to an open output unit. The caller's full column is cut down
// to the components flagged in the retained-column data, packed into SIMRW, and written after
// whatever heading records that kind of block takes. Each step reports through the error string,
// and the first failure ends the call, so records already written stay on the unit.
constexpr const char* kWho = "ZVWCNS";
constexpr const char* kTag = "    ";

// Writes one record and turns a nonzero status into a reported error with its trace-back, so
// callers only need to return on false.
bool put_record(int32_t unit, std::initializer_list<records::CPiece> pieces, Chr err) {
  const int32_t st = records::write(unit, pieces);
  if (st == 0) return true;
  KQWERR(unit, st, err);
  PERETM(kWho, err);
  return false;
}

}  // namespace

// Blocks of one header must come in order from block 1, because only that call writes the header,
// the block count and the value count. CMCOUNT, CNDLST and MMLIST must already be filled unless
// SCSHM is set, in which case they are reloaded from shunit. MMCOMP, CMPWK1, CMPWK3 and SIMRW are
// overwritten.
void ZVWCNS(int32_t unit, int32_t MBNCOL, Arr<const float> column, RetainedColumns& rc,
            int32_t mmrlr, int32_t shunit, bool SCSHM, CChr kind, CChr header, int32_t nsteps,
            CChr method, int32_t nblocks, int32_t block, Chr err) {
  const std::string h = CChr(header).str();
  const char k = kind.first();
  const bool cums = h == "CUMS";
  const bool single = h == "STLS" && (k == 'a' || k == 'l');
  const bool subtotal = h == "STLS" && k == 'S';
  const bool levels = h == "STLV" && k == 'L';
  // CUMS is accepted with any kind; the other headers need a matching kind letter, and case
  // matters: 'l' is a single solution, 'L' levels.
  if (!(cums || single || subtotal || levels)) {
    internal_error("E-HEAD/SSL problem", kWho, err);
    return;
  }
  int32_t mmrli = 0;
  KQBNF1("mmrli", mmrli, err);
  if (failed(err, kWho)) return;
  if (SCSHM) {
    KQREW(shunit, err);
    if (failed(err, kWho)) return;
    Text<4> tw;
    RPTRD(shunit, "CMND", rc.nrep, rc.sizes, rc.CMCOUNT, rc.TCNLST, rc.MMLIST, "MMLIST",
          rc.CNDLST, kTag, tw, err);
    if (failed(err, kWho)) return;
  }
  // Every component of every reported variable is the outer list.
  int32_t npos = 0, m = 0;
  const Arr<const int32_t> none(rc.CNDLST.data(), rc.CNDLST.shape());
  SBSET(rc.nrep, rc.sizes, rc.sizes, rc.MMLIST, 0, none,
        Arr<const int32_t>(rc.CMCOUNT.data(), rc.CMCOUNT.shape()), rc.TCNLST, none, MBNCOL,
        rc.MMCOMP, rc.CMPWK1, npos, m, rc.CMPWK3, err);
  if (failed(err, kWho)) return;
  // Must precede the packing loop, which does not itself test the size of SIMRW.
  TSTLEI(m, static_cast<int32_t>(rc.SIMRW.size()), "E 1 100", err);
  if (isfatal(err)) {
    PERETM(kWho, err);
    return;
  }
  int32_t got = 0;
  // Flags 1, 0, 1 put column(1) and column(3) into SIMRW(1) and SIMRW(2), leaving got at 2, which
  // must equal m.
  for (int32_t p = 1; p <= npos; ++p) {
    if (rc.CMPWK1(p) == 1) rc.SIMRW(++got) = column(p);
  }
  TSTEQI(got, m, "E 1 110", err);
  if (isfatal(err)) {
    PERETM(kWho, err);
    return;
  }
  const int32_t zero = 0;
  if (cums) {
    if (!write_block_header(unit, "CUMS", kWho, err)) return;
    if (!put_record(unit, {{kTag, 4}, {&m, 4}}, err)) return;
    if (!put_record(unit, {{kTag, 4}, {&zero, 4}, {&zero, 4}}, err)) return;
  } else if (!subtotal) {
    if (block == 1) {
      const int32_t count = k == 'l' ? 1 : nblocks;
      if (!write_block_header(unit, header, kWho, err)) return;
      if (!put_record(unit, {{kTag, 4}, {&count, 4}}, err)) return;
      if (!put_record(unit, {{kTag, 4}, {&m, 4}}, err)) return;
    }
    Text<77> desc;
    if (levels) {
      static const char* const kLevels[3] = {
          "Original (that is, pre-simulation) levels values",
          "Final (that is, post-simulation) levels values", "Changes in levels values"};
      // Keeps the kLevels index in range; block 2 picks entry 1, the final levels.
      if (block < 1 || block > 3) {
        internal_error("E-Unexpected NSUBCO", kWho, err);
        return;
      }
      desc = kLevels[block - 1];
    } else {
      desc = std::to_string(nsteps) + "-step " + CChr(method).sub(1, std::min(method.len(), 6)).str();
    }
    if (!put_record(unit, {{kTag, 4}, {&zero, 4}, {&block, 4}}, err)) return;
    if (!put_record(unit, {{kTag, 4}, {desc.data(), 77}}, err)) return;
    WR1I1B(unit, static_cast<int32_t>(rc.CMCOUNT.size()), rc.CMCOUNT.data(), 1, rc.nrep, mmrli,
           kTag, err);
    if (failed(err, kWho)) return;
    WR1I1B(unit, static_cast<int32_t>(rc.CNDLST.size()), rc.CNDLST.data(), 1, rc.TCNLST, mmrli,
           kTag, err);
    if (failed(err, kWho)) return;
  }
  WR1R1B(unit, static_cast<int32_t>(rc.SIMRW.size()), rc.SIMRW.data(), 1, m, mmrlr, kTag, err);
  if (failed(err, kWho)) return;
  if (cums) {
    KQTO(R"(\n (Final solution written to Solution file.))", err);
  } else if (single) {
    KQTO(R"(\n (Multistep solution written to Solution file.))", err);
  } else if (subtotal) {
    KQTO1(R"(\n Subtotal %i written to Solution file, )", " ", block, err);
  } else if (block == 3) {
    // Levels are announced once, after the third block; blocks 1 and 2 pass silently.
    KQTO1(R"(\n (Original and final levels values written %s.))", "to Solution file", 0, err);
  }
  failed(err, kWho);
}

}  // namespace qm
