// Generated backsolve, statement group M00012: the 24 backsolves, each
// writing one substituted variable from its equation.
//
// Index letters: c, k over set 2; r, s, d over set 1; j over set 5; e, h
// over set 6.  Index maps: m(c) = element c of set 2 through subsets 3 and
// 2 (into set 3); m1(j) = element j of set 5 through subset 1 (into set
// 3).  q(k,r) = -VGA(k,r) / GOVEXP(r), guarded (1.0 and code 2 when
// GOVEXP(r) = 0).
#include "update/generated/backsolve.hpp"

#include "runctl/messages.hpp"
#include "update/generated/model_modules.hpp"

namespace qm {

using generated::guarded_quotient;
using generated::SetTables;
using generated::sum_real;
using generated::to_real;
using generated::Wide;
using generated::WideOf;
namespace V1 = generated::V1;
namespace C1 = generated::C1;

namespace {

// The echo line of one backsolve; false after the trace-back on a failure.
bool echo_line(int32_t echo, CChr var, CChr eqn, Chr err) {
  if (echo == 0) return true;
  KQTO2(" Backsolving for variable '%t'", " using equation '%t'", var, eqn, 0, 0, err);
  return !failed(err, "M00012");
}

// m(c): element c of set 2 carried through subset 3, then subset 2.
int32_t m(const SetTables& t, int32_t c) { return t.map(2, t.map(3, c)); }
// m1(j): element j of set 5 carried through subset 1.
int32_t m1(const SetTables& t, int32_t j) { return t.map(1, j); }

}  // namespace

void M00012(const SetTables& t, int32_t echo, Chr err) {
  if (!echo_line(echo, "qpm", "PHHLDAGRIMP", err)) return;
  S00427(t, echo, err);
  if (failed(err, "M00012")) return;
  if (!echo_line(echo, "qpd", "PHHLDDOM", err)) return;
  S00428(t, echo, err);
  if (failed(err, "M00012")) return;
  if (!echo_line(echo, "qp", "PRIVDMNDS", err)) return;
  S00429(t, echo, err);
  if (failed(err, "M00012")) return;
  if (!echo_line(echo, "qgd", "GHHLDDOM", err)) return;
  S00430(t, echo, err);
  if (failed(err, "M00012")) return;
  if (!echo_line(echo, "qgm", "GHHLDAGRIMP", err)) return;
  S00431(t, echo, err);
  if (failed(err, "M00012")) return;
  if (!echo_line(echo, "pg", "GCOMPRICE", err)) return;
  S00432(t, echo, err);
  if (failed(err, "M00012")) return;
  if (!echo_line(echo, "qg", "GOVDMNDS", err)) return;
  S00433(t, echo, err);
  if (failed(err, "M00012")) return;
  if (!echo_line(echo, "pgov", "GPRICEINDEX", err)) return;
  S00434(t, echo, err);
  if (failed(err, "M00012")) return;
  if (!echo_line(echo, "qf", "INTDEMAND", err)) return;
  S00435(t, echo, err);
  if (failed(err, "M00012")) return;
  if (!echo_line(echo, "qva", "VADEMAND", err)) return;
  S00436(t, echo, err);
  if (failed(err, "M00012")) return;
  if (!echo_line(echo, "qfe", "ENDWDEMAND", err)) return;
  S00437(t, echo, err);
  if (failed(err, "M00012")) return;
  if (!echo_line(echo, "pva", "VAPRICE", err)) return;
  S00438(t, echo, err);
  if (failed(err, "M00012")) return;
  if (!echo_line(echo, "qfd", "INDDOM", err)) return;
  S00439(t, echo, err);
  if (failed(err, "M00012")) return;
  if (!echo_line(echo, "qfm", "INDIMP", err)) return;
  S00440(t, echo, err);
  if (failed(err, "M00012")) return;
  if (!echo_line(echo, "pgd", "GHHDPRICE", err)) return;
  S00441(t, echo, err);
  if (failed(err, "M00012")) return;
  if (!echo_line(echo, "pgm", "GHHIPRICES", err)) return;
  S00442(t, echo, err);
  if (failed(err, "M00012")) return;
  if (!echo_line(echo, "ppd", "PHHDPRICE", err)) return;
  S00443(t, echo, err);
  if (failed(err, "M00012")) return;
  if (!echo_line(echo, "pf", "ICOMPRICE", err)) return;
  S00444(t, echo, err);
  if (failed(err, "M00012")) return;
  if (!echo_line(echo, "pcif", "FOBCIF", err)) return;
  S00445(t, echo, err);
  if (failed(err, "M00012")) return;
  if (!echo_line(echo, "pfob", "EXPRICES", err)) return;
  S00446(t, echo, err);
  if (failed(err, "M00012")) return;
  if (!echo_line(echo, "pms", "MKTPRICES", err)) return;
  S00447(t, echo, err);
  if (failed(err, "M00012")) return;
  if (!echo_line(echo, "pfm", "DMNDIPRICES", err)) return;
  S00448(t, echo, err);
  if (failed(err, "M00012")) return;
  if (!echo_line(echo, "ppm", "PHHIPRICES", err)) return;
  S00449(t, echo, err);
  if (failed(err, "M00012")) return;
  if (!echo_line(echo, "pfd", "DMNDDPRICE", err)) return;
  S00450(t, echo, err);
  if (failed(err, "M00012")) return;
}

// S00427: qpm (V00013) from PHHLDAGRIMP.  Reads V00043 V00033 V00052 V00104,
// C00083 C00082 C00029.  Writes V00013(c,r).
void S00427(const SetTables& t, int32_t /*echo*/, Chr err) {
  int32_t code = 0;
  if (!generated::backsolve_begin("S00427", "qpm", "PHHLDAGRIMP", err)) return;
  const WideOf v43{V1::V00043}, v33{V1::V00033}, v52{V1::V00052}, v104{V1::V00104};
  const WideOf c83{C1::C00083}, c82{C1::C00082}, c29{C1::C00029};
  for (int32_t r = 1; r <= t.size(1); ++r)
    for (int32_t c = 1; c <= t.size(2); ++c)
      V1::V00013(c, r) = to_real(
          sum_real(t.size(2), [&](int32_t k) { return c83(c, k, r) * v43(k, r); }) +
          (1 - c82(c, r)) * v33(r) + c29(c) * v43(c, r) - c29(c) * v52(c, r) + c82(c, r) * v104(r));
  generated::backsolve_end("S00427", "qpm", "PHHLDAGRIMP", code, err);
}

// S00428: qpd (V00014) from PHHLDDOM.  Reads V00043 V00033 V00051 V00104,
// C00083 C00082 C00029.  Writes V00014(c,r).
void S00428(const SetTables& t, int32_t /*echo*/, Chr err) {
  int32_t code = 0;
  if (!generated::backsolve_begin("S00428", "qpd", "PHHLDDOM", err)) return;
  const WideOf v43{V1::V00043}, v33{V1::V00033}, v51{V1::V00051}, v104{V1::V00104};
  const WideOf c83{C1::C00083}, c82{C1::C00082}, c29{C1::C00029};
  for (int32_t r = 1; r <= t.size(1); ++r)
    for (int32_t c = 1; c <= t.size(2); ++c)
      V1::V00014(c, r) = to_real(
          sum_real(t.size(2), [&](int32_t k) { return c83(c, k, r) * v43(k, r); }) +
          (1 - c82(c, r)) * v33(r) + c29(c) * v43(c, r) - c29(c) * v51(m(t, c), r) +
          c82(c, r) * v104(r));
  generated::backsolve_end("S00428", "qpd", "PHHLDDOM", code, err);
}

// S00429: qp (V00011) from PRIVDMNDS.  Reads V00033 V00043 V00104, C00083
// C00082.  Writes V00011(c,r).
void S00429(const SetTables& t, int32_t /*echo*/, Chr err) {
  int32_t code = 0;
  if (!generated::backsolve_begin("S00429", "qp", "PRIVDMNDS", err)) return;
  const WideOf v33{V1::V00033}, v43{V1::V00043}, v104{V1::V00104};
  const WideOf c83{C1::C00083}, c82{C1::C00082};
  for (int32_t r = 1; r <= t.size(1); ++r)
    for (int32_t c = 1; c <= t.size(2); ++c)
      V1::V00011(c, r) = to_real(
          v33(r) + sum_real(t.size(2), [&](int32_t k) { return v43(k, r) * c83(c, k, r); }) +
          c82(c, r) * (v104(r) - v33(r)));
  generated::backsolve_end("S00429", "qp", "PRIVDMNDS", code, err);
}

// S00430: qgd (V00016) from GHHLDDOM.  Reads V00106 V00051 V00052, C00029
// C00071 C00042 C00043.  Writes V00016(c,r).
void S00430(const SetTables& t, int32_t /*echo*/, Chr err) {
  int32_t code = 0;
  if (!generated::backsolve_begin("S00430", "qgd", "GHHLDDOM", err)) return;
  const WideOf v106{V1::V00106}, v51{V1::V00051}, v52{V1::V00052};
  const WideOf c29{C1::C00029}, c71{C1::C00071}, c42{C1::C00042};
  const auto q = [&](int32_t k, int32_t r) { return guarded_quotient(-c42(k, r), C1::C00043(r), code); };
  for (int32_t r = 1; r <= t.size(1); ++r)
    for (int32_t c = 1; c <= t.size(2); ++c)
      V1::V00016(c, r) = to_real(
          v106(r) - ((1 - c29(c)) * (1 - c71(c, r)) + c29(c)) * v51(m(t, c), r) -
          c71(c, r) * (1 - c29(c)) * v52(c, r) -
          sum_real(t.size(2), [&](int32_t k) { return (1 - c71(k, r)) * q(k, r) * v51(m(t, k), r); }) -
          sum_real(t.size(2), [&](int32_t k) { return c71(k, r) * q(k, r) * v52(k, r); }));
  generated::backsolve_end("S00430", "qgd", "GHHLDDOM", code, err);
}

// S00431: qgm (V00015) from GHHLDAGRIMP.  Reads V00106 V00051 V00052, C00029
// C00071 C00042 C00043.  Writes V00015(c,r).
void S00431(const SetTables& t, int32_t /*echo*/, Chr err) {
  int32_t code = 0;
  if (!generated::backsolve_begin("S00431", "qgm", "GHHLDAGRIMP", err)) return;
  const WideOf v106{V1::V00106}, v51{V1::V00051}, v52{V1::V00052};
  const WideOf c29{C1::C00029}, c71{C1::C00071}, c42{C1::C00042};
  const auto q = [&](int32_t k, int32_t r) { return guarded_quotient(-c42(k, r), C1::C00043(r), code); };
  for (int32_t r = 1; r <= t.size(1); ++r)
    for (int32_t c = 1; c <= t.size(2); ++c)
      V1::V00015(c, r) = to_real(
          v106(r) - (1 - c29(c)) * (1 - c71(c, r)) * v51(m(t, c), r) -
          (c71(c, r) * (1 - c29(c)) + c29(c)) * v52(c, r) -
          sum_real(t.size(2), [&](int32_t k) { return (1 - c71(k, r)) * q(k, r) * v51(m(t, k), r); }) -
          sum_real(t.size(2), [&](int32_t k) { return c71(k, r) * q(k, r) * v52(k, r); }));
  generated::backsolve_end("S00431", "qgm", "GHHLDAGRIMP", code, err);
}

// S00432: pg (V00048) from GCOMPRICE.  Reads V00051 V00052, C00071.  Writes
// V00048(c,r).
void S00432(const SetTables& t, int32_t /*echo*/, Chr err) {
  int32_t code = 0;
  if (!generated::backsolve_begin("S00432", "pg", "GCOMPRICE", err)) return;
  const WideOf v51{V1::V00051}, v52{V1::V00052};
  const WideOf c71{C1::C00071};
  for (int32_t r = 1; r <= t.size(1); ++r)
    for (int32_t c = 1; c <= t.size(2); ++c)
      V1::V00048(c, r) = to_real((1 - c71(c, r)) * v51(m(t, c), r) + c71(c, r) * v52(c, r));
  generated::backsolve_end("S00432", "pg", "GCOMPRICE", code, err);
}

// S00433: qg (V00012) from GOVDMNDS.  Reads V00106 V00048, C00042 C00043.
// Writes V00012(c,r).
void S00433(const SetTables& t, int32_t /*echo*/, Chr err) {
  int32_t code = 0;
  if (!generated::backsolve_begin("S00433", "qg", "GOVDMNDS", err)) return;
  const WideOf v106{V1::V00106}, v48{V1::V00048};
  const WideOf c42{C1::C00042};
  const auto q = [&](int32_t k, int32_t r) { return guarded_quotient(-c42(k, r), C1::C00043(r), code); };
  for (int32_t c = 1; c <= t.size(2); ++c)
    for (int32_t r = 1; r <= t.size(1); ++r)
      V1::V00012(c, r) = to_real(
          v106(r) - v48(c, r) - sum_real(t.size(2), [&](int32_t k) { return v48(k, r) * q(k, r); }));
  generated::backsolve_end("S00433", "qg", "GOVDMNDS", code, err);
}

// S00434: pgov (V00046) from GPRICEINDEX.  Reads V00048, C00042 C00043.
// Writes V00046(r).
void S00434(const SetTables& t, int32_t /*echo*/, Chr err) {
  int32_t code = 0;
  if (!generated::backsolve_begin("S00434", "pgov", "GPRICEINDEX", err)) return;
  const WideOf v48{V1::V00048};
  const WideOf c42{C1::C00042};
  for (int32_t r = 1; r <= t.size(1); ++r)
    V1::V00046(r) = to_real(sum_real(t.size(2), [&](int32_t k) {
      return v48(k, r) * guarded_quotient(c42(k, r), C1::C00043(r), code);
    }));
  generated::backsolve_end("S00434", "pgov", "GPRICEINDEX", code, err);
}

// S00435: qf (V00008) from INTDEMAND.  Reads V00001 V00079 V00077, C00085.
// Writes V00008(c,j,r).
void S00435(const SetTables& t, int32_t /*echo*/, Chr err) {
  int32_t code = 0;
  if (!generated::backsolve_begin("S00435", "qf", "INTDEMAND", err)) return;
  const WideOf v1{V1::V00001}, v79{V1::V00079}, v77{V1::V00077};
  const WideOf c85{C1::C00085};
  for (int32_t r = 1; r <= t.size(1); ++r)
    for (int32_t j = 1; j <= t.size(5); ++j)
      for (int32_t c = 1; c <= t.size(2); ++c)
        V1::V00008(c, j, r) =
            to_real((v1(m1(t, j), r) - v79(c, j, r) - v77(j, r)) * c85(c, j, r));
  generated::backsolve_end("S00435", "qf", "INTDEMAND", code, err);
}

// S00436: qva (V00007) from VADEMAND.  Reads V00001 V00077 V00080.  Writes
// V00007(j,r).
void S00436(const SetTables& t, int32_t /*echo*/, Chr err) {
  int32_t code = 0;
  if (!generated::backsolve_begin("S00436", "qva", "VADEMAND", err)) return;
  const WideOf v1{V1::V00001}, v77{V1::V00077}, v80{V1::V00080};
  for (int32_t j = 1; j <= t.size(5); ++j)
    for (int32_t r = 1; r <= t.size(1); ++r)
      V1::V00007(j, r) = to_real(v1(m1(t, j), r) - v77(j, r) - v80(j, r));
  generated::backsolve_end("S00436", "qva", "VADEMAND", code, err);
}

// S00437: qfe (V00006) from ENDWDEMAND.  Reads V00007 V00039 V00078, C00084
// C00031 C00069.  Writes V00006(e,j,r).
void S00437(const SetTables& t, int32_t /*echo*/, Chr err) {
  int32_t code = 0;
  if (!generated::backsolve_begin("S00437", "qfe", "ENDWDEMAND", err)) return;
  const WideOf v7{V1::V00007}, v39{V1::V00039}, v78{V1::V00078};
  const WideOf c84{C1::C00084}, c31{C1::C00031}, c69{C1::C00069};
  for (int32_t r = 1; r <= t.size(1); ++r)
    for (int32_t j = 1; j <= t.size(5); ++j)
      for (int32_t e = 1; e <= t.size(6); ++e)
        V1::V00006(e, j, r) = to_real(
            c84(e, j, r) * v7(j, r) - c31(j) * c84(e, j, r) * v39(e, j, r) +
            (c31(j) - 1) * c84(e, j, r) * v78(e, j, r) +
            sum_real(t.size(6), [&](int32_t h) { return c31(j) * c84(e, j, r) * c69(h, j, r) * v39(h, j, r); }) -
            sum_real(t.size(6), [&](int32_t h) { return c31(j) * c84(e, j, r) * c69(h, j, r) * v78(h, j, r); }));
  generated::backsolve_end("S00437", "qfe", "ENDWDEMAND", code, err);
}

// S00438: pva (V00040) from VAPRICE.  Reads V00039 V00078, C00069.  Writes
// V00040(j,r).
void S00438(const SetTables& t, int32_t /*echo*/, Chr err) {
  int32_t code = 0;
  if (!generated::backsolve_begin("S00438", "pva", "VAPRICE", err)) return;
  const WideOf v39{V1::V00039}, v78{V1::V00078};
  const WideOf c69{C1::C00069};
  for (int32_t r = 1; r <= t.size(1); ++r)
    for (int32_t j = 1; j <= t.size(5); ++j)
      V1::V00040(j, r) = to_real(sum_real(
          t.size(6), [&](int32_t h) { return (v39(h, j, r) - v78(h, j, r)) * c69(h, j, r); }));
  generated::backsolve_end("S00438", "pva", "VAPRICE", code, err);
}

// S00439: qfd (V00010) from INDDOM.  Reads V00008 V00051 V00052, C00029
// C00072.  Writes V00010(c,j,r).
void S00439(const SetTables& t, int32_t /*echo*/, Chr err) {
  int32_t code = 0;
  if (!generated::backsolve_begin("S00439", "qfd", "INDDOM", err)) return;
  const WideOf v8{V1::V00008}, v51{V1::V00051}, v52{V1::V00052};
  const WideOf c29{C1::C00029}, c72{C1::C00072};
  for (int32_t r = 1; r <= t.size(1); ++r)
    for (int32_t j = 1; j <= t.size(5); ++j)
      for (int32_t c = 1; c <= t.size(2); ++c)
        V1::V00010(c, j, r) = to_real(
            v8(c, j, r) - (c29(c) - (1 - c72(c, j, r)) * c29(c)) * v51(m(t, c), r) +
            c72(c, j, r) * c29(c) * v52(c, r));
  generated::backsolve_end("S00439", "qfd", "INDDOM", code, err);
}

// S00440: qfm (V00009) from INDIMP.  Reads V00008 V00051 V00052, C00029
// C00072.  Writes V00009(c,j,r).
void S00440(const SetTables& t, int32_t /*echo*/, Chr err) {
  int32_t code = 0;
  if (!generated::backsolve_begin("S00440", "qfm", "INDIMP", err)) return;
  const WideOf v8{V1::V00008}, v51{V1::V00051}, v52{V1::V00052};
  const WideOf c29{C1::C00029}, c72{C1::C00072};
  for (int32_t r = 1; r <= t.size(1); ++r)
    for (int32_t j = 1; j <= t.size(5); ++j)
      for (int32_t c = 1; c <= t.size(2); ++c)
        V1::V00009(c, j, r) = to_real(
            v8(c, j, r) + (1 - c72(c, j, r)) * c29(c) * v51(m(t, c), r) -
            (c29(c) - c72(c, j, r) * c29(c)) * v52(c, r));
  generated::backsolve_end("S00440", "qfm", "INDIMP", code, err);
}

// S00441: pgd (V00050) from GHHDPRICE.  Reads V00051.  Writes V00050(c,r).
void S00441(const SetTables& t, int32_t /*echo*/, Chr err) {
  int32_t code = 0;
  if (!generated::backsolve_begin("S00441", "pgd", "GHHDPRICE", err)) return;
  const WideOf v51{V1::V00051};
  for (int32_t c = 1; c <= t.size(2); ++c)
    for (int32_t r = 1; r <= t.size(1); ++r) V1::V00050(c, r) = to_real(v51(m(t, c), r));
  generated::backsolve_end("S00441", "pgd", "GHHDPRICE", code, err);
}

// S00442: pgm (V00049) from GHHIPRICES.  Reads V00052.  Writes V00049(c,r).
void S00442(const SetTables& t, int32_t /*echo*/, Chr err) {
  int32_t code = 0;
  if (!generated::backsolve_begin("S00442", "pgm", "GHHIPRICES", err)) return;
  const WideOf v52{V1::V00052};
  for (int32_t c = 1; c <= t.size(2); ++c)
    for (int32_t r = 1; r <= t.size(1); ++r) V1::V00049(c, r) = to_real(v52(c, r));
  generated::backsolve_end("S00442", "pgm", "GHHIPRICES", code, err);
}

// S00443: ppd (V00045) from PHHDPRICE.  Reads V00051.  Writes V00045(c,r).
void S00443(const SetTables& t, int32_t /*echo*/, Chr err) {
  int32_t code = 0;
  if (!generated::backsolve_begin("S00443", "ppd", "PHHDPRICE", err)) return;
  const WideOf v51{V1::V00051};
  for (int32_t c = 1; c <= t.size(2); ++c)
    for (int32_t r = 1; r <= t.size(1); ++r) V1::V00045(c, r) = to_real(v51(m(t, c), r));
  generated::backsolve_end("S00443", "ppd", "PHHDPRICE", code, err);
}

// S00444: pf (V00038) from ICOMPRICE.  Reads V00052 V00051, C00072.  Writes
// V00038(c,j,r).
void S00444(const SetTables& t, int32_t /*echo*/, Chr err) {
  int32_t code = 0;
  if (!generated::backsolve_begin("S00444", "pf", "ICOMPRICE", err)) return;
  const WideOf v52{V1::V00052}, v51{V1::V00051};
  const WideOf c72{C1::C00072};
  for (int32_t r = 1; r <= t.size(1); ++r)
    for (int32_t j = 1; j <= t.size(5); ++j)
      for (int32_t c = 1; c <= t.size(2); ++c)
        V1::V00038(c, j, r) =
            to_real(c72(c, j, r) * v52(c, r) + (1 - c72(c, j, r)) * v51(m(t, c), r));
  generated::backsolve_end("S00444", "pf", "ICOMPRICE", code, err);
}

// S00445: pcif (V00064) from FOBCIF.  Reads V00051 V00065 V00081 V00090
// V00093, C00046 C00047.  Writes V00064(c,s,d).
void S00445(const SetTables& t, int32_t /*echo*/, Chr err) {
  int32_t code = 0;
  if (!generated::backsolve_begin("S00445", "pcif", "FOBCIF", err)) return;
  const WideOf v51{V1::V00051}, v81{V1::V00081}, v90{V1::V00090}, v93{V1::V00093};
  const WideOf c46{C1::C00046}, c47{C1::C00047};
  const Wide v65 = V1::V00065;
  for (int32_t d = 1; d <= t.size(1); ++d)
    for (int32_t s = 1; s <= t.size(1); ++s)
      for (int32_t c = 1; c <= t.size(2); ++c)
        V1::V00064(c, s, d) = to_real(
            c46(c, s, d) * v51(m(t, c), s) + c47(c, s, d) * v65 - c47(c, s, d) * v81(c, s, d) -
            c46(c, s, d) * v90(c, s, d) - c46(c, s, d) * v93(c, s));
  generated::backsolve_end("S00445", "pcif", "FOBCIF", code, err);
}

// S00446: pfob (V00063) from EXPRICES.  Reads V00051 V00093 V00090.  Writes
// V00063(c,s,d).
void S00446(const SetTables& t, int32_t /*echo*/, Chr err) {
  int32_t code = 0;
  if (!generated::backsolve_begin("S00446", "pfob", "EXPRICES", err)) return;
  const WideOf v51{V1::V00051}, v93{V1::V00093}, v90{V1::V00090};
  for (int32_t c = 1; c <= t.size(2); ++c)
    for (int32_t s = 1; s <= t.size(1); ++s)
      for (int32_t d = 1; d <= t.size(1); ++d)
        V1::V00063(c, s, d) = to_real(v51(m(t, c), s) - v93(c, s) - v90(c, s, d));
  generated::backsolve_end("S00446", "pfob", "EXPRICES", code, err);
}

// S00447: pms (V00062) from MKTPRICES.  Reads V00091 V00092 V00064.  Writes
// V00062(c,s,d).
void S00447(const SetTables& t, int32_t /*echo*/, Chr err) {
  int32_t code = 0;
  if (!generated::backsolve_begin("S00447", "pms", "MKTPRICES", err)) return;
  const WideOf v91{V1::V00091}, v92{V1::V00092}, v64{V1::V00064};
  for (int32_t c = 1; c <= t.size(2); ++c)
    for (int32_t s = 1; s <= t.size(1); ++s)
      for (int32_t d = 1; d <= t.size(1); ++d)
        V1::V00062(c, s, d) = to_real(v91(c, s, d) + v92(c, d) + v64(c, s, d));
  generated::backsolve_end("S00447", "pms", "MKTPRICES", code, err);
}

// S00448: pfm (V00041) from DMNDIPRICES.  Reads V00052.  Writes
// V00041(c,j,r).
void S00448(const SetTables& t, int32_t /*echo*/, Chr err) {
  int32_t code = 0;
  if (!generated::backsolve_begin("S00448", "pfm", "DMNDIPRICES", err)) return;
  const WideOf v52{V1::V00052};
  for (int32_t c = 1; c <= t.size(2); ++c)
    for (int32_t j = 1; j <= t.size(5); ++j)
      for (int32_t r = 1; r <= t.size(1); ++r) V1::V00041(c, j, r) = to_real(v52(c, r));
  generated::backsolve_end("S00448", "pfm", "DMNDIPRICES", code, err);
}

// S00449: ppm (V00044) from PHHIPRICES.  Reads V00052.  Writes V00044(c,r).
void S00449(const SetTables& t, int32_t /*echo*/, Chr err) {
  int32_t code = 0;
  if (!generated::backsolve_begin("S00449", "ppm", "PHHIPRICES", err)) return;
  const WideOf v52{V1::V00052};
  for (int32_t c = 1; c <= t.size(2); ++c)
    for (int32_t r = 1; r <= t.size(1); ++r) V1::V00044(c, r) = to_real(v52(c, r));
  generated::backsolve_end("S00449", "ppm", "PHHIPRICES", code, err);
}

// S00450: pfd (V00042) from DMNDDPRICE.  Reads V00051.  Writes
// V00042(c,j,r).
void S00450(const SetTables& t, int32_t /*echo*/, Chr err) {
  int32_t code = 0;
  if (!generated::backsolve_begin("S00450", "pfd", "DMNDDPRICE", err)) return;
  const WideOf v51{V1::V00051};
  for (int32_t c = 1; c <= t.size(2); ++c)
    for (int32_t j = 1; j <= t.size(5); ++j)
      for (int32_t r = 1; r <= t.size(1); ++r) V1::V00042(c, j, r) = to_real(v51(m(t, c), r));
  generated::backsolve_end("S00450", "pfd", "DMNDDPRICE", code, err);
}

}  // namespace qm
