// The Equations file (see the header).
#include "output/equations_file.hpp"

#include <algorithm>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "closure/old_file_variables.hpp"
#include "closure/pointer_blocks.hpp"
#include "files/ask_file_names.hpp"
#include "files/blocked_records.hpp"
#include "files/file_names.hpp"
#include "files/ha_headers.hpp"
#include "files/model_identifier.hpp"
#include "files/record_layout.hpp"
#include "files/saved_file_checks.hpp"
#include "files/unit_io.hpp"
#include "output/model_info_blocks.hpp"
#include "runctl/close_sequential.hpp"
#include "runctl/errors.hpp"
#include "runctl/io_failures.hpp"
#include "runctl/line_output.hpp"
#include "runctl/messages.hpp"
#include "runctl/number_text.hpp"
#include "runctl/prompted_input.hpp"
#include "runctl/prompted_numbers.hpp"
#include "solve/lhs_checks.hpp"

namespace qm {

namespace {

// Writes the equation matrix and the model's identification to a file as named blocks, and reads
// them back with checks. ZVOREQ controls the writing: it checks and sorts the matrix, has WREQ4
// write the blocks, and deletes the file if a step fails. RDNEQ reads only counts, from which
// memory can be planned; RDEQ4 then fills arrays of given capacities and collects shortages so
// that one run reports them together. Failures travel in err, which is tested before the work goes
// on.
constexpr const char* kTag = "    ";
// Shared by ZVOREQ, which sets it, and reset_equations_file_state, which must be called before a
// second Equations file can be written in the same process.
bool written_once = false;

// Gives WREQ4 read-only access through the same data pointer and shape.
template <class T>
Arr<const T> cview(Arr<T> a) {
  return Arr<const T>(a.data(), a.shape());
}

// A header record followed by one tagged record of one integer.
bool put_count(int32_t unit, CChr header, int32_t value, CChr who, Chr err) {
  if (!write_block_header(unit, header, who, err)) return false;
  const int32_t st = records::write(unit, {{kTag, 4}, {&value, 4}});
  if (st == 0) return true;
  KQWERR(unit, st, err);
  PERETM(who, err);
  return false;
}

// The read-failure lines of RDEQ4 and RDNEQ for one record read.
void read_failure(int32_t unit, int32_t st, CChr who, Chr err) {
  // Status -1 is taken as the end of the file; another nonzero status is a read error and is
  // printed. If printing itself fails, that failure stays in err instead.
  if (st == -1) {
    KQTO2(R"(\n  **STOP since end of file reached during)",
          R"(\n    a read statement from unit number %i.)", " ", " ", unit, 0, err);
    if (isfatal(err)) return;
    error_return("E--END OF FILE DURING READ", who, err);
    return;
  }
  KQTO2(R"(\n  **STOP since error during read from unit number %i.)",
        R"(\n     (IOSTAT value is %i.) )", " ", " ", unit, st, err);
  if (isfatal(err)) return;
  error_return("E--READ ERROR", who, err);
}

// Finds "NROW" and reads its record: the tag into tag, NROW into nrow.
bool read_nrow(int32_t unit, Chr tag, int32_t& nrow, CChr who, Chr err) {
  Text<4> work;
  POSFIL(unit, "NROW", work, err);
  if (failed(err, who)) return false;
  const int32_t st = records::read(unit, {{tag.data(), 4}, {&nrow, 4}});
  if (st != 0) {
    read_failure(unit, st, who, err);
    return false;
  }
  return true;
}

// The texts must match the readers' error texts exactly. If one is reworded there, a shortage that
// should be counted stops the reading at once.
bool is_capacity_failure(CChr err) {
  const std::string e = err.trimmed();
  return e == "E-Parameter value problem" || e == "E-MMAXLE too small";
}

}  // namespace

void reset_equations_file_state() { written_once = false; }

void keep_model_name(CChr given, Chr modelname, Chr err) {
  modelname.assign(given);
  // The length is taken without trailing blanks, so padding alone gives no warning. With a field
  // of 8, a name of 10 characters is cut to 8 and warned about, while 8 characters followed by
  // blanks are not.
  const int32_t namelen = given.len_trim();
  const int32_t kept = modelname.len();
  if (namelen <= kept) return;
  KQTO2(R"(\n \%\%WARNING. The model name '%t' is longer than %i characters.)",
        R"( The files made keep its first %i characters: '%t'.\n)", given.sub(1, namelen), modelname, kept, kept,
        err);
  if (failed(err, "keep_model_name")) return;
  KQWRN("in", 1);
}

// The answers are taken in a fixed order: file name, model name, version, identifier. Prepared
// input must follow it, and the new file is already open when the model questions begin.
void ZPOPEQ(int32_t unit, CChr suffix, Chr name, int32_t& namelen, Chr modelname,
            int32_t& version, Chr identifier, Chr err) {
  constexpr const char* kWho = "ZPOPEQ";
  KQTO1(R"(\n  THE EQUATIONS FILE TO BE CREATED\n%s)", "  --------------------------------", 0,
        err);
  if (failed(err, kWho)) return;
  bool ok = false;
  OPAPPS(unit, "new", "unformatted", suffix, name, ok, err);
  if (failed(err, kWho)) return;
  // The opening can report no success without setting an error, so one is set here; otherwise the
  // caller would go on with no open file.
  if (!ok) {
    error_return("E-UNABLE TO OPEN THE NEW EQUATIONS FILE", kWho, err);
    return;
  }
  namelen = NLFNAM(name, name.len(), err);
  if (failed(err, kWho)) return;
  KQTO(R"(\n Type in the name of the model.)", err);
  if (failed(err, kWho)) return;
  // The name is read into its own buffer of 80 characters so that keep_model_name can measure what
  // was typed and warn when it is cut.
  Text<80> typed;
  KQINCS(typed, err);
  if (failed(err, kWho)) return;
  keep_model_name(typed, modelname, err);
  if (failed(err, kWho)) return;
  KQTO(R"(\n Type in the VERSION number for the model.)", err);
  if (failed(err, kWho)) return;
  KQINNT(version, err);
  if (failed(err, kWho)) return;
  KQTO1(" Version is %i.", " ", version, err);
  if (failed(err, kWho)) return;
  KQTO(R"(\n Type in the MODEL IDENTIFIER for this version of the model.)", err);
  if (failed(err, kWho)) return;
  KQINCS(identifier, err);
  failed(err, kWho);
}

void WREQ4(int32_t unit, CChr modelname, int32_t version, CChr identifier, int32_t mmvar,
           int32_t nvar, const CharArray& names, Arr<const int32_t> sizes, int32_t nrow,
           int32_t mmnz, int32_t nnz, Arr<const float> VAL, Arr<const int32_t> ROW,
           int32_t mmcptr, int32_t ncol, Arr<const int32_t> CPTR, int32_t mmrli, int32_t mmrlr,
           int32_t mmrlch, Chr err) {
  constexpr const char* kWho = "WREQ4";
  // Copies of fixed width keep the MODL record at 4 + 8 + 4 + 60 = 76 bytes of data, however long
  // the caller's fields are.
  const Text<8> name(modelname);
  const Text<60> ident(identifier);
  if (!write_block_header(unit, "MODL", kWho, err)) return;
  const int32_t st = records::write(unit, {{kTag, 4}, {name.data(), name.len()}, {&version, 4},
                                           {ident.data(), ident.len()}});
  if (st != 0) {
    KQWERR(unit, st, err);
    PERETM(kWho, err);
    return;
  }
  WRVARS(unit, mmvar, nvar, names, sizes, mmrli, mmrlch, kTag, err);
  if (failed(err, kWho)) return;
  if (!put_count(unit, "NROW", nrow, kWho, err)) return;
  // An empty matrix still has its one record of each array.
  static const float nofloat = 0.0f;
  static const int32_t noint = 0;
  if (!write_block_header(unit, "NONZ", kWho, err)) return;
  // With no capacity, VAL may have no storage to point at, so one static zero stands in for it
  // with a capacity of 1. RPOS and CPTR are treated the same way.
  WR1R1B(unit, mmnz > 0 ? mmnz : 1, mmnz > 0 ? VAL.data() : &nofloat, 1, nnz, mmrlr, kTag, err);
  if (failed(err, kWho)) return;
  if (!write_block_header(unit, "RPOS", kWho, err)) return;
  WR1I1B(unit, mmnz > 0 ? mmnz : 1, mmnz > 0 ? ROW.data() : &noint, 1, nnz, mmrli, kTag, err);
  if (failed(err, kWho)) return;
  if (!write_block_header(unit, "CPTR", kWho, err)) return;
  // Only the ncol start pointers go to the file. The end pointer is left out, and the reader
  // rebuilds it from the number of entries.
  WR1I1B(unit, mmcptr > 0 ? mmcptr : 1, mmcptr > 0 ? CPTR.data() : &noint, 1, ncol, mmrli, kTag,
         err);
  failed(err, kWho);
}

namespace {

// The sort indexes its pointer arrays by row and column number: an entry
// outside the matrix, or too few entries behind NNZ, never reaches it.
bool sortable(const EquationMatrix& mx, CChr who, Chr err) {
  if (mx.NNZ < 0 || mx.NNZ > mx.VAL.size() || mx.NNZ > mx.ROW.size() || mx.NNZ > mx.COL.size() ||
      mx.NROW < 0 || mx.NCOL < 0) {
    internal_error("E-Unexpected array sizes", who, err);
    return false;
  }
  for (int32_t k = 1; k <= mx.NNZ; ++k) {
    if (mx.ROW(k) < 1 || mx.ROW(k) > mx.NROW || mx.COL(k) < 1 || mx.COL(k) > mx.NCOL) {
      internal_error("E-Row or column out of range", who, err);
      return false;
    }
  }
  return true;
}

}  // namespace

// Sorts the matrix without writing a file or using up the one permitted write. When the check
// fails the matrix is left as it was.
void sort_equations_matrix(EquationMatrix& mx, Chr err) {
  constexpr const char* kWho = "sort_equations_matrix";
  if (!sortable(mx, kWho, err)) return;
  sort_rows_then_columns(mx.NROW, mx.NCOL, mx.NNZ, mx.VAL, mx.ROW, mx.COL, mx.RPTR, mx.CPTR, err);
  (void)failed(err, kWho);
}

void ZVOREQ(int32_t unit, int32_t nvar, const CharArray& names, Arr<const int32_t> sizes,
            EquationMatrix& mx, const LhsTables& lhs, CChr modelname, int32_t version,
            CChr identifier, int32_t mmrli, int32_t mmrlr, int32_t mmrlch, bool& EQAVL,
            bool& EQOPN, Chr err) {
  constexpr const char* kWho = "ZVOREQ";
  if (written_once) {
    internal_error("E-Equations file written twice", kWho, err);
    return;
  }
  // Set before the first step, so a failed attempt counts as well and a second call is refused.
  written_once = true;
  LhsFindings found;
  // Steps whose failure deletes the file.
  [&] {
    // Each return inside this lambda leads to the single test of err below it, where the file is
    // closed and deleted. A new step belongs in here if its failure must not leave a partial file.
    KQTO(" (Writing the Equations file.)", err);
    if (isfatal(err)) return;
    KQTO2(R"(\nIn the coefficient matrix for all the equations)",
          R"(\n total number of rows is %i,)", " ", " ", mx.NROW, 0, err);
    if (isfatal(err)) return;
    KQTO2(" total number of columns is %i, and", R"(\n total number of nonzero entries is %i.)",
          " ", " ", mx.NCOL, mx.NNZ, err);
    if (isfatal(err)) return;
    if (!sortable(mx, kWho, err)) return;
    // Must run before WREQ4, which writes the entries and CPTR as this call leaves them.
    EQRCZ2(mx.NROW, mx.NCOL, "eqs", mx.NNZ, mx.VAL, mx.ROW, mx.COL, lhs, mx.RPTR, mx.CPTR, found,
           err);
    if (isfatal(err)) return;
    // One capacity serves both VAL and ROW, so the smaller size is passed: sizes 500 and 480 give
    // 480, and neither array is overrun.
    WREQ4(unit, modelname, version, identifier, nvar, nvar, names, sizes, mx.NROW,
          static_cast<int32_t>(std::min(mx.VAL.size(), mx.ROW.size())), mx.NNZ, cview(mx.VAL), cview(mx.ROW),
          static_cast<int32_t>(mx.CPTR.size()), mx.NCOL, cview(mx.CPTR), mmrli, mmrlr, mmrlch, err);
    if (isfatal(err)) return;
    KQIEFN(0, unit, "Equations file is", err);
  }();
  if (isfatal(err)) {
    PERET(kWho);
    // The close reports into its own text, so err still tells the caller why the file was deleted.
    // EQOPN is cleared because the unit no longer has the file.
    ErrText own;
    CLSEQ(unit, "delete", own);
    EQOPN = false;
    KQTOWE("t", 0, "a", " (Equations file deleted.)");
    return;
  }
  // Set before the test for an empty row: such a file is complete and is kept, although the call
  // then ends in an error. EQAVL therefore says that the file exists, not that a simulation can
  // use it.
  EQAVL = true;
  if (found.empty_row) {
    KQTO2(R"(\n \%\% Because all entries in one or more rows of %s)",
          "   are zero (see the earlier message to check which rows),", "the Equations file", " ",
          0, 0, err);
    if (failed(err, kWho)) return;
    KQTO2(R"(   this file cannot be used for simulations.\n  However)",
          R"( the Equations file will be kept to assist you in\n%s)",
          "   remedying this problem.", " ", 0, 0, err);
    if (failed(err, kWho)) return;
    error_return("E-One row is zero", kWho, err);
  }
}

namespace {

// Reads the blocks in the order they were written. A shortage of capacity is counted, its error
// cleared and the reading continued; other failures stop at once. The contents are checked only
// after all arrays have been read in full.
void read_equations(int32_t unit, const EquationCapacities& cap, EquationsRead& out, Chr err) {
  constexpr const char* kWho = "RDEQ4";
  Text<4> tag;
  RMODEL(unit, out.modelname, out.version, out.identifier, tag, err);
  if (failed(err, kWho)) return;
  TSTEQC(tag, "    ", "E 2 105", err);
  if (isfatal(err)) {
    PERETM(kWho, err);
    return;
  }
  int32_t problems = 0;
  // Prints the parameter, the size it needs and the model's own figure, and counts the shortage
  // only when all three lines went out. A failed message leaves its error in err for the caller to
  // test.
  auto shortage = [&](CChr name, int32_t needed, CChr tail, int32_t shown) {
    KQTO1(R"(\n **STOP because must increase the parameter %t)", name, 0, err);
    if (isfatal(err)) return;
    KQTO1(" to at least %i", " ", needed, err);
    if (isfatal(err)) return;
    KQTO1(tail, " ", shown, err);
    if (isfatal(err)) return;
    ++problems;
  };
  RDVARS(unit, cap.mmvar, cap.mmvarname, cap.mmcomp, cap.mmcompname, out.nvar, *out.names,
         out.sizes, kTag, tag, err);
  if (isfatal(err)) {
    if (!is_capacity_failure(err)) {
      PERET(kWho);
      return;
    }
    // Unless the error is cleared, the next test of err would stop the run before the other
    // shortages are found.
    err.blank_out();
    ++problems;
  }
  bool ptrshort = false;  // the pointers' shortage is counted once
  // After a shortage the variable sizes may be incomplete, so the number of columns is worked out
  // only when there was none.
  if (problems == 0) {
    INTTOT(static_cast<int32_t>(out.sizes.size()), out.nvar, out.sizes.data(), out.NCOL, err);
    if (failed(err, kWho)) return;
    // The stored pointers and the appended end pointer.
    if (int64_t{out.NCOL} + 1 > cap.mmcptr) {
      shortage(cap.mmcptrname, out.NCOL + 1, " The model has %i  variables.", out.NCOL);
      ptrshort = true;
      if (failed(err, kWho)) return;
      KQTO(" ", err);
      if (failed(err, kWho)) return;
    }
  }
  int32_t nrow = 0;
  if (!read_nrow(unit, tag, nrow, kWho, err)) return;
  TSTEQC(tag, "    ", "E 2 115", err);
  if (isfatal(err)) {
    PERETM(kWho, err);
    return;
  }
  out.NROW = nrow;
  if (nrow > cap.mmrow) {
    KQTO1(R"(\n **STOP because must increase the parameter %t)", cap.mmrowname, 0, err);
    if (failed(err, kWho)) return;
    KQTO1(" to at least %i.", " ", nrow, err);
    if (failed(err, kWho)) return;
    KQTO1(R"( The model has %i equations.\n)", " ", nrow, err);
    if (failed(err, kWho)) return;
    ++problems;
  } else if (problems == 0) {
    KQTO2(" The model has %i variables and ", "%i equations.", " ", " ", out.NCOL, nrow, err);
    if (failed(err, kWho)) return;
  }
  // A blocked array at header; a run longer than the capacity is a
  // shortage (counted, the error cleared), any other failure stops.
  auto read_array = [&](CChr header, auto* array, int32_t capacity, CChr capname, int32_t& n,
                        bool counted) {
    Text<4> work;
    POSFIL(unit, header, work, err);
    if (failed(err, kWho)) return false;
    // A run beyond what the file holds is a damaged file; one beyond the
    // capacity a shortage, counted without reading the values.
    int32_t declared = 0;
    if (!blocked_array_fits(unit, "Equations", header, 4, capacity, capname, declared, kWho, err)) {
      if (!is_capacity_failure(err)) return false;
      err.blank_out();
      // The declared length is passed on although no values were read, so the later comparison of
      // RPOS with NONZ still works. A run of 250 with a capacity of 100 gives n = 250 and one more
      // problem.
      n = declared;
      if (!counted) ++problems;
      return true;
    }
    using T = std::remove_pointer_t<decltype(array)>;
    if constexpr (std::is_same_v<T, float>) {
      R1R1BD(unit, capacity, capname, array, 1, n, kTag, tag, err);
    } else {
      R1I1BD(unit, capacity, capname, array, 1, n, kTag, tag, err);
    }
    if (isfatal(err)) {
      // A reader that finds the shortage itself is treated like the check above, provided n really
      // exceeds the capacity; a similar error text with a smaller n still stops the run.
      if (n > capacity && is_capacity_failure(err)) {
        err.blank_out();
        if (!counted) ++problems;
        return true;
      }
      PERET(kWho);
      return false;
    }
    return true;
  };
  int32_t nval = 0, nirn = 0, nptr = 0;
  if (!read_array("NONZ", out.VAL.data(), cap.mmval, cap.mmvalname, nval, false)) return;
  if (!read_array("RPOS", out.ROW.data(), cap.mmirn, cap.mmirnname, nirn, false)) return;
  // Each value needs its row number, so the two lengths must agree. This holds for arrays that
  // were too long to read as well.
  TSTEQI(nirn, nval, "E 2 120", err);
  if (isfatal(err)) {
    PERETM(kWho, err);
    return;
  }
  // The pointers are read into the places before the end pointer.
  const int32_t ptrcap = std::max(cap.mmcptr - 1, 0);
  if (!read_array("CPTR", out.CPTR.data(), ptrcap, cap.mmcptrname, nptr, ptrshort)) return;
  // The stop waits until here so that the shortages of all the blocks have been printed. The code
  // below relies on filled arrays and must stay behind it.
  if (problems > 0) {
    KQTO2(R"(\n \%\% Must stop because the value of %i %s)",
          R"(\n   must be increased. (See the earlier message(s).))", " program paramters", " ",
          problems, 0, err);
    if (failed(err, kWho)) return;
    error_return("E-Increase parameter(s)", kWho, err);
    return;
  }
  // The number of columns was derived from the variables' sizes; the stored pointers must give the
  // same number.
  TSTEQI(nptr, out.NCOL, "E 4 130", err);
  if (isfatal(err)) {
    PERETM(kWho, err);
    return;
  }
  if (!values_finite(unit, "Equations", "nonzero values (NONZ)", out.VAL.data(), nval, kWho, err)) return;
  out.NNZ = nval;
  // Set before the pointer check, which reads CPTR(j + 1) for the last column too. With 12 entries
  // it is 13, one past the last entry.
  out.CPTR(out.NCOL + 1) = nval + 1;
  // This check must come before the search for repeated rows, which uses each row number as an
  // index.
  for (int32_t i = 1; i <= nval; ++i) {
    const int32_t r = out.ROW(i);
    if (r < 1 || r > nrow) {
      KQTO(R"(\n **STOP because a row is out of range.)", err);
      if (failed(err, kWho)) return;
      KQTO1(" When I = %i", " ", i, err);
      if (failed(err, kWho)) return;
      KQTO1(" IRN(I) = %i", " ", r, err);
      if (failed(err, kWho)) return;
      KQTO1(R"( but number of equations is %i.\n)", " ", nrow, err);
      if (failed(err, kWho)) return;
      error_return("E--TYPE: 2", kWho, err);
      return;
    }
  }
  // Pointers that are positive and do not decrease, up to the end pointer, keep each column's
  // entries within 1 to nval. Equal neighbours are allowed and mean an empty column: 1, 3, 3, 6
  // passes, with column 2 empty.
  for (int32_t j = 1; j <= out.NCOL; ++j) {
    const int32_t p = out.CPTR(j), q = out.CPTR(j + 1);
    if (p <= 0 || p > q) {
      KQTO(" **STOP because inconsistent column pointer (COLPTR) input.", err);
      if (failed(err, kWho)) return;
      KQTO1(" When I = %i", " ", j, err);
      if (failed(err, kWho)) return;
      KQTO1(" COLPTR(I) = %i", " ", p, err);
      if (failed(err, kWho)) return;
      KQTO1(R"( but COLPTR(I+1) = %i.\n )", " ", q, err);
      if (failed(err, kWho)) return;
      error_return("E--TYPE: 2", kWho, err);
      return;
    }
  }
  // The writer keeps one entry for each row of a column: a row twice in a
  // column is a damaged row index (the matrix would be another one).
  std::vector<int32_t> seen(static_cast<size_t>(nrow) + 1, 0);
  for (int32_t j = 1; j <= out.NCOL; ++j) {
    for (int32_t i = out.CPTR(j); i < out.CPTR(j + 1); ++i) {
      const int32_t r = out.ROW(i);
      if (seen[static_cast<size_t>(r)] != j) {
        seen[static_cast<size_t>(r)] = j;
        continue;
      }
      KQTO2(R"(\n **STOP because row %i appears twice)", R"( in column %i.\n)", " ", " ", r, j, err);
      if (failed(err, kWho)) return;
      error_return("E--TYPE: 2", kWho, err);
      return;
    }
  }
}

}  // namespace

// The reading sits in its own function so that each of its many returns, successful or not, passes
// through name_refused_file.
void RDEQ4(int32_t unit, const EquationCapacities& cap, EquationsRead& out, Chr err) {
  read_equations(unit, cap, out, err);
  name_refused_file(unit, err);
}

void RDNEQ(int32_t unit, EquationsSizes& out, Chr err) {
  constexpr const char* kWho = "RDNEQ";
  // Starts from default values, so optional blocks that are absent or not reached do not keep
  // results of an earlier call.
  out = EquationsSizes{};
  // The sizes plan the run's memory: each must be a count of values (of
  // `bytes` bytes each) that the file can hold.
  const int64_t filesize = unitio::size_of(unit);
  // Refuses negative counts and counts whose values could not fit in the file; the product is
  // formed in 64 bits. For a file of 1000 bytes, 125 values of 8 bytes pass and 126 do not.
  auto held = [&](int32_t count, int64_t bytes, const std::string& what) {
    if (count >= 0 && count * bytes <= filesize) return true;
    damaged_file(unit, "Equations", what + " is " + std::to_string(count) + ", more than the " +
                                        std::to_string(filesize) + " bytes of the file hold",
                 kWho, err);
    return false;
  };
  [&] {
    RHMD1H(unit, "VARS", out.nvar, err);
    if (failed(err, kWho) || !held(out.nvar, 15, "the number of variables")) return;
    Text<4> tag;
    if (!read_nrow(unit, tag, out.NROW, kWho, err)) return;
    if (out.NROW < 0) {
      damaged_file(unit, "Equations", "the number of rows is " + std::to_string(out.NROW), kWho, err);
      return;
    }
    RHMD1H(unit, "NONZ", out.NNZ, err);
    // Each entry has its value and its row on the file.
    if (failed(err, kWho) || !held(out.NNZ, 8, "the number of entries")) return;
    int32_t rows = 0;
    RHMD1H(unit, "RPOS", rows, err);
    if (failed(err, kWho)) return;
    // A mismatch is caught here already, before arrays are sized from NNZ.
    if (rows != out.NNZ) {
      damaged_file(unit, "Equations",
                   "the matrix has " + std::to_string(out.NNZ) + " values but " + std::to_string(rows) +
                       " row numbers",
                   kWho, err);
      return;
    }
    // The block holds one start pointer for each column and no end pointer, so its length is the
    // number of columns.
    RHMD1H(unit, "CPTR", out.NCOL, err);
    if (failed(err, kWho) || !held(out.NCOL, 4, "the number of columns")) return;
    Text<4> work;
    // An optional block: its presence, and the count of its first array.
    auto optional = [&](CChr header, bool& found, int32_t* count) {
      PSFILS(unit, header, work, found, err);
      if (failed(err, kWho)) return false;
      if (found && count != nullptr) {
        RHMD1(unit, true, *count, err);
        if (failed(err, kWho)) return false;
        if (!held(*count, 1, "the count of the block '" + header.trimmed() + "'")) return false;
      }
      return true;
    };
    if (!optional("STNM", out.sets, &out.nsets)) return;
    if (!optional("ELST", out.elements, nullptr)) return;
    bool na = false, ar = false, lb = false;
    if (!optional("VCNA", na, nullptr)) return;
    // Each of these blocks is looked for only if the one before it was found, and variables
    // becomes true only with all three. VCNA and VCAR without VCLB leave it false.
    if (na && !optional("VCAR", ar, nullptr)) return;
    if (ar && !optional("VCLB", lb, nullptr)) return;
    out.variables = na && ar && lb;
    if (!optional("SSI1", out.subsets, &out.nssi1)) return;
    // The maps are looked for only when there are subsets; otherwise maps and nssmp keep their
    // defaults.
    if (out.subsets && !optional("SSMP", out.maps, &out.nssmp)) return;
  }();
  // Placed after the lambda so that its early returns come through here too.
  name_refused_file(unit, err);
}

}  // namespace qm
