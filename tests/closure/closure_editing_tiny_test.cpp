// A closure of the tiny instance modified as a new user would do it, every
// answer taken from a Stored-input file: the closure driver takes the
// standard closure from an Environment file, the user modifies it (v059
// endogenous, v100 exogenous), saves it under a new name and finishes; the
// saved file reads back as the changed closure.
#include <fstream>

#include "closure/closure_driver.hpp"
#include "closure/environment_file.hpp"
#include "closure_fixture.hpp"
#include "files/unit_io.hpp"
#include "runctl/run_control.hpp"
#include "tiny_instance.hpp"

namespace qm::closuretest {
namespace {

// Keeps the variables with status 'c' in three parallel vectors, so one position gives the number,
// name and size of the same variable in every table handed to the driver.
class TinyClosureEditing : public ClosureTest {
protected:
  void SetUp() override {
    ASSERT_EQ(tiny.build(), "");
    KQSREC(false);
    KQSFPR(false);
    KQSCMF(false);
    const auto &vars = instance::variables();
    for (size_t k = 0; k < vars.size(); ++k) {
      if (vars[k].status != 'c')
        continue;
      // The stored number counts from 1 over all variables of the instance, so tables such as
      // tiny.varsize are read at v - 1.
      cond.push_back(static_cast<int32_t>(k + 1));
      names.push_back(vars[k].name);
      sizes.push_back(tiny.varsize[k]);
      total += sizes.back();
    }
  }
  void TearDown() override {
    ErrText e;
    // Stored input is ended before its unit is closed. Each unit is tested first, because a failed
    // assertion can leave the test before either one is connected.
    KQSSTI("n", 0, e);
    if (stored != 0 && unitio::connected(stored))
      unitio::close(stored);
    if (unit != 0 && unitio::connected(unit))
      unitio::close(unit);
    KQSREC(false);
    KQSFPR(true);
    ClosureTest::TearDown();
  }
  // Gives a position counted from 0, or -1 for an unknown name. The caller must rule out -1 before
  // casting to size_t, where it would become a huge index.
  int32_t index_of(const std::string &name) const {
    for (size_t i = 0; i < names.size(); ++i)
      if (names[i] == name)
        return static_cast<int32_t>(i);
    return -1;
  }

