// Updates of the pivot analysis MA50A held back, for the dense end of the
// active submatrix.
//
// Once the active submatrix is dense, each pivot step updates most of it, and
// a step that reads and writes every entry of the columns it updates is
// bound by the memory.  So from there on the update of a column by a pivot
// step is recorded instead of done: the step's pivot column (the values of
// its rows, in a panel of the last few steps) and the column's multiplier.
// A column's recorded updates are carried out, in the order of their steps
// and each by the same two operations as at once (value + multiplier x
// pivot column value, rounded twice; rows outside the pivot column left as
// they are), when its values are needed: when the pivot search looks at
// it, before anything moves it to new slots or frees its slots with its
// values, and for all columns after a few steps (the panel is then reused)
// and at the end.  A fill-in appended meanwhile has its step's value
// already: the slot of the step it was born in is kept with it (a byte per
// slot of the column file, moved with the entry), and only the records of
// later steps apply to it.  Every entry thus goes through the same sequence
// of operations as without holding back, and the values that stay behind
// in freed slots are the ones that would have been there.
//
// Which rows each column holds (needed at every step for the fill-ins) is
// kept as a bit set per column over the rows active when holding back
// began, so that a step need not read the columns' row indices.  Every
// column of a step's pivot row holds every row of its pivot column once the
// step's fill-ins are in; in the dense end the next pivot column is mostly
// those rows again, so for such a column only the words of the rows new to
// the pivot column are read.
//
// Memory: a bit per active row and column (columns x rows / 8 bytes), a
// byte per slot of the column file, the panel (rows x kSteps floats) and
// the records of each column (kSteps multipliers).
//
// The dense front.  Late in the dense end each pivot row holds nearly every
// column and each pivot column a good part of the rows: the active
// submatrix is then one dense block and the records are most of the work.
// From the start of a panel there, the values of the active submatrix can
// live in a dense copy (rows by columns, every place without an entry
// holding -0, which x + -0 leaves as x), and a column's records are then
// carried out on its column of the copy, in blocks of sixteen rows, each row
// in a pivot column getting v = v + mult x value in step order and the
// others nothing: each entry goes through the same operations as in the
// column file, and a fill-in born in the panel starts from -0 + its step's
// value, the value it was born with.  The column file's values then lag
// behind the copy; a column's are written back from it (all of them, so
// the file's words are those it would hold) wherever they would have been
// brought up to date: when the pivot search looks at the column, before it
// moves or the file is compressed, and at the end.  Memory: the copy
// (columns x rows floats) and the panel again by slots.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "runctl/large_pages.hpp"
#include "runctl/zeroed_buffer.hpp"

namespace qm::ma50k {

class Pending {
public:
  static constexpr int32_t kSteps = 16;  // steps held back at most

  bool on() const { return on_; }
  // Starts holding back: `rows` (1..M) the active rows, `cols` the active
  // columns with their entries (IRN from IQ(j), COLCNT(j) of them, 1-based
  // views of the analysis' arrays).  False when the bit sets would exceed
  // `max_bytes`.  With `vectors` the work goes eight entries at a time
  // where the processor can, and with `wide` too the counts of rows go
  // eight words at a time where it has 512-bit population counts.
  bool start(int32_t M, int32_t N, int32_t LA, const std::vector<int32_t>& rows, const std::vector<int32_t>& cols,
             const int32_t* irn, const int32_t* iq, const int32_t* colcnt, int64_t max_bytes, bool vectors,
             bool wide = true, int32_t threads = 1);
  // The bytes taken.
  int64_t bytes() const;

