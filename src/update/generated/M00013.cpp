// Generated updates, statement group M00013: the first 21 update routines
// (22 UPDATE statements) and their statement records.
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
// m6(e): element e of set 6 carried through subset 5, then subset 2.
int32_t m6(const SetTables& t, int32_t e) { return t.map(2, t.map(5, e)); }
// p8(a), p9(b): positions in set 6 of elements of sets 7 and 8.
int32_t p8(const SetTables& t, int32_t a) { return t.map(8, a); }
int32_t p9(const SetTables& t, int32_t b) { return t.map(9, b); }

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

// Rows 1 and 2, eight records without an update routine, rows 3 to 21
// (VFM's two UPDATE statements: two echo lines, one routine, one record).
void M00013(const SetTables& t, const UpdateStep& s, const UpdateGroup& g, Chr err) {
  const int32_t fin = generated::final_step_flag(g);
  if (!echo_line(g, "URATIO", "M00013", err)) return;
  S00451(t, g.echo, s, err);
  if (failed(err, "M00013")) return;
  if (!next_record(g, fin, "M00013", err)) return;
  if (!echo_line(g, "POPRATIO", "M00013", err)) return;
  S00452(t, g.echo, s, err);
  if (failed(err, "M00013")) return;
  if (!next_record(g, fin, "M00013", err)) return;
  for (int32_t k = 1; k <= 8; ++k)
    if (!next_record(g, fin, "M00013", err)) return;
  if (!echo_line(g, "EVOA", "M00013", err)) return;
  S00461(t, g.echo, s, err);
  if (failed(err, "M00013")) return;
  if (!next_record(g, fin, "M00013", err)) return;
  if (!echo_line(g, "EVFA", "M00013", err)) return;
  S00462(t, g.echo, s, err);
  if (failed(err, "M00013")) return;
  if (!next_record(g, fin, "M00013", err)) return;
  if (!echo_line(g, "VIFA", "M00013", err)) return;
  S00463(t, g.echo, s, err);
  if (failed(err, "M00013")) return;
  if (!next_record(g, fin, "M00013", err)) return;
  if (!echo_line(g, "VDFA", "M00013", err)) return;
  S00464(t, g.echo, s, err);
  if (failed(err, "M00013")) return;
  if (!next_record(g, fin, "M00013", err)) return;
  if (!echo_line(g, "VIPA", "M00013", err)) return;
  S00465(t, g.echo, s, err);
  if (failed(err, "M00013")) return;
  if (!next_record(g, fin, "M00013", err)) return;
  if (!echo_line(g, "VDPA", "M00013", err)) return;
  S00466(t, g.echo, s, err);
  if (failed(err, "M00013")) return;
  if (!next_record(g, fin, "M00013", err)) return;
  if (!echo_line(g, "VIGA", "M00013", err)) return;
  S00467(t, g.echo, s, err);
  if (failed(err, "M00013")) return;
  if (!next_record(g, fin, "M00013", err)) return;
  if (!echo_line(g, "VDGA", "M00013", err)) return;
  S00468(t, g.echo, s, err);
  if (failed(err, "M00013")) return;
  if (!next_record(g, fin, "M00013", err)) return;
  if (!echo_line(g, "SAVE", "M00013", err)) return;
  S00469(t, g.echo, s, err);
  if (failed(err, "M00013")) return;
  if (!next_record(g, fin, "M00013", err)) return;
  if (!echo_line(g, "VKB", "M00013", err)) return;
  S00470(t, g.echo, s, err);
  if (failed(err, "M00013")) return;
  if (!next_record(g, fin, "M00013", err)) return;
  if (!echo_line(g, "VDEP", "M00013", err)) return;
  S00471(t, g.echo, s, err);
  if (failed(err, "M00013")) return;
  if (!next_record(g, fin, "M00013", err)) return;
  if (!echo_line(g, "VXMD", "M00013", err)) return;
  S00472(t, g.echo, s, err);
  if (failed(err, "M00013")) return;
  if (!next_record(g, fin, "M00013", err)) return;
  if (!echo_line(g, "VST", "M00013", err)) return;
  S00473(t, g.echo, s, err);
  if (failed(err, "M00013")) return;
  if (!next_record(g, fin, "M00013", err)) return;
  if (!echo_line(g, "VFM", "M00013", err)) return;
  if (!echo_line(g, "VFM", "M00013", err)) return;
  S00474(t, g.echo, s, err);
  if (failed(err, "M00013")) return;
  if (!next_record(g, fin, "M00013", err)) return;
  if (!echo_line(g, "VIFM", "M00013", err)) return;
  S00475(t, g.echo, s, err);
  if (failed(err, "M00013")) return;
  if (!next_record(g, fin, "M00013", err)) return;
  if (!echo_line(g, "VDFM", "M00013", err)) return;
  S00476(t, g.echo, s, err);
  if (failed(err, "M00013")) return;
  if (!next_record(g, fin, "M00013", err)) return;
  if (!echo_line(g, "VIPM", "M00013", err)) return;
  S00477(t, g.echo, s, err);
  if (failed(err, "M00013")) return;
  if (!next_record(g, fin, "M00013", err)) return;
  if (!echo_line(g, "VDPM", "M00013", err)) return;
  S00478(t, g.echo, s, err);
  if (failed(err, "M00013")) return;
  if (!next_record(g, fin, "M00013", err)) return;
  if (!echo_line(g, "VIGM", "M00013", err)) return;
  S00479(t, g.echo, s, err);
  if (failed(err, "M00013")) return;
  if (!next_record(g, fin, "M00013", err)) return;
}


