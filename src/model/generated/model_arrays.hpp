// Generated from the catalogue (model/catalogue.hpp) by
// tools/instance/model_arrays_header.cpp: do not edit.  The model test
// ModelArrays.GeneratedHeaderIsCurrent rewrites it when run with
// QM_WRITE_GENERATED=1.
//
// QM4471_C1: one array per coefficient, 4-byte reals, extents SSZ of the
// coefficient's sets in argument order, first index fastest, lower bounds
// 1; unallocated until SSAL1C allocates it.  The scalars (no sets) are
// single reals that exist from the start of the run.
// QM4471_U1: the update array of each updated coefficient, of the
// coefficient's shape; unallocated until SSALUC allocates it.
// model_arrays::kCoefficients / kUpdates: the storage of coefficient c
// at index c - 1 (nullptr where there is none).
// The routines over them are in model/coefficient_storage.hpp.
#pragma once

#include "runctl/array7.hpp"

namespace qm {

namespace QM4471_C1 {
inline Array<float> C00001;  // EVOA: sets 6, 1
inline Array<float> C00002;  // EVFA: sets 6, 5, 1
inline Array<float> C00003;  // SAVE: sets 1
inline Array<float> C00004;  // VDFA: sets 2, 5, 1
inline Array<float> C00005;  // VIFA: sets 2, 5, 1
inline Array<float> C00006;  // VDPA: sets 2, 1
inline Array<float> C00007;  // VIPA: sets 2, 1
inline Array<float> C00008;  // VDGA: sets 2, 1
inline Array<float> C00009;  // VIGA: sets 2, 1
inline Array<float> C00010;  // VKB: sets 1
inline Array<float> C00011;  // VDEP: sets 1
inline Array<float> C00012;  // VXMD: sets 2, 1, 1
inline Array<float> C00013;  // VST: sets 2, 1
inline Array<float> C00014;  // VFM: sets 6, 5, 1
inline Array<float> C00015;  // VIFM: sets 2, 5, 1
inline Array<float> C00016;  // VDFM: sets 2, 5, 1
inline Array<float> C00017;  // VIPM: sets 2, 1
inline Array<float> C00018;  // VDPM: sets 2, 1
inline Array<float> C00019;  // VIGM: sets 2, 1
inline Array<float> C00020;  // VDGM: sets 2, 1
inline Array<float> C00021;  // VIMS: sets 2, 1, 1
inline Array<float> C00022;  // VXWD: sets 2, 1, 1
inline Array<float> C00023;  // VIWS: sets 2, 1, 1
inline Array<float> C00024;  // INC: sets 1
inline Array<float> C00025;  // URATIO: sets 1
inline Array<float> C00026;  // POPRATIO: sets 1
inline Array<float> C00027;  // C00027: sets 2, 1
inline Array<float> C00028;  // C00028: sets 2, 1
inline Array<float> C00029;  // C00029: sets 2
inline Array<float> C00030;  // C00030: sets 2
inline Array<float> C00031;  // C00031: sets 5
inline Array<float> C00032;  // C00032: sets 7
inline Array<float> C00033;  // C00033: sets 1
inline float C00034 = 0.0f;  // C00034: scalar
inline Array<float> C00035;  // VFA: sets 4, 5, 1
inline Array<float> C00036;  // VOA: sets 3, 1
inline Array<float> C00037;  // VDM: sets 2, 1
inline Array<float> C00038;  // VIM: sets 2, 1
inline Array<float> C00039;  // VOM: sets 3, 1
inline Array<float> C00040;  // VPA: sets 2, 1
inline Array<float> C00041;  // PRIVEXP: sets 1
inline Array<float> C00042;  // VGA: sets 2, 1
inline Array<float> C00043;  // GOVEXP: sets 1
inline Array<float> C00044;  // INCOME: sets 1
inline Array<float> C00045;  // VTWR: sets 2, 1, 1
inline Array<float> C00046;  // FOBSHR: sets 2, 1, 1
inline Array<float> C00047;  // TRNSHR: sets 2, 1, 1
inline float C00048 = 0.0f;  // VT: scalar
inline Array<float> C00049;  // SHRDFM: sets 2, 5, 1
inline Array<float> C00050;  // SHRDPM: sets 2, 1
inline Array<float> C00051;  // SHRDGM: sets 2, 1
inline Array<float> C00052;  // SHRIFM: sets 2, 5, 1
inline Array<float> C00053;  // SHRIPM: sets 2, 1
inline Array<float> C00054;  // SHRIGM: sets 2, 1
inline Array<float> C00055;  // REGINV: sets 1
inline Array<float> C00056;  // NETINV: sets 1
inline float C00057 = 0.0f;  // GLOBINV: scalar
inline Array<float> C00058;  // VXW: sets 2, 1
inline Array<float> C00059;  // VXWREGION: sets 1
inline Array<float> C00060;  // VXWCOMMOD: sets 2
inline Array<float> C00061;  // VIW: sets 2, 1
inline Array<float> C00062;  // VIWREGION: sets 1
inline Array<float> C00063;  // VIWCOMMOD: sets 2
inline float C00064 = 0.0f;  // VXWLD: scalar
inline Array<float> C00065;  // VWLDSALES: sets 1
inline Array<float> C00066;  // PW_PM: sets 2, 1
inline Array<float> C00067;  // VOW: sets 2, 1
inline Array<float> C00068;  // VWOW: sets 2
inline Array<float> C00069;  // SVA: sets 6, 5, 1
inline Array<float> C00070;  // PMSHR: sets 2, 1
inline Array<float> C00071;  // GMSHR: sets 2, 1
inline Array<float> C00072;  // FMSHR: sets 2, 5, 1
inline Array<float> C00073;  // MSHRS: sets 2, 1, 1
inline Array<float> C00074;  // CONSHR: sets 2, 1
inline Array<float> C00075;  // REVSHR: sets 6, 5, 1
inline Array<float> C00076;  // INVKERATIO: sets 1
inline Array<float> C00077;  // GRNETRATIO: sets 1
inline Array<float> C00078;  // GDP: sets 1
inline Array<float> C00079;  // ALPHA: sets 2, 1
inline Array<float> C00080;  // APE: sets 2, 2, 1
inline Array<float> C00081;  // COMPDEM: sets 2, 1
inline Array<float> C00082;  // EY: sets 2, 1
inline Array<float> C00083;  // EP: sets 2, 2, 1
inline Array<float> C00084;  // D_EVFA: sets 6, 5, 1
inline Array<float> C00085;  // D_VFA: sets 2, 5, 1
inline Array<float> C00086;  // D_VXWD: sets 2, 1, 1
inline Array<float> C00087;  // D_VST: sets 2, 1
inline Array<float> C00088;  // PROFITS: sets 5, 1
inline Array<float> C00089;  // SURPLUS: sets 1
inline Array<float> C00090;  // C00090: sets 8, 1
inline Array<float> C00091;  // C00091: sets 2, 1
inline Array<float> C00092;  // C00092: sets 2, 1
inline Array<float> C00093;  // C00093: sets 2, 1
inline Array<float> C00094;  // C00094: sets 2, 1
inline Array<float> C00095;  // C00095: sets 2, 1
inline Array<float> C00096;  // C00096: sets 2, 1
inline Array<float> C00097;  // C00097: sets 2, 1
inline Array<float> C00098;  // C00098: sets 2, 1
inline Array<float> C00099;  // C00099: sets 2, 1
inline Array<float> C00100;  // C00100: sets 1
inline Array<float> C00101;  // C00101: sets 2, 1
inline Array<float> C00102;  // C00102: sets 1
inline Array<float> C00103;  // C00103: sets 1
inline Array<float> C00104;  // C00104: sets 2, 1
inline Array<float> C00105;  // C00105: sets 5, 1
inline Array<float> C00106;  // C00106: sets 2, 1
inline Array<float> C00107;  // C00107: sets 2, 1
inline Array<float> C00108;  // C00108: sets 2, 1
inline Array<float> C00109;  // C00109: sets 2, 1
inline Array<float> C00110;  // C00110: sets 2, 1
inline Array<float> C00111;  // C00111: sets 2, 1
inline Array<float> C00112;  // C00112: sets 2, 1
inline Array<float> C00113;  // C00113: sets 2, 1
inline Array<float> C00114;  // C00114: sets 5, 1
inline Array<float> C00115;  // C00115: sets 6, 5, 1
inline Array<float> C00116;  // C00116: sets 6, 5, 1
inline Array<float> C00117;  // C00117: sets 5, 1
inline Array<float> C00118;  // C00118: sets 5, 1
inline Array<float> C00119;  // C00119: sets 2, 1
inline Array<float> C00120;  // C00120: sets 1
inline Array<float> C00121;  // C00121: sets 2, 1
inline Array<float> C00122;  // C00122: sets 1
inline Array<float> C00123;  // C00123: sets 2, 1
inline Array<float> C00124;  // C00124: sets 2, 1
inline Array<float> C00125;  // C00125: sets 1
inline Array<float> C00126;  // C00126: sets 2, 1
inline Array<float> C00127;  // C00127: sets 2, 1
inline Array<float> C00128;  // C00128: sets 1
inline Array<float> C00129;  // C00129: sets 1
inline Array<float> C00130;  // C00130: sets 2, 1
inline Array<float> C00131;  // C00131: sets 1
inline Array<float> C00132;  // C00132: sets 1
inline Array<float> C00133;  // C00133: sets 2, 1
inline Array<float> C00134;  // C00134: sets 1
inline Array<float> C00135;  // C00135: sets 1
inline Array<float> C00136;  // C00136: sets 2, 1
inline Array<float> C00137;  // C00137: sets 1
}  // namespace QM4471_C1

namespace QM4471_U1 {
inline Array<float> U00001;  // EVOA: sets 6, 1
inline Array<float> U00002;  // EVFA: sets 6, 5, 1
inline Array<float> U00003;  // SAVE: sets 1
inline Array<float> U00004;  // VDFA: sets 2, 5, 1
inline Array<float> U00005;  // VIFA: sets 2, 5, 1
inline Array<float> U00006;  // VDPA: sets 2, 1
inline Array<float> U00007;  // VIPA: sets 2, 1
inline Array<float> U00008;  // VDGA: sets 2, 1
inline Array<float> U00009;  // VIGA: sets 2, 1
inline Array<float> U00010;  // VKB: sets 1
inline Array<float> U00011;  // VDEP: sets 1
inline Array<float> U00012;  // VXMD: sets 2, 1, 1
inline Array<float> U00013;  // VST: sets 2, 1
inline Array<float> U00014;  // VFM: sets 6, 5, 1
inline Array<float> U00015;  // VIFM: sets 2, 5, 1
inline Array<float> U00016;  // VDFM: sets 2, 5, 1
inline Array<float> U00017;  // VIPM: sets 2, 1
inline Array<float> U00018;  // VDPM: sets 2, 1
inline Array<float> U00019;  // VIGM: sets 2, 1
inline Array<float> U00020;  // VDGM: sets 2, 1
inline Array<float> U00021;  // VIMS: sets 2, 1, 1
inline Array<float> U00022;  // VXWD: sets 2, 1, 1
inline Array<float> U00023;  // VIWS: sets 2, 1, 1
inline Array<float> U00025;  // URATIO: sets 1
inline Array<float> U00026;  // POPRATIO: sets 1
}  // namespace QM4471_U1

namespace model_arrays {

// The storage of one coefficient: its array, or its single real.
struct Storage {
  Array<float>* array;
  float* scalar;
};

inline constexpr int32_t kCount = 137;

inline const Storage kCoefficients[kCount] = {
    {&QM4471_C1::C00001, nullptr},
    {&QM4471_C1::C00002, nullptr},
    {&QM4471_C1::C00003, nullptr},
    {&QM4471_C1::C00004, nullptr},
    {&QM4471_C1::C00005, nullptr},
    {&QM4471_C1::C00006, nullptr},
    {&QM4471_C1::C00007, nullptr},
    {&QM4471_C1::C00008, nullptr},
    {&QM4471_C1::C00009, nullptr},
    {&QM4471_C1::C00010, nullptr},
    {&QM4471_C1::C00011, nullptr},
    {&QM4471_C1::C00012, nullptr},
    {&QM4471_C1::C00013, nullptr},
    {&QM4471_C1::C00014, nullptr},
    {&QM4471_C1::C00015, nullptr},
    {&QM4471_C1::C00016, nullptr},
    {&QM4471_C1::C00017, nullptr},
    {&QM4471_C1::C00018, nullptr},
    {&QM4471_C1::C00019, nullptr},
    {&QM4471_C1::C00020, nullptr},
    {&QM4471_C1::C00021, nullptr},
    {&QM4471_C1::C00022, nullptr},
    {&QM4471_C1::C00023, nullptr},
    {&QM4471_C1::C00024, nullptr},
    {&QM4471_C1::C00025, nullptr},
    {&QM4471_C1::C00026, nullptr},
    {&QM4471_C1::C00027, nullptr},
    {&QM4471_C1::C00028, nullptr},
    {&QM4471_C1::C00029, nullptr},
    {&QM4471_C1::C00030, nullptr},
    {&QM4471_C1::C00031, nullptr},
    {&QM4471_C1::C00032, nullptr},
    {&QM4471_C1::C00033, nullptr},
    {nullptr, &QM4471_C1::C00034},
    {&QM4471_C1::C00035, nullptr},
    {&QM4471_C1::C00036, nullptr},
    {&QM4471_C1::C00037, nullptr},
    {&QM4471_C1::C00038, nullptr},
    {&QM4471_C1::C00039, nullptr},
    {&QM4471_C1::C00040, nullptr},
    {&QM4471_C1::C00041, nullptr},
    {&QM4471_C1::C00042, nullptr},
    {&QM4471_C1::C00043, nullptr},
    {&QM4471_C1::C00044, nullptr},
    {&QM4471_C1::C00045, nullptr},
    {&QM4471_C1::C00046, nullptr},
    {&QM4471_C1::C00047, nullptr},
    {nullptr, &QM4471_C1::C00048},
    {&QM4471_C1::C00049, nullptr},
    {&QM4471_C1::C00050, nullptr},
    {&QM4471_C1::C00051, nullptr},
    {&QM4471_C1::C00052, nullptr},
    {&QM4471_C1::C00053, nullptr},
    {&QM4471_C1::C00054, nullptr},
    {&QM4471_C1::C00055, nullptr},
    {&QM4471_C1::C00056, nullptr},
    {nullptr, &QM4471_C1::C00057},
    {&QM4471_C1::C00058, nullptr},
    {&QM4471_C1::C00059, nullptr},
    {&QM4471_C1::C00060, nullptr},
    {&QM4471_C1::C00061, nullptr},
    {&QM4471_C1::C00062, nullptr},
    {&QM4471_C1::C00063, nullptr},
    {nullptr, &QM4471_C1::C00064},
    {&QM4471_C1::C00065, nullptr},
    {&QM4471_C1::C00066, nullptr},
    {&QM4471_C1::C00067, nullptr},
    {&QM4471_C1::C00068, nullptr},
    {&QM4471_C1::C00069, nullptr},
    {&QM4471_C1::C00070, nullptr},
    {&QM4471_C1::C00071, nullptr},
    {&QM4471_C1::C00072, nullptr},
    {&QM4471_C1::C00073, nullptr},
    {&QM4471_C1::C00074, nullptr},
    {&QM4471_C1::C00075, nullptr},
    {&QM4471_C1::C00076, nullptr},
    {&QM4471_C1::C00077, nullptr},
    {&QM4471_C1::C00078, nullptr},
    {&QM4471_C1::C00079, nullptr},
    {&QM4471_C1::C00080, nullptr},
    {&QM4471_C1::C00081, nullptr},
    {&QM4471_C1::C00082, nullptr},
    {&QM4471_C1::C00083, nullptr},
    {&QM4471_C1::C00084, nullptr},
    {&QM4471_C1::C00085, nullptr},
    {&QM4471_C1::C00086, nullptr},
    {&QM4471_C1::C00087, nullptr},
    {&QM4471_C1::C00088, nullptr},
    {&QM4471_C1::C00089, nullptr},
    {&QM4471_C1::C00090, nullptr},
    {&QM4471_C1::C00091, nullptr},
    {&QM4471_C1::C00092, nullptr},
    {&QM4471_C1::C00093, nullptr},
    {&QM4471_C1::C00094, nullptr},
    {&QM4471_C1::C00095, nullptr},
    {&QM4471_C1::C00096, nullptr},
    {&QM4471_C1::C00097, nullptr},
    {&QM4471_C1::C00098, nullptr},
    {&QM4471_C1::C00099, nullptr},
    {&QM4471_C1::C00100, nullptr},
    {&QM4471_C1::C00101, nullptr},
    {&QM4471_C1::C00102, nullptr},
    {&QM4471_C1::C00103, nullptr},
    {&QM4471_C1::C00104, nullptr},
    {&QM4471_C1::C00105, nullptr},
    {&QM4471_C1::C00106, nullptr},
    {&QM4471_C1::C00107, nullptr},
    {&QM4471_C1::C00108, nullptr},
    {&QM4471_C1::C00109, nullptr},
    {&QM4471_C1::C00110, nullptr},
    {&QM4471_C1::C00111, nullptr},
    {&QM4471_C1::C00112, nullptr},
    {&QM4471_C1::C00113, nullptr},
    {&QM4471_C1::C00114, nullptr},
    {&QM4471_C1::C00115, nullptr},
    {&QM4471_C1::C00116, nullptr},
    {&QM4471_C1::C00117, nullptr},
    {&QM4471_C1::C00118, nullptr},
    {&QM4471_C1::C00119, nullptr},
    {&QM4471_C1::C00120, nullptr},
    {&QM4471_C1::C00121, nullptr},
    {&QM4471_C1::C00122, nullptr},
    {&QM4471_C1::C00123, nullptr},
    {&QM4471_C1::C00124, nullptr},
    {&QM4471_C1::C00125, nullptr},
    {&QM4471_C1::C00126, nullptr},
    {&QM4471_C1::C00127, nullptr},
    {&QM4471_C1::C00128, nullptr},
    {&QM4471_C1::C00129, nullptr},
    {&QM4471_C1::C00130, nullptr},
    {&QM4471_C1::C00131, nullptr},
    {&QM4471_C1::C00132, nullptr},
    {&QM4471_C1::C00133, nullptr},
    {&QM4471_C1::C00134, nullptr},
    {&QM4471_C1::C00135, nullptr},
    {&QM4471_C1::C00136, nullptr},
    {&QM4471_C1::C00137, nullptr},
};

inline Array<float>* const kUpdates[kCount] = {
    &QM4471_U1::U00001,
    &QM4471_U1::U00002,
    &QM4471_U1::U00003,
    &QM4471_U1::U00004,
    &QM4471_U1::U00005,
    &QM4471_U1::U00006,
    &QM4471_U1::U00007,
    &QM4471_U1::U00008,
    &QM4471_U1::U00009,
    &QM4471_U1::U00010,
    &QM4471_U1::U00011,
    &QM4471_U1::U00012,
    &QM4471_U1::U00013,
    &QM4471_U1::U00014,
    &QM4471_U1::U00015,
    &QM4471_U1::U00016,
    &QM4471_U1::U00017,
    &QM4471_U1::U00018,
    &QM4471_U1::U00019,
    &QM4471_U1::U00020,
    &QM4471_U1::U00021,
    &QM4471_U1::U00022,
    &QM4471_U1::U00023,
    nullptr,  // 00024
    &QM4471_U1::U00025,
    &QM4471_U1::U00026,
    nullptr,  // 00027
    nullptr,  // 00028
    nullptr,  // 00029
    nullptr,  // 00030
    nullptr,  // 00031
    nullptr,  // 00032
    nullptr,  // 00033
    nullptr,  // 00034
    nullptr,  // 00035
    nullptr,  // 00036
    nullptr,  // 00037
    nullptr,  // 00038
    nullptr,  // 00039
    nullptr,  // 00040
    nullptr,  // 00041
    nullptr,  // 00042
    nullptr,  // 00043
    nullptr,  // 00044
    nullptr,  // 00045
    nullptr,  // 00046
    nullptr,  // 00047
    nullptr,  // 00048
    nullptr,  // 00049
    nullptr,  // 00050
    nullptr,  // 00051
    nullptr,  // 00052
    nullptr,  // 00053
    nullptr,  // 00054
    nullptr,  // 00055
    nullptr,  // 00056
    nullptr,  // 00057
    nullptr,  // 00058
    nullptr,  // 00059
    nullptr,  // 00060
    nullptr,  // 00061
    nullptr,  // 00062
    nullptr,  // 00063
    nullptr,  // 00064
    nullptr,  // 00065
    nullptr,  // 00066
    nullptr,  // 00067
    nullptr,  // 00068
    nullptr,  // 00069
    nullptr,  // 00070
    nullptr,  // 00071
    nullptr,  // 00072
    nullptr,  // 00073
    nullptr,  // 00074
    nullptr,  // 00075
    nullptr,  // 00076
    nullptr,  // 00077
    nullptr,  // 00078
    nullptr,  // 00079
    nullptr,  // 00080
    nullptr,  // 00081
    nullptr,  // 00082
    nullptr,  // 00083
    nullptr,  // 00084
    nullptr,  // 00085
    nullptr,  // 00086
    nullptr,  // 00087
    nullptr,  // 00088
    nullptr,  // 00089
    nullptr,  // 00090
    nullptr,  // 00091
    nullptr,  // 00092
    nullptr,  // 00093
    nullptr,  // 00094
    nullptr,  // 00095
    nullptr,  // 00096
    nullptr,  // 00097
    nullptr,  // 00098
    nullptr,  // 00099
    nullptr,  // 00100
    nullptr,  // 00101
    nullptr,  // 00102
    nullptr,  // 00103
    nullptr,  // 00104
    nullptr,  // 00105
    nullptr,  // 00106
    nullptr,  // 00107
    nullptr,  // 00108
    nullptr,  // 00109
    nullptr,  // 00110
    nullptr,  // 00111
    nullptr,  // 00112
    nullptr,  // 00113
    nullptr,  // 00114
    nullptr,  // 00115
    nullptr,  // 00116
    nullptr,  // 00117
    nullptr,  // 00118
    nullptr,  // 00119
    nullptr,  // 00120
    nullptr,  // 00121
    nullptr,  // 00122
    nullptr,  // 00123
    nullptr,  // 00124
    nullptr,  // 00125
    nullptr,  // 00126
    nullptr,  // 00127
    nullptr,  // 00128
    nullptr,  // 00129
    nullptr,  // 00130
    nullptr,  // 00131
    nullptr,  // 00132
    nullptr,  // 00133
    nullptr,  // 00134
    nullptr,  // 00135
    nullptr,  // 00136
    nullptr,  // 00137
};

}  // namespace model_arrays

}  // namespace qm
