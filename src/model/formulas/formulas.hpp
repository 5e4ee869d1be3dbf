// The model's formula routines S00001 .. (one per FORMULA statement, in
// statement order), in the two argument lists of model/formulas/sweep.hpp.
// Each: the check before (KQAPRW; whatever the flag says), nothing more
// when its flag is "n", the loop nest storing its coefficient's elements,
// the check after; the trace-back line of the routine on every "E".
#pragma once

#include "model/formulas/sweep.hpp"

namespace qm {

// Group 2 (model/formulas/group02.cpp), plain form.
void S00001(const generated::SetTables& t, char flag, Chr err);
void S00002(const generated::SetTables& t, char flag, Chr err);
void S00003(const generated::SetTables& t, char flag, Chr err);
void S00004(const generated::SetTables& t, char flag, Chr err);
void S00005(const generated::SetTables& t, char flag, Chr err);
void S00006(const generated::SetTables& t, char flag, Chr err);
void S00007(const generated::SetTables& t, char flag, Chr err);
void S00008(const generated::SetTables& t, char flag, Chr err);
void S00009(const generated::SetTables& t, char flag, Chr err);
void S00010(const generated::SetTables& t, char flag, Chr err);
void S00011(const generated::SetTables& t, char flag, Chr err);
void S00012(const generated::SetTables& t, char flag, Chr err);
void S00013(const generated::SetTables& t, char flag, Chr err);
void S00014(const generated::SetTables& t, char flag, Chr err);
void S00015(const generated::SetTables& t, char flag, Chr err);
void S00016(const generated::SetTables& t, char flag, Chr err);
void S00017(const generated::SetTables& t, char flag, Chr err);

}  // namespace qm
