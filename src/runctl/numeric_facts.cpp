// Basic numeric facts, basic character facts and the memory report.
#include "runctl/numeric_facts.hpp"

#include <cstdlib>
#include <string_view>

#include "runctl/errors.hpp"
#include "runctl/memory_limit.hpp"
#include "runctl/messages.hpp"
#include "runctl/number_text.hpp"

namespace qm {
namespace {

struct NumericFact {
  const char* key;
  int32_t value;
};

// In the order in which the keys are compared.
constexpr NumericFact kNumericFacts[] = {
    {"ff", 12},             // form-feed character
    {"mmrli", 8000},        // record limit, 4-byte words, integer records
    {"mmrlr", 8000},        // record limit, 4-byte words, real records
    {"mmrlch", 30000},      // record limit, characters, string records
    {"mmrdr", 200},         // values per record of the direct-access data work files
    {"tab", 9},             // tab character
    {"page width", 80},     // default printed page width
    {"page length", 58},    // default printed page length
    {"chprl", 4},           // bytes of one real
    {"chpi", 4},            // bytes of one integer
    {"machf", 6},           // decimal figures a 4-byte real holds
    {"mxrecl", 32000},      // record length of sequential files, bytes
    {"max read length", 512},           // longest line read at a prompt
    {"case-sensitive file names", 0},   // file names compared ignoring case
    {"ctrlz", 26},          // Ctrl-Z, ends text input
    {"dirsep", 92},         // directory separator of the suite's own platform
};

struct CharacterFact {
  const char* key;
  std::string_view value;
};

constexpr char kNonPrinting[] = {'\x01'};

constexpr CharacterFact kCharacterFacts[] = {
    {"npch", std::string_view(kNonPrinting, 1)},  // placeholder character
    {"max real", "3.39E38"},
    {"min real", "-3.39E38"},
    {"max int", "2147483647"},
    {"min int", "-2147483647"},
};

// The trial allocation of the memory estimate: 0 granted and freed, 1 not
// granted, 2 granted but not freed.  A block the machine could not give the
// tables (runctl/memory_limit.hpp) is not granted: the platform's allocator
// grants nearly any block without giving its pages.
int32_t trial_allocation(int64_t bytes) {
  if (!memory::can_take(bytes)) return 1;
  void* volatile block = std::malloc(static_cast<size_t>(bytes));
  if (block == nullptr) return 1;
  std::free(block);
  return 0;
}

int32_t (*g_probe)(int64_t) = nullptr;

}  // namespace

void set_memory_probe(int32_t (*probe)(int64_t bytes)) { g_probe = probe; }

void KQBNF1(CChr key, int32_t& value, Chr err) {
  for (const NumericFact& f : kNumericFacts) {
    if (eq(key, f.key)) {
      value = f.value;
      return;
    }
  }
  internal_error("E-Unexpected key", "KQBNF1", err);
}

void KQBNFC(CChr key, Chr value, int32_t& len, Chr err) {
  for (const CharacterFact& f : kCharacterFacts) {
    if (eq(key, f.key)) {
      value.assign(CChr(f.value));
      len = static_cast<int32_t>(f.value.size());
      return;
    }
  }
  KQTO1(R"(\n Unexpected KEY '%t'.)", key, 0, err);
  if (failed(err, "KQBNFC")) return;
  error_return("E-Unexpected key", "KQBNFC", err);
}

// Blocks of 204800 x k bytes for k = 1, 2, ..., 1000 are allocated and freed
// at once; the first that is not granted ends the trial.  The report uses an
// error string of its own: a failure in it does not reach the caller.
void KQHMEM(CChr stage, float& megabytes, Chr err) {
  constexpr int64_t kBlock = 51200 * 4;
  int32_t k = 1;
  for (; k <= 1000; ++k) {
    const int64_t bytes = kBlock * k;
    const int32_t got = g_probe ? g_probe(bytes) : trial_allocation(bytes);
    if (got == 1) break;
    if (got != 0) {
      if (!err.blank()) return;
      internal_error("E-Error deallocating", "KQHMEM", err);
      return;
    }
  }
  megabytes = static_cast<float>(k - 1) * 0.2f;
  ErrText own;
  Text<7> field;
  RTOCH(megabytes, 2, field, own);
  if (!isfatal(own)) {
    KQTO2(R"(\n (Are approx %tMb of allocatable memory available)", R"~(\n %t.))~", field,
          stage, 0, 0, own);
  }
  own.blank_out();
}

}  // namespace qm
