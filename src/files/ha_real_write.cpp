// Real arrays of up to seven dimensions: the value records (sequential and
// direct), whole "RL" and "RE" arrays with their set information.
#include "files/ha_real_write.hpp"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "files/ha_array_common.hpp"
#include "files/ha_char_arrays.hpp"
#include "files/ha_header_list.hpp"
#include "files/ha_headers.hpp"
#include "files/record_layout.hpp"
#include "files/unit_io.hpp"
#include "runctl/errors.hpp"
#include "runctl/io_failures.hpp"
#include "runctl/messages.hpp"
#include "runctl/numeric_facts.hpp"
#include "runctl/words.hpp"

namespace qm {

using realblock::Box;

namespace {

enum class Form { unknown, seq, dir };

Form form_of(CChr access) {
  if (eq(access, "seq")) return Form::seq;
  if (eq(access, "dir")) return Form::dir;
  return Form::unknown;
}

// How a block is cut into chunks.
struct Plan {
  int kdim = 7;        // dimensions 1 ... kdim whole in every chunk
  int64_t p = 0;       // positions of dimension kdim + 1 per chunk
  int64_t chunks = 1;
  int64_t nrec = 0;    // records from the dimension record to the end
};

Plan plan_of(const Dims7& n, int64_t capacity, bool direct) {
  Plan pl;
  int64_t prod = 1;
  pl.kdim = 0;
  while (pl.kdim < 7 && prod * n[pl.kdim] <= capacity) prod *= n[pl.kdim++];
  if (pl.kdim < 7) {
    pl.p = capacity / prod;
    pl.chunks = (int64_t{n[pl.kdim]} - 1) / pl.p + 1;
    for (int k = pl.kdim + 1; k < 7; ++k) pl.chunks *= n[k];
  }
  pl.nrec = 1 + (direct ? 1 : 2) * pl.chunks;
  return pl;
}

// The checks of WR7RM, made before anything is written: the form, the
// capacity and the block.  form and plan receive what they found.
void check_values(CChr access, const Dims7& d, const Dims7& s, const Dims7& n, int32_t limit,
                  Form& form, Plan& plan, Chr err) {
  form = form_of(access);
  if (form == Form::unknown) {
    error_return("E-Unexpected access type", "WR7RM", err);
    return;
  }
  const int64_t capacity = int64_t{limit} - (form == Form::seq ? 4 : 20);
  if (capacity < 1) return internal_error("E-MMRECL too small", "WR7RM", err);
  // The caller's block must lie inside its array: nothing is read outside.
  if (!realblock::inside(d, s, n)) return internal_error("E-Block not inside array", "WR7RM", err);
  plan = plan_of(n, capacity, form == Form::dir);
  // More records than a 4-byte count can say: the record limit is too small
  // for the block.
  if (plan.nrec > std::numeric_limits<int32_t>::max())
    internal_error("E-MMRECL too small", "WR7RM", err);
}

void write_failure(int32_t unit, int32_t st, Form form, int64_t rec, Chr err) {
  if (form == Form::dir) {
    KQTO1(" Writing to record number %i.", " ", haarray::clamp32(rec), err);
    if (failed(err, "WR7RM")) return;
  }
  KQWERR(unit, st, err);
  PERETM("WR7RM", err);
}

// The set information of an "RE" array as checked before writing.
struct SetInfo {
  std::vector<int32_t> block_sets;  // the sets (1-based) whose element names make a block
  std::vector<char> singles;        // the single element names, 12 characters each
};

void check_sets(const Dims7& n, bool complete, int32_t acdim, bool elnames, int32_t setsize,
                const CharArray& setnames, const CharArray& stelst, const int32_t* elad,
                int32_t nelist, const CharArray& elist, SetInfo& info, Chr err) {
  if (acdim < 0 || acdim > 7 || acdim > setsize)
    return internal_error("E-Unexpected ACDIM", "PUT7RE", err);
  if (complete) {
    for (int32_t k = acdim + 1; k <= 7; ++k)
      if (n[k - 1] > 1) return internal_error("E-ACDIM,ARDIM problem", "PUT7RE", err);
  }
  haarray::check_vector(setnames, acdim);
  haarray::check_vector(stelst, acdim);
  if (!elnames) return;
  haarray::check_vector(elist, nelist);
  for (int32_t k = 1; k <= acdim; ++k) {
    const char letter = haarray::field(stelst, k)[0];
    const int64_t first = elad[k - 1];
    if (letter == 'k') {
      bool earlier = false;
      for (int32_t j = 1; j < k && !earlier; ++j) {
        if (haarray::field(stelst, j)[0] != 'k') continue;
        ICCHEQ(CChr(haarray::field(setnames, j), setnames.len()),
               CChr(haarray::field(setnames, k), setnames.len()), earlier, err);
        if (failed(err, "PUT7RE")) return;
      }
      if (earlier) continue;
      // Every name of the block must lie in the element list.
      if (first < 1 || first > nelist || first + n[k - 1] - 1 > nelist)
        return internal_error("E-Unexpected ELAD", "PUT7RE", err);
      info.block_sets.push_back(k);
      // The block is written from the element list's fields: they must hold
      // the 12 characters of each name (the check of XMPWCB, made here).
      TSTLEI(12, elist.len(), "E 1 145", err);
      if (isfatal(err)) {
        PERETM("XMPWCB", err);
        PERET("PUT7RE");
        return;
      }
    } else if (letter == 'e') {
      if (first < 1 || first > nelist) return internal_error("E-Unexpected ELAD", "PUT7RE", err);
      Text<12> name(CChr(haarray::field(elist, first), elist.len()));
      info.singles.insert(info.singles.end(), name.data(), name.data() + 12);
    } else if (letter != 'u') {
      return internal_error(std::string("E-Unexpected STELST ") + letter, "PUT7RE", err);
    }
  }
}

// The set-information record.
std::vector<char> set_record(bool complete, int32_t acdim, CChr coefname, bool elnames,
                             const CharArray& setnames, const CharArray& stelst,
                             const int32_t* setsizes, const SetInfo& info) {
  std::vector<char> r;
  auto put = [&r](const void* p, size_t n) {
    const size_t at = r.size();
    r.resize(at + n);
    std::memcpy(r.data() + at, p, n);
  };
  auto put_int = [&put](int32_t v) { put(&v, 4); };
  const int32_t blocks = static_cast<int32_t>(info.block_sets.size());
  const int32_t nsingle = static_cast<int32_t>(info.singles.size() / 12);
  put("    ", 4);
  put_int(blocks);
  put_int(complete ? 1 : 0);
  put_int(acdim);
  const Text<12> coef(coefname);
  put(coef.data(), 12);
  put_int(elnames ? 1 : 0);
  for (int32_t k = 1; k <= acdim; ++k) {
    const Text<12> name(CChr(haarray::field(setnames, k), setnames.len()));
    put(name.data(), 12);
  }
  for (int32_t k = 1; k <= acdim; ++k) {
    const char letter = haarray::field(stelst, k)[0];
    put(&letter, 1);
  }
  for (int32_t k = 1; k <= acdim; ++k) put_int(setsizes[k - 1]);
  put_int(nsingle);
  if (!info.singles.empty()) put(info.singles.data(), info.singles.size());
  return r;
}

}  // namespace

void WR7RM(int32_t unit, CChr access, CChr prefix, int32_t recno, const Dims7& d, const float* a,
           const Dims7& s, const Dims7& n, int32_t limit, Chr err) {
  Form form = Form::unknown;
  Plan plan;
  check_values(access, d, s, n, limit, form, plan, err);
  if (isfatal(err)) return;
  const bool seq = form == Form::seq;
  const int32_t taglen = seq ? prefix.len() : 0;
  const int32_t nrec = static_cast<int32_t>(plan.nrec);
  int64_t rec = recno;

  // The dimension record.
  int32_t st = 0;
  if (seq) {
    const int32_t seven = 7;
    st = records::write(unit, {{prefix.data(), taglen}, {&nrec, 4}, {&seven, 4}, {n.data(), 28}});
  } else {
    int32_t head[9] = {nrec, 7, n[0], n[1], n[2], n[3], n[4], n[5], n[6]};
    st = rec < 1 || rec > std::numeric_limits<int32_t>::max()
             ? EINVAL
             : unitio::write_direct(unit, static_cast<int32_t>(rec), head, sizeof head);
  }
  if (st != 0) return write_failure(unit, st, form, rec, err);
  ++rec;

  // The chunks, in column-major order of the block: the runs of dimension
  // kdim + 1 fastest, then the single positions of the later dimensions.
  int32_t tocome = nrec;
  std::vector<float> gather;
  std::vector<char> direct;
  std::array<int32_t, 7> pos{1, 1, 1, 1, 1, 1, 1};  // positions of dimensions kdim + 1 ... 7
  for (int64_t c = 0; c < plan.chunks; ++c) {
    Box box;
    for (int k = 0; k < 7; ++k) {
      if (k < plan.kdim) {
        box.lo[k] = 1;
        box.hi[k] = n[k];
      } else if (k == plan.kdim) {
        box.lo[k] = pos[k];
        box.hi[k] = static_cast<int32_t>(std::min<int64_t>(int64_t{pos[k]} + plan.p - 1, n[k]));
      } else {
        box.lo[k] = box.hi[k] = pos[k];
      }
    }
    // The values of the box: straight from A when they are one stretch of
    // it, else gathered run by run.
    const int64_t vol = realblock::volume(box);
    const float* values = nullptr;
    if (vol > 0) {
      if (realblock::contiguous(box, d)) {
        values = a + realblock::offset(d, s, box.lo);
      } else {
        gather.resize(static_cast<size_t>(vol));
        float* to = gather.data();
        realblock::runs(box, d, s, [&](int64_t off, int64_t len) {
          std::memcpy(to, a + off, static_cast<size_t>(len) * 4);
          to += len;
        });
        values = gather.data();
      }
    }
    int32_t bounds[14];
    for (int k = 0; k < 7; ++k) {
      bounds[2 * k] = box.lo[k];
      bounds[2 * k + 1] = box.hi[k];
    }
    if (seq) {
      --tocome;
      st = records::write(unit, {{prefix.data(), taglen}, {&tocome, 4}, {bounds, sizeof bounds}});
      if (st != 0) return write_failure(unit, st, form, rec, err);
      --tocome;
      st = records::write(unit, {{prefix.data(), taglen}, {&tocome, 4}, {values, vol * 4}});
      if (st != 0) return write_failure(unit, st, form, rec, err);
    } else {
      --tocome;
      direct.resize(static_cast<size_t>(60 + vol * 4));
      std::memcpy(direct.data(), &tocome, 4);
      std::memcpy(direct.data() + 4, bounds, sizeof bounds);
      if (vol > 0) std::memcpy(direct.data() + 60, values, static_cast<size_t>(vol) * 4);
      st = rec > std::numeric_limits<int32_t>::max()
               ? EINVAL
               : unitio::write_direct(unit, static_cast<int32_t>(rec), direct.data(),
                                      static_cast<int64_t>(direct.size()));
      if (st != 0) return write_failure(unit, st, form, rec, err);
      ++rec;
    }
    // The next chunk: the next run of dimension kdim + 1, or its first run
    // at the next position of the later dimensions.
    if (plan.kdim < 7) {
      int k = plan.kdim;
      pos[k] = static_cast<int32_t>(std::min<int64_t>(int64_t{pos[k]} + plan.p, int64_t{n[k]} + 1));
      if (pos[k] > n[k]) {
        pos[k] = 1;
        for (++k; k < 7; ++k) {
          if (pos[k] < n[k]) {
            ++pos[k];
            break;
          }
          pos[k] = 1;
        }
      }
    }
  }
}

void PUT7RE(int32_t unit, CChr header, const float* a, const Dims7& d, const Dims7& s,
            const Dims7& n, bool re, bool complete, int32_t acdim, CChr coefname, bool elnames,
            int32_t setsize, const CharArray& setnames, const CharArray& stelst,
            const int32_t* setsizes, const int32_t* elad, int32_t nelist, const CharArray& elist,
            CChr longname, int32_t limit, bool echo, Chr err) {
  Text<70> name;
  CKHLN(header, longname, name, err);
  if (failed(err, "PUT7RE")) return;
  // Every check comes before the first record, so that a refused array
  // leaves nothing of itself on the file.
  SetInfo info;
  if (re) {
    check_sets(n, complete, acdim, elnames, setsize, setnames, stelst, elad, nelist, elist, info, err);
    if (isfatal(err)) return;
  }
  int32_t maxrec = 0;
  if (re && !info.block_sets.empty()) {
    KQBNF1("mmrlch", maxrec, err);
    if (failed(err, "PUT7RE")) return;
  }
  {
    Form form = Form::unknown;
    Plan plan;
    check_values("seq", d, s, n, limit, form, plan, err);
    if (failed(err, "PUT7RE")) return;
  }

  if (!haarray::write_head(unit, header, re ? "RE" : "RL", name, 7, n.data(), "PUT7RE", err)) return;
  if (re) {
    const std::vector<char> r =
        set_record(complete, acdim, coefname, elnames, setnames, stelst, setsizes, info);
    const int32_t st = records::write(unit, r.data(), static_cast<int64_t>(r.size()));
    if (st != 0) {
      KQWERR(unit, st, err);
      PERETM("PUT7RE", err);
      return;
    }
    for (int32_t k : info.block_sets) {
      XMPWCB(unit, nelist, elist, elad[k - 1], n[k - 1], 12, maxrec, "    ", err);
      if (failed(err, "PUT7RE")) return;
    }
  }
  WR7RM(unit, "seq", "    ", 0, d, a, s, n, limit, err);
  if (failed(err, "PUT7RE")) return;
  if (echo) {
    RPRWHS("w", "r", 7, n.data(), true, header, 78, err);
    if (failed(err, "PUT7RE")) return;
  }
}

void PUT7R(int32_t unit, CChr header, const float* a, const Dims7& d, const Dims7& s,
           const Dims7& n, CChr longname, int32_t limit, bool echo, Chr err) {
  const CharArray names(12, {1});
  const CharArray letters(1, {1});
  const int32_t zero[1] = {0};
  PUT7RE(unit, header, a, d, s, n, false, false, 0, " ", false, 1, names, letters, zero, zero, 0,
         names, longname, limit, echo, err);
  if (failed(err, "PUT7R")) return;
}

}  // namespace qm