  // A pivot step: the other rows of the pivot column (1..M) and their
  // values, by offset 2..qcnt (rows[off], vals[off]).
  void begin_step(const int32_t* rows, const float* vals, int32_t qcnt);
  // Rows of the pivot column that column j holds (the bit sets).
  int32_t hits(int32_t j) const;
  // The offsets in the pivot column (increasing) of its rows that column j
  // does not hold; returns how many.
  int32_t missing(int32_t j, int32_t* out) const;
  // Records that column j holds the rows of the step's pivot column at
  // offsets offs[0..n-1] (its fill-ins, as missing gives them): touches only
  // column j's bits, so the columns of a step can record theirs at once.
  void add_rows(int32_t j, const int32_t* offs, int32_t n);
  // The value of column j's entry in row i (in slot k of the column file
  // A, 1-based) with the column's recorded updates carried out.
  float value(int32_t j, int32_t i, int32_t k, const float* A) const;
  // With the dense copy taken, for a column j held back: the copy's word
  // in row i, and value() from that word (v) on.  value(j, i, ..) is
  // with_records(j, i, copy_word(j, i)); the two let a caller read the
  // words of many columns first, in a loop of their own, so that their
  // reads (which miss the caches) are under way together.
  bool held(int32_t j) const { return dcol(j) >= 0; }
  float copy_word(int32_t j, int32_t i) const {
    return front_[static_cast<size_t>(fcol_[static_cast<size_t>(dcol(j))] * ldr_ + frow_[static_cast<size_t>(i)])];
  }
  float with_records(int32_t j, int32_t i, float v) const;
  // Asks for the word that value(j, i, ..) reads in the dense copy.
  void prefetch_value(int32_t j, int32_t i) const {
    if (!dense_) return;
    const int32_t c = dcol(j);
    if (c >= 0) __builtin_prefetch(front_.data() + fcol_[static_cast<size_t>(c)] * ldr_ + frow_[static_cast<size_t>(i)]);
  }
  // The births of the slots of the column file (1-based: born()[k] for slot
  // k), which the analysis keeps with the entries when they move; a fill-in
  // of column j in slot k is born in this step.  A birth is kOlder for an
  // entry older than the panel, s + 1 for one born in the step of slot s:
  // the table starts as the system's zero pages, and only the part the
  // column file reaches is ever touched.  None (null) with the dense copy,
  // where a fill-in starts from -0.
  static constexpr int8_t kOlder = 0;
  int8_t* born() { return dense_ ? nullptr : born_.data(); }
  void born_in_step(int32_t j, int32_t k);
  // Records the update of column j by this step with multiplier `mult`;
  // the column's slots stay as they are.  Not yet carried out by the
  // analysis' sequence ("unprocessed") until done(j).  Touches only column
  // j's records, so that the columns of a step can be recorded at once on
  // several threads (each column by one).  True when the column is not yet
  // on the list of columns with records: list(j) must then follow, column
  // after column in the order of the pivot row.  By the step's end a
  // column recorded must hold every row of the step's pivot column (its
  // fill-ins given to add_rows): the next step's hits and missing count on
  // it.
  bool record(int32_t j, float mult);
  void list(int32_t j) { waiting_.push_back(j); }
  // Asks for column j's words that done(j) and behind(j) read: first the
  // column's dense index (`stage` 0), later its flags (`stage` 1).
  void prefetch(int32_t j, int stage) const {
    if (stage == 0) {
      __builtin_prefetch(dcol_.data() + j);
    } else {
      const int32_t c = dcol(j);
      if (c >= 0) __builtin_prefetch(unproc_.data() + c, 1);
    }
  }
  void done(int32_t j) { unproc_[static_cast<size_t>(dcol(j))] = 0; }
  // Drops the record of this step from column j (an unprocessed column when
  // the step stops with -3).
  void unpush(int32_t j);
  // 64-bit words of a column's bit set.
  int32_t words() const { return words_; }
  bool unprocessed(int32_t j) const { return dcol(j) >= 0 && unproc_[static_cast<size_t>(dcol(j))] != 0; }
  // Carries out column j's records (all, or all but this step's when the
  // column is unprocessed) on its n entries from slot `first` of the
  // column file (A and IRN 1-based).
  void flush(int32_t j, float* A, const int32_t* IRN, int32_t first, int32_t n);
  // The same for every column with records; a(j) / irn(j) / n(j) from the
  // analysis' arrays (1-based A, IRN, IQ, COLCNT).
  void flush_all(float* A, const int32_t* IRN, const int32_t* IQ, const int32_t* COLCNT, int32_t threads);
  // After the step: when the panel is full every column's records are
  // carried out and the panel starts again.
  void end_step(float* A, const int32_t* IRN, const int32_t* IQ, const int32_t* COLCNT, int32_t threads);
  // Carries out everything and stops holding back.
  void stop(float* A, const int32_t* IRN, const int32_t* IQ, const int32_t* COLCNT, int32_t threads);

