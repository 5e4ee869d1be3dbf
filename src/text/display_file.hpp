// ZVDSP: one DISPLAY statement (or xdisplay statement) laid out in the
// Display file.
//
// A display prints the values of a coefficient, or of a part of it, as
// labelled tables (text/table_series.hpp) under a title and a size line:
//   Display of (all of) 'NAME(SET1,SET2)'.        the whole coefficient
//    This coefficient is of size 3x4.
//   Display of the NAME("e1",SET2) part of         a part
//    'NAME(SET1,SET2)'. This part is of size 1x4.
// Pages run on from display to display (DPN on: page headings "Page %1 of
// this Display file" and a line of "-"; the titles above the first table
// after a line of "+"), or every display starts a page of its own,
// numbered from 1 (DPN off: the title in the page heading, and each page
// closed by a foot of "-" and the title again).
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"
#include "text/labelled_tables.hpp"

namespace qm {

// What is displayed: the data, its declared extents and the part.
//
// | member   | meaning                                                     |
// |----------|-------------------------------------------------------------|
// | dtype    | "r" real (rdata), "i" integer (idata)                        |
// | name     | the coefficient's name                                      |
// | ndim     | number of its arguments (0 a scalar)                        |
// | D        | declared extents of the data arrays                         |
// | T, S     | start positions and sizes of the part                       |
// | csize    | the coefficient's sizes of its seven arguments              |
// | cset     | the coefficient's set numbers of its arguments              |
// | dset     | the set numbers of the displayed arguments                  |
// | dsev     | single-element values of the displayed arguments (0: the    |
// |          | argument ranges over its set)                               |
// | usework, rwsize, rwork, iwsize, iwork | work storage ("DWA", "DIWA")   |
struct DisplayData {
  Text<1> dtype = "r";
  const float* rdata = nullptr;
  const int32_t* idata = nullptr;
  Text<12> name;
  int32_t ndim = 0;
  int32_t D[7] = {1, 1, 1, 1, 1, 1, 1};
  int32_t T[7] = {1, 1, 1, 1, 1, 1, 1};
  int32_t S[7] = {1, 1, 1, 1, 1, 1, 1};
  int32_t csize[7] = {1, 1, 1, 1, 1, 1, 1};
  int32_t cset[7] = {0, 0, 0, 0, 0, 0, 0};
  int32_t dset[7] = {0, 0, 0, 0, 0, 0, 0};
  int32_t dsev[7] = {0, 0, 0, 0, 0, 0, 0};
  bool usework = false;
  int32_t rwsize = 0;
  float* rwork = nullptr;
  int32_t iwsize = 0;
  int32_t* iwork = nullptr;
};

// The display options (passed in by the caller).
//
// | member  | meaning                                                      |
// |---------|--------------------------------------------------------------|
// | newpage | every displayed coefficient starts a new page (DPN off)      |
// | showall | show every row (DOI); off: runs of equal rows become a note  |
// | onerow  | one-dimensional data as a row (D1C off)                      |
// | width   | DPW, 70 to 200                                               |
// | length  | DPL, at least 20                                             |
// | decimals| DDC, clamped to 0 ... 10 (also in the caller's variable)     |
struct DisplayOptions {
  bool newpage = false;
  bool showall = false;
  bool onerow = true;
  int32_t width = 80;
  int32_t length = 60;
  int32_t decimals = 2;
};

// ZVDSP lays out one display.
//
// | argument | meaning                                                     |
// |----------|-------------------------------------------------------------|
// | tag      | "zv" this program (the Display file), "qb" the printing     |
// |          | program                                                     |
// | unit     | the Display file's unit (0 the terminal)                    |
// | sets     | the set tables                                              |
// | ntext, text | descriptive lines of the statement (80 characters);      |
// |          | blank lines are skipped                                     |
// | pageno, lines | the Display file's page number and lines used on it  |
// |          | (in, and out when pages run on)                              |
//
// Errors: "E-DSPWID or DSPLPG not as expected", "E-Unexpected CALLER"
// (internal, before anything is printed); a message of the tables
// ("E-Page length too small", "E-Matrix headers too short", "E-Too many
// matrix headers already defined") becomes the error string.
void ZVDSP(CChr tag, int32_t unit, const DisplayData& data, const SetLabels& sets,
           int32_t ntext, const CharArray& text, DisplayOptions& options, int32_t& pageno,
           int32_t& lines, Chr err);

}  // namespace qm