// S00451: update of URATIO (C00025) by V00107.  Reads C00025 V00107.
// Writes U00025(r).
void S00451(const SetTables& t, int32_t /*echo*/, const UpdateStep& step, Chr err) {
  if (!generated::update_begin("S00451", "URATIO", err)) return;
  const WideOf cv{C1::C00025}, p1{V1::V00107};
  for (int32_t r = 1; r <= t.size(1); ++r)
    U1::U00025(r) = change(cv(r), p1(r));
  generated::update_finish("S00451", "URATIO", 25, C1::C00025, U1::U00025, {t.size(1), 1, 1, 1, 1, 1, 1}, step, err);
}

// S00452: update of POPRATIO (C00026) by V00033.  Reads C00026 V00033.
// Writes U00026(r).
void S00452(const SetTables& t, int32_t /*echo*/, const UpdateStep& step, Chr err) {
  if (!generated::update_begin("S00452", "POPRATIO", err)) return;
  const WideOf cv{C1::C00026}, p1{V1::V00033};
  for (int32_t r = 1; r <= t.size(1); ++r)
    U1::U00026(r) = change(cv(r), p1(r));
  generated::update_finish("S00452", "POPRATIO", 26, C1::C00026, U1::U00026, {t.size(1), 1, 1, 1, 1, 1, 1}, step, err);
}

// S00461: update of EVOA (C00001) by V00037 + V00001.  Reads C00001 V00037 V00001.
// Writes U00001(e, r).
void S00461(const SetTables& t, int32_t /*echo*/, const UpdateStep& step, Chr err) {
  if (!generated::update_begin("S00461", "EVOA", err)) return;
  const WideOf cv{C1::C00001}, p1{V1::V00037}, p2{V1::V00001};
  for (int32_t r = 1; r <= t.size(1); ++r)
    for (int32_t e = 1; e <= t.size(6); ++e)
      U1::U00001(e, r) = change(cv(e, r), p1(m6(t, e), r), p2(m6(t, e), r));
  generated::update_finish("S00461", "EVOA", 1, C1::C00001, U1::U00001, {t.size(6), t.size(1), 1, 1, 1, 1, 1}, step, err);
}

