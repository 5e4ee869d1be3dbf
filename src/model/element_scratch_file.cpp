// The element-name scratch file (see element_scratch_file.hpp).
#include "model/element_scratch_file.hpp"

#include <cerrno>
#include <string>

#include "data/direct_text_records.hpp"
#include "files/file_names.hpp"
#include "files/file_position.hpp"
#include "files/ha_headers.hpp"
#include "files/record_layout.hpp"
#include "files/temp_names.hpp"
#include "files/unit_io.hpp"
#include "files/unit_pool.hpp"
#include "model/shared_tables.hpp"
#include "model/statement_records.hpp"
#include "runctl/errors.hpp"
#include "runctl/io_failures.hpp"
#include "runctl/messages.hpp"
#include "runctl/run_control.hpp"
#include "runctl/startup.hpp"
#include "runctl/words.hpp"

namespace qm {
namespace {

constexpr int32_t kNameLength = 12;

// The name from the Command file: its name without a final ".cmf" (any
// case) and ".el2"; blank when it has no such name.
void name_from_command_file(Chr name, Chr err) {
  name.blank_out();
  const CChr cmf = KQBAS1::CMDFIL;
  const int32_t l = NLFNAM(cmf, cmf.len(), err);
  if (failed(err, "ZVRFE ")) return;
  if (l <= 4) return;
  bool same = false;
  ICCHEQ(cmf.sub(l - 3, l), ".cmf", same, err);
  if (failed(err, "ZVRFE ")) return;
  if (same) name.assign(cmf.sub(1, l - 4).str() + ".el2");
}

// Creates the file exclusively; the status of the open.
int32_t create(int32_t unit, CChr name) {
  return unitio::open(unit, name.trimmed(), unitio::Access::create_excl, unitio::Form::direct,
                      kNameLength);
}

// Opens the scratch file on unit under the Command file's name, or under a
// temporary name when there is none or a file of that name exists.
void open_scratch(int32_t unit, Chr err) {
  Text<512> name;
  name_from_command_file(name, err);
  if (isfatal(err)) return;
  // A name taken (a file, or a link whose file is not there) is passed over
  // and said so, as the other scratch files named after the Command file
  // are: a file a killed run left is found so.
  const TemporaryNameLock temporaries;
  if (!name.blank()) pass_over_existing(".el2", name, err);
  if (failed(err, "ZVRFE ")) return;
  int32_t st = EEXIST;
  if (!name.blank()) st = create(unit, name);
  if (st == EEXIST) {
    KQTMPN(".el2", name, err);
    if (failed(err, "ZVRFE ")) return;
    st = create(unit, name);
  }
  if (st == 0) {
    // The opening is echoed as every opening of a file is, when asked for.
    bool echo = false;
    KQEFO(echo, err);
    if (failed(err, "ZVRFE ")) return;
    if (!echo) return;
    KQIEFN(0, unit, "Opened new file", err);
    if (failed(err, "ZVRFE ")) return;
    return;
  }
  KQTO1(R"(\n **UNABLE TO OPEN FILE \b'%t'.)", name, 0, err);
  if (failed(err, "ZVRFE ")) return;
  KQTO1(R"~(     (IOSTAT value is %i.))~", " ", st, err);
  if (failed(err, "ZVRFE ")) return;
  // (The system's text says why: no file handle left, say.)
  KQTIOS(st);
  error_return("E-EL2UN not open", "ZVRFE ", err);
}

void bad_size(int32_t set, int32_t size, Chr err) {
  KQTOG("t", 0, R"(\n The array 'SZUB' of the Auxiliary Table file is damaged:)",
        R"(\n  entry %i gives a set of fixed elements %i names.)", R"(\x)", " ", " ", " ", set,
        size, 0.0f, 0.0f, err);
  if (failed(err, "ZVRFE ")) return;
  error_return("E-Damaged Auxiliary Table file", "ZVRFE ", err);
}

}  // namespace

void ZVRFE(int32_t AXSUN, int32_t /*MMNST*/, int32_t NUMST, const CharArray& STELST,
           Array<int32_t>& ELAD, const Array<int32_t>& SZUB, int32_t& NELUSE, int32_t& ELUN,
           Chr err) {
  KQUNIT("new", ELUN, err);
  if (failed(err, "ZVRFE ")) return;
  open_scratch(ELUN, err);
  if (isfatal(err)) return;
  Text<4> work;
  POSFIL(AXSUN, "BFE ", work, err);
  if (failed(err, "ZVRFE ")) return;
  NELUSE = 0;
  for (int32_t s = 1; s <= NUMST; ++s) {
    if (!eq(STELST(s), "f")) {
      ELAD(s) = 0;
      continue;
    }
    const int32_t n = SZUB(s);
    if (n < 0 || int64_t{NELUSE} + n > kMaxElementNames) {
      bad_size(s, n, err);
      return;
    }
    ELAD(s) = NELUSE + 1;
    NELUSE += n;
    for (int32_t i = 1; i <= n; ++i) {
      char rec[4 + kNameLength];
      const int32_t st = records::read(AXSUN, rec, sizeof rec);
      if (st != 0) {
        statement_read_failure(AXSUN, st, "ZVRFE ", err);
        return;
      }
      ZPPTRC(ELUN, ELAD(s) + i - 1, CChr(rec + 4, kNameLength), err);
      if (failed(err, "ZVRFE ")) return;
    }
  }
}

void ZVTEM(int32_t NELUSE, int32_t& ELUN, Chr err) {
  ALLEL("p", NELUSE, err);
  if (failed(err, "ZVTEM ")) return;
  for (int32_t k = 1; k <= NELUSE; ++k) {
    ZPGTRC(ELUN, k, JVINC3::STEL(k), err);
    if (failed(err, "ZVTEM ")) return;
  }
  CLFILE(ELUN, "delete", err);
  if (failed(err, "ZVTEM ")) return;
  KQUNIT("end", ELUN, err);
  if (failed(err, "ZVTEM ")) return;
  ELUN = 0;
}

}  // namespace qm
