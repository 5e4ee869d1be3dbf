// The Equations file of an equations-only run.
#include "driver/equations_file_parts.hpp"

#include "model/equation_store.hpp"
#include "model/shared_tables.hpp"
#include "output/equations_file.hpp"
#include "output/model_info_blocks.hpp"
#include "output/model_info_select.hpp"
#include "runctl/numeric_facts.hpp"

namespace qm {

namespace {

// The view refers to the array's own storage, so the array must outlive it and must not be
// reallocated meanwhile.
Arr<const int32_t> in_view(const Array<int32_t>& a) { return Arr<const int32_t>(a.data(), a.size()); }

// The store's entries over the condensed system, as ZVOREQ takes them.
EquationMatrix store_matrix(const EquationsFileInputs& in) {
  const EquationSystemArgs& sys = *in.system;
  EquationMatrix mx;
  mx.NNZ = ZVMNZ::EQNZ;
  // The views lie directly on the store, so a sort through mx reorders the store itself. Values
  // and columns have MMNZ1 places, rows MMNZ; the first NNZ are in use.
  mx.VAL = Arr<float>(ZVMNZ::EQCOEF.data(), ZVMNZ::MMNZ1);
  mx.ROW = Arr<int32_t>(ZVMNZ::EQROW.data(), ZVMNZ::MMNZ);
  mx.COL = Arr<int32_t>(ZVMNZ::EQCOL.data(), ZVMNZ::MMNZ1);
  mx.NROW = sys.NROW;
  mx.NCOL = sys.NCOL;
  mx.RPTR = in.ROWPTR;
  // These are SSEQB's own column starts, so what the sort puts there is what the later solve
  // finds.
  mx.CPTR = sys.COLPTR;
  return mx;
}

}  // namespace

void write_equations_file(EquationsFileInputs& in, Chr err) {
  // All three record limits are fetched before the first write, so a failure here leaves the file
  // as it was.
  int32_t mmrli = 0, mmrlr = 0, mmrlch = 0;
  KQBNF1("mmrli", mmrli, err);
  if (isfatal(err)) return;
  KQBNF1("mmrlr", mmrlr, err);
  if (isfatal(err)) return;
  KQBNF1("mmrlch", mmrlch, err);
  if (isfatal(err)) return;
  const VariableTables& vc = in.tables->vc;
  const EquationTables& eqt = in.tables->eq;
  EquationSystemArgs& sys = *in.system;
  using namespace JVINC5;
  const int32_t u = in.EQSUN;
  // The writers share one unit, so their call order is the record order in the file. A fatal error
  // returns at once, with the earlier records already written.
  WRSTS(u, MMNST, NUMST, STNM, in_view(SSZ), STLB, mmrli, mmrlch, err);
  if (isfatal(err)) return;
  WRSTEL(u, MMNST, NUMST, in_view(SSZ), in_view(SZUB), STELST, JVINC3::MMEL, JVINC3::STEL, mmrlch,
         err);
  if (isfatal(err)) return;
  ZVWCVA("c", u, in.AXTUN, vc.NUMVC, vc.VCST, Arr<const int32_t>(vc.VNIN.data(), vc.VNIN.size()),
         static_cast<int32_t>(vc.VSTN.size()), Arr<const int32_t>(vc.VSTN.data(), vc.VSTN.size()),
         vc.VCLB, mmrli, mmrlch, err);
  if (isfatal(err)) return;
  ZVWCEI(u, in.AXTUN, eqt.NUMEQ, eqt.EQST, eqt.EQNM, in.EQSZ,
         Arr<const int32_t>(eqt.ENIN.data(), eqt.ENIN.size()),
         static_cast<int32_t>(eqt.ESTN.size()),
         Arr<const int32_t>(eqt.ESTN.data(), eqt.ESTN.size()), eqt.EQLB, mmrli, mmrlch, err);
  if (isfatal(err)) return;
  WRSSMP(u, MMNSS, NUMSS, in_view(SSLTSN), in_view(SSBGSN), in_view(SSIOS), in_view(SSMPST), MMNST, NUMST,
         STTP, JVINC6::DSSMP, in.NSSMP, in_view(JVINC6::SSMP), mmrli, mmrlch, err);
  if (isfatal(err)) return;
  EquationMatrix mx = store_matrix(in);
  // Relies on the condensed-variable names and sizes that SSEQB fills through ZVCVC before it
  // calls the writer.
  ZVOREQ(u, sys.NCVC, *sys.CVNM, Arr<const int32_t>(&sys.CVSIZE(1), sys.NCVC), mx, *in.lhs,
         in.modelname, in.version, in.identifier, mmrli, mmrlr, mmrlch, *in.EQAVL, *in.EQOPN,
         err);
  if (isfatal(err)) return;
  WRVCTP(u, vc.NBVTP, vc.BVTP, err);
  if (isfatal(err)) return;
}

void sort_as_equations_file(const EquationsFileInputs& in, Chr err) {
  // Takes the same view of the store as the writer does, so both sort the same entries and fill
  // the same COLPTR.
  EquationMatrix mx = store_matrix(in);
  sort_equations_matrix(mx, err);
}

}  // namespace qm