// S00462: update of EVFA (C00002) by V00039 + V00006 qfe.  Reads C00002 V00039 V00006 (qfe).
// Writes U00002(e, j, r).
void S00462(const SetTables& t, int32_t /*echo*/, const UpdateStep& step, Chr err) {
  if (!generated::update_begin("S00462", "EVFA", err)) return;
  const WideOf cv{C1::C00002}, p1{V1::V00039}, p2{V1::V00006};
  for (int32_t r = 1; r <= t.size(1); ++r)
    for (int32_t j = 1; j <= t.size(5); ++j)
      for (int32_t e = 1; e <= t.size(6); ++e)
        U1::U00002(e, j, r) = change(cv(e, j, r), p1(e, j, r), p2(e, j, r));
  generated::update_finish("S00462", "EVFA", 2, C1::C00002, U1::U00002, {t.size(6), t.size(5), t.size(1), 1, 1, 1, 1}, step, err);
}

// S00463: update of VIFA (C00005) by V00041 pfm + V00009 qfm.  Reads C00005 V00041 (pfm) V00009 (qfm).
// Writes U00005(c, j, r).
void S00463(const SetTables& t, int32_t /*echo*/, const UpdateStep& step, Chr err) {
  if (!generated::update_begin("S00463", "VIFA", err)) return;
  const WideOf cv{C1::C00005}, p1{V1::V00041}, p2{V1::V00009};
  for (int32_t r = 1; r <= t.size(1); ++r)
    for (int32_t j = 1; j <= t.size(5); ++j)
      for (int32_t c = 1; c <= t.size(2); ++c)
        U1::U00005(c, j, r) = change(cv(c, j, r), p1(c, j, r), p2(c, j, r));
  generated::update_finish("S00463", "VIFA", 5, C1::C00005, U1::U00005, {t.size(2), t.size(5), t.size(1), 1, 1, 1, 1}, step, err);
}

// S00464: update of VDFA (C00004) by V00042 pfd + V00010 qfd.  Reads C00004 V00042 (pfd) V00010 (qfd).
// Writes U00004(c, j, r).
void S00464(const SetTables& t, int32_t /*echo*/, const UpdateStep& step, Chr err) {
  if (!generated::update_begin("S00464", "VDFA", err)) return;
  const WideOf cv{C1::C00004}, p1{V1::V00042}, p2{V1::V00010};
  for (int32_t r = 1; r <= t.size(1); ++r)
    for (int32_t j = 1; j <= t.size(5); ++j)
      for (int32_t c = 1; c <= t.size(2); ++c)
        U1::U00004(c, j, r) = change(cv(c, j, r), p1(c, j, r), p2(c, j, r));
  generated::update_finish("S00464", "VDFA", 4, C1::C00004, U1::U00004, {t.size(2), t.size(5), t.size(1), 1, 1, 1, 1}, step, err);
}

// S00465: update of VIPA (C00007) by V00044 ppm + V00013 qpm.  Reads C00007 V00044 (ppm) V00013 (qpm).
// Writes U00007(c, r).
void S00465(const SetTables& t, int32_t /*echo*/, const UpdateStep& step, Chr err) {
  if (!generated::update_begin("S00465", "VIPA", err)) return;
  const WideOf cv{C1::C00007}, p1{V1::V00044}, p2{V1::V00013};
  for (int32_t r = 1; r <= t.size(1); ++r)
    for (int32_t c = 1; c <= t.size(2); ++c)
      U1::U00007(c, r) = change(cv(c, r), p1(c, r), p2(c, r));
  generated::update_finish("S00465", "VIPA", 7, C1::C00007, U1::U00007, {t.size(2), t.size(1), 1, 1, 1, 1, 1}, step, err);
}

// S00466: update of VDPA (C00006) by V00045 ppd + V00014 qpd.  Reads C00006 V00045 (ppd) V00014 (qpd).
// Writes U00006(c, r).
void S00466(const SetTables& t, int32_t /*echo*/, const UpdateStep& step, Chr err) {
  if (!generated::update_begin("S00466", "VDPA", err)) return;
  const WideOf cv{C1::C00006}, p1{V1::V00045}, p2{V1::V00014};
  for (int32_t r = 1; r <= t.size(1); ++r)
    for (int32_t c = 1; c <= t.size(2); ++c)
      U1::U00006(c, r) = change(cv(c, r), p1(c, r), p2(c, r));
  generated::update_finish("S00466", "VDPA", 6, C1::C00006, U1::U00006, {t.size(2), t.size(1), 1, 1, 1, 1, 1}, step, err);
}

