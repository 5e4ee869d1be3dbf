// Generated from the catalogue (model/catalogue.hpp) by
// tools/instance/model_variables_header.cpp: do not edit.  The model test
// ModelVariables.GeneratedHeaderIsCurrent rewrites it when run with
// QM_WRITE_GENERATED=1.
//
// QM4471_V1: one array per variable with storage, 4-byte reals, extents
// SSZ of the variable's sets in index order, first index fastest, lower
// bounds 1; unallocated until SSALVC allocates it.  The rank-0 variables
// are single reals that exist from the start of the run.  The variables
// without storage (status s in the catalogue) have no name here.  Each
// line ends with the status letter the generated routines expect (b:
// b or B).
// SIMRES (1..DSMRES): the results array of one step and one solution
// column, allocated by ALLSMR.
// model_variables::kVariables: the storage of variable v at index v - 1
// (both null where there is none); kStatus the expected letter.
// The routines over them are in model/variable_storage.hpp.
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"

namespace qm {

namespace QM4471_V1 {
inline Array<float> V00001;  // qo: sets 3, 1; c
inline Array<float> V00002;  // v002: sets 7, 5, 1; c
inline Array<float> V00003;  // qxs: sets 2, 1, 1; c
inline Array<float> V00004;  // v004: sets 2, 1; c
inline Array<float> V00005;  // v005: sets 2, 1; c
inline Array<float> V00006;  // qfe: sets 6, 5, 1; b
inline Array<float> V00007;  // qva: sets 5, 1; b
inline Array<float> V00008;  // qf: sets 2, 5, 1; b
inline Array<float> V00009;  // qfm: sets 2, 5, 1; b
inline Array<float> V00010;  // qfd: sets 2, 5, 1; b
inline Array<float> V00011;  // qp: sets 2, 1; b
inline Array<float> V00012;  // qg: sets 2, 1; b
inline Array<float> V00013;  // qpm: sets 2, 1; b
inline Array<float> V00014;  // qpd: sets 2, 1; b
inline Array<float> V00015;  // qgm: sets 2, 1; b
inline Array<float> V00016;  // qgd: sets 2, 1; b
inline Array<float> V00017;  // v017: sets 1; c
inline Array<float> V00018;  // qcgds: sets 1; c
inline Array<float> V00019;  // v019: sets 1; c
inline Array<float> V00020;  // v020: sets 2, 1; c
inline Array<float> V00021;  // v021: sets 2, 1; c
inline Array<float> V00022;  // v022: sets 2, 1; c
inline Array<float> V00023;  // v023: sets 1; c
inline Array<float> V00024;  // v024: sets 1; c
inline Array<float> V00025;  // v025: sets 2; c
inline Array<float> V00026;  // v026: sets 2; c
inline float V00027 = 0.0f;  // v027: scalar; c
inline Array<float> V00028;  // v028: sets 2; c
inline Array<float> V00029;  // kb: sets 1; c
inline Array<float> V00030;  // v030: sets 1; c
inline float V00031 = 0.0f;  // globalcgds: scalar; c
inline float V00032 = 0.0f;  // v032: scalar; c
inline Array<float> V00033;  // pop: sets 1; c
inline float V00034 = 0.0f;  // v034: scalar; c
inline float V00035 = 0.0f;  // v035: scalar; c
inline Array<float> V00036;  // v036: sets 1; c
inline Array<float> V00037;  // ps: sets 3, 1; c
inline Array<float> V00038;  // pf: sets 2, 5, 1; b
inline Array<float> V00039;  // pfe: sets 6, 5, 1; c
inline Array<float> V00040;  // pva: sets 5, 1; b
inline Array<float> V00041;  // pfm: sets 2, 5, 1; b
inline Array<float> V00042;  // pfd: sets 2, 5, 1; b
inline Array<float> V00043;  // pp: sets 2, 1; c
inline Array<float> V00044;  // ppm: sets 2, 1; b
inline Array<float> V00045;  // ppd: sets 2, 1; b
inline Array<float> V00046;  // pgov: sets 1; b
inline Array<float> V00047;  // v047: sets 1; c
inline Array<float> V00048;  // pg: sets 2, 1; b
inline Array<float> V00049;  // pgm: sets 2, 1; b
inline Array<float> V00050;  // pgd: sets 2, 1; b
inline Array<float> V00051;  // pm: sets 3, 1; c
inline Array<float> V00052;  // pim: sets 2, 1; c
inline Array<float> V00053;  // v053: sets 2, 1; c
inline Array<float> V00054;  // v054: sets 2, 1; c
inline Array<float> V00055;  // v055: sets 1; c
inline Array<float> V00056;  // v056: sets 1; c
inline Array<float> V00057;  // v057: sets 2; c
inline Array<float> V00058;  // v058: sets 2; c
inline float V00059 = 0.0f;  // v059: scalar; c
inline Array<float> V00060;  // v060: sets 2; c
inline Array<float> V00061;  // pmes: sets 7, 5, 1; c
inline Array<float> V00062;  // pms: sets 2, 1, 1; b
inline Array<float> V00063;  // pfob: sets 2, 1, 1; b
inline Array<float> V00064;  // pcif: sets 2, 1, 1; b
inline float V00065 = 0.0f;  // pt: scalar; c
inline Array<float> V00066;  // v066: sets 1; c
inline Array<float> V00067;  // v067: sets 1; c
inline Array<float> V00068;  // rore: sets 1; c
inline float V00069 = 0.0f;  // rorg: scalar; c
inline float V00070 = 0.0f;  // v070: scalar; c
inline Array<float> V00071;  // pcgds: sets 1; c
inline Array<float> V00072;  // v072: sets 1; c
inline Array<float> V00073;  // v073: sets 1; c
inline Array<float> V00074;  // v074: sets 1; c
inline Array<float> V00075;  // v075: sets 2, 1; c
inline Array<float> V00076;  // v076: sets 1; c
inline Array<float> V00077;  // ao: sets 5, 1; c
inline Array<float> V00078;  // afe: sets 6, 5, 1; c
inline Array<float> V00079;  // af: sets 2, 5, 1; c
inline Array<float> V00080;  // ava: sets 5, 1; c
inline Array<float> V00081;  // atr: sets 2, 1, 1; c
inline Array<float> V00082;  // v082: sets 3, 1; c
inline Array<float> V00090;  // txs: sets 2, 1, 1; c
inline Array<float> V00091;  // tms: sets 2, 1, 1; c
inline Array<float> V00092;  // tm: sets 2, 1; c
inline Array<float> V00093;  // tx: sets 2, 1; c
inline Array<float> V00094;  // vxwreg: sets 1; c
inline Array<float> V00095;  // viwreg: sets 1; c
inline Array<float> V00096;  // viwcif: sets 2, 1; c
inline Array<float> V00097;  // vxwfob: sets 2, 1; c
inline Array<float> V00098;  // v098: sets 2; c
inline Array<float> V00099;  // v099: sets 2; c
inline float V00100 = 0.0f;  // v100: scalar; c
inline Array<float> V00101;  // v101: sets 2; c
inline Array<float> V00102;  // v102: sets 1; c
inline Array<float> V00103;  // v103: sets 1; c
inline Array<float> V00104;  // yp: sets 1; c
inline Array<float> V00105;  // up: sets 1; c
inline Array<float> V00106;  // v106: sets 1; c
inline Array<float> V00107;  // u: sets 1; c
inline Array<float> V00108;  // v108: sets 1; c
inline float V00109 = 0.0f;  // v109: scalar; c
inline Array<float> V00110;  // v110: sets 1; c
inline Array<float> V00111;  // v111: sets 2, 1; c
inline Array<float> V00112;  // profitslack: sets 5, 1; c
inline Array<float> V00113;  // v113: sets 1; c
inline Array<float> V00114;  // endwslack: sets 6, 1; c
inline Array<float> V00115;  // v115: sets 1; c
inline Array<float> V00116;  // v116: sets 1; c
inline Array<float> V00117;  // v117: sets 1; c
inline Array<float> V00118;  // tradslack: sets 2, 1; c
inline float V00119 = 0.0f;  // v119: scalar; c

// The results array and its allocated length.
inline Array<float> SIMRES;
inline int32_t DSMRES = 0;
}  // namespace QM4471_V1

namespace model_variables {

// The storage of one variable: its array, or its single real.
struct Storage {
  Array<float>* array;
  float* scalar;
};

inline constexpr int32_t kCount = 119;

inline const Storage kVariables[kCount] = {
    {&QM4471_V1::V00001, nullptr},
    {&QM4471_V1::V00002, nullptr},
    {&QM4471_V1::V00003, nullptr},
    {&QM4471_V1::V00004, nullptr},
    {&QM4471_V1::V00005, nullptr},
    {&QM4471_V1::V00006, nullptr},
    {&QM4471_V1::V00007, nullptr},
    {&QM4471_V1::V00008, nullptr},
    {&QM4471_V1::V00009, nullptr},
    {&QM4471_V1::V00010, nullptr},
    {&QM4471_V1::V00011, nullptr},
    {&QM4471_V1::V00012, nullptr},
    {&QM4471_V1::V00013, nullptr},
    {&QM4471_V1::V00014, nullptr},
    {&QM4471_V1::V00015, nullptr},
    {&QM4471_V1::V00016, nullptr},
    {&QM4471_V1::V00017, nullptr},
    {&QM4471_V1::V00018, nullptr},
    {&QM4471_V1::V00019, nullptr},
    {&QM4471_V1::V00020, nullptr},
    {&QM4471_V1::V00021, nullptr},
    {&QM4471_V1::V00022, nullptr},
    {&QM4471_V1::V00023, nullptr},
    {&QM4471_V1::V00024, nullptr},
    {&QM4471_V1::V00025, nullptr},
    {&QM4471_V1::V00026, nullptr},
    {nullptr, &QM4471_V1::V00027},
    {&QM4471_V1::V00028, nullptr},
    {&QM4471_V1::V00029, nullptr},
    {&QM4471_V1::V00030, nullptr},
    {nullptr, &QM4471_V1::V00031},
    {nullptr, &QM4471_V1::V00032},
    {&QM4471_V1::V00033, nullptr},
    {nullptr, &QM4471_V1::V00034},
    {nullptr, &QM4471_V1::V00035},
    {&QM4471_V1::V00036, nullptr},
    {&QM4471_V1::V00037, nullptr},
    {&QM4471_V1::V00038, nullptr},
    {&QM4471_V1::V00039, nullptr},
    {&QM4471_V1::V00040, nullptr},
    {&QM4471_V1::V00041, nullptr},
    {&QM4471_V1::V00042, nullptr},
    {&QM4471_V1::V00043, nullptr},
    {&QM4471_V1::V00044, nullptr},
    {&QM4471_V1::V00045, nullptr},
    {&QM4471_V1::V00046, nullptr},
    {&QM4471_V1::V00047, nullptr},
    {&QM4471_V1::V00048, nullptr},
    {&QM4471_V1::V00049, nullptr},
    {&QM4471_V1::V00050, nullptr},
    {&QM4471_V1::V00051, nullptr},
    {&QM4471_V1::V00052, nullptr},
    {&QM4471_V1::V00053, nullptr},
    {&QM4471_V1::V00054, nullptr},
    {&QM4471_V1::V00055, nullptr},
    {&QM4471_V1::V00056, nullptr},
    {&QM4471_V1::V00057, nullptr},
    {&QM4471_V1::V00058, nullptr},
    {nullptr, &QM4471_V1::V00059},
    {&QM4471_V1::V00060, nullptr},
    {&QM4471_V1::V00061, nullptr},
    {&QM4471_V1::V00062, nullptr},
    {&QM4471_V1::V00063, nullptr},
    {&QM4471_V1::V00064, nullptr},
    {nullptr, &QM4471_V1::V00065},
    {&QM4471_V1::V00066, nullptr},
    {&QM4471_V1::V00067, nullptr},
    {&QM4471_V1::V00068, nullptr},
    {nullptr, &QM4471_V1::V00069},
    {nullptr, &QM4471_V1::V00070},
    {&QM4471_V1::V00071, nullptr},
    {&QM4471_V1::V00072, nullptr},
    {&QM4471_V1::V00073, nullptr},
    {&QM4471_V1::V00074, nullptr},
    {&QM4471_V1::V00075, nullptr},
    {&QM4471_V1::V00076, nullptr},
    {&QM4471_V1::V00077, nullptr},
    {&QM4471_V1::V00078, nullptr},
    {&QM4471_V1::V00079, nullptr},
    {&QM4471_V1::V00080, nullptr},
    {&QM4471_V1::V00081, nullptr},
    {&QM4471_V1::V00082, nullptr},
    {nullptr, nullptr},  // 00083
    {nullptr, nullptr},  // 00084
    {nullptr, nullptr},  // 00085
    {nullptr, nullptr},  // 00086
    {nullptr, nullptr},  // 00087
    {nullptr, nullptr},  // 00088
    {nullptr, nullptr},  // 00089
    {&QM4471_V1::V00090, nullptr},
    {&QM4471_V1::V00091, nullptr},
    {&QM4471_V1::V00092, nullptr},
    {&QM4471_V1::V00093, nullptr},
    {&QM4471_V1::V00094, nullptr},
    {&QM4471_V1::V00095, nullptr},
    {&QM4471_V1::V00096, nullptr},
    {&QM4471_V1::V00097, nullptr},
    {&QM4471_V1::V00098, nullptr},
    {&QM4471_V1::V00099, nullptr},
    {nullptr, &QM4471_V1::V00100},
    {&QM4471_V1::V00101, nullptr},
    {&QM4471_V1::V00102, nullptr},
    {&QM4471_V1::V00103, nullptr},
    {&QM4471_V1::V00104, nullptr},
    {&QM4471_V1::V00105, nullptr},
    {&QM4471_V1::V00106, nullptr},
    {&QM4471_V1::V00107, nullptr},
    {&QM4471_V1::V00108, nullptr},
    {nullptr, &QM4471_V1::V00109},
    {&QM4471_V1::V00110, nullptr},
    {&QM4471_V1::V00111, nullptr},
    {&QM4471_V1::V00112, nullptr},
    {&QM4471_V1::V00113, nullptr},
    {&QM4471_V1::V00114, nullptr},
    {&QM4471_V1::V00115, nullptr},
    {&QM4471_V1::V00116, nullptr},
    {&QM4471_V1::V00117, nullptr},
    {&QM4471_V1::V00118, nullptr},
    {nullptr, &QM4471_V1::V00119},
};

// The expected status letter of variable v at index v - 1.
inline constexpr char kStatus[kCount + 1] =
    "cccccbbbbbbbbbbbcccccccccccccccccccccbcb"
    "bbcbbbcbbbcccccccccccbbbcccccccccccccccc"
    "ccssssssscccccccccccccccccccccccccccccc";

}  // namespace model_variables

}  // namespace qm
