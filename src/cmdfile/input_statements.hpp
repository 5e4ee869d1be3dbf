// The files a Command file names to be read, noted as inputs of the run
// (runctl/input_files.hpp) as soon as the file has been read into the
// store, before the run creates any file of its own: the Command file
// itself and the Stored-input file, the data files of the "file"
// statements, the file a closure is taken from ("use environment|lu file",
// "take|modify closure from ... file"), existing Equations and BCV files
// ("use equations|bcv file"), the files of shocks ("shock ... = file
// ..." and its kin) and the files of extra FILE statements that are not
// NEW and give their actual name ("xfile XIN "in.har" ;").  Names are made as the statements' readers make them:
// "<cmf>" replaced by the Command file's root, quotes removed, the kind's
// suffix put on.  Only notes: a statement that is wrong is left to its
// reader, which explains it later.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runctl/array7.hpp"

namespace qm {

void note_command_file_inputs(int32_t MMCMCH, Arr<char> CMCH, int32_t MMCM, Arr<int32_t> CMST,
                              Arr<int32_t> CMEN, int32_t NCM);

// The words of statement i, as they stand: single blanks between them, a
// run in double quotes (its quotes included) kept with its blanks in one
// word.  Only read: the statement is not taken.
std::vector<std::string> statement_words(int32_t i, Arr<char> CMCH, Arr<int32_t> CMST, Arr<int32_t> CMEN);

// The actual names of the extra FILE statements that make a NEW file
// ("xfile (new) XOUT "out.har" ;"), as the run opens them (quotes
// removed).  Only read: no statement is taken.
std::vector<std::string> new_extra_file_names(Arr<char> CMCH, Arr<int32_t> CMST, Arr<int32_t> CMEN,
                                              int32_t NCM);

}  // namespace qm
