// The Auxiliary Statement file (see auxiliary_statements.hpp).
#include "auxiliary_statements.hpp"

#include <cstring>

#include "file_output.hpp"
#include "files/record_layout.hpp"
#include "general_submatrices.hpp"
#include "model_tables.hpp"

namespace qm::instance {

RecordBytes& RecordBytes::i32(int32_t v) {
  const uint32_t u = static_cast<uint32_t>(v);
  for (int k = 0; k < 4; ++k) b_.push_back(static_cast<char>((u >> (8 * k)) & 0xFF));
  return *this;
}

RecordBytes& RecordBytes::text(const std::string& s, size_t width) {
  for (size_t k = 0; k < width; ++k) b_.push_back(k < s.size() ? s[k] : ' ');
  return *this;
}

namespace {

using Records = std::vector<RecordBytes>;

RecordBytes block(const char* header) {
  RecordBytes r;
  r.text(header, 4);
  return r;
}

// A record of the tag and n integers.
RecordBytes ints(const std::vector<int32_t>& v) {
  RecordBytes r;
  r.tag();
  for (int32_t x : v) r.i32(x);
  return r;
}

// The action record of a statement of BCBC or BUPD: tag, action, group.
RecordBytes action(const char* act, int32_t group) {
  RecordBytes r;
  r.tag().text(act, 2).i32(group);
  return r;
}

// The action record of the BUDX program: tag and action.
RecordBytes program_action(const char* act) {
  RecordBytes r;
  r.tag().text(act, 2);
  return r;
}

// The fields of a READ, WRITE or DISPLAY statement record.
struct Statement {
  char actp = 's';
  int32_t coef = 0;
  int32_t file = 0;
  int32_t file2 = 0;
  char kind = ' ';
  std::string header = "    ";
  std::string header2 = "    ";
  int32_t lnlen = 0;
  int32_t updmod = 0;
  char stage = ' ';
  int32_t readno = 0;
  char hasv = 'n';
  std::string label;
  std::string textorder = "   ";  // text files: the order of the values
  char separator = ' ';          // text files: the spreadsheet separator
};

RecordBytes statement_record(const Statement& s) {
  const Coefficient& co = coefficients()[static_cast<size_t>(s.coef - 1)];
  RecordBytes r;
  r.tag().ch(s.actp).i32(s.coef).i32(static_cast<int32_t>(co.sets.size()));
  for (int32_t set : co.sets) r.i32(set);
  r.i32(s.file).i32(s.file2).ch(s.kind).text(s.header, 4).text(s.header2, 4).i32(s.lnlen);
  r.ch('r');          // CSTP: a real coefficient
  r.i32(0).i32(1);    // the values are in the working memory, at position 1
  r.text(co.name, 12).i32(s.updmod).ch(s.stage);
  r.text(s.textorder, 3).ch(s.separator);  // text order and separator
  r.i32(s.readno).ch(s.hasv).i32(1).text(s.label, 80);
  return r;
}

// The statement of READ number readno (1-based) as the read itself.
Statement read_statement(int32_t readno) {
  const ReadDef& d = reads()[static_cast<size_t>(readno - 1)];
  Statement s;
  s.coef = d.coef;
  s.file = d.file;
  s.kind = d.kind;
  s.header = d.header;
  s.header2 = d.header2;
  s.stage = d.stage;
  s.readno = readno;
  s.hasv = d.hasv;
  return s;
}

RecordBytes long_name_record(const std::string& name) {
  RecordBytes r;
  r.tag().text(name, name.size());
  return r;
}

void head_blocks(Records& out) {
  out.push_back(block("XSVN"));
  out.push_back(ints({kAxsVersion}));
  out.push_back(block("BENF"));
  out.push_back(ints({0, 0, 0, 0, 0, 0, 0, 0, condensed_variables(), 0, kept_variables(), 0, 0, 0}));
  out.push_back(ints({0, 0, 0, 0, 0}));
  out.push_back(ints({kNumGroup, csri_length(), csmv_length()}));
  out.push_back(block("JVEN"));
  out.push_back(ints({0, 0, 0, 0, 0, 0, 0, 0}));
  out.push_back(block("BPNF"));
  // Displays, equations, second simulation, Equations file, multi-step,
  // run flag, low memory, writes, run flag, terminal data, extra data,
  // formula(initial) data, step versions, two unused, assertions, the value
  // for the extra-statement processor.
  out.push_back(ints({1, 1, 1, 1, 1, 1, 0, 1, 1, 0, 1, 1, 1, 0, 0, 0, 1}));
  out.push_back(ints({kNumCoef, kNumVar, kNumEq, kNumFile, kNumSet, kNumSubset, kNumRead, kNumWrite,
                      kNumDisplay, vstn_length(), estn_length(), cstn_length(), 0, 0, 0}));
  out.push_back(ints({kNumEq, kNumDisplay, kNumWrite, condensed_equations(), 0}));
  RecordBytes text;
  text.tag().text("", 512);
  out.push_back(text);
  RecordBytes stamp;
  stamp.tag().text(kCreationStamp, 40);
  out.push_back(stamp);
}

void element_names(Records& out) {
  // No set has its element names in this file: every set is read from
  // SETDEFS at run time.
  out.push_back(block("BFE "));
}

void sweep_statements(Records& out) {
  out.push_back(block("BCBC"));
  for (int32_t k = 1; k <= kNumSet; ++k) {
    out.push_back(action("st", 3 + k));
    RecordBytes r;
    r.tag().i32(k).text(sets()[static_cast<size_t>(k - 1)].name, 12);
    r.i32(0);              // SZUB0, equal to SZUB of the Table file
    r.ch('n').ch('e').ch('r');  // not intertemporal; size = elements found; read from a file
    r.i32(1).text(k < 10 ? "EL0" + std::to_string(k) : "EL" + std::to_string(k), 4);
    r.i32(0).i32(0);       // start and end constants
    r.i32(0).i32(0).i32(0);  // no size, start or end coefficient
    r.text("", 6).ch(' ');   // no stem; not computed from other sets
    r.i32(0).i32(0).i32(0);  // operands; not selected by a condition
    out.push_back(r);
  }
  for (int32_t s = 1; s <= kNumSubset; ++s) {
    const SubsetDef& d = subsets()[static_cast<size_t>(s - 1)];
    out.push_back(action("ss", 13 + s));
    RecordBytes r;
    r.tag().i32(s).i32(d.small).i32(d.big).ch(d.kind).i32(d.file).text(d.header, 4);
    r.text(sets()[static_cast<size_t>(d.small - 1)].name, 12).text(sets()[static_cast<size_t>(d.big - 1)].name, 12);
    out.push_back(r);
  }
  // The READs in READNO order: 33 in the second group routine, INC's in the
  // third; then the display and the writes.
  for (int32_t k = 1; k <= kNumRead; ++k) {
    out.push_back(action("rd", reads()[static_cast<size_t>(k - 1)].group));
    out.push_back(statement_record(read_statement(k)));
  }
  for (const ShowDef& d : shows()) {
    out.push_back(action(d.action, d.group));
    Statement s;
    s.coef = d.coef;
    s.file = d.file;
    if (std::string(d.action) == "wr") {
      s.kind = report_form();
      if (s.kind == 't') s.textorder = "row";
      s.header = d.header;
      s.lnlen = static_cast<int32_t>(std::strlen(d.longname));
    } else {
      s.label = coefficient_label(d.coef);
    }
    out.push_back(statement_record(s));
    if (std::string(d.action) == "wr") out.push_back(long_name_record(d.longname));
  }
}

void updated_data_writes(Records& out) {
  out.push_back(block("BUPD"));
  for (int32_t readno : update_record_reads()) {
    out.push_back(action("wr", reads()[static_cast<size_t>(readno - 1)].group));
    Statement s = read_statement(readno);
    s.updmod = 1;
    out.push_back(statement_record(s));
    out.push_back(long_name_record(""));
  }
}

void update_after_extrapolation(Records& out) {
  out.push_back(block("BUDX"));
  out.push_back(program_action("st"));
  // The data file BASEDATA: every data array, the flows with the range
  // restriction "at least 0".
  out.push_back(program_action("sf"));
  {
    RecordBytes r;
    r.tag().i32(2).i32(2).ch('h');
    out.push_back(r);
  }
  for (int32_t readno = 3; readno <= 33; ++readno) {
    const ReadDef& d = reads()[static_cast<size_t>(readno - 1)];
    if (d.coef <= 23) {
      out.push_back(program_action("cv"));
      RecordBytes r;
      r.tag().text("GE", 2).text("0.0", 20);
      out.push_back(r);
    }
    out.push_back(program_action("wr"));
    out.push_back(statement_record(read_statement(readno)));
    out.push_back(long_name_record(""));
  }
  out.push_back(program_action("ef"));
  {
    RecordBytes r;
    r.tag().ch('d');
    out.push_back(r);
  }
  // The extra-data row: the FORMULA(INITIAL) coefficients.
  out.push_back(program_action("sf"));
  {
    RecordBytes r;
    r.tag().i32(0).i32(0).ch('h');
    out.push_back(r);
  }
  for (int32_t readno : {1, 2, 34}) {
    out.push_back(program_action("wr"));
    out.push_back(statement_record(read_statement(readno)));
    out.push_back(long_name_record(""));
  }
  out.push_back(program_action("ef"));
  {
    RecordBytes r;
    r.tag().ch('d');
    out.push_back(r);
  }
  out.push_back(program_action("dn"));
}

}  // namespace

std::vector<RecordBytes> auxiliary_statement_records() {
  Records out;
  head_blocks(out);
  element_names(out);
  sweep_statements(out);
  general_submatrix_records(out);
  updated_data_writes(out);
  update_after_extrapolation(out);
  return out;
}

void write_auxiliary_statements(const std::string& path, Chr err) {
  const Records recs = auxiliary_statement_records();
  int32_t u = 0;
  open_new_record_file(path, u, err);
  if (failed(err, "write_auxiliary_statements")) return;
  for (const RecordBytes& r : recs) {
    const int32_t st = records::write(u, r.bytes().data(), static_cast<int64_t>(r.bytes().size()));
    if (st != 0) {
      err.assign("E-Unable to write " + path);
      return;
    }
  }
  close_record_file(u, err);
  if (failed(err, "write_auxiliary_statements")) return;
}

}  // namespace qm::instance
