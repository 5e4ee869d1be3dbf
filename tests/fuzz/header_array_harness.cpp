// The harness of the Header Array readers: the headers listed, every array
// read by every reader of its type (and by the readers of other types),
// with its set and element records, copied to another file, and the
// file's creation information, time stamps, text blocks and model block.
#include <algorithm>
#include <string>
#include <vector>

#include "file_output.hpp"
#include "files/checked_sizes.hpp"
#include "files/creation_info.hpp"
#include "files/file_position.hpp"
#include "files/ha_char_arrays.hpp"
#include "files/ha_headers.hpp"
#include "files/ha_matrices.hpp"
#include "files/ha_real_read.hpp"
#include "files/ha_real_write.hpp"
#include "files/ha_second_record.hpp"
#include "files/header_transfer.hpp"
#include "files/model_identifier.hpp"
#include "files/open_sequential.hpp"
#include "files/record_layout.hpp"
#include "files/text_blocks.hpp"
#include "files/unit_pool.hpp"
#include "files/work_vector_reads.hpp"
#include "data_files.hpp"
#include "fuzz_harnesses.hpp"
#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "synthetic_data.hpp"

namespace qm::fuzz {

namespace {

enum Reader {
  kOpen, kList, kFind, kSize, kStrings, kStringsSized, kIntVector, kIntBlock, kIntWhole, kWorkVector,
  kWorkVectorSets, kExpected, kExpectedSets, kReshaped, kTransfer, kTextBlock, kStamp, kCreation,
  kModel, kBlocked, kOpenBinary, kCount
};

const std::vector<const char*> kNames = {
    "OPFLPN", "LSTHD2", "FNDARR", "HAHMD1", "GETCVN", "GETCVC", "GETIVN", "GETISC", "GETIMC", "GTRVAD",
    "GRVADE", "FGTR7C", "FGR7CE", "FGTR7C (reshaped)", "KQTRHD", "KQDT4B", "RDTMDT", "RCREPW",
    "RMODEL", "RHMD1H", "OPFLPN (unformatted)"};

constexpr int32_t kRoom = 8192;  // values of the callers' arrays
constexpr int32_t kStringRoom = 512;
constexpr int32_t kFieldLen = 256;

// The callers' arrays, made once for each input.
struct Buffers {
  std::vector<float> work = std::vector<float>(kRoom + 1), a = std::vector<float>(kRoom + 1);
  std::vector<int32_t> ints = std::vector<int32_t>(kRoom + 1);
  CharArray strings{kFieldLen, {kStringRoom}};
  CharArray elist{12, {kStringRoom}};
};
Buffers* buffers = nullptr;
constexpr int32_t kMaxHeaders = 400;
constexpr int32_t kHeadersRead = 8;

const Dims7 kOnes{1, 1, 1, 1, 1, 1, 1};

// A new file written by `write`, as bytes.
template <class F>
Bytes written(const std::string& name, F write) {
  ErrText err;
  int32_t u = 0;
  instance::open_new_header_file(name, u, err);
  if (isfatal(err)) return {};
  write(u, err);
  ErrText e2;
  instance::close_new_header_file(u, e2);
  return slurp_file(name);
}

// Every kind of array and block the readers know.
Bytes all_kinds(Chr /*err*/) {
  return written("kinds.har", [](int32_t u, Chr err) {
    WRCREF(u, "<fuzz seed>", "header", err);
    CharArray s(12, {5});
    const char* names[5] = {"agri", "manu", "serv", "north", "south"};
    for (int i = 1; i <= 5; ++i) s(i).assign(names[i - 1]);
    PUTCV(u, "NAME", s, 5, 1, 5, 12, "five names", err);
    PUTCV(u, "NONE", s, 5, 1, 0, 12, "no names", err);
    const int32_t iv[6] = {1, 2, 3, 4, 5, 6};
    PUTIV(u, "INTS", iv, 6, 1, 2, 3, "integers", err);
    const float rv[24] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24};
    PUTRV(u, "MATR", rv, 24, 1, 3, 4, "real matrix", err);
    const Dims7 n{2, 3, 4, 1, 1, 1, 1};
    PUT7R(u, "REAL", rv, n, kOnes, n, "real array", 8000, false, err);
    // Small record limits give several chunks.
    PUT7R(u, "CHNK", rv, n, kOnes, n, "in chunks", 40, false, err);
    CharArray names7(12, {7}), letters(1, {7}), elist(12, {6});
    names7(1).assign("IND");
    names7(2).assign("REG");
    names7(3).assign("one");
    letters(1).assign("k");
    letters(2).assign("k");
    letters(3).assign("e");
    for (int i = 1; i <= 5; ++i) elist(i).assign(names[i - 1]);
    elist(6).assign("single");
    const int32_t sizes[7] = {3, 2, 1, 0, 0, 0, 0}, elad[7] = {1, 4, 6, 0, 0, 0, 0};
    const Dims7 m{3, 2, 1, 1, 1, 1, 1};
    PUT7RE(u, "SETS", rv, m, kOnes, m, true, true, 3, "coef", true, 7, names7, letters, sizes, elad, 6, elist,
           "real array with sets", 8000, false, err);
    PUT7RE(u, "NOEL", rv, m, kOnes, m, true, false, 2, "coef", false, 7, names7, letters, sizes, elad, 6,
           elist, "no element names", 8000, false, err);
    const Text<40> stamp("Stamp of 27-DEC-2026 03:00:00");
    WRTMDT(u, "unformatted", stamp, "XXTS", "time stamp", err);
    CharArray hist(60, {2});
    hist(1).assign("first line of history");
    hist(2).assign("second line");
    WRHIST(u, 2, hist, 2, err);
    // A text block and the model block, through the record layer.
    const std::string count = std::string("    ") + std::string("\x02\0\0\0", 4) + std::string("\x05\0\0\0", 4);
    for (const std::string& r : {std::string("TXT1"), count, std::string("    line1"), std::string("    ln 2 ")})
      records::write(u, r.data(), static_cast<int64_t>(r.size()));
    const std::string modl = std::string("    ") + "QM4471  " + std::string("\x03\0\0\0", 4) + "identifier of model ";
    for (const std::string& r : {std::string("MODL"), modl}) records::write(u, r.data(), static_cast<int64_t>(r.size()));
  });
}

// The synthetic data base of the smallest case of the instance generator.
std::vector<Bytes> data_base() {
  instance::CaseDef c;
  instance::DataBase db;
  if (!instance::preset_case("tiny", c) || !instance::generate(c, db).empty()) return {};
  ErrText err;
  instance::write_data_base(db, ".", err);
  if (isfatal(err)) return {};
  return {slurp_file(instance::sets_file_name("tiny")), slurp_file(instance::data_file_name("tiny"))};
}

std::vector<Bytes> seeds() {
  std::vector<Bytes> v;
  ErrText err;
  v.push_back(all_kinds(err));
  // The same file in the plain layout.
  std::vector<Bytes> recs;
  bool marked = true;
  if (split_records(v[0], recs, marked)) v.push_back(join_records(recs, false));
  for (Bytes& b : data_base()) v.push_back(b);
  // A binary file of records with the creation information of its kind.
  {
    ErrText e;
    int32_t u = 0;
    instance::open_new_record_file("binary.bin", u, e);
    if (!isfatal(e)) {
      WRCREF(u, "<fuzz seed>", "unformatted", e);
      for (const std::string& r : {std::string("HEAD"), std::string("    some data")})
        records::write(u, r.data(), static_cast<int64_t>(r.size()));
      instance::close_record_file(u, e);
      v.push_back(slurp_file("binary.bin"));
    }
  }
  v.erase(std::remove_if(v.begin(), v.end(), [](const Bytes& b) { return b.empty(); }), v.end());
  return v;
}

// The type and sizes of the array at h; false when it cannot be read.
bool second_record(int32_t u, CChr h, Text<2>& type, int32_t& ndim, int32_t dims[7], Chr err) {
  bool found = false;
  PS4BFS(u, h, found, err);
  if (isfatal(err) || !found) return false;
  Text<4> storage;
  Text<70> name;
  for (int k = 0; k < 7; ++k) dims[k] = 1;
  RDR2HA(u, type, storage, 7, ndim, dims, name, err);
  return !isfatal(err);
}

void read_reals(int32_t u, CChr h, const int32_t dims[7], Reached& r) {
  ErrText err;
  std::vector<float>& work = buffers->work;
  std::vector<float>& a = buffers->a;
  {
    int32_t sizes[7] = {};
    Text<70> name;
    GTRVAD(u, h, work.data(), kRoom, "DWORK", 1, sizes, 7, name, false, err);
    if (!isfatal(err)) r.mark(kWorkVector);
  }
  {
    err.blank_out();
    int32_t sizes[7] = {}, owners[7] = {}, setsizes[7] = {}, elpos[7] = {};
    bool complete = false, elnames = false;
    int32_t acdim = 0;
    Text<12> coef;
    Text<70> name;
    CharArray setnames(12, {7}), stelst(1, {7});
    CharArray& elist = buffers->elist;
    GRVADE(u, h, work.data(), kRoom, "DWORK", 2, sizes, 7, name, true, complete, acdim, coef, elnames, 7, setnames,
           owners, stelst, setsizes, elpos, kStringRoom, "MMEL", elist, false, err);
    if (!isfatal(err)) r.mark(kWorkVectorSets);
  }
  // The readers of expected sizes, with the sizes of the second record as
  // the caller's array (when it has room for them).
  Dims7 n = kOnes;
  for (int k = 0; k < 7; ++k) n[k] = dims[k];
  const int64_t volume = realblock::volume(n);
  if (volume > kRoom) return;
  Dims7 d = n;
  for (int32_t& x : d) x = std::max(x, 1);
  {
    err.blank_out();
    Text<70> name;
    FGTR7C(u, h, a.data(), d, kOnes, n, false, name, kRoom, work.data(), 1, err);
    if (!isfatal(err)) r.mark(kExpected);
  }
  {
    err.blank_out();
    int32_t owners[7] = {}, setsizes[7] = {}, elpos[7] = {};
    bool complete = false, elnames = false;
    int32_t acdim = 0;
    Text<12> coef;
    Text<70> name;
    CharArray setnames(12, {7}), stelst(1, {7});
    CharArray& elist = buffers->elist;
    FGR7CE(u, h, a.data(), d, kOnes, n, false, name, true, complete, acdim, coef, elnames, 7, setnames, owners,
           stelst, setsizes, elpos, kStringRoom, "MMEL", elist, kRoom, work.data(), 1, err);
    if (!isfatal(err)) r.mark(kExpectedSets);
  }
  {
    // The sizes above 1 moved to the end: read through the work vector.
    err.blank_out();
    Dims7 m = kOnes;
    int j = 6;
    for (int k = 6; k >= 0; --k)
      if (n[k] != 1) m[j--] = n[k];
    Dims7 dm = m;
    for (int32_t& x : dm) x = std::max(x, 1);
    Text<70> name;
    FGTR7C(u, h, a.data(), dm, kOnes, m, false, name, kRoom, work.data(), 1, err);
    if (!isfatal(err)) r.mark(kReshaped);
  }
}

void read_one(int32_t u, int32_t dst, CChr h, Reached& r) {
  ErrText err;
  Text<2> type;
  Text<70> name;
  int32_t d1 = 0, d2 = 0;
  bool found = false;
  FNDARR(u, h, type, d1, d2, name, found, err);
  if (!isfatal(err) && found) r.mark(kFind);
  err.blank_out();
  int32_t size = 0;
  HAHMD1(u, h, size, err);
  if (!isfatal(err)) r.mark(kSize);
  err.blank_out();
  int32_t ndim = 0, dims[7];
  const bool known = second_record(u, h, type, ndim, dims, err);
  err.blank_out();
  // Every reader of character and integer data, whatever the type: the
  // wrong-type reports are paths too.
  {
    CharArray& s = buffers->strings;
    int32_t n = 0, len = 0;
    GETCVN(u, h, s, kStringRoom, 1, n, len, name, err);
    if (!isfatal(err)) r.mark(kStrings);
    err.blank_out();
    if (known && eq(type, "1C")) {
      GETCVC(u, h, s, kStringRoom, 2, dims[0], std::max(dims[1], 1), name, err);
      if (!isfatal(err)) r.mark(kStringsSized);
      err.blank_out();
    }
  }
  {
    std::vector<int32_t>& v = buffers->ints;
    int32_t rows = 0, cols = 0;
    GETIVN(u, h, v.data(), kRoom, 1, rows, cols, name, err);
    if (!isfatal(err)) r.mark(kIntVector);
    err.blank_out();
    if (known && dims[0] >= 0 && dims[1] >= 0 && (int64_t{dims[0]} + 1) * (int64_t{dims[1]} + 1) <= kRoom) {
      GETISC(u, h, v.data(), dims[0] + 1, dims[1] + 1, 2, 1, dims[0], dims[1], name, err);
      if (!isfatal(err)) r.mark(kIntBlock);
      err.blank_out();
      GETIMC(u, h, v.data(), std::max(dims[0], 1), std::max(dims[1], 1), dims[0], dims[1], name, err);
      if (!isfatal(err)) r.mark(kIntWhole);
      err.blank_out();
    }
  }
  if (known && (eq(type, "2R") || eq(type, "RL") || eq(type, "RE"))) read_reals(u, h, dims, r);
  if (known && eq(type, "2I")) read_reals(u, h, dims, r);  // refused: the report is a path
  err.blank_out();
  KQTRHD(h, u, dst, err);
  if (!isfatal(err)) r.mark(kTransfer);
  err.blank_out();
  int32_t nlines = 0;
  KQDT4B("4bto4b", u, dst, 0, h, found, nlines, err);
  if (!isfatal(err) && found) r.mark(kTextBlock);
  err.blank_out();
  Text<40> stamp;
  RDTMDT(u, "unformatted", h, found, stamp, name, err);
  if (!isfatal(err) && found) r.mark(kStamp);
  err.blank_out();
  RHMD1H(u, h, size, err);
  if (!isfatal(err)) r.mark(kBlocked);
}

void target(const std::string& path, Reached& r) {
  Buffers b;
  buffers = &b;
  ErrText err;
  {
    // Opened as a binary file of records: its creation information.
    int32_t ub = 0;
    KQUNIT("new", ub, err);
    bool ok = false;
    OPFLPN(ub, path, "old", "unformatted", ok, err);
    if (ok && !isfatal(err)) r.mark(kOpenBinary);
    err.blank_out();
    if (ok) CLFILE(ub, "keep", err);
    err.blank_out();
  }
  int32_t u = 0;
  KQUNIT("new", u, err);
  bool ok = false;
  OPFLPN(u, path, "old", "header", ok, err);
  if (!ok || isfatal(err)) return;
  r.mark(kOpen);
  int32_t dst = 0;
  instance::open_new_header_file("copy.har", dst, err);
  if (isfatal(err)) return;
  CharArray headers(4, {kMaxHeaders});
  int32_t count = 0;
  LSTHD2(u, false, kMaxHeaders, "MMHEAD", headers, count, err);
  std::vector<std::string> list;
  if (!isfatal(err)) {
    r.mark(kList);
    // Every search reads the file from its start: on a file of many
    // arrays, a few of them chosen by the input's own bytes.
    uint64_t h = 1469598103934665603ULL;
    for (char c : slurp_file(path)) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    Rng pick(h);
    for (int32_t i = 1; i <= count; ++i)
      if (count <= kHeadersRead || pick.below(static_cast<uint64_t>(count)) < kHeadersRead)
        list.push_back(headers(i).str());
  }
  // Headers that need not be listed (the search is case-blind or exact).
  for (const char* h : {"XXCR", "xxts", "MODL", "ABCD"}) list.push_back(h);
  for (const std::string& h : list) read_one(u, dst, h, r);
  err.blank_out();
  RCREPW(u, "header", true, 0, err);
  if (!isfatal(err)) r.mark(kCreation);
  err.blank_out();
  Text<8> model;
  Text<20> id;
  Text<4> work;
  int32_t version = 0;
  RMODEL(u, model, version, id, work, err);
  if (!isfatal(err)) r.mark(kModel);
}

}  // namespace

Harness header_array_harness() {
  static_assert(kCount <= 64);
  return {"header-array", Shape::records, kNames, seeds, target};
}

}  // namespace qm::fuzz
