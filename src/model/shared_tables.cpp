// The allocators of the shared model tables (see shared_tables.hpp).
#include "model/shared_tables.hpp"

#include <algorithm>
#include <tuple>

#include "model/allocation_protocol.hpp"

namespace qm {

namespace {

using allocation::allocate_group;
using allocation::group;

// Passed as the initial-value step by allocators that give their arrays no starting contents, so
// the filling routines must write an entry before it is read.
constexpr auto nothing = [] {};

// A request of 0 or -5 becomes 1, so the element and set tables have at least one entry even for
// an empty model. The stored size therefore cannot show that nothing was asked for; the counts in
// use do that.
int32_t at_least_1(int32_t n) { return std::max(n, 1); }
// A negative request becomes 0, which keeps both the stored size and the array extent from going
// negative.
int32_t at_least_0(int32_t n) { return std::max(n, 0); }

}  // namespace

// The extent is read from MMEL rather than n, so the size step has to run before the allocation: n
// = 0 gives MMEL = 1 and room for one 12-character name.
void ALLEL(CChr action, int32_t n, Chr err) {
  using namespace JVINC3;
  allocate_group(action, true, "ALLEL ",
                 group([] { return std::tie(STEL); }, [n] { MMEL = at_least_1(n); },
                       [] { STEL.allocate(12, {Dim(MMEL)}); }, nothing),
                 err);
}

void ALLST(CChr action, int32_t n, Chr err) {
  using namespace JVINC5;
  allocate_group(
      action, true, "ALLST ",
      group(
          [] {
            // This tuple is what "d" frees, so it has to name every array allocated below. One
            // left out would still be allocated when the allocation step reaches it, and the call
            // would fail.
            return std::tie(SSZ, SZUB, STIST, ELAD, STISCN, STIECN, STISIN, STIEIN, STTP, STELST,
                            STNM, STLB, STISTM, STELHD, STELFN);
          },
          [n] { MMNST = at_least_1(n); },
          [] {
            const Dim d(MMNST);
            for (Array<int32_t>* a : {&SSZ, &SZUB, &STIST, &ELAD, &STISCN, &STIECN, &STISIN,
                                      &STIEIN, &STELFN})
              a->allocate({d});
            STTP.allocate(1, {d});
            STELST.allocate(1, {d});
            STNM.allocate(12, {d});
            STLB.allocate(80, {d});
            STISTM.allocate(6, {d});
            STELHD.allocate(4, {d});
          },
          [] {
            // The loop runs to MMNST, not n, so the single entry made for n = 0 is marked unknown
            // too. The other set arrays get no value here.
            for (int32_t s = 1; s <= MMNST; ++s) SSZ(s) = -1;
          }),
      err);
}

void ALLFL(int32_t n, Chr err) {
  using namespace JVINC5;
  // The blank is only a placeholder: false says that this allocator takes no action, so nothing is
  // freed first.
  allocate_group(
      " ", false, "ALLFL ",
      group(
          [] {
            return std::tie(AFN, AFS, FLTYP, FLFM, FLUDST, FLSTAT, FLSPSP, FLLNAM, FLANAM, FLTOO,
                            FLRLS, FLSM, FLUDH1, FLNTRU);
          },
          [n] { MMNFL = at_least_0(n); },
          [] {
            const Dim d(MMNFL);
            // Both name tables share the shape (file, column) and the first index runs fastest, so
            // the entries of one column lie together. With 20 files there are 180 names of 512
            // characters.
            AFN.allocate(512, {d, Dim(9)});
            AFS.allocate(1, {d, Dim(9)});
            FLTYP.allocate(3, {d});
            FLFM.allocate(1, {d});
            FLUDST.allocate(1, {d});
            FLSTAT.allocate(1, {d});
            FLSPSP.allocate(1, {d});
            FLLNAM.allocate(20, {d});
            FLANAM.allocate(40, {d});
            FLTOO.allocate(3, {d});
            FLRLS.allocate({d});
            FLSM.allocate({d});
            FLUDH1.allocate(4, {d});
            FLNTRU.allocate({d});
          },
          nothing),
      err);
}

void ALLSS(CChr action, int32_t n, Chr err) {
  using namespace JVINC5;
  allocate_group(action, true, "ALLSS ",
                 group([] { return std::tie(SSIOS, SSLTSN, SSBGSN, SSMPST, SSENFN, SSENHD); },
                       [n] { MMNSS = at_least_0(n); },
                       [] {
                         const Dim d(MMNSS);
                         SSIOS.allocate({d});
                         SSLTSN.allocate({d});
                         SSBGSN.allocate({d});
                         // The extra entry closes the last map, so the length of map k is
                         // SSMPST(k+1) - SSMPST(k) for the last subset too. Maps of 3 and 2
                         // positions give starts 1, 4 and 6. The sum is formed in 64 bits because
                         // adding 1 to the largest int32_t would overflow.
                         SSMPST.allocate({Dim(int64_t{MMNSS} + 1)});
                         SSENFN.allocate({d});
                         SSENHD.allocate(4, {d});
                       },
                       [] {
                         // The closing entry SSMPST(MMNSS+1) is outside this loop and stays
                         // unmarked; with n = 0 nothing is marked at all.
                         for (int32_t k = 1; k <= MMNSS; ++k) {
                           SSIOS(k) = kSubsetUnset;
                           SSMPST(k) = kSubsetUnset;
                         }
                       }),
                 err);
}

void ALLWR(int32_t n, Chr err) {
  using namespace JVINC5;
  allocate_group(" ", false, "ALLWR ",
                 group([] { return std::tie(WRFLN, WRHD); }, [n] { MMNWR = at_least_0(n); },
                       [] {
                         WRFLN.allocate({Dim(MMNWR)});
                         WRHD.allocate(4, {Dim(MMNWR)});
                       },
                       nothing),
                 err);
}

void ALLTR(int32_t n, Chr err) {
  using namespace JVINC5;
  allocate_group(" ", false, "ALLTR ",
                 group([] { return std::tie(TRFLN1, TRFLN2, TRHD); },
                       [n] { MMNTR = at_least_0(n); },
                       [] {
                         TRFLN1.allocate({Dim(MMNTR)});
                         TRFLN2.allocate({Dim(MMNTR)});
                         TRHD.allocate(4, {Dim(MMNTR)});
                       },
                       nothing),
                 err);
}

void ALLIG(int32_t n, Chr err) {
  using namespace JVINC5;
  allocate_group(" ", false, "ALLIG ",
                 group([] { return std::tie(NCSRIG, IGTP, DOIG); }, [n] { MMNIG = at_least_0(n); },
                       [] {
                         NCSRIG.allocate({Dim(MMNIG)});
                         IGTP.allocate(2, {Dim(MMNIG)});
                         DOIG.allocate(1, {Dim(MMNIG)});
                       },
                       nothing),
                 err);
}

// Here n is the total number of entries over all groups, not the number of groups: groups with 3,
// 0 and 2 entries need n = 5.
void ALLRIG(int32_t n, Chr err) {
  using namespace JVINC5;
  allocate_group(" ", false, "ALLRIG",
                 group([] { return std::tie(CSRIG); }, [n] { DCSRIG = at_least_0(n); },
                       [] { CSRIG.allocate({Dim(DCSRIG)}); }, nothing),
                 err);
}

// Only SSMP is replaced; the starts in SSMPST stay as they are, so maps copied back to their old
// positions are found again.
void ALLSSM(CChr action, int32_t n, Chr err) {
  using namespace JVINC6;
  allocate_group(action, true, "ALLSSM",
                 group([] { return std::tie(SSMP); }, [n] { DSSMP = at_least_0(n); },
                       [] { SSMP.allocate({Dim(DSSMP)}); }, nothing),
                 err);
}

// Once the arrays are released, the "p" forms and the allocators without an action can be called
// again.
void reset_shared_tables() {
  using namespace JVINC5;
  allocation::release_all(JVINC3::STEL, JVINC6::SSMP);
  allocation::release_all(SSZ, SZUB, STIST, ELAD, STISCN, STIECN, STISIN, STIEIN, STTP, STELST,
                          STNM, STLB, STISTM, STELHD, STELFN);
  allocation::release_all(AFN, AFS, FLTYP, FLFM, FLUDST, FLSTAT, FLSPSP, FLLNAM, FLANAM, FLTOO,
                          FLRLS, FLSM, FLUDH1, FLNTRU);
  allocation::release_all(SSIOS, SSLTSN, SSBGSN, SSMPST, SSENFN, SSENHD);
  allocation::release_all(WRFLN, WRHD, TRFLN1, TRFLN2, TRHD, NCSRIG, IGTP, DOIG, CSRIG);
  JVINC3::MMEL = 0;
  JVINC6::DSSMP = 0;
  // The counts in use are cleared with the sizes, since a count left above zero would send a loop
  // into a freed table.
  NUMST = MMNST = MMNFL = NUMSS = MMNSS = 0;
  NUMWR = NUMTR = MMNWR = MMNTR = 0;
  NUMIG = MMNIG = DCSRIG = 0;
}

}  // namespace qm