// S00467: update of VIGA (C00009) by V00049 pgm + V00015 qgm.  Reads C00009 V00049 (pgm) V00015 (qgm).
// Writes U00009(c, r).
void S00467(const SetTables& t, int32_t /*echo*/, const UpdateStep& step, Chr err) {
  if (!generated::update_begin("S00467", "VIGA", err)) return;
  const WideOf cv{C1::C00009}, p1{V1::V00049}, p2{V1::V00015};
  for (int32_t r = 1; r <= t.size(1); ++r)
    for (int32_t c = 1; c <= t.size(2); ++c)
      U1::U00009(c, r) = change(cv(c, r), p1(c, r), p2(c, r));
  generated::update_finish("S00467", "VIGA", 9, C1::C00009, U1::U00009, {t.size(2), t.size(1), 1, 1, 1, 1, 1}, step, err);
}

// S00468: update of VDGA (C00008) by V00050 pgd + V00016 qgd.  Reads C00008 V00050 (pgd) V00016 (qgd).
// Writes U00008(c, r).
void S00468(const SetTables& t, int32_t /*echo*/, const UpdateStep& step, Chr err) {
  if (!generated::update_begin("S00468", "VDGA", err)) return;
  const WideOf cv{C1::C00008}, p1{V1::V00050}, p2{V1::V00016};
  for (int32_t r = 1; r <= t.size(1); ++r)
    for (int32_t c = 1; c <= t.size(2); ++c)
      U1::U00008(c, r) = change(cv(c, r), p1(c, r), p2(c, r));
  generated::update_finish("S00468", "VDGA", 8, C1::C00008, U1::U00008, {t.size(2), t.size(1), 1, 1, 1, 1, 1}, step, err);
}

// S00469: update of SAVE (C00003) by V00070 + V00019.  Reads C00003 V00070 V00019.
// Writes U00003(r).
void S00469(const SetTables& t, int32_t /*echo*/, const UpdateStep& step, Chr err) {
  if (!generated::update_begin("S00469", "SAVE", err)) return;
  const WideOf cv{C1::C00003}, p2{V1::V00019};
  const Wide p1 = V1::V00070;
  for (int32_t r = 1; r <= t.size(1); ++r)
    U1::U00003(r) = change(cv(r), p1, p2(r));
  generated::update_finish("S00469", "SAVE", 3, C1::C00003, U1::U00003, {t.size(1), 1, 1, 1, 1, 1, 1}, step, err);
}

// S00470: update of VKB (C00010) by V00029 + V00071.  Reads C00010 V00029 V00071.
// Writes U00010(r).
void S00470(const SetTables& t, int32_t /*echo*/, const UpdateStep& step, Chr err) {
  if (!generated::update_begin("S00470", "VKB", err)) return;
  const WideOf cv{C1::C00010}, p1{V1::V00029}, p2{V1::V00071};
  for (int32_t r = 1; r <= t.size(1); ++r)
    U1::U00010(r) = change(cv(r), p1(r), p2(r));
  generated::update_finish("S00470", "VKB", 10, C1::C00010, U1::U00010, {t.size(1), 1, 1, 1, 1, 1, 1}, step, err);
}

// S00471: update of VDEP (C00011) by V00029 + V00071.  Reads C00011 V00029 V00071.
// Writes U00011(r).
void S00471(const SetTables& t, int32_t /*echo*/, const UpdateStep& step, Chr err) {
  if (!generated::update_begin("S00471", "VDEP", err)) return;
  const WideOf cv{C1::C00011}, p1{V1::V00029}, p2{V1::V00071};
  for (int32_t r = 1; r <= t.size(1); ++r)
    U1::U00011(r) = change(cv(r), p1(r), p2(r));
  generated::update_finish("S00471", "VDEP", 11, C1::C00011, U1::U00011, {t.size(1), 1, 1, 1, 1, 1, 1}, step, err);
}

