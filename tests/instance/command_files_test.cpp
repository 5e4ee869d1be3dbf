// The example Command files: they pass the program's Command-file reader,
// the bundled examples are the generator's texts, and the standard closure
// they give is as large as a valid closure must be for every size.
#include <algorithm>
#include <fstream>
#include <sstream>

#include "cmdfile/command_file.hpp"
#include "cmdfile/debug_options.hpp"
#include "command_files.hpp"
#include "files/unit_io.hpp"
#include "instance_fixture.hpp"
#include "model/command_store.hpp"
#include "model_tables.hpp"
#include "support/file_bytes.hpp"
#include "synthetic_data.hpp"

namespace qm::instancetest {
namespace {

using testsupport::slurp;

class CommandFilesTest : public InstanceTest {
protected:
  void TearDown() override {
    KQCM::CMCH.deallocate();
    KQCM::CMST.deallocate();
    KQCM::CMEN.deallocate();
    KQCM::NCM = KQCM::MMCM = KQCM::MMCMCH = 0;
    InstanceTest::TearDown();
  }
  // The main program's reading of a Command file: the counting pass, the
  // store sized from it, the storing pass that checks every statement.
  void read_command_file(const std::string& path) {
    int32_t u = 0;
    KQUNIT("new", u, err);
    bool ok = false;
    OPFLPN(u, path, "old", "formatted", ok, err);
    ASSERT_TRUE(ok) << path;
    for (int32_t& d : ZVDEBG::DEBG) d = 0;
    KQALCM("p", 1, 1, err);
    ASSERT_FALSE(isfatal(err));
    ZVRCMF(u, KQCM::MMCMCH, "MMCMCH", KQCM::CMCH.view(), KQCM::MMCM, "MMCM", KQCM::CMST.view(),
           KQCM::CMEN.view(), KQCM::NCM, true, ZVDEBG::kSize, ZVDEBG::table(), err);
    ASSERT_FALSE(isfatal(err)) << path << " " << err.trimmed();
    KQALCM("d", KQCM::NCM, KQCM::CMST(1), err);
    ASSERT_FALSE(isfatal(err));
    ZVRCMF(u, KQCM::MMCMCH, "MMCMCH", KQCM::CMCH.view(), KQCM::MMCM, "MMCM", KQCM::CMST.view(),
           KQCM::CMEN.view(), KQCM::NCM, false, ZVDEBG::kSize, ZVDEBG::table(), err);
    EXPECT_FALSE(isfatal(err)) << path << " " << err.trimmed() << "\n" << out;
    if (unitio::connected(u)) unitio::close(u);
    KQUNIT("end", u, err);
  }
};

// Those of tiny (one builder) and shape (two: an element argument in the
// closure).
TEST_F(CommandFilesTest, GeneratedCommandFilesPassTheReader) {
  for (const char* casename : {"tiny", "shape"}) {
    instance::CaseDef c;
    ASSERT_TRUE(instance::preset_case(casename, c));
    ErrText e;
    instance::write_command_files(casename, dir, e, c.n9);
    ASSERT_FALSE(isfatal(e)) << e.trimmed();
    for (const std::string& name : instance::command_file_names(casename)) {
      SCOPED_TRACE(name);
      read_command_file(name);
      if (HasFatalFailure()) return;
      KQCM::CMCH.deallocate();
      KQCM::CMST.deallocate();
      KQCM::CMEN.deallocate();
      KQCM::NCM = KQCM::MMCM = KQCM::MMCMCH = 0;
    }
  }
}

// The bundled examples are the generator's texts for the tiny case with the
// data base under ../build/examples/, and the Stored-input file names the
// check run.
TEST_F(CommandFilesTest, BundledExamplesAreTheGeneratorsTexts) {
  const std::string ex = std::string(QM_SOURCE_DIR) + "/examples/";
  EXPECT_EQ(slurp(ex + "example.cmf"), instance::check_command_file("tiny", "../build/examples/", "example"));
  EXPECT_EQ(slurp(ex + "example-sim.cmf"),
            instance::simulation_command_file("tiny", "../build/examples/", "example-sim"));
  EXPECT_EQ(slurp(ex + "example.sti"), "cmf\nexample.cmf\n");
  // The example of the extra statements is the check run with them added.
  const std::string check = slurp(ex + "example.cmf");
  EXPECT_EQ(slurp(ex + "example-extra.cmf").substr(0, check.size()), check);
}

// The standard closure of every preset names existing variables, sets and
// builders, and makes as many components exogenous as a valid closure
// needs: the components of the condensed variables less the rows of the
// condensed equations (section 11's counts).  An element argument
// ("bild02") stands for one position.
TEST_F(CommandFilesTest, StandardClosureHasTheRightSize) {
  const auto& vars = instance::variables();
  const auto var_of = [&](const std::string& n) -> int32_t {
    for (size_t k = 0; k < vars.size(); ++k)
      if (n == vars[k].name) return static_cast<int32_t>(k + 1);
    return 0;
  };
  const auto set_of = [&](const std::string& n) -> int32_t {
    for (size_t k = 0; k < instance::sets().size(); ++k)
      if (n == instance::sets()[k].name) return static_cast<int32_t>(k + 1);
    return 0;
  };
  struct Count {
    const char* name;
    int64_t components, rows;  // 0: not compared
  };
  for (const Count& want : {Count{"tiny", 304, 197}, Count{"shape", 1128, 605},
                            Count{"bench-m", 90682, 28301}, Count{"bench-l", 1222152, 309611},
                            Count{"bench-xl", 4152732, 1005831}, Count{"builders", 0, 0}}) {
    SCOPED_TRACE(want.name);
    instance::CaseDef c;
    if (std::string(want.name) == "builders") {
      // Five builders: four element arguments, on two lines.
      c.name = want.name;
      c.n1 = 2;
      c.n9 = 5;
    } else {
      ASSERT_TRUE(instance::preset_case(want.name, c));
    }
    instance::DataBase db;
    ASSERT_EQ(instance::generate(c, db), "");
    const std::string text = instance::simulation_command_file(want.name, "", "x", c.n9);
    EXPECT_NE(text.find(instance::standard_closure(c.n9)), std::string::npos);
    const size_t at = text.find("exogenous ");
    ASSERT_NE(at, std::string::npos);
    std::istringstream words(text.substr(at + 10, text.find(';', at) - at - 10));
    std::vector<std::string> items;
    for (std::string w; words >> w;) items.push_back(w);
    const auto comps = [&](const std::vector<int32_t>& sets) {
      int64_t n = 1;
      for (int32_t s : sets) n *= db.size[static_cast<size_t>(s)];
      return n;
    };
    int64_t components = 0, rows = 0, exogenous = 0;
    for (const auto& v : vars)
      if (v.status == 'c') components += comps(v.sets);
    for (const auto& e : instance::equations())
      if (e.status == 'c') rows += comps(e.sets);
    int32_t builders = 0;
    for (const std::string& item : items) {
      const size_t p = item.find('(');
      const int32_t v = var_of(item.substr(0, p));
      ASSERT_GT(v, 0) << item;
      const auto& var = vars[static_cast<size_t>(v - 1)];
      EXPECT_EQ(var.status, 'c') << item;
      if (p == std::string::npos) {
        exogenous += comps(var.sets);
        continue;
      }
      // Arguments: one set or quoted element per argument of the variable.
      int64_t n = 1;
      int32_t nargs = 0;
      std::string args = item.substr(p + 1, item.size() - p - 2);
      for (size_t q = 0; q <= args.size(); ++nargs) {
        const size_t comma = std::min(args.find(',', q), args.size());
        const std::string arg = args.substr(q, comma - q);
        q = comma + 1;
        if (arg.front() == '"') {
          // An element of the variable's set at this argument: a builder
          // other than the first, at the BUILDER places of qo's OUTPUT.
          const std::string el = arg.substr(1, arg.size() - 2);
          EXPECT_EQ(item.substr(0, p), "qo") << item;
          const auto& names = db.names[9];
          EXPECT_NE(std::find(names.begin(), names.end(), el), names.end()) << item;
          EXPECT_NE(el, instance::element_name("bild", 1, c.n9)) << item;
          ++builders;
          continue;
        }
        const int32_t s = set_of(arg);
        EXPECT_GT(s, 0) << item;
        n *= db.size[static_cast<size_t>(s)];
      }
      EXPECT_EQ(static_cast<size_t>(nargs), var.sets.size()) << item;
      exogenous += n;
    }
    EXPECT_EQ(builders, c.n9 - 1);
    if (want.components != 0) {
      EXPECT_EQ(components, want.components);
      EXPECT_EQ(rows, want.rows);
    }
    EXPECT_EQ(exogenous, components - rows);
  }
}

}  // namespace
}  // namespace qm::instancetest
