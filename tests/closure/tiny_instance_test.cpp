// The tiny case of the model instance under the standard closure: its
// Environment file read back and written again byte for byte, and its two
// information files against the golden files in golden/ (set the
// environment variable QM_WRITE_GOLDEN to write them anew after a
// deliberate change, then read the difference).
#include <cstdlib>

#include "closure/environment_file.hpp"
#include "closure/information_files.hpp"
#include "closure_fixture.hpp"
#include "support/file_bytes.hpp"
#include "tiny_instance.hpp"

namespace qm::closuretest {
namespace {

// Both tests start from the standard closure that TinyModel works out without the closure code.
// list_of turns it into the count and component lists that the file writers take, and the results
// are compared with the input or with stored text.
class TinyInstance : public ClosureTest {
protected:
  void SetUp() override { ASSERT_EQ(tiny.build(), ""); }

  // The component list of the chosen components of the given variables
  // (numbers 1..119), in their order.
  List list_of(const std::vector<int32_t>& vars, bool exogenous) const {
    std::vector<int32_t> sizes;
    std::vector<std::vector<int32_t>> chosen;
    for (int32_t v : vars) {
      const int32_t n = tiny.varsize[static_cast<size_t>(v - 1)];
      const std::vector<int32_t>& exo = tiny.exogenous[static_cast<size_t>(v - 1)];
      sizes.push_back(n);
      if (exogenous) {
        chosen.push_back(exo);
        continue;
      }
      // The endogenous components are those not in the exogenous list: with 4 components and {2,
      // 4} exogenous, {1, 3} remain. The binary search needs the list in ascending order, which
      // TinyModel ensures by sorting it and removing duplicates.
      std::vector<int32_t> rest;
      for (int32_t k = 1; k <= n; ++k)
        if (!std::binary_search(exo.begin(), exo.end(), k)) rest.push_back(k);
      chosen.push_back(rest);
    }
    // 400 is the room in the list, and the same number is passed to the routines that write and
    // read it.
    return make_list(sizes, chosen, 400);
  }
  // The variables whose status letter is one of `letters`, in model order.
  static std::vector<int32_t> variables_with(const std::string& letters) {
    // The numbers count from 1, as list_of expects them, so a user who indexes the model's
    // variables must subtract 1.
    std::vector<int32_t> v;
    const auto& vars = instance::variables();
    for (size_t k = 0; k < vars.size(); ++k)
      if (letters.find(vars[k].status) != std::string::npos) v.push_back(static_cast<int32_t>(k + 1));
    return v;
  }
  void compare_with_golden(const std::string& name, const std::string& text) {
    const std::string path = std::string(QM_CLOSURE_GOLDEN) + "/" + name;
    // The file is written before it is read back, so with the environment variable set the
    // comparison is with the text just made and says nothing about the earlier golden file.
    if (std::getenv("QM_WRITE_GOLDEN") != nullptr) testsupport::spit(path, text);
    EXPECT_EQ(text, testsupport::slurp(path)) << path;
  }