// S00472: update of VXMD (C00012) by V00051 + V00003.  Reads C00012 V00051 V00003.
// Writes U00012(c, s, d).
void S00472(const SetTables& t, int32_t /*echo*/, const UpdateStep& step, Chr err) {
  if (!generated::update_begin("S00472", "VXMD", err)) return;
  const WideOf cv{C1::C00012}, p1{V1::V00051}, p2{V1::V00003};
  for (int32_t d = 1; d <= t.size(1); ++d)
    for (int32_t s = 1; s <= t.size(1); ++s)
      for (int32_t c = 1; c <= t.size(2); ++c)
        U1::U00012(c, s, d) = change(cv(c, s, d), p1(m(t, c), s), p2(c, s, d));
  generated::update_finish("S00472", "VXMD", 12, C1::C00012, U1::U00012, {t.size(2), t.size(1), t.size(1), 1, 1, 1, 1}, step, err);
}

// S00473: update of VST (C00013) by V00051 + V00004.  Reads C00013 V00051 V00004.
// Writes U00013(c, r).
void S00473(const SetTables& t, int32_t /*echo*/, const UpdateStep& step, Chr err) {
  if (!generated::update_begin("S00473", "VST", err)) return;
  const WideOf cv{C1::C00013}, p1{V1::V00051}, p2{V1::V00004};
  for (int32_t r = 1; r <= t.size(1); ++r)
    for (int32_t c = 1; c <= t.size(2); ++c)
      U1::U00013(c, r) = change(cv(c, r), p1(m(t, c), r), p2(c, r));
  generated::update_finish("S00473", "VST", 13, C1::C00013, U1::U00013, {t.size(2), t.size(1), 1, 1, 1, 1, 1}, step, err);
}

// S00474: update of VFM (C00014), two UPDATE statements over two parts of
// set 6: the elements of set 8 (subset 9) by V00051 + V00006 qfe, those of
// set 7 (subset 8) by V00061 + V00006 qfe; an element of set 6 in neither
// keeps the change 0.  Reads C00014 V00051 V00006 (qfe) V00061.  Writes
// U00014(e,j,r).
void S00474(const SetTables& t, int32_t /*echo*/, const UpdateStep& step, Chr err) {
  if (!generated::update_begin("S00474", "VFM", err)) return;
  const WideOf cv{C1::C00014}, p51{V1::V00051}, p6{V1::V00006}, p61{V1::V00061};
  const Dims7 ext{t.size(6), t.size(5), t.size(1), 1, 1, 1, 1};
  if (U1::U00014.size() > 0) {
    KQCVAR(ext[0], ext[1], ext[2], 1, 1, 1, 1, U1::U00014.data(), 0.0f, 1, 1, 1, 1, 1, 1, 1,
           ext[0], ext[1], ext[2], 1, 1, 1, 1, err);
    if (failed(err, "S00474")) return;
  }
  for (int32_t r = 1; r <= t.size(1); ++r)
    for (int32_t j = 1; j <= t.size(5); ++j)
      for (int32_t b = 1; b <= t.size(8); ++b) {
        const int32_t e = p9(t, b);
        U1::U00014(e, j, r) = change(cv(e, j, r), p51(m6(t, e), r), p6(e, j, r));
      }
  for (int32_t r = 1; r <= t.size(1); ++r)
    for (int32_t j = 1; j <= t.size(5); ++j)
      for (int32_t a = 1; a <= t.size(7); ++a) {
        const int32_t e = p8(t, a);
        U1::U00014(e, j, r) = change(cv(e, j, r), p61(a, j, r), p6(e, j, r));
      }
  generated::update_finish("S00474", "VFM", 14, C1::C00014, U1::U00014, ext, step, err);
}

