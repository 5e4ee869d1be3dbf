// The allocators of the simulation bookkeeping tables (see
// simulation_tables.hpp).
#include "model/simulation_tables.hpp"

#include <algorithm>
#include <tuple>
#include <vector>

#include "model/allocation_protocol.hpp"
#include "runctl/errors.hpp"
#include "runctl/io_failures.hpp"
#include "runctl/messages.hpp"

namespace qm {
namespace {

using allocation::allocate_group;
using allocation::group;

// An extent that is never negative, in 64 bits.
Dim ext(int64_t n) { return Dim(std::max<int64_t>(n, 0)); }

// Allocators without an action: the protocol's steps 3 to 5.
template <class G>
void plain(CChr name, G g, Chr err) {
  // With no action nothing is freed beforehand, so arrays left from an earlier call make this one
  // fail.
  allocate_group(" ", false, name, g, err);
}

}  // namespace

using namespace JVINC5;

// MMSHK keeps n exactly as given and only the extent is cut off at zero: n = -3 stores -3 and asks
// for an array of length 0. The other size variables in these allocators that are set straight
// from n behave in the same way.
void ALLSH(int32_t n, Chr err) {
  plain("ALLSH ", group([] { return std::tie(SHOCK); }, [n] { MMSHK = n; },
                        [] { SHOCK.allocate({ext(MMSHK)}); }),
        err);
}

void ALLMLI(int32_t n, Chr err) {
  plain("ALLMLI",
        group([] { return std::tie(EXLST, ENDLST, SHLST, CNDLST, SLXLST, SBLIST); },
              [n] { MMLIST = n; },
              [] {
                for (Array<int32_t>* a : {&EXLST, &ENDLST, &SHLST, &CNDLST, &SLXLST, &SBLIST})
                  a->allocate({ext(MMLIST)});
              }),
        err);
}

void ALLRUX(int32_t n, Chr err) {
  plain("ALLRUX", group([] { return std::tie(RUX); }, [n] { DRUX = n; },
                        [] { RUX.allocate({ext(DRUX)}); }),
        err);
}

void ALLIUX(int32_t n, Chr err) {
  plain("ALLIUX", group([] { return std::tie(IUX); }, [n] { DIUX = n; },
                        [] { IUX.allocate({ext(DIUX)}); }),
        err);
}

// The origin name is a six-character field, so this allocator and ALLMCO1 both report as "ALLMCO".
void ALLMCO2(int32_t n, Chr err) {
  plain("ALLMCO", group([] { return std::tie(CMPWK1, CMPWK2); }, [n] { MMCOMP = n; },
                        [] {
                          CMPWK1.allocate({ext(MMCOMP)});
                          CMPWK2.allocate({ext(MMCOMP)});
                        }),
        err);
}

void ALLBNC(int32_t n, Chr err) {
  plain("ALLBNC",
        group(
            [] {
              return std::tie(FULSOL, ENDSOL, PNDSOL, EXTSOL, CPFSOL, CPMSOL, MSTSOL, LSTSOL,
                              LEVRES, LEVOK, CMPWK3, MVMAXP, MVMAXC, MVMEAP, MVMEAC, MVSINT,
                              MVXTPC, VNFGA, BIGSET, SUBSET);
            },
            [n] {
              // The number of subtotals is copied at this moment, so NSUBTO must be final before
              // the call. ALLMNR and ALLMNC copy it again into the same MMSBT, and the column
              // counts of all three agree only if NSUBTO stays unchanged between them.
              MMSBT = NSUBTO;
              MBNCOL = n;
            },
            [] {
              // The second extent has one column more than there are subtotals, for the total: 2
              // subtotals give s = 3, and MSTSOL then holds 9 values per component.
              const Dim c = ext(MBNCOL), s = ext(int64_t{MMSBT} + 1);
              for (Array<float>* a : {&FULSOL, &ENDSOL, &PNDSOL, &EXTSOL, &CPFSOL, &CPMSOL,
                                      &MVMAXP, &MVMAXC, &MVMEAP, &MVMEAC})
                a->allocate({c});
              MSTSOL.allocate({c, s, Dim(3)});
              LSTSOL.allocate({c, s});
              LEVRES.allocate({c, Dim(3)});
              CMPWK3.allocate({c});
              MVSINT.allocate({c});
              for (CharArray* a : {&LEVOK, &MVXTPC, &BIGSET, &SUBSET}) a->allocate(1, {c});
              VNFGA.allocate(6, {c});
            }),
        err);
}

void ALLMNR(int32_t n, Chr err) {
  plain("ALLMNR",
        group([] {
                return std::tie(ROWPTR, RSCAL, CSCAL, CUMCOL, RHS, ITREFY, ITREFR, ITRFAR,
                                ITRFDR, IWW);
              },
              [n] {
                MMSBT = NSUBTO;
                MMNROW = n;
                // The product is formed in 64 bits and then limited to the int32_t range: n = 100
                // gives 1007, while n = 300000000 would give 3000000007 and is stored as
                // 2147483647.
                DKEEP1 = static_cast<int32_t>(
                    std::clamp<int64_t>(int64_t{10} * n + 7, INT32_MIN, INT32_MAX));
              },
              [] {
                const Dim r = ext(MMNROW);
                // One pointer more than there are rows, so the end of the last row can be marked
                // like the others.
                ROWPTR.allocate({ext(int64_t{MMNROW} + 1)});
                for (Array<float>* a : {&RSCAL, &CSCAL, &RHS, &ITREFY, &ITREFR, &ITRFAR})
                  a->allocate({r});
                CUMCOL.allocate({r, ext(int64_t{MMSBT} + 1)});
                ITRFDR.allocate({r});
                // The factor is applied in 64 bits, so the extent does not overflow where a 32-bit
                // product would.
                IWW.allocate({ext(int64_t{9} * MMNROW)});
              }),
        err);
  // An error from the row arrays ends the call here, so the second allocation does not start with
  // one already set.
  if (isfatal(err)) return;
  // The keep array in a second operation, once the row arrays exist.
  plain("ALLMNR", group([] { return std::tie(IKEEP1); }, [] {},
                        [] { IKEEP1.allocate({ext(DKEEP1)}); }),
        err);
}

void ALLMNC(int32_t n, Chr err) {
  plain("ALLMNC",
        group([] {
                return std::tie(COLPTR, XSHOCK, XSHOC2, XSHOC3, LHSMAP, SHENV, BGSET1, SBSET1,
                                CPXNAP, CPSHAP, ENV);
              },
              [n] {
                MMSBT = NSUBTO;
                MMNCOL = n;
              },
              [] {
                const Dim k = ext(MMNCOL);
                COLPTR.allocate({ext(int64_t{MMNCOL} + 1)});
                for (Array<float>* a : {&XSHOCK, &XSHOC2, &XSHOC3}) a->allocate({k});
                LHSMAP.allocate({k});
                // One closure letter per column for each subtotal and the total, so the second
                // extent matches that of CUMCOL.
                SHENV.allocate(1, {k, ext(int64_t{MMSBT} + 1)});
                for (CharArray* a : {&BGSET1, &SBSET1, &CPXNAP, &CPSHAP, &ENV})
                  a->allocate(1, {k});
              }),
        err);
}

void ALLSRW(int32_t n, Chr err) {
  plain("ALLSRW", group([] { return std::tie(SIMRW); }, [n] { DSIMRW = n; },
                        [] { SIMRW.allocate({ext(DSIMRW)}); }),
        err);
}

void ALLLVA(int32_t n, Chr err) {
  plain("ALLLVA", group([] { return std::tie(PRELEV, PSTLEV, PRELVI, PSTLVI); },
                        [n] { MMLVAL = n; },
                        [] {
                          for (Array<float>* a : {&PRELEV, &PSTLEV, &PRELVI, &PSTLVI})
                            a->allocate({ext(MMLVAL)});
                        }),
        err);
}

void ALLMCO1(int32_t n, Chr err) {
  KQTO1(R"(ALLMCO1 called with N1=%i)", " ", n, err);
  // An error from the message ends the call before MCO is changed or any array allocated.
  if (failed(err, "ALLMCO")) return;
  using namespace JVINC5B;
  plain("ALLMCO", group([] { return std::tie(LRW, ADR, ICN, ENT); }, [n] { MCO = n; },
                        [] {
                          LRW.allocate({ext(MCO)});
                          ADR.allocate({ext(MCO)});
                          ICN.allocate({ext(MCO)});
                          ENT.allocate({ext(MCO)});
                        }),
        err);
}

void ZVALCP(CChr action, int32_t n, Chr err) {
  using namespace JVCOMP;
  // CPCST is not part of this group: "d" replaces the three arrays here and leaves the states
  // alone.
  allocate_group(action, true, "ZVALCP",
                 group([] { return std::tie(CPINT, CPREAL, CPCHAR); }, [n] { MMNCP = n; },
                       [] {
                         // The first index runs fastest, so the eleven integers of one
                         // complementarity lie side by side; those of number 3 take places 23 to
                         // 33.
                         CPINT.allocate({Dim(11), ext(MMNCP)});
                         CPREAL.allocate({Dim(2), ext(MMNCP)});
                         CPCHAR.allocate(63, {ext(MMNCP)});
                       }),
                 err);
}

// Growing must keep the stored values, which the common group allocation would lose, so this
// routine handles both actions itself. "d" copies the values out, replaces the store and copies
// them back.
void ALLSMV(CChr action, int32_t n, Chr err) {
  using namespace ZVSMVL;
  // Turns a failed allocation into false, so that each use below can choose its own message and
  // origin line.
  auto take = [](Array<float>& a, int64_t len) { return allocation::took([&] { a.allocate({ext(len)}); }); };
  if (allocation::is_action(action, 'p')) {
    DSMVAL = n;
    // The first test stops a second "p" from allocating over a live store; the same test then
    // picks the message, telling a store still allocated from a lack of memory.
    if (STMVAL.allocated() || !take(STMVAL, DSMVAL)) {
      KQAERR(STMVAL.allocated() ? allocation::kStillAllocated : allocation::kNoMemory, err);
      PERETM("ALLSMV", err);
    }
    return;
  }
  if (!allocation::is_action(action, 'd')) return;
  // The store never shrinks: with DSMVAL = 500 a request for 400 returns at once, contents and
  // size untouched.
  if (n <= DSMVAL) return;
  // The values in use, never more than the store holds.
  const int64_t keep = std::clamp<int64_t>(TPSMVL, 0, STMVAL.size());
  // The copy is allocated before the store is touched, so running out of memory here leaves STMVAL
  // and DSMVAL as they were.
  Array<float> saved;
  if (!take(saved, keep)) {
    KQAERR(allocation::kNoMemory, err);
    PERETM("ALLSMV", err);
    return;
  }
  std::copy_n(STMVAL.data(), keep, saved.data());
  if (!STMVAL.allocated()) {
    KQDERR(allocation::kNotAllocated, err);
    PERETM("ALLSMV", err);
    return;
  }
  // From here until the final copy the values exist only in saved. If the new store cannot be
  // allocated they are lost when the routine returns, and DSMVAL already holds the new size.
  STMVAL.deallocate();
  DSMVAL = n;
  if (!take(STMVAL, DSMVAL)) {
    KQAERR(allocation::kNoMemory, err);
    PERETM("ALLSMV", err);
    return;
  }
  // The values return to the same positions, so TPSMVL needs no change: with 250 in use and growth
  // from 300 to 1000, places 1 to 250 are restored and the next free one is still 251.
  std::copy_n(saved.data(), keep, STMVAL.data());
}

void reset_simulation_tables() {
  allocation::release_all(SHOCK, EXLST, ENDLST, SHLST, CNDLST, SLXLST, SBLIST, CMPWK1, CMPWK2,
                          RUX, IUX);
  allocation::release_all(FULSOL, ENDSOL, PNDSOL, EXTSOL, CPFSOL, CPMSOL, MSTSOL, LSTSOL, LEVRES,
                          LEVOK, CMPWK3, MVMAXP, MVMAXC, MVMEAP, MVMEAC, MVSINT, MVXTPC, VNFGA,
                          BIGSET, SUBSET);
  allocation::release_all(ROWPTR, RSCAL, CSCAL, CUMCOL, RHS, ITREFY, ITREFR, ITRFAR, ITRFDR, IWW,
                          IKEEP1);
  allocation::release_all(COLPTR, XSHOCK, XSHOC2, XSHOC3, LHSMAP, SHENV, BGSET1, SBSET1, CPXNAP,
                          CPSHAP, ENV);
  allocation::release_all(SIMRW, PRELEV, PSTLEV, PRELVI, PSTLVI);
  allocation::release_all(JVINC5B::ENT, JVINC5B::ICN, JVINC5B::ADR, JVINC5B::LRW);
  // CPCST is released here as well, although ZVALCP does not allocate it.
  allocation::release_all(JVCOMP::CPINT, JVCOMP::CPREAL, JVCOMP::CPCHAR, JVCOMP::CPCST);
  ZVSMVL::STMVAL.deallocate();
  MMSHK = MMLIST = MMCOMP = DRUX = DIUX = 0;
  TSHOCK = TEXLST = TNDLST = TSHLST = TCNLST = TSXLST = TSUBLI = 0;
  // NSUBTO is an input to ALLBNC, ALLMNR and ALLMNC, so after a reset it has to be set again
  // before they are called, or they make room for the total only.
  MBNCOL = MMSBT = NSUBTO = ZPCOL = 0;
  MSTSL = {};
  MMNROW = DKEEP1 = MMNCOL = DSIMRW = MMLVAL = TLVAL = 0;
  JVINC5B::MCO = JVINC5B::ROW = JVINC5B::NZ = 0;
  JVCOMP::DCPCST = JVCOMP::NUMCP = JVCOMP::MMNCP = 0;
  ZVSMVL::DSMVAL = ZVSMVL::TPSMVL = 0;
}

}  // namespace qm
