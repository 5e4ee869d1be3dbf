// The fixed tables of the model instance (see catalogue.hpp).
#include "model/catalogue.hpp"

#include <cstdio>

namespace qm::catalogue {

const std::vector<Coefficient>& coefficients() {
  static const std::vector<Coefficient> t = {
      {"EVOA", {6, 1}},
      {"EVFA", {6, 5, 1}},
      {"SAVE", {1}},
      {"VDFA", {2, 5, 1}},
      {"VIFA", {2, 5, 1}},
      {"VDPA", {2, 1}},
      {"VIPA", {2, 1}},
      {"VDGA", {2, 1}},
      {"VIGA", {2, 1}},
      {"VKB", {1}},
      {"VDEP", {1}},
      {"VXMD", {2, 1, 1}},
      {"VST", {2, 1}},
      {"VFM", {6, 5, 1}},
      {"VIFM", {2, 5, 1}},
      {"VDFM", {2, 5, 1}},
      {"VIPM", {2, 1}},
      {"VDPM", {2, 1}},
      {"VIGM", {2, 1}},
      {"VDGM", {2, 1}},
      {"VIMS", {2, 1, 1}},
      {"VXWD", {2, 1, 1}},
      {"VIWS", {2, 1, 1}},
      {"INC", {1}},
      {"URATIO", {1}},
      {"POPRATIO", {1}},
      {"C00027", {2, 1}},
      {"C00028", {2, 1}},
      {"C00029", {2}},
      {"C00030", {2}},
      {"C00031", {5}},
      {"C00032", {7}},
      {"C00033", {1}},
      {"C00034", {}},
      {"VFA", {4, 5, 1}},
      {"VOA", {3, 1}},
      {"VDM", {2, 1}},
      {"VIM", {2, 1}},
      {"VOM", {3, 1}},
      {"VPA", {2, 1}},
      {"PRIVEXP", {1}},
      {"VGA", {2, 1}},
      {"GOVEXP", {1}},
      {"INCOME", {1}},
      {"VTWR", {2, 1, 1}},
      {"FOBSHR", {2, 1, 1}},
      {"TRNSHR", {2, 1, 1}},
      {"VT", {}},
      {"SHRDFM", {2, 5, 1}},
      {"SHRDPM", {2, 1}},
      {"SHRDGM", {2, 1}},
      {"SHRIFM", {2, 5, 1}},
      {"SHRIPM", {2, 1}},
      {"SHRIGM", {2, 1}},
      {"REGINV", {1}},
      {"NETINV", {1}},
      {"GLOBINV", {}},
      {"VXW", {2, 1}},
      {"VXWREGION", {1}},
      {"VXWCOMMOD", {2}},
      {"VIW", {2, 1}},
      {"VIWREGION", {1}},
      {"VIWCOMMOD", {2}},
      {"VXWLD", {}},
      {"VWLDSALES", {1}},
      {"PW_PM", {2, 1}},
      {"VOW", {2, 1}},
      {"VWOW", {2}},
      {"SVA", {6, 5, 1}},
      {"PMSHR", {2, 1}},
      {"GMSHR", {2, 1}},
      {"FMSHR", {2, 5, 1}},
      {"MSHRS", {2, 1, 1}},
      {"CONSHR", {2, 1}},
      {"REVSHR", {6, 5, 1}},
      {"INVKERATIO", {1}},
      {"GRNETRATIO", {1}},
      {"GDP", {1}},
      {"ALPHA", {2, 1}},
      {"APE", {2, 2, 1}},
      {"COMPDEM", {2, 1}},
      {"EY", {2, 1}},
      {"EP", {2, 2, 1}},
      {"D_EVFA", {6, 5, 1}},
      {"D_VFA", {2, 5, 1}},
      {"D_VXWD", {2, 1, 1}},
      {"D_VST", {2, 1}},
      {"PROFITS", {5, 1}},
      {"SURPLUS", {1}},
      {"C00090", {8, 1}},
      {"C00091", {2, 1}},
      {"C00092", {2, 1}},
      {"C00093", {2, 1}},
      {"C00094", {2, 1}},
      {"C00095", {2, 1}},
      {"C00096", {2, 1}},
      {"C00097", {2, 1}},
      {"C00098", {2, 1}},
      {"C00099", {2, 1}},
      {"C00100", {1}},
      {"C00101", {2, 1}},
      {"C00102", {1}},
      {"C00103", {1}},
      {"C00104", {2, 1}},
      {"C00105", {5, 1}},
      {"C00106", {2, 1}},
      {"C00107", {2, 1}},
      {"C00108", {2, 1}},
      {"C00109", {2, 1}},
      {"C00110", {2, 1}},
      {"C00111", {2, 1}},
      {"C00112", {2, 1}},
      {"C00113", {2, 1}},
      {"C00114", {5, 1}},
      {"C00115", {6, 5, 1}},
      {"C00116", {6, 5, 1}},
      {"C00117", {5, 1}},
      {"C00118", {5, 1}},
      {"C00119", {2, 1}},
      {"C00120", {1}},
      {"C00121", {2, 1}},
      {"C00122", {1}},
      {"C00123", {2, 1}},
      {"C00124", {2, 1}},
      {"C00125", {1}},
      {"C00126", {2, 1}},
      {"C00127", {2, 1}},
      {"C00128", {1}},
      {"C00129", {1}},
      {"C00130", {2, 1}},
      {"C00131", {1}},
      {"C00132", {1}},
      {"C00133", {2, 1}},
      {"C00134", {1}},
      {"C00135", {1}},
      {"C00136", {2, 1}},
      {"C00137", {1}},
  };
  return t;
}

const std::vector<Variable>& variables() {
  static const std::vector<Variable> t = {
      {"qo", {3, 1}, 'c', 'p'},
      {"v002", {7, 5, 1}, 'c', 'p'},
      {"qxs", {2, 1, 1}, 'c', 'p'},
      {"v004", {2, 1}, 'c', 'p'},
      {"v005", {2, 1}, 'c', 'p'},
      {"qfe", {6, 5, 1}, 'b', 'p'},
      {"qva", {5, 1}, 'b', 'p'},
      {"qf", {2, 5, 1}, 'b', 'p'},
      {"qfm", {2, 5, 1}, 'b', 'p'},
      {"qfd", {2, 5, 1}, 'b', 'p'},
      {"qp", {2, 1}, 'b', 'p'},
      {"qg", {2, 1}, 'b', 'p'},
      {"qpm", {2, 1}, 'b', 'p'},
      {"qpd", {2, 1}, 'b', 'p'},
      {"qgm", {2, 1}, 'b', 'p'},
      {"qgd", {2, 1}, 'b', 'p'},
      {"v017", {1}, 'c', 'p'},
      {"qcgds", {1}, 'c', 'p'},
      {"v019", {1}, 'c', 'p'},
      {"v020", {2, 1}, 'c', 'p'},
      {"v021", {2, 1}, 'c', 'p'},
      {"v022", {2, 1}, 'c', 'p'},
      {"v023", {1}, 'c', 'p'},
      {"v024", {1}, 'c', 'p'},
      {"v025", {2}, 'c', 'p'},
      {"v026", {2}, 'c', 'p'},
      {"v027", {}, 'c', 'p'},
      {"v028", {2}, 'c', 'p'},
      {"kb", {1}, 'c', 'p'},
      {"v030", {1}, 'c', 'p'},
      {"globalcgds", {}, 'c', 'p'},
      {"v032", {}, 'c', 'p'},
      {"pop", {1}, 'c', 'p'},
      {"v034", {}, 'c', 'p'},
      {"v035", {}, 'c', 'p'},
      {"v036", {1}, 'c', 'p'},
      {"ps", {3, 1}, 'c', 'p'},
      {"pf", {2, 5, 1}, 'b', 'p'},
      {"pfe", {6, 5, 1}, 'c', 'p'},
      {"pva", {5, 1}, 'b', 'p'},
      {"pfm", {2, 5, 1}, 'b', 'p'},
      {"pfd", {2, 5, 1}, 'b', 'p'},
      {"pp", {2, 1}, 'c', 'p'},
      {"ppm", {2, 1}, 'b', 'p'},
      {"ppd", {2, 1}, 'b', 'p'},
      {"pgov", {1}, 'b', 'p'},
      {"v047", {1}, 'c', 'p'},
      {"pg", {2, 1}, 'b', 'p'},
      {"pgm", {2, 1}, 'b', 'p'},
      {"pgd", {2, 1}, 'b', 'p'},
      {"pm", {3, 1}, 'c', 'p'},
      {"pim", {2, 1}, 'c', 'p'},
      {"v053", {2, 1}, 'c', 'p'},
      {"v054", {2, 1}, 'c', 'p'},
      {"v055", {1}, 'c', 'p'},
      {"v056", {1}, 'c', 'p'},
      {"v057", {2}, 'c', 'p'},
      {"v058", {2}, 'c', 'p'},
      {"v059", {}, 'c', 'p'},
      {"v060", {2}, 'c', 'p'},
      {"pmes", {7, 5, 1}, 'c', 'p'},
      {"pms", {2, 1, 1}, 'b', 'p'},
      {"pfob", {2, 1, 1}, 'b', 'p'},
      {"pcif", {2, 1, 1}, 'b', 'p'},
      {"pt", {}, 'c', 'p'},
      {"v066", {1}, 'c', 'p'},
      {"v067", {1}, 'c', 'p'},
      {"rore", {1}, 'c', 'p'},
      {"rorg", {}, 'c', 'p'},
      {"v070", {}, 'c', 'p'},
      {"pcgds", {1}, 'c', 'p'},
      {"v072", {1}, 'c', 'p'},
      {"v073", {1}, 'c', 'p'},
      {"v074", {1}, 'c', 'p'},
      {"v075", {2, 1}, 'c', 'p'},
      {"v076", {1}, 'c', 'p'},
      {"ao", {5, 1}, 'c', 'p'},
      {"afe", {6, 5, 1}, 'c', 'p'},
      {"af", {2, 5, 1}, 'c', 'p'},
      {"ava", {5, 1}, 'c', 'p'},
      {"atr", {2, 1, 1}, 'c', 'p'},
      {"v082", {3, 1}, 'c', 'p'},
      {"v083", {2, 1}, 's', ' '},
      {"v084", {2, 1}, 's', ' '},
      {"v085", {2, 1, 1}, 's', ' '},
      {"v086", {2, 5, 1}, 's', ' '},
      {"v087", {2, 5, 1}, 's', ' '},
      {"v088", {6, 5, 1}, 's', ' '},
      {"v089", {1}, 's', ' '},
      {"txs", {2, 1, 1}, 'c', 'p'},
      {"tms", {2, 1, 1}, 'c', 'p'},
      {"tm", {2, 1}, 'c', 'p'},
      {"tx", {2, 1}, 'c', 'p'},
      {"vxwreg", {1}, 'c', 'p'},
      {"viwreg", {1}, 'c', 'p'},
      {"viwcif", {2, 1}, 'c', 'p'},
      {"vxwfob", {2, 1}, 'c', 'p'},
      {"v098", {2}, 'c', 'p'},
      {"v099", {2}, 'c', 'p'},
      {"v100", {}, 'c', 'p'},
      {"v101", {2}, 'c', 'p'},
      {"v102", {1}, 'c', 'p'},
      {"v103", {1}, 'c', 'p'},
      {"yp", {1}, 'c', 'p'},
      {"up", {1}, 'c', 'p'},
      {"v106", {1}, 'c', 'p'},
      {"u", {1}, 'c', 'p'},
      {"v108", {1}, 'c', 'c'},
      {"v109", {}, 'c', 'c'},
      {"v110", {1}, 'c', 'c'},
      {"v111", {2, 1}, 'c', 'c'},
      {"profitslack", {5, 1}, 'c', 'c'},
      {"v113", {1}, 'c', 'p'},
      {"endwslack", {6, 1}, 'c', 'c'},
      {"v115", {1}, 'c', 'p'},
      {"v116", {1}, 'c', 'p'},
      {"v117", {1}, 'c', 'p'},
      {"tradslack", {2, 1}, 'c', 'c'},
      {"v119", {}, 'c', 'c'},
  };
  return t;
}

const std::vector<Equation>& equations() {
  static const std::vector<Equation> t = {
      {"MKTCLTRD", {2, 1}, 'c'},
      {"MKTCLIMP", {2, 1}, 'c'},
      {"MKTCLDOM", {2, 1}, 'c'},
      {"MKTCLENDWM", {8, 1}, 'c'},
      {"MKTCLENDWS", {7, 5, 1}, 'c'},
      {"PRIVATEXP", {1}, 'c'},
      {"REGIONALINCOME", {1}, 'c'},
      {"KEND", {1}, 'c'},
      {"WALRAS_S", {}, 'c'},
      {"WALRAS_D", {}, 'c'},
      {"WALRAS", {}, 'c'},
      {"SUPPLYPRICES", {3, 1}, 'c'},
      {"MPFACTPRICE", {8, 5, 1}, 'c'},
      {"SPFACTPRICE", {7, 5, 1}, 'c'},
      {"INTDEMAND", {2, 5, 1}, 'b'},
      {"VADEMAND", {5, 1}, 'b'},
      {"ENDWDEMAND", {6, 5, 1}, 'b'},
      {"VAPRICE", {5, 1}, 'b'},
      {"INDDOM", {2, 5, 1}, 'b'},
      {"INDIMP", {2, 5, 1}, 'b'},
      {"ICOMPRICE", {2, 5, 1}, 'b'},
      {"PRICETGT", {2, 1}, 'c'},
      {"MKTPRICES", {2, 1, 1}, 'b'},
      {"DPRICEIMP", {2, 1}, 'c'},
      {"IMPORTDEMAND", {2, 1, 1}, 'c'},
      {"FOBCIF", {2, 1, 1}, 'b'},
      {"EXPRICES", {2, 1, 1}, 'b'},
      {"DMNDIPRICES", {2, 5, 1}, 'b'},
      {"DMNDDPRICE", {2, 5, 1}, 'b'},
      {"GHHDPRICE", {2, 1}, 'b'},
      {"GHHIPRICES", {2, 1}, 'b'},
      {"PHHDPRICE", {2, 1}, 'b'},
      {"ZEROPROFITS", {5, 1}, 'c'},
      {"UTILITY", {1}, 'c'},
      {"SAVINGS", {1}, 'c'},
      {"GOVERTU", {1}, 'c'},
      {"GHHLDDOM", {2, 1}, 'b'},
      {"GHHLDAGRIMP", {2, 1}, 'b'},
      {"GCOMPRICE", {2, 1}, 'b'},
      {"GOVDMNDS", {2, 1}, 'b'},
      {"GPRICEINDEX", {1}, 'b'},
      {"PRIVATEU", {1}, 'c'},
      {"PRIVDMNDS", {2, 1}, 'b'},
      {"PCOMPRICE", {2, 1}, 'c'},
      {"PHHLDDOM", {2, 1}, 'b'},
      {"PHHLDAGRIMP", {2, 1}, 'b'},
      {"ENDW_PRICE", {7, 1}, 'c'},
      {"ENDW_SUPPLY", {7, 5, 1}, 'c'},
      {"KAPSVCES", {1}, 'c'},
      {"KAPRENTAL", {1}, 'c'},
      {"CAPGOODS", {1}, 'c'},
      {"PRCGOODS", {1}, 'c'},
      {"KBEGINNING", {1}, 'c'},
      {"RORCURRENT", {1}, 'c'},
      {"ROREXPECTED", {1}, 'c'},
      {"RORGLOBAL", {1}, 'c'},
      {"GLOBALINV", {}, 'c'},
      {"PRICGDS", {}, 'c'},
      {"PTRANS", {}, 'c'},
      {"TRANSVCES", {2, 1}, 'c'},
      {"QTRANS", {}, 'c'},
      {"PHHIPRICES", {2, 1}, 'b'},
      {"REGSUPRICE", {1}, 'c'},
      {"REGDEMPRICE", {1}, 'c'},
      {"TOTeq", {1}, 'c'},
      {"EVREG", {1}, 'c'},
      {"EVWLD", {}, 'c'},
      {"PHHLDINDEX", {1}, 'c'},
      {"VGDP_r", {1}, 'c'},
      {"PGDP_r", {1}, 'c'},
      {"QGDP_r", {1}, 'c'},
      {"VREGEX_ir", {2, 1}, 'c'},
      {"VREGIM_is", {2, 1}, 'c'},
      {"VREGEX_r", {1}, 'c'},
      {"VREGIM_s", {1}, 'c'},
      {"VWLDEX_i", {2}, 'c'},
      {"VWLDIM_i", {2}, 'c'},
      {"VWLDEX", {}, 'c'},
      {"VWLDOUT", {2}, 'c'},
      {"PREGEX_ir", {2, 1}, 'c'},
      {"PREGIM_is", {2, 1}, 'c'},
      {"PREGEX_r", {1}, 'c'},
      {"PREGIM_s", {1}, 'c'},
      {"PWLDEX_i", {2}, 'c'},
      {"PWLDIM_i", {2}, 'c'},
      {"PWLDEX", {}, 'c'},
      {"PWLDOUT", {2}, 'c'},
      {"QREGEX_ir", {2, 1}, 'c'},
      {"QREGIM_is", {2, 1}, 'c'},
      {"QREGEX_r", {1}, 'c'},
      {"QREGIM_s", {1}, 'c'},
      {"QWLDEX_i", {2}, 'c'},
      {"QWLDIM_i", {2}, 'c'},
      {"QWLDEX", {}, 'c'},
      {"QWLDOUT", {2}, 'c'},
      {"TRADEBAL_i", {2, 1}, 'c'},
      {"TRADEBALANCE", {1}, 'c'},
  };
  return t;
}

const std::vector<SetDef>& sets() {
  static const std::vector<SetDef> t = {
      {"AREA", "AREA areas", "zone"},
      {"WARE", "WARE traded wares", "ware"},
      {"OUTPUT", "OUTPUT everything with an output value: wares, resources, builders", ""},
      {"INPUT", "INPUT inputs of activities: wares and resources", ""},
      {"ACTIVITY", "ACTIVITY producing activities: one per ware, and the builders", ""},
      {"RESOURCE", "RESOURCE primary resources", ""},
      {"RESTIED", "RESTIED resources tied to the activity that uses them", "tres"},
      {"RESFREE", "RESFREE resources that move freely between activities", "fres"},
      {"BUILDER", "BUILDER activities that produce new stock", "bild"},
      {"STOCKRES", "STOCKRES resources whose income is the return on stock", ""},
  };
  return t;
}

const std::vector<SubsetDef>& subsets() {
  static const std::vector<SubsetDef> t = {
      {5, 3, 'e', 0, "    "}, {4, 3, 'e', 0, "    "}, {2, 4, 'e', 0, "    "},
      {2, 5, 'n', 1, "MP04"}, {6, 4, 'e', 0, "    "}, {9, 3, 'e', 0, "    "},
      {9, 5, 'n', 1, "MP07"}, {7, 6, 'e', 0, "    "}, {8, 6, 'e', 0, "    "},
      {10, 3, 'e', 0, "    "},
  };
  return t;
}

namespace {
char g_report_form = 'h';
}  // namespace

char report_form() { return g_report_form; }
void set_report_form(char form) { g_report_form = form == 't' ? 't' : 'h'; }

const std::vector<LogicalFile>& logical_files() {
  static const std::vector<LogicalFile> standard = {
      {"SETDEFS", "old", 'h', 'n'},
      {"BASEDATA", "old", 'h', 'y'},
      {"REPORT", "new", 'h', 'n'},
  };
  static const std::vector<LogicalFile> text_report = {
      {"SETDEFS", "old", 'h', 'n'},
      {"BASEDATA", "old", 'h', 'y'},
      {"REPORT", "new", 't', 'n'},
  };
  return report_form() == 't' ? text_report : standard;
}

// The SET statements are groups 4 to 13, the SUBSET statements 14 to 23;
// every READ, formula, display and write has its group from the statement
// numbering (formulas 192 to 558).
const std::vector<Group>& active_groups() {
  static const std::vector<Group> t = [] {
    std::vector<Group> g;
    for (int32_t k = 1; k <= kNumSet; ++k) g.push_back({3 + k, "st", {}});
    for (int32_t s = 1; s <= kNumSubset; ++s) g.push_back({13 + s, "ss", {}});
    const std::vector<Group> rest = {
        {192, "fm", {25}},
        {196, "fm", {26}},
        {197, "rd", {25}},
        {198, "rd", {26}},
        {199, "rd", {1}},
        {200, "rd", {2}},
        {201, "rd", {3}},
        {202, "rd", {4}},
        {203, "rd", {5}},
        {204, "rd", {6}},
        {205, "rd", {7}},
        {206, "rd", {8}},
        {207, "rd", {9}},
        {208, "rd", {10}},
        {209, "rd", {11}},
        {210, "rd", {12}},
        {211, "rd", {13}},
        {212, "rd", {14}},
        {213, "rd", {15}},
        {214, "rd", {16}},
        {215, "rd", {17}},
        {216, "rd", {18}},
        {217, "rd", {19}},
        {218, "rd", {20}},
        {219, "rd", {21}},
        {220, "rd", {22}},
        {221, "rd", {23}},
        {222, "rd", {27}},
        {223, "rd", {28}},
        {224, "rd", {29}},
        {225, "rd", {30}},
        {226, "rd", {31}},
        {227, "rd", {32}},
        {228, "rd", {33}},
        {229, "rd", {34}},
        {238, "zd", {}},
        {240, "fm", {35, 2}},
        {241, "fm", {35, 5, 4}},
        {243, "fm", {36, 1}},
        {244, "fm", {36, 35}},
        {246, "fm", {37, 20, 18, 16}},
        {248, "fm", {38, 17, 15, 19}},
        {250, "fm", {39, 14}},
        {251, "fm", {39, 37, 12, 13}},
        {252, "fm", {39, 36}},
        {254, "fm", {40, 7, 6}},
        {256, "fm", {41, 40}},
        {258, "fm", {42, 9, 8}},
        {260, "fm", {43, 42}},
        {262, "fm", {44, 3, 40, 42}},
        {263, "fm", {24, 44}},
        {264, "rd", {24}},
        {266, "fm", {45, 22, 23}},
        {268, "fm", {46, 22, 23}},
        {270, "fm", {47, 45, 23}},
        {272, "fm", {48, 45}},
        {274, "fm", {49, 16, 37}},
        {276, "fm", {50, 18, 37}},
        {278, "fm", {51, 20, 37}},
        {280, "fm", {52, 15, 38}},
        {282, "fm", {53, 17, 38}},
        {284, "fm", {54, 19, 38}},
        {286, "fm", {55, 36}},
        {288, "fm", {56, 11, 36}},
        {290, "fm", {57, 56}},
        {292, "fm", {58, 13, 22}},
        {294, "fm", {59, 58}},
        {296, "fm", {60, 58}},
        {298, "fm", {61, 23}},
        {300, "fm", {62, 61}},
        {302, "fm", {63, 61}},
        {304, "fm", {64, 59}},
        {306, "fm", {65, 56, 22, 13}},
        {308, "fm", {66, 22, 12}},
        {310, "fm", {67, 66, 37, 22, 13}},
        {312, "fm", {68, 67}},
        {314, "fm", {69, 35}},
        {316, "fm", {70, 7, 40}},
        {318, "fm", {71, 9, 42}},
        {320, "fm", {72, 5, 35}},
        {322, "fm", {73, 21}},
        {324, "fm", {74, 40}},
        {326, "fm", {75, 14}},
        {328, "fm", {76, 55, 56, 10}},
        {330, "fm", {77, 36, 11}},
        {332, "fm", {78, 40, 42, 36, 22, 13, 23}},
        {334, "fm", {79, 27}},
        {336, "fm", {80, 79, 74}},
        {337, "fm", {80, 79, 74}},
        {339, "fm", {81, 74, 80}},
        {341, "fm", {82, 79, 28, 74}},
        {343, "fm", {83}},
        {344, "fm", {83, 82, 80, 74}},
        {345, "ds", {81}},
        {346, "wr", {81}},
        {349, "fm", {84}},
        {350, "fm", {84, 2}},
        {352, "fm", {85}},
        {353, "fm", {85, 35}},
        {355, "fm", {86}},
        {356, "fm", {86, 22}},
        {358, "fm", {87}},
        {359, "fm", {87, 13}},
        {361, "fm", {88, 36, 35}},
        {363, "fm", {89, 11, 3, 36, 39, 35, 14, 7, 17, 6, 18, 9, 19, 8, 20, 5, 15, 4, 16, 22, 12, 21, 23, 40, 42}},
        {364, "wr", {88}},
        {365, "wr", {89}},
        {464, "fm", {90, 14}},
        {466, "fm", {91, 4, 16, 18, 20, 12}},
        {468, "fm", {92, 15, 17, 19}},
        {470, "fm", {93, 5, 7, 92}},
        {472, "fm", {94, 21}},
        {474, "fm", {95, 73}},
        {476, "fm", {96, 91, 22}},
        {478, "fm", {97, 22}},
        {480, "fm", {98, 13, 22}},
        {482, "fm", {99, 22}},
        {484, "fm", {100, 23, 21, 47}},
        {486, "fm", {101, 47, 73}},
        {488, "fm", {102, 47, 23}},
        {490, "fm", {103, 47, 23}},
        {492, "fm", {104, 47, 23}},
        {494, "fm", {105, 35}},
        {496, "fm", {106, 29, 52, 72}},
        {498, "fm", {107, 29, 72, 52}},
        {500, "fm", {108, 5, 15, 29, 72, 8, 6, 96}},
        {502, "fm", {109, 5, 15, 29, 72, 9, 93}},
        {504, "fm", {110, 29, 72, 49}},
        {506, "fm", {111, 29, 49, 72}},
        {508, "fm", {112, 108, 29, 72, 4, 16}},
        {510, "fm", {113, 109, 4, 16, 29, 72}},
        {512, "fm", {114, 35, 14, 84}},
        {514, "fm", {115, 35, 14, 84, 31, 69}},
        {516, "fm", {116, 35, 14, 84, 31, 69}},
        {518, "fm", {117, 114, 4, 16, 5, 15, 85}},
        {520, "fm", {118, 4, 16, 5, 15, 85, 114}},
        {522, "fm", {119, 42, 43}},
        {524, "fm", {120, 42}},
        {526, "fm", {121, 42, 43}},
        {528, "fm", {122, 42}},
        {530, "fm", {123, 9, 19, 29, 71, 112, 42, 43}},
        {532, "fm", {124, 113, 9, 19, 29, 71, 42, 43}},
        {534, "fm", {125, 9, 19}},
        {536, "fm", {126, 123, 8, 20, 29, 71, 42, 43}},
        {538, "fm", {127, 8, 20, 29, 71, 124, 42, 43}},
        {540, "fm", {128, 125, 8, 20}},
        {542, "fm", {129, 82, 40}},
        {544, "fm", {130, 83, 40}},
        {546, "fm", {131, 82, 40}},
        {548, "fm", {132, 6, 18, 82}},
        {550, "fm", {133, 6, 18, 83, 29}},
        {552, "fm", {134, 6, 18, 82}},
        {554, "fm", {135, 132, 7, 17, 82}},
        {556, "fm", {136, 133, 7, 17, 83, 29}},
        {558, "fm", {137, 134, 7, 17, 82}},
    };
    g.insert(g.end(), rest.begin(), rest.end());
    return g;
  }();
  return t;
}

const std::vector<ReadDef>& reads() {
  static const std::vector<ReadDef> t = {
      {197, 25, 0, 't', "F025", "F025", 'n', 'y', 'n'},
      {198, 26, 0, 't', "F026", "F026", 'n', 'y', 'n'},
      {199, 1, 2, 'h', "D001", "    ", 'y', 'y', 'y'},
      {200, 2, 2, 'h', "D002", "    ", 'y', 'y', 'y'},
      {201, 3, 2, 'h', "D003", "    ", 'y', 'y', 'y'},
      {202, 4, 2, 'h', "D004", "    ", 'y', 'y', 'y'},
      {203, 5, 2, 'h', "D005", "    ", 'y', 'y', 'y'},
      {204, 6, 2, 'h', "D006", "    ", 'y', 'y', 'y'},
      {205, 7, 2, 'h', "D007", "    ", 'y', 'y', 'y'},
      {206, 8, 2, 'h', "D008", "    ", 'y', 'y', 'y'},
      {207, 9, 2, 'h', "D009", "    ", 'y', 'y', 'y'},
      {208, 10, 2, 'h', "D010", "    ", 'y', 'y', 'y'},
      {209, 11, 2, 'h', "D011", "    ", 'y', 'y', 'y'},
      {210, 12, 2, 'h', "D012", "    ", 'y', 'y', 'y'},
      {211, 13, 2, 'h', "D013", "    ", 'y', 'y', 'y'},
      {212, 14, 2, 'h', "D014", "    ", 'y', 'y', 'y'},
      {213, 15, 2, 'h', "D015", "    ", 'y', 'y', 'y'},
      {214, 16, 2, 'h', "D016", "    ", 'y', 'y', 'y'},
      {215, 17, 2, 'h', "D017", "    ", 'y', 'y', 'y'},
      {216, 18, 2, 'h', "D018", "    ", 'y', 'y', 'y'},
      {217, 19, 2, 'h', "D019", "    ", 'y', 'y', 'y'},
      {218, 20, 2, 'h', "D020", "    ", 'y', 'y', 'y'},
      {219, 21, 2, 'h', "D021", "    ", 'y', 'y', 'y'},
      {220, 22, 2, 'h', "D022", "    ", 'y', 'y', 'y'},
      {221, 23, 2, 'h', "D023", "    ", 'y', 'y', 'y'},
      {222, 27, 2, 'h', "D027", "    ", 'y', 'n', 'y'},
      {223, 28, 2, 'h', "D028", "    ", 'y', 'n', 'y'},
      {224, 29, 2, 'h', "D029", "    ", 'y', 'n', 'y'},
      {225, 30, 2, 'h', "D030", "    ", 'y', 'n', 'y'},
      {226, 31, 2, 'h', "D031", "    ", 'y', 'n', 'y'},
      {227, 32, 2, 'h', "D032", "    ", 'y', 'n', 'y'},
      {228, 33, 2, 'h', "D033", "    ", 'y', 'n', 'y'},
      {229, 34, 2, 'h', "D034", "    ", 'y', 'n', 'y'},
      {264, 24, 0, 't', "F024", "F024", 'n', 'n', 'n'},
  };
  return t;
}

const std::vector<ShowDef>& shows() {
  static const std::vector<ShowDef> t = {
      {345, "ds", 81, 0, "    ", ""},
      {346, "wr", 81, 3, "R081", "COMPDEM check values"},
      {364, "wr", 88, 3, "R088", "PROFITS check values, zero on balanced data"},
      {365, "wr", 89, 3, "R089", "SURPLUS check values, zero on balanced data"},
  };
  return t;
}

const std::vector<int32_t>& data_coefficients() {
  static const std::vector<int32_t> t = [] {
    std::vector<int32_t> v;
    for (int32_t c = 1; c <= 23; ++c) v.push_back(c);
    for (int32_t c = 27; c <= 34; ++c) v.push_back(c);
    return v;
  }();
  return t;
}

std::string data_header(int32_t coef) {
  char b[8];
  std::snprintf(b, sizeof b, "D%03d", static_cast<int>(coef % 1000));
  return b;
}

namespace {
struct Label {
  int32_t coef;
  const char* text;
};
const Label kDataLabels[] = {
    {1, "EVOA resource income by area at owners' prices"},
    {2, "EVFA resource payments by activity at users' prices"},
    {3, "SAVE saving by area"},
    {4, "VDFA domestic wares bought by activities, users' prices"},
    {5, "VIFA imported wares bought by activities, users' prices"},
    {6, "VDPA domestic wares bought by households, users' prices"},
    {7, "VIPA imported wares bought by households, users' prices"},
    {8, "VDGA domestic wares bought by government, users' prices"},
    {9, "VIGA imported wares bought by government, users' prices"},
    {10, "VKB stock at the start of the period"},
    {11, "VDEP wear of stock in the period"},
    {12, "VXMD shipments by ware, source, destination at source market prices"},
    {13, "VST sales of wares to carriage services"},
    {14, "VFM resource payments by activity at market prices"},
    {15, "VIFM imported wares bought by activities, market prices"},
    {16, "VDFM domestic wares bought by activities, market prices"},
    {17, "VIPM imported wares bought by households, market prices"},
    {18, "VDPM domestic wares bought by households, market prices"},
    {19, "VIGM imported wares bought by government, market prices"},
    {20, "VDGM domestic wares bought by government, market prices"},
    {21, "VIMS shipments at destination market prices"},
    {22, "VXWD shipments at border prices leaving the source"},
    {23, "VIWS shipments at border prices entering the destination"},
    {27, "C00027 household demand parameter"},
    {28, "C00028 household spending weight"},
    {29, "C00029 substitution parameter, domestic against imported"},
    {30, "C00030 substitution parameter between sources"},
    {31, "C00031 substitution parameter between resources"},
    {32, "C00032 transformation parameter of tied resources"},
    {33, "C00033 stock adjustment parameter"},
    {34, "C00034 weight of the global return"},
};
}  // namespace

std::string coefficient_label(int32_t coef) {
  for (const Label& l : kDataLabels)
    if (l.coef == coef) return l.text;
  return std::string("coefficient ") + coefficients()[static_cast<size_t>(coef - 1)].name;
}

bool needed_in_simulation(int32_t c) {
  // The coefficients that equation, backsolve and update code reads, and
  // C00027, a parameter read from the data at the first step only (no
  // update array) whose value ALPHA's formula takes at every later step:
  // a start from saved Equations and BCV files reads no data, so its
  // later steps have it only from the BCV file, which holds the
  // coefficients marked here.  The backward walk of the statement
  // selection then requires their inputs.
  static const int32_t ranges[][2] = {{1, 37},    {39, 65},   {67, 78},   {82, 87},
                                      {90, 90},   {94, 95},   {97, 107},  {110, 111},
                                      {114, 122}, {126, 131}, {135, 137}};
  for (const auto& r : ranges)
    if (c >= r[0] && c <= r[1]) return true;
  return false;
}

bool has_update_array(int32_t c) { return (c >= 1 && c <= 23) || c == 25 || c == 26; }

const std::vector<int32_t>& update_record_reads() {
  static const std::vector<int32_t> t = {1,  2,  26, 27, 28, 29, 30, 31, 32, 33, 3,  4,
                                         7,  6,  9,  8,  11, 10, 5,  12, 13, 14, 15, 16,
                                         17, 18, 19, 20, 21, 22, 23, 24, 25, 34};
  return t;
}

int32_t cstn_length() {
  int32_t n = 0;
  for (const auto& c : coefficients()) n += static_cast<int32_t>(c.sets.size());
  return n;
}
int32_t vstn_length() {
  int32_t n = 0;
  for (const auto& v : variables()) n += static_cast<int32_t>(v.sets.size());
  return n;
}
int32_t estn_length() {
  int32_t n = 0;
  for (const auto& e : equations()) n += static_cast<int32_t>(e.sets.size());
  return n;
}
int32_t csri_length() {
  int32_t n = 0;
  for (const auto& g : active_groups()) n += static_cast<int32_t>(g.entries.size());
  return n;
}
int32_t condensed_variables() {
  int32_t n = 0;
  for (const auto& v : variables()) n += v.status == 'c';
  return n;
}
int32_t kept_variables() {
  int32_t n = 0;
  for (const auto& v : variables()) n += v.status == 'c' || v.status == 'b';
  return n;
}
int32_t condensed_equations() {
  int32_t n = 0;
  for (const auto& e : equations()) n += e.status == 'c';
  return n;
}

}  // namespace qm::catalogue