// S00475: update of VIFM (C00015) by V00052 + V00009 qfm.  Reads C00015 V00052 V00009 (qfm).
// Writes U00015(c, j, r).
void S00475(const SetTables& t, int32_t /*echo*/, const UpdateStep& step, Chr err) {
  if (!generated::update_begin("S00475", "VIFM", err)) return;
  const WideOf cv{C1::C00015}, p1{V1::V00052}, p2{V1::V00009};
  for (int32_t r = 1; r <= t.size(1); ++r)
    for (int32_t j = 1; j <= t.size(5); ++j)
      for (int32_t c = 1; c <= t.size(2); ++c)
        U1::U00015(c, j, r) = change(cv(c, j, r), p1(c, r), p2(c, j, r));
  generated::update_finish("S00475", "VIFM", 15, C1::C00015, U1::U00015, {t.size(2), t.size(5), t.size(1), 1, 1, 1, 1}, step, err);
}

// S00476: update of VDFM (C00016) by V00051 + V00010 qfd.  Reads C00016 V00051 V00010 (qfd).
// Writes U00016(c, j, r).
void S00476(const SetTables& t, int32_t /*echo*/, const UpdateStep& step, Chr err) {
  if (!generated::update_begin("S00476", "VDFM", err)) return;
  const WideOf cv{C1::C00016}, p1{V1::V00051}, p2{V1::V00010};
  for (int32_t r = 1; r <= t.size(1); ++r)
    for (int32_t j = 1; j <= t.size(5); ++j)
      for (int32_t c = 1; c <= t.size(2); ++c)
        U1::U00016(c, j, r) = change(cv(c, j, r), p1(m(t, c), r), p2(c, j, r));
  generated::update_finish("S00476", "VDFM", 16, C1::C00016, U1::U00016, {t.size(2), t.size(5), t.size(1), 1, 1, 1, 1}, step, err);
}

// S00477: update of VIPM (C00017) by V00052 + V00013 qpm.  Reads C00017 V00052 V00013 (qpm).
// Writes U00017(c, r).
void S00477(const SetTables& t, int32_t /*echo*/, const UpdateStep& step, Chr err) {
  if (!generated::update_begin("S00477", "VIPM", err)) return;
  const WideOf cv{C1::C00017}, p1{V1::V00052}, p2{V1::V00013};
  for (int32_t r = 1; r <= t.size(1); ++r)
    for (int32_t c = 1; c <= t.size(2); ++c)
      U1::U00017(c, r) = change(cv(c, r), p1(c, r), p2(c, r));
  generated::update_finish("S00477", "VIPM", 17, C1::C00017, U1::U00017, {t.size(2), t.size(1), 1, 1, 1, 1, 1}, step, err);
}

// S00478: update of VDPM (C00018) by V00051 + V00014 qpd.  Reads C00018 V00051 V00014 (qpd).
// Writes U00018(c, r).
void S00478(const SetTables& t, int32_t /*echo*/, const UpdateStep& step, Chr err) {
  if (!generated::update_begin("S00478", "VDPM", err)) return;
  const WideOf cv{C1::C00018}, p1{V1::V00051}, p2{V1::V00014};
  for (int32_t r = 1; r <= t.size(1); ++r)
    for (int32_t c = 1; c <= t.size(2); ++c)
      U1::U00018(c, r) = change(cv(c, r), p1(m(t, c), r), p2(c, r));
  generated::update_finish("S00478", "VDPM", 18, C1::C00018, U1::U00018, {t.size(2), t.size(1), 1, 1, 1, 1, 1}, step, err);
}

// S00479: update of VIGM (C00019) by V00052 + V00015 qgm.  Reads C00019 V00052 V00015 (qgm).
// Writes U00019(c, r).
void S00479(const SetTables& t, int32_t /*echo*/, const UpdateStep& step, Chr err) {
  if (!generated::update_begin("S00479", "VIGM", err)) return;
  const WideOf cv{C1::C00019}, p1{V1::V00052}, p2{V1::V00015};
  for (int32_t r = 1; r <= t.size(1); ++r)
    for (int32_t c = 1; c <= t.size(2); ++c)
      U1::U00019(c, r) = change(cv(c, r), p1(c, r), p2(c, r));
  generated::update_finish("S00479", "VIGM", 19, C1::C00019, U1::U00019, {t.size(2), t.size(1), 1, 1, 1, 1, 1}, step, err);
}

}  // namespace qm
