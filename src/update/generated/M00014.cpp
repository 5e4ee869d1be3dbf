// Generated updates, statement group M00014: the last 4 update routines and their
// statement records.
//
// Index letters: c over set 2; r, s, d over set 1; j over set 5; e over
// set 6; a over set 7; b over set 8.  Index maps: m(c) = element c of set
// 2 through subsets 3 and 2; m6(e) = element e of set 6 through subsets 5
// and 2; p8(a), p9(b) = the positions in set 6 of element a of set 7
// (subset 8) and of element b of set 8 (subset 9).
#include "update/generated/update.hpp"

#include "runctl/block_copies.hpp"
#include "runctl/messages.hpp"
#include "update/generated/model_modules.hpp"

namespace qm {

using generated::change;
using generated::SetTables;
using generated::UpdateGroup;
using generated::UpdateStep;
using generated::Wide;
using generated::WideOf;
namespace V1 = generated::V1;
namespace C1 = generated::C1;
namespace U1 = generated::U1;

namespace {

// m(c): element c of set 2 carried through subset 3, then subset 2.
int32_t m(const SetTables& t, int32_t c) { return t.map(2, t.map(3, c)); }

// The echo line of one UPDATE statement; false after the trace-back.
bool echo_line(const UpdateGroup& g, CChr name, CChr group, Chr err) {
  if (g.echo == 0) return true;
  KQTO1(" Update of '%t'", name, 0, err);
  return !failed(err, group);
}

// The next statement record of the Auxiliary Statement file.
bool next_record(const UpdateGroup& g, int32_t fin, CChr group, Chr err) {
  return generated::update_record(g, fin, group, err);
}

}  // namespace

// Rows 22 to 25, then one last record without an update routine.
void M00014(const SetTables& t, const UpdateStep& s, const UpdateGroup& g, Chr err) {
  const int32_t fin = generated::final_step_flag(g);
  if (!echo_line(g, "VDGM", "M00014", err)) return;
  S00480(t, g.echo, s, err);
  if (failed(err, "M00014")) return;
  if (!next_record(g, fin, "M00014", err)) return;
  if (!echo_line(g, "VIMS", "M00014", err)) return;
  S00481(t, g.echo, s, err);
  if (failed(err, "M00014")) return;
  if (!next_record(g, fin, "M00014", err)) return;
  if (!echo_line(g, "VXWD", "M00014", err)) return;
  S00482(t, g.echo, s, err);
  if (failed(err, "M00014")) return;
  if (!next_record(g, fin, "M00014", err)) return;
  if (!echo_line(g, "VIWS", "M00014", err)) return;
  S00483(t, g.echo, s, err);
  if (failed(err, "M00014")) return;
  if (!next_record(g, fin, "M00014", err)) return;
  if (!next_record(g, fin, "M00014", err)) return;
}


// S00480: update of VDGM (C00020) by V00051 + V00016 qgd.  Reads C00020 V00051 V00016 (qgd).
// Writes U00020(c, r).
void S00480(const SetTables& t, int32_t /*echo*/, const UpdateStep& step, Chr err) {
  if (!generated::update_begin("S00480", "VDGM", err)) return;
  const WideOf cv{C1::C00020}, p1{V1::V00051}, p2{V1::V00016};
  for (int32_t r = 1; r <= t.size(1); ++r)
    for (int32_t c = 1; c <= t.size(2); ++c)
      U1::U00020(c, r) = change(cv(c, r), p1(m(t, c), r), p2(c, r));
  generated::update_finish("S00480", "VDGM", 20, C1::C00020, U1::U00020, {t.size(2), t.size(1), 1, 1, 1, 1, 1}, step, err);
}

// S00481: update of VIMS (C00021) by V00062 pms + V00003.  Reads C00021 V00062 (pms) V00003.
// Writes U00021(c, s, d).
void S00481(const SetTables& t, int32_t /*echo*/, const UpdateStep& step, Chr err) {
  if (!generated::update_begin("S00481", "VIMS", err)) return;
  const WideOf cv{C1::C00021}, p1{V1::V00062}, p2{V1::V00003};
  for (int32_t d = 1; d <= t.size(1); ++d)
    for (int32_t s = 1; s <= t.size(1); ++s)
      for (int32_t c = 1; c <= t.size(2); ++c)
        U1::U00021(c, s, d) = change(cv(c, s, d), p1(c, s, d), p2(c, s, d));
  generated::update_finish("S00481", "VIMS", 21, C1::C00021, U1::U00021, {t.size(2), t.size(1), t.size(1), 1, 1, 1, 1}, step, err);
}

// S00482: update of VXWD (C00022) by V00063 pfob + V00003.  Reads C00022 V00063 (pfob) V00003.
// Writes U00022(c, s, d).
void S00482(const SetTables& t, int32_t /*echo*/, const UpdateStep& step, Chr err) {
  if (!generated::update_begin("S00482", "VXWD", err)) return;
  const WideOf cv{C1::C00022}, p1{V1::V00063}, p2{V1::V00003};
  for (int32_t d = 1; d <= t.size(1); ++d)
    for (int32_t s = 1; s <= t.size(1); ++s)
      for (int32_t c = 1; c <= t.size(2); ++c)
        U1::U00022(c, s, d) = change(cv(c, s, d), p1(c, s, d), p2(c, s, d));
  generated::update_finish("S00482", "VXWD", 22, C1::C00022, U1::U00022, {t.size(2), t.size(1), t.size(1), 1, 1, 1, 1}, step, err);
}

// S00483: update of VIWS (C00023) by V00064 pcif + V00003.  Reads C00023 V00064 (pcif) V00003.
// Writes U00023(c, s, d).
void S00483(const SetTables& t, int32_t /*echo*/, const UpdateStep& step, Chr err) {
  if (!generated::update_begin("S00483", "VIWS", err)) return;
  const WideOf cv{C1::C00023}, p1{V1::V00064}, p2{V1::V00003};
  for (int32_t d = 1; d <= t.size(1); ++d)
    for (int32_t s = 1; s <= t.size(1); ++s)
      for (int32_t c = 1; c <= t.size(2); ++c)
        U1::U00023(c, s, d) = change(cv(c, s, d), p1(c, s, d), p2(c, s, d));
  generated::update_finish("S00483", "VIWS", 23, C1::C00023, U1::U00023, {t.size(2), t.size(1), t.size(1), 1, 1, 1, 1}, step, err);
}

}  // namespace qm