  TinyModel tiny;
  std::vector<int32_t> cond, sizes;
  std::vector<std::string> names;
  int32_t total = 0, stored = 0, unit = 0;
};

TEST_F(TinyClosureEditing,
       StandardClosureModifiedSavedAndUsedFromAStoredInputFile) {
  const int32_t nvar = static_cast<int32_t>(cond.size());
  std::vector<std::vector<int32_t>> exo_of, end_of;
  for (int32_t v : cond) {
    const std::vector<int32_t> &exo =
        tiny.exogenous[static_cast<size_t>(v - 1)];
    std::vector<int32_t> rest;
    // Collects the complement in increasing order: size 3 with exogenous {2} gives {1, 3}.
    // binary_search needs exo to be sorted.
    for (int32_t k = 1; k <= tiny.varsize[static_cast<size_t>(v - 1)]; ++k)
      if (!std::binary_search(exo.begin(), exo.end(), k))
        rest.push_back(k);
    exo_of.push_back(exo);
    end_of.push_back(rest);
  }
  const int32_t iv059 = index_of("v059"), iv100 = index_of("v100");
  ASSERT_GE(iv059, 0);
  ASSERT_GE(iv100, 0);
  ASSERT_EQ(exo_of[static_cast<size_t>(iv059)].size(),
            1u); // exogenous in the standard closure
  ASSERT_EQ(end_of[static_cast<size_t>(iv100)].size(), 1u); // endogenous there
  const CharArray cnames = names15(names);
  {
    const List exo = make_list(sizes, exo_of, 400),
               end = make_list(sizes, end_of, 400);
    const int32_t u = binary("std.en4", unitio::Access::create);
    WREN4(u, "QM4471", 1, "tiny case, standard closure", nvar, cnames,
          cview(sizes), exo.cc(), end.cc(), 400, exo.t, exo.cl(), end.t,
          end.cl(), 8000, 30000, err);
    ASSERT_TRUE(err.blank()) << err.trimmed();
    // The file must be complete and closed before ENINI runs, because the driver opens it itself
    // by the name in the answers.
    close(u);
  }
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before it is opened for reading below. The names std and changed carry no suffix; the
  // driver is given .en4 in envsuffix.
  std::ofstream("answers.sti", std::ios::binary)
      << "e\ne\nstd\nm\nsn v059\nsx v100\nsave\nchanged\nf\nu\n";
  KQUNIT("new", stored, err);
  ASSERT_EQ(unitio::open(stored, "answers.sti", unitio::Access::read,
                         unitio::Form::formatted),
            0);
  KQSSTI("u", stored, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();

  KQUNIT("new", unit, err);
  List exo(nvar, 400), end(nvar, 400);
  std::vector<int32_t> offsets(static_cast<size_t>(nvar), 0);
  Text<512> fname;
  ClosureInputs in;
  in.caller = "zv";
  in.NVAR = nvar;
  in.names = &cnames;
  in.sizes = cview(sizes);
  // The number of endogenous components a complete closure has. One component becomes endogenous
  // and one exogenous, so the modified closure still meets it.
  in.required = total - tiny.total_exogenous;
  in.modelname = "QM4471";
  in.version = 1;
  in.identifier = "tiny case, modified closure";
  in.unit = unit;
  in.envsuffix = ".en4";
  in.lusuffix = ".lu4";
  in.slnsuffix = ".sl4";
  in.mmlist = 400;
  in.mmcomp = 1000;
  in.mmncol = 400;
  ClosureOutputs o;
  // The choice lists refer to the storage of exo and end but carry their own T. After the call the
  // counts are therefore read from exo.counts and the total from o.exo.T, while exo.t stays 0.
  o.exo = ChoiceList{exo.c(), 0, exo.l()};
  o.end = ChoiceList{end.c(), 0, end.l()};
  o.offsets = view(offsets);
  o.filename = fname;
  ENINI(in, o, err);
  ASSERT_TRUE(err.blank()) << err.trimmed() << out();
  EXPECT_TRUE(printed("(Starting modifying your current closure.)")) << out();
  EXPECT_TRUE(printed("(Environment saved.)")) << out();
  EXPECT_TRUE(printed("(Finished specifying closure.)")) << out();
  EXPECT_TRUE(printed("\n (Completed specifying a closure.)")) << out();
  EXPECT_FALSE(o.gaveup);

  // The closure in use and the one saved: v059 endogenous, v100 exogenous.
  exo_of[static_cast<size_t>(iv059)].clear();
  // Component 1 stands for the whole of a one-component variable, so make_list records a count of
  // 1 and adds no list entry.
  end_of[static_cast<size_t>(iv059)] = {1};
  exo_of[static_cast<size_t>(iv100)] = {1};
  end_of[static_cast<size_t>(iv100)].clear();
  const List want_exo = make_list(sizes, exo_of, 400),
             want_end = make_list(sizes, end_of, 400);
  EXPECT_EQ(exo.counts, want_exo.counts);
  EXPECT_EQ(end.counts, want_end.counts);
  EXPECT_EQ(o.exo.T, want_exo.t);
  EXPECT_EQ(o.end.T, want_end.t);

  // Reads into separate lists on another unit, so these checks rest on the file and not on what
  // ENINI left in memory.
  const int32_t u = binary("changed.en4", unitio::Access::read);
  Text<8> model;
  Text<60> ident;
  int32_t version = 0, n = 0;
  CharArray rnames(15, {{1, nvar}});
  std::vector<int32_t> rsizes(static_cast<size_t>(nvar), 0);
  List rexo(nvar, 400), rend(nvar, 400);
  RDEN4(u, model, version, ident, nvar, "NUMCVC", 1000, "MMCOMP", n, rnames,
        view(rsizes), rexo.c(), rend.c(), 400, "MMLIST", rexo.t, rexo.l(),
        rend.t, rend.l(), false, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_EQ(ident.trimmed(), "tiny case, modified closure");
  EXPECT_EQ(n, nvar);
  EXPECT_EQ(rexo.counts, want_exo.counts);
  EXPECT_EQ(rend.counts, want_end.counts);
  // used() cuts the list at t, so the spare places up to the capacity of 400 take no part in the
  // comparison.
  EXPECT_EQ(rexo.used(), want_exo.used());
  EXPECT_EQ(rend.used(), want_end.used());
}

} // namespace
} // namespace qm::closuretest
