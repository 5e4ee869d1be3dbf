// The steps of ZVONDF (output/run_setup.hpp), each in the file of its
// subject: method_options.cpp (method, steps, subintervals, final checks),
// accuracy_statements.cpp (accuracy and range-test options), run_files.cpp
// and opening_records.cpp (the program's own files).  Only ZVONDF calls
// them; each returns with the error string set and its trace-back printed
// under the name "ZVONDF".
#pragma once

#include <cstdint>

#include "output/accuracy_options.hpp"
#include "output/run_setup.hpp"
#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm::setup {

// The Command-file store (module KQCM) as the lookups take it.
struct CmfView {
  int32_t MMCMCH;
  Arr<char> CMCH;
  int32_t MMCM;
  Arr<int32_t> CMST;
  Arr<int32_t> CMEN;
  int32_t NCM;

  static CmfView of_store();
  void yes_no(CChr keys, bool& flag, CChr yes, CChr no, Chr err) const;
  void value(CChr keys, CChr kind, int32_t wordnum, bool& found, Chr word, int32_t& ival,
             float& rval, Chr err) const;
  void choice(CChr keys, int32_t wordnum, CChr letters, bool& found, Chr ch, Chr err) const;
  int32_t next(CChr keys, Chr err) const;
  // Word n+1 of statement num from position start; end after it.
  void word(Chr w, int32_t num, int32_t start, int32_t& end, int32_t n, Chr err) const;
  // The located report of statement num at position pos (from 1 at the
  // statement's first character); kind "sy" or "sm".
  void mark(CChr kind, int32_t num, int32_t pos, Chr err) const;
};

// 15.102 steps 1 to 4 (Command-file run of a simulation).
void accuracy_statements(const CmfView& st, AccuracyOptions& acc, Chr err);
// 15.102 step 5 ("range test initial values", every run).
void initial_range_test(const CmfView& st, bool cmf, AccuracyOptions& acc, Chr err);
// 15.101: the terminal dialogue of the method.
void method_dialogue(MethodSettings& m, Chr err);
// 15.101: the method statements of a Command file.
void method_statements(const CmfView& st, bool autacc, MethodSettings& m, Chr err);
// 15.101: the final checks of complementarities and subtotals.
void final_checks(const SetupInputs& in, const MethodSettings& m, const AccuracyOptions& acc,
                  Chr err);

}  // namespace qm::setup
