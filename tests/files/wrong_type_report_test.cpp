// The report of every Header Array reader on an array of another type than
// it reads: a line naming the data found against the data expected, a line
// naming the header, the reader's error code and its origin line; nothing
// is stored in the caller's array.
#include <functional>
#include <string>
#include <vector>

#include "files/ha_char_arrays.hpp"
#include "files/ha_matrices.hpp"
#include "files/ha_real_read.hpp"
#include "files/ha_real_write.hpp"
#include "files/work_vector_reads.hpp"
#include "ha_test_support.hpp"

namespace qm::filestest {
namespace {

const Dims7 kOnes{1, 1, 1, 1, 1, 1, 1};

class WrongType : public HaTest {
protected:
  // One array of each type: "1C", "2I", "2R", "RL" and "RE".
  int32_t write_one_of_each() {
    const int32_t u = new_file("types.har");
    // The arrays are kept to two strings of length 4 or to 2 x 2 values, the shapes the readers
    // below ask for, so that a mismatch of type is the only ground for a refusal.
    CharArray s(4, {2});
    s(1).assign("ab");
    s(2).assign("cd");
    PUTCV(u, "CHRS", s, 2, 1, 2, 4, "strings", err);
    const int32_t iv[4] = {1, 2, 3, 4};
    PUTIV(u, "INTS", iv, 4, 1, 2, 2, "integers", err);
    const float rv[4] = {1, 2, 3, 4};
    PUTRV(u, "MATR", rv, 4, 1, 2, 2, "real matrix", err);
    const Dims7 n{2, 2, 1, 1, 1, 1, 1};
    PUT7R(u, "REAL", rv, n, kOnes, n, "real array", 8000, false, err);
    WriterSets t;
    // Both sets share one element list: S takes two elements from position 1, a and b, and T takes
    // two from position 3, x and y.
    t.elements({"a", "b", "x", "y"});
    t.set(1, "S", 'k', 2, 1);
    t.set(2, "T", 'k', 2, 3);
    PUT7RE(u, "SETS", rv, n, kOnes, n, true, true, 2, "c", true, 7, t.names, t.letters, t.sizes, t.elad,
           t.nelist, t.elist, "real array with sets", 8000, false, err);
    // A non-fatal check, because the ASSERT macros of GoogleTest return without a value and cannot
    // be used in a function that returns the unit.
    EXPECT_TRUE(err.blank()) << err.trimmed();
    return u;
  }
};

// Runs each reader against each array whose kind of data it does not read, and compares the error
// code, the complete printed output and the destination. A new reader or array type needs an entry
// in its table and a new total in the final count.
TEST_F(WrongType, EveryReaderReportsTheTypeFoundOnTwoLines) {
  const int32_t u = write_one_of_each();
  // Each reader reads a 2 x 2 array (character arrays: 2 strings of 4)
  // into a destination filled with a mark, which must stay.
  struct Reader {
    const char* name;
    const char* expected;  // the data the reader reads
    const char* code;
    // Innermost routine first, in the order the lines are printed. GETIMC, for example, is refused
    // inside GETISC, so its trace is GETISC, then GETIMC.
    std::vector<const char*> trace;  // the origin lines, the routine that refuses first
    // Each function owns its destination and passes sizes that suit the arrays, so the loop can
    // treat readers with very different argument lists alike. The error text is passed in because
    // the loop inspects it afterwards.
    std::function<bool(int32_t, const char*, Chr)> read;  // true when the destination stayed marked
  };
  const std::vector<Reader> readers = {
      {"GETCVC", "character", "E-Unexpected data type and storage method", {"GETCVC"},
       [](int32_t u, const char* h, Chr err) {
         CharArray a(4, {2});
         Text<70> name;
         GETCVC(u, h, a, 2, 1, 2, 4, name, err);
         // For strings, blank plays the part of the mark: the stored strings are ab and cd, so
         // either one arriving would show.
         return a(1).blank() && a(2).blank();
       }},
      {"GETCVN", "character", "E-Unexpected data type and storage method", {"GETCVC", "GETCVN"},
       [](int32_t u, const char* h, Chr err) {
         CharArray a(4, {4});
         Text<70> name;
         int32_t n = 0, len = 0;
         GETCVN(u, h, a, 4, 1, n, len, name, err);
         return a(1).blank() && a(2).blank();
       }},
      {"GETISC", "integer", "E-Unexpected data type and storage method", {"GETISC"},
       [](int32_t u, const char* h, Chr err) {
         // The arrays hold only 1 to 4 as numbers, so -1 cannot come from the file.
         std::vector<int32_t> a(4, -1);
         Text<70> name;
         GETISC(u, h, a.data(), 2, 2, 1, 1, 2, 2, name, err);
         return a == std::vector<int32_t>(4, -1);
       }},
      {"GETIMC", "integer", "E-Unexpected data type and storage method", {"GETISC", "GETIMC"},
       [](int32_t u, const char* h, Chr err) {
         std::vector<int32_t> a(4, -1);
         Text<70> name;
         GETIMC(u, h, a.data(), 2, 2, 2, 2, name, err);
         return a == std::vector<int32_t>(4, -1);
       }},
      {"GETIVN", "integer", "E-Unexpected data type and storage method", {"GETIVN"},
       [](int32_t u, const char* h, Chr err) {
         std::vector<int32_t> a(8, -1);
         Text<70> name;
         int32_t rows = 0, cols = 0;
         // This reader returns the shape through rows and cols instead of being told it; the
         // vector has room for eight values, so the four in the file would fit.
         GETIVN(u, h, a.data(), 8, 1, rows, cols, name, err);
         return a == std::vector<int32_t>(8, -1);
       }},
      {"FGTR7C", "real", "E-Unexpected data type and storage method", {"FGR7CE", "FGTR7C"},
       [](int32_t u, const char* h, Chr err) {
         std::vector<float> a(4, -1.0f), work(8, -1.0f);
         const Dims7 n{2, 2, 1, 1, 1, 1, 1};
         Text<70> name;
         FGTR7C(u, h, a.data(), n, kOnes, n, false, name, 8, work.data(), 1, err);
         // The work vector is checked as well as the destination, since values read there and not
         // copied on would otherwise go unnoticed.
         return a == std::vector<float>(4, -1.0f) && work == std::vector<float>(8, -1.0f);
       }},
      {"FGR7CE", "real", "E-Unexpected data type and storage method", {"FGR7CE"},
       [](int32_t u, const char* h, Chr err) {
         std::vector<float> a(4, -1.0f), work(8, -1.0f);
         const Dims7 n{2, 2, 1, 1, 1, 1, 1};
         Text<70> name;
         Text<12> coef;
         bool complete = false, elnames = false;
         int32_t acdim = 0, owners[7] = {}, setsizes[7] = {}, elpos[7] = {};
         CharArray setnames(12, {7}), stelst(1, {7}), elist(12, {10});
         FGR7CE(u, h, a.data(), n, kOnes, n, false, name, true, complete, acdim, coef, elnames, 7, setnames,
                owners, stelst, setsizes, elpos, 10, "MMEL", elist, 8, work.data(), 1, err);
         return a == std::vector<float>(4, -1.0f) && work == std::vector<float>(8, -1.0f);
       }},
      {"GTRVAD", "real", "E--UNEXPECTED DATA TYPE", {"GRVDET", "GRVADE", "GTRVAD"},
       [](int32_t u, const char* h, Chr err) {
         std::vector<float> work(8, -1.0f);
         int32_t sizes[7] = {};
         Text<70> name;
         GTRVAD(u, h, work.data(), 8, "DWORK", 1, sizes, 7, name, false, err);
         return work == std::vector<float>(8, -1.0f);
       }},
  };
  struct Array {
    const char* header;
    const char* type;
    const char* kind;  // the data the array holds
  };
  // Three storage types share the kind real. The report names only the kind, so MATR, REAL and
  // SETS should give the same wording apart from the header, except where GETCVN refuses the last
  // two earlier.
  const Array arrays[] = {
      {"CHRS", "1C", "character"}, {"INTS", "2I", "integer"}, {"MATR", "2R", "real"},
      {"REAL", "RL", "real"},      {"SETS", "RE", "real"},
  };
  int checked = 0;
  for (const Reader& r : readers) {
    for (const Array& a : arrays) {
      // Pairs that match are left out because the read would succeed. The real readers therefore
      // meet only CHRS and INTS.
      if (std::string(r.expected) == a.kind) continue;
      SCOPED_TRACE(std::string(r.name) + " on " + a.type);
      // Both must be emptied for each pair: the code is compared as a whole, and so is the list of
      // printed lines, where output from the previous pair would count as extra lines.
      err.blank_out();
      out.clear();
      EXPECT_TRUE(r.read(u, a.header, err));
      std::vector<std::string> expected;
      const std::string type = a.type;
      // Only RL and RE take this path. On INTS and MATR, GETCVN gets as far as GETCVC and gives
      // the full report, so those pairs belong to the other branch.
      if (std::string(r.name) == "GETCVN" && (type == "RL" || type == "RE")) {
        // The search for a two-dimensional array refuses these types
        // itself, with its code and no report.
        EXPECT_EQ(err.trimmed(), "E-UNEXPECTED DATA TYPE");
        expected = {"  ", "   (ERROR RETURN FROM ROUTINE: FNDARR)", "   (E-UNEXPECTED DATA TYPE)",
                    "   (ERROR RETURN FROM ROUTINE: GETCVN)"};
      } else {
        EXPECT_EQ(err.trimmed(), r.code);
        expected = {"  ", std::string("  Expected ") + r.expected + " data, found " + a.kind + " data",
                    std::string("   at header '") + a.header + "'.", "  "};
        for (size_t i = 0; i < r.trace.size(); ++i) {
          expected.push_back("   (ERROR RETURN FROM ROUTINE: " + std::string(r.trace[i]) + ")");
          // The code appears once, directly below the first origin line. For GETIMC the order is
          // GETISC, the code, GETIMC.
          if (i == 0) expected.push_back("   (" + std::string(r.code) + ")");
        }
      }
      // Comparing the full list also catches a line that is added, repeated or out of order, which
      // a search for single lines would miss.
      EXPECT_EQ(lines(), expected) << out;
      ++checked;
    }
  }
  // Two character readers meet four other arrays each, three integer readers also four, and three
  // real readers two, which makes 26. The total guards against the skip above dropping pairs
  // unnoticed, for instance through a misspelt kind.
  EXPECT_EQ(checked, 2 * 4 + 3 * 4 + 3 * 2);
}

}  // namespace
}  // namespace qm::filestest
