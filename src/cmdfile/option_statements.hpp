// The options given as Command-file statements, the starting sizes of the
// sparse equation store, and the derivation of what the run does.
//
// ZVOPCF applies every option a statement can set, in a fixed order (which
// fixes the order of the messages and which error wins): the log file, the
// yes/no switches of the stages and the solver, "EAA", the assertions,
// "RQF", the display settings, the display switches, "SSL" and "SUP",
// shocks with none exogenous and levels results, the information files,
// check-on-read, duplicate headers, randomize, the element-name style, the
// complementarity options, automatic shocks, modified equations and the
// coefficient initialisation.  A statement that is absent leaves its field
// as it was; a yes/no statement that is present prints "(text.)" with the
// text for its answer.  Every statement read is taken in the store.
#pragma once

#include <cstdint>

#include "cmdfile/run_options.hpp"
#include "runctl/array7.hpp"
#include <string>

#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// The Command file's name (KQBAS1::CMDFIL) without ".cmf" (any case), or
// blank: the root that replaces "<cmf>" in file names.
void cmf_root(Chr root);
// A file name from a statement of the Command file with "<cmf>" replaced by
// that root (refused, as the other readers refuse it, when there is none).
void replace_cmf(Chr name, Chr err);
// Whether replace_cmf would take the name (word, as a statement gives it):
// it holds no "<cmf>" (in any case), or there is a root and the name with
// it in place fits the 512 characters of a file name.  A caller that only
// looks at a name asks first, so as not to refuse it where it does not
// open the file.
bool cmf_replaceable(const std::string& word);
// Whether word holds "<cmf>", in any case.
bool holds_cmf(const std::string& word);
// The file a "save Environment file" or "save LU file" statement (keys)
// of the Command file names, looked at and left to the stage that saves
// it: root, with "<cmf>" replaced and its suffix taken off, and sfx, the
// suffix of the codeword code ("env", "lu").  found false: no such
// statement (root and sfx as they were).
void saved_file_statement(const char* keys, const char* code, bool& found, Chr root, Chr sfx, Chr err);

// The option statements (stage 3 of the run-option record), called only
// when the run takes its input from a Command file.  kind: the program kind
// tag, "zv" or "jv" ("E-Unexpected CALLER" otherwise); idline: the
// program's identification line, for the heading of a new log file.  The
// Command file's name (KQBAS1::CMDFIL) gives the cmf root that replaces
// "<cmf>" in the names of the log, Closure Information and SVI files.
void ZVOPCF(CChr kind, RunOptions& o, int32_t MMCMCH, Arr<char> CMCH, int32_t MMCM,
            Arr<int32_t> CMST, Arr<int32_t> CMEN, int32_t NCM, CChr idline, Chr err);

// The starting sizes of the sparse equation store: 1 and 1, or the values
// of "start with MMNZ1 =" and "start with MMNZ =" (mmnz1 at least mmnz)
// when the store is dynamic.  Any other "start with" statement is refused.
void ZVSNZ(bool dynamic, int32_t& mmnz0, int32_t& mmnz10, int32_t MMCMCH, Arr<char> CMCH,
           int32_t MMCM, Arr<int32_t> CMST, Arr<int32_t> CMEN, int32_t NCM, Chr err);

// What the run does (stage 4): the display, write and assertion switches and
// counts from the options and the model's statement counts, equations,
// simulation and updates as the model and the options allow them, the
// final updates, the echo of all activity and the equations-only flag.
// Cannot fail.
void ZVPOP(bool& DOEQ, bool& DODSP, bool& DOWR, bool& DOSIM, bool& DOUPD, bool& DOASRT,
           bool NOEQ, bool NODSP, bool NOWRT, bool NOSIM, bool NOUPD, CChr ECHOAL, bool& DOUD,
           bool& ECHOON, bool& EQONLY, bool NOASRT, int32_t NUMDSP, int32_t NDSPAX,
           int32_t& NDSPDO, int32_t NUMWR, int32_t NWRAX, int32_t& NWRDO, int32_t NUMASR,
           int32_t NASRAX, int32_t& NASRDO, int32_t NUMTR, Chr err);

}  // namespace qm
