// A file made for a unit whose tables are then refused memory (the test
// program's allocation functions, refusing_allocator.hpp): the open fails
// with ENOMEM and leaves no empty file under the name.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <new>
#include <string>

#include "files/unit_io.hpp"
#include "refusing_allocator.hpp"
#include "support/scratch_dirs.hpp"

namespace {

namespace fs = std::filesystem;
namespace refusing = qm::refusing;
namespace unitio = qm::unitio;

int64_t g_refused = 1;

// The tables of a unit refused memory once its file is made: the open fails
// with ENOMEM and the file does not stay under the name.  Each allocation
// of the open refused in turn, until one beyond the open.
void refuse_next(const std::string&) { refusing::refuse(g_refused, false); }

TEST(RefusedMemoryOpen, AFileMadeForAUnitRefusedMemoryIsNotLeft) {
  const std::string dir = qm::testsupport::make_temp_dir("qm_refused_open_");
  int refused = 0;
  for (int64_t n = 1; n <= 40; ++n) {
    const std::string name = dir + "/made-" + std::to_string(n) + ".rdt";
    for (const unitio::Access a : {unitio::Access::create_excl, unitio::Access::create}) {
      g_refused = n;
      unitio::set_make_hook(refuse_next);
      int32_t st = 0;
      bool thrown = false;
      try {
        st = unitio::open(71, name, a, unitio::Form::unformatted);
      } catch (const std::bad_alloc&) {
        thrown = true;
      }
      unitio::set_make_hook(nullptr);
      refusing::disarm();
      if (st == 0 && !thrown) {
        EXPECT_TRUE(unitio::connected(71));
        EXPECT_TRUE(unitio::exists(name));
        unitio::close(71, true);
        continue;
      }
      ++refused;
      EXPECT_FALSE(thrown) << "allocation " << n << " refused: the open threw";
      EXPECT_EQ(st, ENOMEM) << n;
      EXPECT_FALSE(unitio::connected(71)) << n;
      EXPECT_FALSE(unitio::exists(name)) << "allocation " << n << " refused left " << name;
    }
  }
  EXPECT_GT(refused, 0);
  std::error_code ec;
  fs::remove_all(dir, ec);
}

}  // namespace