  TinyModel tiny;
};

TEST_F(TinyInstance, EnvironmentFileOfTheStandardClosureReadsBackAndRewritesTheSameBytes) {
  const std::vector<int32_t> cond = variables_with("c");
  ASSERT_EQ(cond.size(), 88u);
  const int32_t nvar = static_cast<int32_t>(cond.size());
  std::vector<std::string> names;
  std::vector<int32_t> sizes;
  int32_t components = 0;
  for (int32_t v : cond) {
    names.push_back(instance::variables()[static_cast<size_t>(v - 1)].name);
    sizes.push_back(tiny.varsize[static_cast<size_t>(v - 1)]);
    components += sizes.back();
  }
  const List exo = list_of(cond, true);
  const List end = list_of(cond, false);
  int32_t nexo = 0;
  for (int32_t c : exo.counts) nexo += c;
  // The 107 exogenous components leave 197 endogenous ones, the same split that the closure tests
  // expect.
  EXPECT_EQ(components, 304);
  EXPECT_EQ(nexo, 107);
  EXPECT_GT(exo.t, 0);  // qo is partly exogenous
  EXPECT_GT(end.t, 0);

  const CharArray cnames = names15(names);
  // The file is written, closed and only then opened for reading, so the reader sees all that was
  // written.
  int32_t u = binary("std.en4", unitio::Access::create);
  WREN4(u, "QM4471", 1, "tiny case, standard closure", nvar, cnames, cview(sizes), exo.cc(), end.cc(),
        400, exo.t, exo.cl(), end.t, end.cl(), 8000, 30000, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  close(u);

  u = binary("std.en4", unitio::Access::read);
  Text<8> model;
  Text<60> ident;
  int32_t version = 0, n = 0;
  // The reader gets room for all 119 variables of the model though only 88 are in the file. The
  // entries past n are not part of the result, so the comparisons below stop at nvar.
  CharArray rnames(15, {119});
  std::vector<int32_t> rsizes(119, 0);
  List rexo(119, 400), rend(119, 400);
  RDEN4(u, model, version, ident, 119, "NUMCVC", 1000, "MMCOMP", n, rnames, view(rsizes), rexo.c(),
        rend.c(), 400, "MMLIST", rexo.t, rexo.l(), rend.t, rend.l(), false, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  close(u);
  ASSERT_EQ(n, nvar);
  EXPECT_EQ(std::vector<int32_t>(rsizes.begin(), rsizes.begin() + nvar), sizes);
  EXPECT_EQ(std::vector<int32_t>(rexo.counts.begin(), rexo.counts.begin() + nvar), exo.counts);
  EXPECT_EQ(std::vector<int32_t>(rend.counts.begin(), rend.counts.begin() + nvar), end.counts);
  EXPECT_EQ(rexo.used(), exo.used());
  EXPECT_EQ(rend.used(), end.used());
  for (int32_t i = 1; i <= nvar; ++i) EXPECT_EQ(rnames(i).trimmed(), names[static_cast<size_t>(i - 1)]);

  // What was read, written again, is the same file.
  u = binary("again.en4", unitio::Access::create);
  // Uses only what was read, with the sizes cut to the n variables of the file. Anything the
  // reader lost or altered that goes into the file would show as a difference in the bytes.
  WREN4(u, model, version, ident, n, rnames, Arr<const int32_t>(rsizes.data(), n), rexo.cc(),
        rend.cc(), 400, rexo.t, rexo.cl(), rend.t, rend.cl(), 8000, 30000, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  close(u);
  EXPECT_EQ(file("again.en4"), file("std.en4"));
}

TEST_F(TinyInstance, InformationFilesMatchTheGoldenFiles) {
  // Sets, their element names one set after another.
  const auto& sets = instance::sets();
  const int32_t nsets = static_cast<int32_t>(sets.size());
  CharArray stnm(12, {nsets}), stlb(80, {nsets}), stelst(1, {nsets});
  std::vector<int32_t> ssz, elad;
  std::vector<std::string> elements;
  for (int32_t s = 1; s <= nsets; ++s) {
    stnm(s).assign(sets[static_cast<size_t>(s - 1)].name);
    stlb(s).assign(sets[static_cast<size_t>(s - 1)].label);
    stelst(s).assign("k");
    ssz.push_back(tiny.db.size[static_cast<size_t>(s)]);
    // The address of a set's first element is noted before its elements are added, and counts from
    // 1. If the first set had 3 elements, the second would start at 4.
    elad.push_back(static_cast<int32_t>(elements.size()) + 1);
    for (const std::string& e : tiny.db.names[static_cast<size_t>(s)]) elements.push_back(e);
  }
  CharArray stel(12, {static_cast<int64_t>(elements.size())});
  for (size_t k = 0; k < elements.size(); ++k) stel(static_cast<int64_t>(k + 1)).assign(elements[k]);

  // The listed variables: status c or b, renumbered.
  const std::vector<int32_t> listed = variables_with("cb");
  ASSERT_EQ(listed.size(), 112u);
  const int32_t nl = static_cast<int32_t>(listed.size());
  CharArray vnames(15, {nl}), vlabels(80, {nl}), vstatus(1, {nl}), vctp(1, {nl});
  std::vector<int32_t> nargs, ncomp, argsets;
  for (int32_t i = 1; i <= nl; ++i) {
    // i is the new number among the listed variables, and listed(i) gives the number in the whole
    // model. Both count from 1, so each lookup takes off 1.
    const auto& v = instance::variables()[static_cast<size_t>(listed[static_cast<size_t>(i - 1)] - 1)];
    vnames(i).assign(v.name);
    vlabels(i).assign(std::string("variable ") + v.name);
    vstatus(i).at(1) = v.status;
    vctp(i).at(1) = v.type;
    nargs.push_back(static_cast<int32_t>(v.sets.size()));
    ncomp.push_back(tiny.varsize[static_cast<size_t>(listed[static_cast<size_t>(i - 1)] - 1)]);
    argsets.insert(argsets.end(), v.sets.begin(), v.sets.end());
  }
  const List exo = list_of(listed, true);
  std::vector<int32_t> small, big;
  for (const auto& s : instance::subsets()) {
    small.push_back(s.small);
    big.push_back(s.big);
  }

  // Both actions get the same input, and each writes to a file of its own and has its own error
  // text, so one cannot affect the other.
  for (const char* action : {"cli", "svi"}) {
    SCOPED_TRACE(action);
    const int32_t u = run_.screen.open_file(132);
    ErrText e;
    ENWCLI(action, u, nsets, nsets, stnm, cview(ssz), stlb, stelst, cview(elad), stelst,
           static_cast<int32_t>(elements.size()), stel, 0, nl, nl, vnames, cview(nargs), vlabels,
           cview(ncomp), exo.cc(), static_cast<int32_t>(argsets.size()), cview(argsets), exo.cap(),
           exo.cl(), 1, vstatus, vctp, 1, 10, 10, cview(small), cview(big), e);
    ASSERT_TRUE(e.blank()) << e.trimmed();
    std::string text;
    // Each line gets a newline, the last one too, so the golden files must also end with one.
    for (const std::string& l : run_.screen.file_lines(u)) text += l + "\n";
    compare_with_golden(std::string("tiny-") + action + ".txt", text);
  }
}

}  // namespace
}  // namespace qm::closuretest
