// Values moved between a set-shaped block (the big array, a coefficient
// stored over its sets) and a subset-shaped block (the small array, the
// data as a READ, WRITE or DISPLAY statement names it over subsets or
// single elements).  Index k of the small array is carried through |C(k)|
// subset steps up to the big array's set: a map step with entry m takes p
// to SSMP(m + p) (m is the subset's map start less one), an offset step
// with entry m takes p to p + offset(m) (m a subset number); the steps of
// dimension k are entries s(k) + 1 .. s(k) + |C(k)| of the step list, the
// dimensions one after another.  The big element is then B(k) + P(k) - 1.
//
//   dir      *1   "t": small -> big (after a read); "f": big -> small
//   room          room of the small array (values)
//   name          name under which a too-small small array is reported
//                 ("?": none)
//   small         N(1) x ... x N(K) values, first index fastest
//   N, E, B       sizes of the small array, extents of the big array, start
//                 of the block in the big array
//   big           E(1) x ... x E(K) values
//   SSMP          the subset maps (JVINC6)
//   C             chain counts: > 0 map steps, < 0 offset steps, 0 none
//   steps, nsteps the step list and its length
//   offset        offsets of the intertemporal subsets (JVINC5::SSIOS)
//   err           in/out
//
// Codes, all found before a value moves (so a failed call leaves both
// arrays as they were): the small array too small, "E-DSVECT problem" (or
// INCPAR's report under name for "f"); a block outside the big array, or
// a carried position outside it, "E-BS,N,BD problem"; a start after 1 in a
// dimension of more than one element, "E-BS,N problem"; another
// direction, "E-ACT problem"; a step entry outside the step list, SSMP or
// the offset table, "E-Subset step out of range".  No allocation after
// the first calls (the carried positions use one static scratch table).
#pragma once

#include <cstdint>

#include "files/ha_real_blocks.hpp"
#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// Real arrays of up to seven dimensions.
void ZVTRSS(CChr dir, int32_t room, CChr name, float* small, const Dims7& N, const Dims7& E,
            float* big, const Dims7& B, const Array<int32_t>& SSMP, const Dims7& C,
            const int32_t* steps, int32_t nsteps, const Array<int32_t>& offset, Chr err);

// Integer arrays of up to two dimensions.
using Dims2 = std::array<int32_t, 2>;
void ZVTISS(CChr dir, int32_t room, CChr name, int32_t* small, const Dims2& N, const Dims2& E,
            int32_t* big, const Dims2& B, const Array<int32_t>& SSMP, const Dims2& C,
            const int32_t* steps, int32_t nsteps, const Array<int32_t>& offset, Chr err);

}  // namespace qm
