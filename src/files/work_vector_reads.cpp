// Reading real arrays into a work vector at the sizes found on the file.
#include "files/work_vector_reads.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "files/checked_sizes.hpp"
#include "files/ha_array_common.hpp"
#include "files/ha_header_list.hpp"
#include "files/ha_headers.hpp"
#include "files/ha_matrices.hpp"
#include "files/ha_real_read.hpp"
#include "files/ha_second_record.hpp"
#include "files/saved_file_checks.hpp"
#include "files/set_element_records.hpp"
#include "runctl/errors.hpp"
#include "runctl/messages.hpp"
#include "runctl/words.hpp"

namespace qm {

namespace {

// Length in characters of the coefficient, set and element names in the buffers made here.
constexpr int32_t kName = 12;

// The seven sizes of a size list (room for 7 entries).
Dims7 seven(const int32_t* sizes) {
  // Reads seven entries whatever listsize says, so the caller's list must really have seven.
  Dims7 d{};
  std::copy_n(sizes, 7, d.begin());
  return d;
}

}  // namespace

// Finds the header, then checks type and sizes before it touches the set information, and leaves
// the file where GRVDEB has to go on. The flags and counts from complete to nsingle are reset only
// after those checks, so on an earlier error return they keep the caller's values. elcount is not
// reset here: only RDHSET receives it.
void GRVDET(int32_t unit, CChr header, int32_t* sizes, int32_t listsize, Chr longname,
            bool readflag, bool& complete, int32_t& acdim, Chr coefname, bool& elnames,
            int32_t setsize, CharArray& setnames, int32_t* owners, CharArray& stelst,
            int32_t* setsizes, Chr type, Chr storage, int32_t& nblocks, int32_t& nsingle,
            CharArray& singles, int32_t& elcount, Chr err) {
  (void)listsize;  // the top half always fills seven sizes
  if (header.len() != 4) {
    error_return("E-UNEXPECTED HEADER LENGTH", "GRVDET", err);
    return;
  }
  bool found = false;
  PS4BFS(unit, header, found, err);
  if (failed(err, "GRVDET")) return;
  if (!found) {
    // The message names the header, which the error text that follows does not.
    KQTO1(R"(\n There is no header '%s' on the file.)", header, 0, err);
    if (failed(err, "GRVDET")) return;
    error_return("E-HEADER NOT FOUND", "GRVDET", err);
    return;
  }
  int32_t ndim = 0;
  // Starting at 1 makes a dimension that RDR2HA leaves alone count as a single layer.
  int32_t dims[7] = {1, 1, 1, 1, 1, 1, 1};
  RDR2HA(unit, type, storage, 7, ndim, dims, longname, err);
  if (failed(err, "GRVDET")) return;
  const bool matrix = eq(type, "2R");
  // Anything else that is not "2R" goes on into the seven-size branch below.
  if (eq(type, "2I") || eq(type, "1C")) {
    haarray::wrong_type_report(haarray::DataKind::real, type, header, err);
    if (failed(err, "GRVDET")) return;
    error_return("E--UNEXPECTED DATA TYPE", "GRVDET", err);
    return;
  }
  if (matrix) {
    sizes[0] = dims[0];
    sizes[1] = dims[1];
    // Ones keep the product over seven sizes right: a 3 by 4 matrix still needs 3*4*1*1*1*1*1 = 12
    // places.
    for (int k = 2; k < 7; ++k) sizes[k] = 1;
  } else {
    // An "RL" or "RE" array is written with seven sizes; one with fewer
    // cannot be read into the work vector, and is refused before anything
    // is read as if it had been: the file's form, not a fault of the
    // program.
    if (ndim != 7) {
      KQTO1(R"(\n The real array at header '%s' has fewer than seven dimensions.)", header, 0, err);
      if (failed(err, "GRVDET")) return;
      error_return("E-Not implemented", "GRVDET", err);
      return;
    }
    // A negative size is no size: the array's second record is damaged.
    for (int k = 0; k < 7; ++k) {
      // Zero passes this test; only sizes below zero are refused.
      if (dims[k] < 0) {
        damaged_file(unit, " ",
                     "the array at header '" + header.str() + "' has the size " + std::to_string(dims[k]) +
                         " in dimension " + std::to_string(k + 1),
                     "GRVDET", err);
        return;
      }
      sizes[k] = dims[k];
    }
  }
  // For "RL" and "2R", which skip the call below, these are the final answers; for "RE" RDHSET
  // gets them to fill in.
  complete = false;
  acdim = 0;
  coefname.blank_out();
  elnames = false;
  nblocks = 0;
  nsingle = 0;
  if (eq(type, "RE")) {
    RDHSET(unit, seven(sizes), readflag, complete, acdim, coefname, nblocks, nsingle, singles,
           elnames, setsize, setnames, owners, stelst, setsizes, elcount, err);
    failed(err, "GRVDET");
  }
}

// Goes on from the file position GRVDET left, with the type, sizes and block counts it returned.
// Room in the work vector is checked first, then come the element names and the values, and the
// sizes found with the values are held against those of the top half.
void GRVDEB(int32_t unit, CChr header, float* work, int32_t worksize, CChr worksizename,
            int32_t first, const int32_t* sizes, int32_t listsize, bool readflag, int32_t acdim,
            bool elnames, int32_t setsize, const CharArray& setnames, int32_t* owners,
            const CharArray& stelst, const int32_t* setsizes, int32_t* elpos, int32_t elcap,
            CChr capname, CharArray& elist, bool echo, CChr type, CChr storage, int32_t nblocks,
            int32_t nsingle, const CharArray& singles, int32_t elcount, Chr err) {
  (void)storage;
  // sizes has seven entries, so a larger listsize would run past its end and a negative one counts
  // as none.
  const int32_t nlist = std::clamp(listsize, 0, 7);
  // The room needed, at most what a 4-byte integer shows: sizes from a
  // damaged file may multiply to more than 64 bits hold.
  int64_t need = checked::product_or_beyond(sizes, nlist);
  // The last position used is the product plus first - 1: sizes 3 and 4 from position 5 need 12 +
  // 4 = 16. A sum that overflows becomes kBeyond.
  if (!checked::add(need, int64_t{first} - 1, need)) need = checked::kBeyond;
  // Clamped before the cast, since a huge need cut to 32 bits could come out small or negative and
  // pass. The check has to come before the value readers, which write into work.
  file_needs_more(static_cast<int32_t>(std::clamp<int64_t>(need, INT32_MIN, INT32_MAX)), worksize, worksizename,
                  "INCPAR", err);
  if (failed(err, "GRVDEB")) return;

  const bool matrix = eq(type, "2R");
  // The element-name blocks stand before the values on the file, so they must be read or passed
  // over here even when readflag is off.
  if (eq(type, "RE")) {
    // At least one entry, so that a setsize of zero or less still gives RDHSEB a real array. The
    // block counts stay local and are dropped after the call.
    const size_t n = static_cast<size_t>(std::max(setsize, 1));
    std::vector<int32_t> blocksizes(n, 0);
    int32_t blocksread = 0;
    RDHSEB(unit, seven(sizes), readflag, acdim, nblocks, nsingle, singles, elnames, setsize,
           setnames, owners, stelst, setsizes, elpos, blocksread, blocksizes.data(), elcap,
           capname, elist, elcount, err);
    if (failed(err, "GRVDEB")) return;
  }
  Text<4> tagbuf;
  if (matrix) {
    // -1 marks a size that XR2R1B did not set.
    int32_t nrow = -1, ncol = -1;
    XR2R1B(unit, worksize, work, first, nrow, ncol, "    ", tagbuf, header, err);
    if (failed(err, "GRVDEB")) return;
    TSTEQI(nrow, sizes[0], "E 3 510", err);
    // Skipped once the rows have failed, so that first error is the one passed on.
    if (!isfatal(err)) TSTEQI(ncol, sizes[1], "E 3 520", err);
    if (isfatal(err)) {
      PERETM("GRVDEB", err);
      return;
    }
  } else {
    // Sizes the value reader did not set stay -1 and fail the comparison.
    Dims7 found{-1, -1, -1, -1, -1, -1, -1};
    RD7RB1(unit, "    ", worksize, work, first, found, header, err);
    if (failed(err, "GRVDEB")) return;
    for (int32_t k = 0; k < 7; ++k) {
      // Every size is compared when fewer are listed, if the value reader
      // left it unset.
      if (k >= nlist && found[k] >= 0) continue;
      // With listsize 3, places 0 to 2 are compared with sizes. Places 3 to 6 get here only when
      // still negative, and the comparison with 1 then fails.
      TSTEQI(found[k], k < nlist ? sizes[k] : 1, "E 3 510", err);
      if (isfatal(err)) {
        PERETM("GRVDEB", err);
        return;
      }
    }
  }
  if (!echo) return;
  bool system = false;
  ICCHEQ(header.sub(1, 2), "XX", system, err);
  if (system) return;
  // A matrix is echoed with two sizes whatever listsize says; other arrays show the listed ones.
  RPRWHS("r", "r", matrix ? 2 : nlist, sizes, true, header, 78, err);
  failed(err, "GRVDEB");
}

// Runs the halves back to back, so the file cannot move between them, and carries the type,
// storage, block counts, single names and elcount across in locals. An error in the top half
// returns before anything is read into work.
void GRVADE(int32_t unit, CChr header, float* work, int32_t worksize, CChr worksizename,
            int32_t first, int32_t* sizes, int32_t listsize, Chr longname, bool readflag,
            bool& complete, int32_t& acdim, Chr coefname, bool& elnames, int32_t setsize,
            CharArray& setnames, int32_t* owners, CharArray& stelst, int32_t* setsizes,
            int32_t* elpos, int32_t elcap, CChr capname, CharArray& elist, bool echo, Chr err) {
  Text<2> type;
  Text<4> storage;
  int32_t nblocks = 0, nsingle = 0, elcount = 0;
  // Room for at least seven names, even when the caller's setsize is smaller.
  CharArray singles(kName, {std::max(setsize, 7)});
  GRVDET(unit, header, sizes, listsize, longname, readflag, complete, acdim, coefname, elnames,
         setsize, setnames, owners, stelst, setsizes, type, storage, nblocks, nsingle, singles,
         elcount, err);
  if (failed(err, "GRVADE")) return;
  GRVDEB(unit, header, work, worksize, worksizename, first, sizes, listsize, readflag, acdim,
         elnames, setsize, setnames, owners, stelst, setsizes, elpos, elcap, capname, elist, echo,
         type, storage, nblocks, nsingle, singles, elcount, err);
  failed(err, "GRVADE");
}

// Calls GRVADE with readflag off and throwaway set and element arguments: room for seven sets and
// one element name, none of it returned to the caller.
void GTRVAD(int32_t unit, CChr header, float* work, int32_t worksize, CChr worksizename,
            int32_t first, int32_t* sizes, int32_t listsize, Chr longname, bool echo, Chr err) {
  bool complete = false, elnames = false;
  int32_t acdim = 0;
  Text<kName> coefname;
  CharArray setnames(kName, {7}), stelst(1, {7}), elist(kName, {1});
  int32_t owners[7] = {}, setsizes[7] = {}, elpos[7] = {};
  GRVADE(unit, header, work, worksize, worksizename, first, sizes, listsize, longname, false,
         complete, acdim, coefname, elnames, 7, setnames, owners, stelst, setsizes, elpos, 1, "?",
         elist, echo, err);
  failed(err, "GTRVAD");
}

}  // namespace qm
