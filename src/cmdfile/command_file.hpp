// Reading the Command file into the Command-file store (model/
// command_store.hpp, module KQCM) and checking it against the statement
// templates.
//
// The file is read twice: a counting pass that finds how many statements
// and characters the store needs, then, after the store has been sized
// exactly (KQALCM "d"), a storing pass that fills it.  Both passes run the
// same steps; only the storing pass prints, checks capacities and writes.
//
// The Command file as the reader takes it:
//   - statements are words ending with the word ";", over any number of
//     lines, several on a line; "=" and ";" are words of their own; a word
//     beginning with a double quote runs to the next quote on the line
//   - "!" begins a comment to the end of the line, "!!" stands for "!"
//   - a tab is a blank; any other character of code below 32, or 127, is
//     refused, except a Ctrl-Z that is the last non-blank of its line and is
//     followed only by blank lines; a CR of a CR LF line end belongs to the
//     line end (the file layer drops it)
//   - at most 512 characters of a line are read, and at most 500 may remain
//     once its comment is removed
//   - every statement matches one of the 90 templates; keywords may be
//     shortened to any leading part that fits only one alternative
//
// A statement is stored as its words separated by single blanks, keywords
// spelled as the template spells them, values as typed ("Met = g ;" is
// stored as "method = GRAGG ;").  The verbal description keeps the lines
// after the one holding its "=" as typed, each followed by a line mark (the
// character of code 1, KQBNFC "npch") unless it ends with ";"; kept lines
// longer than 79 characters get line marks at their break points.  When
// words followed the "=" on the first line, a line mark separates them from
// the first kept line, so that every line of the description ends at a
// line mark.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// A line of the verbal description in the pieces its lines keep: broken at
// the last blank from column 79 down to 50 after the previous break (the
// blank dropped), else after the 79th character (or before, not to cut a
// character of several bytes in two); a line of at most 79 characters is
// one piece.
std::vector<std::string> description_pieces(const std::string& line);

// The number of statement templates and their field length.
inline constexpr int32_t kTemplateCount = 90;
inline constexpr int32_t kTemplateLen = 256;
// The longest line kept once its comment is removed.
inline constexpr int32_t kMaxCommandLine = 500;

// Fills MSCMD (kTemplateLen-character entries) with the statement
// templates; template 15 (the method) admits the alternative "path" when
// debug option 130 is on (debg130).  More templates than MSCMD holds is
// "E-MSCMD too small" after the internal-error banner.
void command_templates(bool debg130, CharArray& MSCMD, Chr err);

// One pass of the reader over the Command file open on unit.
//   countonly true: the counting pass; NCM := statements (erroneous ones
//     included) and CMST(1) := characters the store needs; nothing else is
//     written (CMST must hold at least one entry)
//   countonly false: the storing pass; the store is filled, every line is
//     echoed, statement errors are reported, and at the end the file is
//     closed with "keep" and its unit given back to the unit pool
// MMCMCH / MMCM are the capacities, chname / cmname their names for the
// capacity messages.  ok is false when a statement had an error.
void CMRDF(int32_t unit, int32_t ntempl, const CharArray& MSCMD, bool countonly,
           int32_t MMCMCH, CChr chname, Arr<char> CMCH, int32_t MMCM, CChr cmname,
           Arr<int32_t> CMST, Arr<int32_t> CMEN, int32_t& NCM, bool& ok, Chr err);

// The reader as the main program calls it: builds the templates (template
// 15 as debug option 130 says, entry 130 of DEBG non-zero), runs one pass
// and judges it.  After a storing pass with statement errors it points to
// the log file and fails with "E-Error in command file input".
void ZVRCMF(int32_t unit, int32_t MMCMCH, CChr chname, Arr<char> CMCH, int32_t MMCM,
            CChr cmname, Arr<int32_t> CMST, Arr<int32_t> CMEN, int32_t& NCM, bool countonly,
            int32_t ndebg, Arr<int32_t> DEBG, Chr err);

// The matching rule of one typed word against one template word.  "*" and
// "..." match any word; otherwise the template word's alternatives
// (separated by "|") are tried: the word fits an alternative when it is a
// leading part of it, letters compared without regard to case, and matches
// when it fits exactly one.  expanded := the alternative as the template
// spells it (the word itself for "*" and "..."), explen its length; without
// a match one blank of length 1.  An expanded word longer than the field is
// "E-MATCH too short" after the internal-error banner.
void CMMAT(CChr word, CChr tword, bool& match, Chr expanded, int32_t& explen, Chr err);

// The n-th template word: the n-th maximal run of non-blanks of the
// template, from position first to last.  found false (first and last
// untouched) when the template has fewer words.
void CMSUBW(CChr tmpl, int32_t n, bool& found, int32_t& first, int32_t& last, Chr err);

// Copies text into arr(k+1) .. arr(k+len): k must not be negative (assertion
// "E 1 110"), the elements single characters ("E 1 130"), and k + len
// within the capacity (INCPAR with capname) and within the array.
void KQCSCA(CChr text, int32_t capacity, CChr capname, Arr<char> arr, int32_t k, Chr err);

}  // namespace qm