  // Whether column j's values in the column file lag behind: it has records
  // to carry out, or the dense copy is ahead of them.
  bool behind(int32_t j) const {
    const int32_t c = dcol(j);
    return c >= 0 && (pn_[static_cast<size_t>(c)] > 0 || (dense_ && stale_[static_cast<size_t>(c)] == 1));
  }
  // The dense front (see above).  At the start of a panel, with nothing
  // recorded, the dense copy can be taken: `rows` (1..M) the active rows in
  // the order of the copy, `cols` (1..N) the active columns, whose entries
  // (1-based A, IRN, IQ, COLCNT) it holds.  False when the copy would exceed
  // `max_bytes` or the rows or columns are not all held back.  With
  // `vectors` the records go in vectors where the processor can: sixteen
  // rows at a time with 512-bit vectors unless start() was given no `wide`,
  // else eight with 256-bit ones.
  bool at_panel_start() const { return on_ && slot_ == 0 && waiting_.empty(); }
  // The copy is laid out again without the rows that were pivot rows at a
  // panel's start once one in `compact` of its rows was (0: never), while
  // it takes `compact_bytes` or more.
  bool go_dense(const std::vector<int32_t>& rows, const std::vector<int32_t>& cols, const float* A,
                const int32_t* IRN, const int32_t* IQ, const int32_t* COLCNT, int64_t max_bytes, bool vectors,
                int32_t compact, int64_t compact_bytes, int32_t threads = 1);
  bool dense() const { return dense_; }
  // The records at a panel's end go through the copy `rows` rows at a time
  // (rounded up to a multiple of 32), each thread taking up to `groups` of
  // the groups of columns whose records have the same slots together: one
  // thread takes that many, several share them out so that each has about
  // 32 parts.  Every row gets its records in their order whatever these are.
  void front_tiles(int32_t rows, int32_t groups) {
    ftile_rows_ = (std::max(rows, 1) + 31) / 32 * 32;
    ftile_groups_ = std::max(groups, 1);
  }
  // How many times the copy was laid out again since holding back started.
  int32_t compactions() const { return compactions_; }
  // Whether the processor can carry out the records on the copy in vectors
  // (of 256 or 512 bits).
  static bool dense_vectors();

private:
  int32_t dcol(int32_t j) const { return dcol_[static_cast<size_t>(j)]; }
  // Whether dense column c was in the last step's pivot row (it then holds
  // every row of fbits_) and this step's other rows lie in few enough words
  // to be read alone.
  bool few_new(int32_t c) const {
    const int32_t l = last_[static_cast<size_t>(c)];
    const int32_t before = l == step_ ? prev_[static_cast<size_t>(c)] : l;
    return before == step_ - 1 && static_cast<int64_t>(ewords_.size()) * kFewWords <= words_;
  }
  static constexpr int32_t kFewWords = 4;
  void apply(int32_t dc, int32_t nrec, float* a, const int32_t* irn, const int8_t* born, int32_t n) const;
  // Records 0..nrec-1 of dense column c carried out on its column of the
  // copy; the copy's column written into the column's n slots.
  void front_apply(int32_t c, int32_t nrec);
  void front_write(int32_t c, float* a, const int32_t* irn, int32_t n) const;
  void front_apply_all(int32_t threads);
  // At a panel's start, once enough rows of the copy have left (pivot
  // rows): the copy laid out again without them (IQ, COLCNT 1-based).
  void compact_front(const int32_t* IQ, const int32_t* COLCNT, int32_t threads);
  void free_front();
  void write_stale(float* A, const int32_t* IRN, const int32_t* IQ, const int32_t* COLCNT, int32_t threads);

