// The how-much-data statement for the array readers and writers: the shown
// shape, the statement read and checked, or the layout comments and the
// statement written.
#include <string>

#include "files/ha_real_read.hpp"
#include "runctl/errors.hpp"
#include "runctl/messages.hpp"
#include "runctl/number_text.hpp"
#include "text/free_format.hpp"
#include "text/how_much_data.hpp"
#include "text/size_texts.hpp"

namespace qm {

namespace {

// The size text of the first n sizes ("1" for none).
std::string size_text(int32_t n, const int32_t* sizes, Chr err) {
  Text<128> text;
  int32_t count = n, length = 0;
  KQCXSZ(count, sizes, text, length, err);
  // On failure the text is empty, so callers test err and not the string.
  if (failed(err, "TXPHMD")) return {};
  return text.sub(1, length).str();
}

// Takes 64 bits because the matrix count below is a product of sizes and can pass the 4-byte
// range.
std::string digits(int64_t v) { return std::to_string(v); }

// One line to the unit through the formatter.
void put(int32_t unit, CChr text, CChr line, Chr err) {
  KQTOG("u", unit, text, R"(\x)", R"(\x)", line, " ", " ", 0, 0, 0.0f, 0.0f, err);
  failed(err, "TXPHMD");
}

}  // namespace

// The declared shape is reduced first; then one of three paths runs: the terminal prompt, the
// statement read from the file, or the comments and statement written. valid starts false and is
// set just before each successful return, so any early return reports failure even when err is not
// set.
void TXPHMD(CChr action, int32_t unit, CChr dtype, bool known, bool keepall, Chr order,
            CChr separator, bool sollayout, bool shapenote, const Dims7& declared, bool& reading,
            bool& writing, bool& terminal, Dims7& shown, int32_t& nshown, Dims7& map,
            bool labelled, bool& contiguous, bool& valid, bool hgiven, CChr header,
            CChr longname, Chr err) {
  valid = false;
  contiguous = false;
  reading = eq(action, "r");
  writing = eq(action, "w");
  terminal = unit == 0;
  if (!reading && !writing) {
    internal_error("E-Unexpected ACTTP", "TXPHMD", err);
    return;
  }
  const char dt = dtype.len() > 0 ? dtype.at(1) : ' ';
  if (dt != 'r' && dt != 'i' && dt != 'c') {
    internal_error("E-Unexpected RQDTP", "TXPHMD", err);
    return;
  }
  // The prompt and the written statement are both built from the declared sizes; only a file can
  // supply sizes of its own.
  if (!known && (writing || terminal)) {
    internal_error("E-Unexpected KNOWSZ", "TXPHMD", err);
    return;
  }

  shown.fill(1);
  map.fill(0);
  nshown = 1;
  if (known) {
    if (keepall) {
      for (int32_t k = 0; k < 7; ++k) {
        shown[k] = declared[k];
        map[k] = k + 1;
      }
      nshown = 1;
      // Only trailing sizes of 1 are dropped here: declared 3,1,4,1,1,1,1 stops at k = 5 - 2 = 3
      // and is shown as 3x1x4.
      for (int32_t k = 7; k >= 1; --k) {
        if (declared[k - 1] != 1) {
          nshown = k;
          break;
        }
      }
    } else {
      // Every size of 1 is squeezed out: declared 3,1,4,1,1,1,1 gives shown 3,4 with map 1,3 and
      // nshown 2. An array of all 1s leaves n at 0 and is shown as one dimension of size 1.
      int32_t n = 0;
      for (int32_t k = 0; k < 7; ++k) {
        if (declared[k] == 1) continue;
        shown[n] = declared[k];
        map[n] = k + 1;
        ++n;
      }
      nshown = n > 0 ? n : 1;
    }
  }

  if (reading) {
    // Terminal input has no statement to read, so the prompt stands in for it, and order stays as
    // the caller gave it.
    if (terminal) {
      const std::string s = size_text(nshown, shown.data(), err);
      if (isfatal(err)) return;
      KQTOG("t", 0, R"(\n%s)", R"(\x)", R"(\x)", " Expecting input of an array of size " + s, " ",
            " ", 0, 0, 0.0f, 0.0f, err);
      if (failed(err, "TXPHMD")) return;
      valid = true;
      return;
    }
    Dims7 found{};
    int32_t nfound = 0;
    Text<1> type(CChr(&dt, 1));
    Text<3> found_order;
    bool nothing = false, ok = false, hg = false, lg = false, cg = false;
    Text<4> h;
    Text<70> l;
    Text<12> c;
    // The expected type goes in with checking on, so a statement of another type comes back with
    // ok false and its message already printed. The header, long name and coefficient found are
    // read past and dropped.
    TXHMDF(unit, found, nfound, true, type, found_order, nothing, ok, hg, h, lg, l, cg, c, err);
    if (failed(err, "TXPHMD")) return;
    if (nothing) {
      KQTO(R"(\n There is no "how much data" information on the file.)", err);
      if (failed(err, "TXPHMD")) return;
      name_file_read(unit, err);
      failed(err, "TXPHMD");
      return;
    }
    if (!ok) return;
    if (known) {
      bool match = false;
      KQCHMD(declared, nfound, found.data(), match, contiguous, err);
      if (failed(err, "TXPHMD")) return;
      if (!match) {
        name_file_read(unit, err);
        failed(err, "TXPHMD");
        return;
      }
    } else {
      for (int32_t k = 0; k < 7; ++k) map[k] = k + 1;
    }
    shown = found;
    nshown = nfound > 0 ? nfound : 1;
    // order is assigned only after the checks have passed, so a refused statement leaves the
    // caller's value alone.
    order.assign(found_order);
    valid = true;
    return;
  }

  // Writing.
  const std::string ord = order.trimmed();
  if (shapenote) {
    const std::string s = size_text(nshown, shown.data(), err);
    if (isfatal(err)) return;
    put(unit, R"(\n%s)", " ! Showing this as an array of size " + s, err);
    if (isfatal(err)) return;
  }
  // With a single dimension, rows and columns give the same sequence, so no order comment is
  // needed.
  if (nshown > 1) {
    const std::string n = labelled && dt == 'r' ? "4" : "5";
    std::string comment;
    bool write_it = false;
    if (ord == "col") {
      comment = sollayout
                    ? " ! Solutions in rows, each column is a different component (max of " + n +
                          "/line),"
                    : R"( ! (Entries are written one "column" at a time - maximum of )" + n +
                          " per line.)";
      write_it = true;
    } else if (ord == "row") {
      comment = sollayout ? " ! Solutions in columns (max of " + n + "/line) - " +
                                "each row is a different component"
                          : R"( ! (Entries are written one "row" at a time - maximum of )" + n +
                                " per line.)";
      write_it = true;
    } else if (ord == "sso" || ord == "sse") {
      comment = sollayout
                    ? " ! Solutions in columns - each row is a different component"
                    : R"( ! (Entries are written one "row" at a time - to the maximum record length.))";
      write_it = ord == "sso" && sollayout;
    }
    if (write_it) {
      put(unit, R"(\n%t)", comment, err);
      if (isfatal(err)) return;
    }
  }
  if ((ord == "sso" || ord == "sse") && nshown >= 3 && !sollayout) {
    // Dimensions 3 and up are multiplied to count the matrices: shown 3x4x2x5 gives 2 * 5 = 10
    // matrices of size 3x4. A size of 0 or less makes the count 0, and a product too large for 64
    // bits is held at INT64_MAX.
    int64_t p = 1;
    for (int32_t k = 3; k <= nshown; ++k) {
      const int64_t x = shown[k - 1] > 0 ? shown[k - 1] : 0;
      p = x > 0 && p > INT64_MAX / x ? INT64_MAX : p * x;
    }
    const std::string s = size_text(2, shown.data(), err);
    if (isfatal(err)) return;
    put(unit, R"(\n%t)",
        " ! (The next array is shown as " + digits(p) + " matrices - each of size " + s + ".)",
        err);
    if (isfatal(err)) return;
  }
  // This order gets its comments but no statement, and that counts as success.
  if (ord == "sse") {
    valid = true;
    return;
  }
  // Past this test the order is col, row or sso, so the choice below can take whatever is not col
  // as row.
  if (ord != "col" && ord != "row" && ord != "sso") {
    internal_error("E-Unexpected DFTOPT", "TXPHMD", err);
    return;
  }

  static Text<128> statement;
  std::string s = " ";
  const char sep = separator.len() > 0 ? separator.at(1) : ' ';
  if (dt == 'c') {
    s += digits(shown[0]) + " strings length " + digits(shown[1]) + " ";
  } else {
    // The separator follows the last size too: 3x4 with a comma in spreadsheet order gives "3,4,
    // real spreadsheet;". TXHMDF skips the commas when it reads this back.
    for (int32_t k = 1; k <= nshown; ++k) s += digits(shown[k - 1]) + (ord == "sso" ? sep : ' ');
    s += " ";
    s += dt == 'i' ? "integer " : "real ";
    if (ord == "sso") {
      // A one-dimensional array gets no order word, and TXHMDF then reports row order for it.
      s += "spreadsheet";
    } else if (nshown > 1) {
      s += ord == "col" ? "col_order" : "row_order";
    }
  }
  if (hgiven) {
    // The line ends at the keyword and the quoted name follows on the next one. TXHMDF keeps a
    // pending long name across line ends, so both lines read back as one statement.
    s += " header \"" + header.str() + "\" longname";
    statement = s;
    put(unit, R"(\n%t)", statement, err);
    if (isfatal(err)) return;
    // Trimming turns a blank long name into two adjacent quotes, which TXHMDF accepts for a long
    // name but refuses for a header.
    const std::string second = " \"" + longname.trimmed() + "\" ;";
    put(unit, R"(%t\n)", second, err);
    if (isfatal(err)) return;
  } else {
    statement = s + ";";
    put(unit, R"(\n%t\n)", statement, err);
    if (isfatal(err)) return;
  }
  valid = true;
}

}  // namespace qm
