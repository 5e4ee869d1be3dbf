// File names: the suffixes of the files the suite writes, looked up by
// short codewords, and those of the intermediate versions; the length of a
// name; a name made of a root and a
// suffix; a default name made by replacing a suffix; the question whether
// to try another name after a failed open; and the name of the file on a
// unit reported as a comment line or as an entry of the report file.
//
// Directory separators are "/" and "\"; a suffix is the part of the last
// component of a path from its last dot on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// The 4-character suffix of a codeword ("sln" gives ".sl4"); length is 4,
// also when the codeword is unknown ("E-Unknown codeword").  Codewords are
// compared with blank padding and with case.
void KQSUF(CChr codeword, Chr suffix, int32_t& length, Chr err);
// The suffixes of the intermediate versions 3 to 9 (those of "ud3" to "ud9"
// in the table of suffixes), all of one length: "E-Suffix lengths not
// equal" otherwise (internal), the failure traced to who.
std::vector<std::string> version_suffixes(const char* who, Chr err);
// The length of a file name up to its last non-blank (0 for a blank name).
// The limit is not used.
int32_t NLFNAM(CChr name, int32_t limit, Chr err);
// newname := name with its suffix replaced by newsuffix (which begins with
// "."; "E-Expect . at start of NWSUFF" otherwise).  done false, newname
// untouched, when the last component of the name has no dot, the new suffix
// is a lone dot or longer than the larger of 4 and the old suffix, or the
// result does not fit newname.
void KQDFLN(CChr name, CChr newsuffix, bool& done, Chr newname, Chr err);
// name := root and suffix, each to its last non-blank (the name of a file
// the run makes from a root it was given).  A name that does not fit the
// field name is never cut (a cut suffix, or two names cut to one): the root
// and the suffix are named, and "E-File name too long"; name is untouched.
void suffixed_name(CChr root, CChr suffix, Chr name, Chr err);
// After a failed open: asks whether to try another name (recovery mode
// only; "E-Unexpected input in non-recovery mode" otherwise).
void KQDFNM(bool& again, Chr err);
// An entry "description = name of the file on unit" in the report file,
// when one is in use.  Works also during a fatal error and while stopping.
void KQFNRP(CChr description, int32_t unit, Chr err);
// The text and the name of the file on unit as a comment line ("(text
// 'name'.)") on the terminal (ounit 0) or ("! (text 'name'.)") on ounit.
void KQIEFN(int32_t ounit, int32_t unit, CChr text, Chr err);
// The same line for the file name given: a file that a unit holds under
// another name till it takes this one (open_sequential.hpp, "nwd").
void name_comment_line(int32_t ounit, const std::string& name, CChr text, Chr err);

}  // namespace qm