  bool on_ = false;
  bool vectors_ = true;
  bool wide_ = true;
  bool wide_asked_ = true;         // `wide` as start() was given it
  int32_t words_ = 0;              // 64-bit words of a column's bit set
  int32_t slot_ = 0;               // panel column of the current step
  std::vector<int32_t> drow_;      // 1..M: dense row index (0-based), -1 none
  std::vector<int32_t> dcol_;      // 1..N: dense column index, -1 none
  large_vector<uint64_t> bits_;    // dense column c: words c*words_ ..
  std::vector<uint64_t> qbits_;    // the rows of the step's pivot column
  std::vector<int32_t> qrows_;     // their dense indices (to clear qbits_)
  // The rows of the last step's pivot column (but its pivot), which every
  // column of that step's pivot row holds since (its fill-ins made it so,
  // and bits are never taken out): for such a column a step's count and
  // fill-ins need only the bits of this step's other rows (ebits_).
  std::vector<uint64_t> fbits_;
  std::vector<int32_t> frows_;     // their dense indices (to clear fbits_)
  std::vector<uint64_t> ebits_;    // the rows of this step's pivot column not in fbits_
  std::vector<int32_t> ewords_;    // the words of ebits_ not zero, each once
  int32_t nqf_ = 0;                // the rows of this step's pivot column in fbits_
  int32_t step_ = 0;               // steps begun since holding back started
  std::vector<int32_t> last_;      // per dense column: the last step that recorded it,
  std::vector<int32_t> prev_;      // and the one before
  std::vector<int32_t> qoff_;      // dense row d: its offset in the pivot column
  std::vector<float> panel_;       // dense row d: d*kSteps + slot
  std::vector<uint32_t> inpanel_;  // dense row d: bit slot set when the row has a value there
  std::vector<int32_t> pn_;        // per dense column: records
  std::vector<uint8_t> pslot_;     // c*kSteps + t: panel slot of record t
  std::vector<float> pmult_;       // c*kSteps + t: its multiplier
  std::vector<uint8_t> unproc_;    // per dense column: this step's record not yet processed
  std::vector<uint8_t> listed_;    // per dense column: in waiting_
  ZeroedBuffer<int8_t> born_;      // 0..LA: per slot of the column file, see born()
  std::vector<int32_t> waiting_;   // columns (1..N) with records
  // The dense front.
  bool dense_ = false;
  bool front_vectors_ = false;
  bool front_wide_ = false;        // the records on the copy with 512-bit vectors
  int64_t ldr_ = 0;                // rows of the copy, a multiple of 16
  std::vector<int32_t> frow_;      // 1..M: row of the copy, -1 none
  std::vector<int32_t> fcol_;      // per dense column: column of the copy, -1 none
  std::vector<int32_t> fj_;        // column f of the copy: its column (1..N)
  std::vector<uint8_t> fgone_;     // row r of the copy in use: 1 once it was a pivot row
  int64_t fgones_ = 0;             // rows of the copy gone
  int32_t fcompact_ = 0;           // see go_dense
  int64_t fcompact_bytes_ = 0;
  int32_t compactions_ = 0;
  int32_t ftile_rows_ = 2048;      // see front_tiles
  int32_t ftile_groups_ = 32;
  large_vector<float> front_;      // column f of the copy from f*ldr_
  std::vector<float> fpanel_;      // slot u, row r of the copy: u*ldr_ + r
  std::vector<uint16_t> fmask_;    // rows 16b..16b+15, slot u: [b*kSteps + u], bit l for row 16b+l in it
  std::vector<uint16_t> fany_;     // rows 16b..16b+15: their bits in fmask_ over every slot (at a panel's end)
  std::vector<uint8_t> stale_;     // per dense column: 1 the copy is ahead of the column file, 2 no longer
                                   // but still listed, 0 neither
  std::vector<int32_t> stales_;    // the columns of 1 and 2 (1..N), each once
  struct FrontGroup {
    uint32_t slots;  // the slots of the column's records
    int32_t col;     // dense column
  };
  std::vector<FrontGroup> front_cols_;  // scratch of front_apply_all
  std::vector<int32_t> front_starts_;
};

}  // namespace qm::ma50k
