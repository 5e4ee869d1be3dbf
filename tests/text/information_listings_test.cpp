// The Set/Variable Information and Closure Information listings.
#include "text/information_listings.hpp"

#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display_fixture.hpp"

namespace qm {
namespace {

using testsupport::contains;
using V = std::vector<std::string>;

// Two sets and four variables: x (c, COM), sc (s, scalar), y (B, COM x
// REG), z (b, REG).
struct Model {
  // The tables below hold addresses of members of this same object, so a Model must stay where it
  // was built. It cannot be copied, because SmallSets cannot.
  texttest::SmallSets s;
  CharArray stlb{80, {4}};
  CharArray names{15, {4}}, status{1, {4}}, labels{80, {4}}, types{1, {4}};
  // Products of the sizes of the argument sets: x has 3, the scalar 1, y has 3 x 2 = 6 and z has
  // 2.
  int32_t sizes[4] = {3, 1, 6, 2};
  int32_t nargs[4] = {1, 0, 2, 1};
  // The argument sets of the variables one after another, nargs telling how many belong to each: 1
  // for x, none for sc, 1 and 2 for y, 2 for z.
  int32_t args[4] = {1, 1, 2, 2};
  int32_t exo[1] = {1};
  int32_t exlst[1] = {2};
  int32_t small[1] = {2}, big[1] = {1};
  ListingSets sets;
  ListingVariables vars;
  ListingSubsets subsets;

  Model() {
    const char* n[] = {"x", "sc", "y", "z"};
    const char* st[] = {"c", "s", "B", "b"};
    for (int32_t j = 1; j <= 4; ++j) {
      names(j).assign(n[j - 1]);
      status(j).assign(st[j - 1]);
      labels(j).assign(std::string("label of ") + n[j - 1]);
      types(j).assign("p");
      stlb(j).assign("a set");
    }
    sets = ListingSets{4, 4, &s.stnm, s.ssz, &stlb, &s.kinds, s.elad, 7, &s.stel};
    vars = ListingVariables{4, &names, sizes, &status, nargs, &labels, 4, args};
    subsets = ListingSubsets{1, 1, small, big};
  }
};

struct Listing : ::testing::Test {
  coretest::Screen screen;
  Model m;
  // The process number keeps test programs that run at the same time from using one another's
  // file.
  std::string name = "listing_test_" + std::to_string(::getpid()) + ".txt";
  ~Listing() override { unitio::remove_file(name); }

  // Writes the listing with ZVWCLI, adds the section of other variables with VNCSVI and returns
  // the lines. The file must be closed before it is read back. A unit of 0 means that no file is
  // open, and the result is empty.
  V write(CChr action, int32_t dbvcsn, ErrText& err, ReportedVariables& rep) {
    int32_t unit = 0;
    ZVWCLI(action, name, unit, m.sets, m.vars, m.exo, rep, dbvcsn, m.types, 1,
           Arr<const int32_t>(m.exlst, 1), m.subsets, err);
    if (unit == 0) return {};
    if (!isfatal(err)) VNCSVI("svi", unit, m.vars, err);
    unitio::close(unit);
    // A separate error text, so that releasing the unit cannot change the err that the test
    // examines.
    ErrText e;
    KQUNIT("end", unit, e);
    return testsupport::split_lines(testsupport::slurp(name));
  }
};

// The variables with status c and b, x and z, are reported; sc and y, with s and B, go into the
// added section under their own numbers 2 and 3. Its last line has the argument sets of y, as sc
// has none.
TEST_F(Listing, ListsTheReportedVariablesAndThenTheOthers) {
  ErrText err;
  ReportedVariables rep;
  const V l = write("cli", 175, err, rep);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_EQ(rep.n, 2);
  EXPECT_EQ(rep.names(2).trimmed(), "z");
  EXPECT_EQ(rep.exo(1), 1);
  EXPECT_EQ(rep.exo(2), 0);
  EXPECT_EQ(rep.nargsets, 2);
  EXPECT_EQ(rep.argsets(2), 2);
  // The section itself.
  size_t at = 0;
  while (at < l.size() && l[at] != "#NCVARIABLES") ++at;
  // Also stops the test when the heading was not found, before the five lines are taken out.
  ASSERT_LT(at + 4, l.size());
  EXPECT_EQ(V(l.begin() + static_cast<long>(at), l.begin() + static_cast<long>(at) + 5),
            (V{"#NCVARIABLES", "    2", "    2 sc                       1     0 slabel of sc",
               "    3 y                        6     2 slabel of y", "    1    2"}));
  EXPECT_TRUE(contains(screen.out, "Closure Information file is"));
  EXPECT_TRUE(contains(l[0] + l[1], "#SETS"));
}

TEST_F(Listing, EveryVariableReportedGivesACountOfZero) {
  // Gives x and y the status c and the other two b, so none is left for the section, which is
  // still written with its count.
  for (int32_t j = 1; j <= 4; ++j) m.status(j).assign(j % 2 ? "c" : "b");
  ErrText err;
  ReportedVariables rep;
  const V l = write("svi", 175, err, rep);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  ASSERT_GE(l.size(), 2u);
  EXPECT_EQ(V(l.end() - 2, l.end()), (V{"#NCVARIABLES", "    0"}));
  EXPECT_TRUE(contains(screen.out, "Set/Variable Information file is"));
}

TEST_F(Listing, RefusesWhatItCannotDo) {
  ErrText err;
  ReportedVariables rep;
  write("svi", 1, err, rep);
  EXPECT_EQ(err.trimmed(), "E-DBVCSN error");
  // The same err serves several calls, so it is cleared to keep an old code from passing for a new
  // one.
  err.blank_out();
  write("xyz", 175, err, rep);
  EXPECT_EQ(err.trimmed(), "E-Unexpected ACTION xyz");
  err.blank_out();
  VNCSVI("cli", 0, m.vars, err);
  EXPECT_EQ(err.trimmed(), "E-Unexpected ACTION");
  err.blank_out();
  unitio::remove_file(name);  // the refused calls may have made the file
  name = "no_such_dir_" + std::to_string(::getpid()) + "/x.txt";
  // Starts at a number other than 0, so the check at the end shows that a failed opening sets the
  // unit to 0.
  int32_t unit = 7;
  ZVWCLI("svi", name, unit, m.sets, m.vars, m.exo, rep, 175, m.types, 1,
         Arr<const int32_t>(m.exlst, 1), m.subsets, err);
  EXPECT_EQ(err.trimmed(), "E-Unable to open Closure Info file");
  EXPECT_EQ(unit, 0);
}

}  // namespace
}  // namespace qm
