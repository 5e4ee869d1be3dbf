// The closure statements of the Command file: "exogenous ... ;",
// "endogenous ... ;", "rest exogenous|endogenous ;" and "swap ... = ... ;",
// applied in the order in which they stand in the file to a letter vector
// of the closure ("x" exogenous, "n" endogenous, "u" not yet specified;
// one 1-character letter per component, variable v's component k at
// offsets(v) + k), and the guard of the statements that take a whole
// closure from a file.
//
// Items of "exogenous" and "endogenous":
//   name                      every component
//   name 1 3 - 5              the listed components
//   name(SET,"elem",...)      the components the arguments denote
//   name = zero|nonzero|positive|negative value on file FILE ;
//                             the components whose value (the first real
//                             array of the text data file FILE) compares
//                             so with 0.0; the last item of its statement
#pragma once

#include <cstdint>

#include "closure/closure_tables.hpp"
#include "closure/command_file_choice.hpp"
#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// ENINCF: applies the closure statements of the Command-file store (KQCM).
//
// | argument      | meaning                                                  |
// |---------------|----------------------------------------------------------|
// | t             | the variables of the closure and the argument tables     |
// | offsets       | offsets(v): components of variables 1..v-1 (1..NVAR)     |
// | letters, mmncol | the letter vector (SBSET1) and its declared length     |
// | wk1, wk2, mmcomp | the component work lists (CMPWK1, CMPWK2), capacity   |
// | skcomp        | starting offset of the work lists; must be 0             |
// | mmlist        | capacity of the lists of exo and end                     |
// | width         | width of the choice listings (at most 80)                |
// | modify        | the statements modify the closure in exo and end (which  |
// |               | then hold it); otherwise every letter is "u" and every   |
// |               | count 0 on entry                                         |
// | exo, end      | (in/out) the closure: counts, list lengths, lists        |
// | values, mmshk | real scratch for a values file (SHOCK) and its capacity  |
// On success every component is exogenous or endogenous and "(Finished
// specifying closure.)" has been printed.  When modifying, "rest"
// statements are not read (they stay unconsumed).
// User errors (reported, the statement located first): "E-No variable name
// before '('", "E-NOTNEW > 0 after CHAI1V called." (a component given
// twice, from nothing), "E-Unknown variable", "E-Expected zero/nonzero
// etc", "E-Closure values file not opened", "E-Error reading closure
// values file", "E-Swap failed", "E-not all variables specified exogenous
// or endogenous"; and the errors of the word, name, argument and list
// readers.  Internal errors (banner): "E-Expect SKCOMP=0", "E-CLCMPA
// error", "E-CHAI1V error", "E-Unexpected word".
void ENINCF(const ClosureTables& t, Arr<const int32_t> offsets, CharArray& letters,
            int32_t mmncol, Arr<int32_t> wk1, Arr<int32_t> wk2, int32_t mmcomp, int32_t skcomp,
            int32_t mmlist, int32_t width, bool modify, ChoiceList& exo, ChoiceList& end,
            Arr<float> values, int32_t mmshk, Chr err);

// ENCKSW: checks and carries out one swap: the left side's components
// (all of them exogenous, or all endogenous) exchange their letters with
// the right side's (all of the other kind).
//
// | argument      | meaning                                                  |
// |---------------|----------------------------------------------------------|
// | mmcomp        | capacity of the two lists                                |
// | lname         | the left variable's name as typed                        |
// | loff, llist, lcount | the left components: llist(loff+1..loff+lcount);  |
// |               | lcount 0: every component                                |
// | rname, roff, rlist, rcount | the same for the right side                 |
// | offsets, NVAR, names, sizes | the variables (1..NVAR)                     |
// | endcounts, exocounts | (in/out) the counts per variable                  |
// | letters, mmlet, base | the letter vector, its length, and the position  |
// |               | before variable 1's first component                      |
// | levels, levelnames | names also looked for among the levels names       |
// A swap that cannot be made is explained and ends in "E-Swap failed";
// nothing is then changed.
void ENCKSW(int32_t mmcomp, CChr lname, int32_t loff, Arr<const int32_t> llist, int32_t lcount,
            CChr rname, int32_t roff, Arr<const int32_t> rlist, int32_t rcount,
            Arr<const int32_t> offsets, int32_t NVAR, const CharArray& names,
            Arr<const int32_t> sizes, Arr<int32_t> endcounts, Arr<int32_t> exocounts,
            CharArray& letters, int32_t mmlet, int32_t base, bool levels,
            const CharArray* levelnames, Chr err);

// ENCHVC: gives the components list(off+1..off+count) of a variable (count
// 0: all its `size` components; its letters from letters(offset+1)) the
// letter `letter` ("x" or "n"), moving each changed component between the
// variable's exogenous and endogenous counts.
void ENCHVC(char letter, int32_t off, Arr<const int32_t> list, int32_t count, int32_t size,
            int32_t offset, CharArray& letters, int32_t& exocount, int32_t& endcount);

// CMUSCK: found := 1 when the Command file holds an "exogenous",
// "endogenous" or "swap" statement (explained, naming `text`, the
// statement that takes the closure from a file), else 0.  The error
// string is set only by a failing service.
void CMUSCK(int32_t& found, CChr text, Chr err);

}  // namespace qm
