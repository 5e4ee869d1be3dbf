// The Auxiliary files: how their names are found, their opening, the head
// blocks of the Statement file and the check of the creation stamps and
// the library generation.
#include <filesystem>
#include <fstream>

#include "auxiliary_fixture.hpp"
#include "cmdfile/command_file.hpp"
#include "cmdfile/debug_options.hpp"
#include "model/catalogue.hpp"

namespace qm::modeltest {
namespace {

namespace fs = std::filesystem;

// The tests alter the generated pair qm4471.axs and qm4471.axt, then run the steps a program start
// goes through: ZVOAXF finds and opens the files, ZVRAXS reads the head blocks into head, and
// check_head_counts or ZVCAXD compares head with the Table file. The last two need head filled and
// the Table file open, so the order is write, open, read, check. The units, err, out and head are
// shared by the rounds of a test, so loops close both units and blank err before they use them
// again.
class AuxiliaryFiles : public AuxiliaryTest {
protected:
  // The generator's files under another name.
  static void copy_as(const std::string& stem) {
    // Without overwrite_existing, copy_file throws when the target is already there. It also fails
    // when source and target are the same file, so the stem must not name qm4471 in the current
    // directory.
    fs::copy_file("qm4471.axs", stem + ".axs", fs::copy_options::overwrite_existing);
    fs::copy_file("qm4471.axt", stem + ".axt", fs::copy_options::overwrite_existing);
  }
  // The Command file read into the store as the main program reads it.
  void store_command_file(const std::string& text) {
    {
      // The inner block ends the stream's life, so the text is flushed and the file closed before
      // OPFLPN opens it.
      std::ofstream("store.cmf", std::ios::binary) << text;
    }
    int32_t u = 0;
    KQUNIT("new", u, err);
    bool ok = false;
    OPFLPN(u, "store.cmf", "old", "formatted", ok, err);
    ASSERT_TRUE(ok);
    // The store is filled in two passes over one unit. The first, with the flag true, runs on
    // arrays of size 1 and yields the sizes; the second, with false, runs after KQALCM has sized
    // the arrays from NCM and CMST(1).
    KQALCM("p", 1, 1, err);
    ZVRCMF(u, KQCM::MMCMCH, "MMCMCH", KQCM::CMCH.view(), KQCM::MMCM, "MMCM", KQCM::CMST.view(),
           KQCM::CMEN.view(), KQCM::NCM, true, ZVDEBG::kSize, ZVDEBG::table(), err);
    ASSERT_FALSE(isfatal(err)) << err.trimmed() << out;
    KQALCM("d", KQCM::NCM, KQCM::CMST(1), err);
    ZVRCMF(u, KQCM::MMCMCH, "MMCMCH", KQCM::CMCH.view(), KQCM::MMCM, "MMCM", KQCM::CMST.view(),
           KQCM::CMEN.view(), KQCM::NCM, false, ZVDEBG::kSize, ZVDEBG::table(), err);
    ASSERT_FALSE(isfatal(err)) << err.trimmed() << out;
    unitio::close(u);
    // The unit number taken with "new" is given back once the file is closed.
    KQUNIT("end", u, err);
  }
  // ZVOAXF as the main program calls it; the names it settled on.
  std::string open_with(bool cmfon, const std::string& given = "qm4471") {
    // ZVOAXF changes both names in place. They start out equal and must end equal, so returning
    // one of them is enough.
    Text<512> s(given), t(given);
    ZVOAXF("zv", s, t, axsun, axtun, axsopen, axtopen, cmfon, KQCM::MMCMCH, KQCM::CMCH.view(),
           KQCM::MMCM, KQCM::CMST.view(), KQCM::CMEN.view(), KQCM::NCM, err);
    EXPECT_EQ(s.trimmed(), t.trimmed());
    return s.trimmed();
  }
  // Head blocks of a spoilt Statement file.
  void read_head(const Records& v) {
    write_records("qm4471.axs", v);
    open_files();
    // A failed ASSERT leaves only this helper, not the calling test, which then goes on with a
    // head that was not read.
    ASSERT_FALSE(isfatal(err)) << err.trimmed();
    // Cleared after the opening, so out holds only what ZVRAXS prints.
    out.clear();
    ZVRAXS(axsun, kAxsVersion, head, cpaprq, err);
  }
};

TEST_F(AuxiliaryFiles, PathUnknownAndNoCommandFileOpensTheModelsFilesHere) {
  EXPECT_EQ(open_with(false), "qm4471");
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << out;
  EXPECT_TRUE(axsopen && axtopen);
  EXPECT_NE(axsun, axtun);
  EXPECT_TRUE(unitio::connected(axsun) && unitio::connected(axtun));
}

TEST_F(AuxiliaryFiles, ProgramPathGivesTheNames) {
  const std::string here = fs::current_path().string();
  // Only an ".exe" at the very end is cut: "/run.Exe" gives "/run", while "/prog.exe.bin" keeps
  // its inner ".exe" and the files sought are "prog.exe.bin.axs" and "prog.exe.bin.axt".
  const struct {
    std::string path, stem;
  } cases[] = {
      {here + "/QM4471.EXE", here + "/QM4471"},  // ".exe" in any case; the name keeps its case
      {here + "/run.Exe", here + "/run"},
      {here + "/qm4471", here + "/qm4471"},      // no ".exe": the path whole
      {here + "/prog.exe.bin", here + "/prog.exe.bin"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // The stem "/qm4471" names the generated files themselves, and copying a file onto itself is
    // an error.
    if (c.stem != here + "/qm4471") copy_as(c.stem);
    KQBAS1::PROGRAMFULLPATHNAME = c.path;
    KQBAS1::PROGRAMFULLPATHNAMEKNOWN = true;
    err.blank_out();
    // A Command file without the statement: never looked at.
    EXPECT_EQ(open_with(true), c.stem);
    EXPECT_FALSE(isfatal(err)) << err.trimmed() << out;
    EXPECT_TRUE(axsopen && axtopen);
    // The next round has ZVOAXF set both units anew, so files still open would lose their numbers
    // here.
    unitio::close(axsun);
    unitio::close(axtun);
    axsun = axtun = 0;
  }
}

// A name the options menu gave (NAX) is the user's: taken over the
// program's path and over the Command file's statement, which was taken
// over it after the menu said "Names for AXS/T files changed".
TEST_F(AuxiliaryFiles, TheMenusNameIsUsedAsGiven) {
  const std::string here = fs::current_path().string();
  copy_as(here + "/other");
  // The statement and the program's path both lead to qm4471, whose files exist. Choosing either
  // would open without an error, so only the name "other" shows that the given one won.
  store_command_file("auxiliary files = qm4471 ;\n");
  KQBAS1::PROGRAMFULLPATHNAME = here + "/qm4471";
  KQBAS1::PROGRAMFULLPATHNAMEKNOWN = true;
  for (const bool cmfon : {false, true}) {
    SCOPED_TRACE(cmfon);
    err.blank_out();
    EXPECT_EQ(open_with(cmfon, here + "/other"), here + "/other");
    EXPECT_FALSE(isfatal(err)) << err.trimmed() << out;
    ASSERT_TRUE(axsopen && axtopen);
    // The name is asked of the unit as well, since the returned text alone would not prove which
    // file was opened.
    EXPECT_EQ(unitio::name_of(axsun), here + "/other.axs");
    unitio::close(axsun);
    unitio::close(axtun);
    axsun = axtun = 0;
  }
}

TEST_F(AuxiliaryFiles, PathUnknownTheCommandFileNamesThem) {
  copy_as("run");
  store_command_file("auxiliary files = <cmf> ;\n");
  // "<cmf>" stands for the Command file's name without its ending: "run.CMF" gives "run", so the
  // ending is matched in any case.
  KQBAS1::CMDFIL = "run.CMF";
  EXPECT_EQ(open_with(true), "run");
  EXPECT_FALSE(isfatal(err)) << err.trimmed() << out;
  EXPECT_TRUE(axsopen && axtopen);
}

TEST_F(AuxiliaryFiles, CommandFileNamesRefused) {
  // "<cmf>" from a Command file not named ".cmf".
  store_command_file("Auxiliary files = <cmf> ;\n");
  // The ending ".txt" leaves nothing to cut, so the replacement is refused rather than the whole
  // name used.
  KQBAS1::CMDFIL = "run.txt";
  open_with(true);
  EXPECT_EQ(err.trimmed(), "E-<cmf> replacement not allowed here");
  EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: ZVOAXF)")) << out;
  EXPECT_FALSE(axsopen);
}

TEST_F(AuxiliaryFiles, CommandFileWithoutTheStatement) {
  // A valid statement of another sort. With a Command file in use there is no falling back on
  // qm4471, although its files are present; compare the call with cmfon false, which opens them.
  store_command_file("method = euler ;\n");
  out.clear();
  open_with(true);
  EXPECT_EQ(err.trimmed(), "E-Auxiliary file names not specified");
  EXPECT_TRUE(shown("\n %% Auxiliary file names not specified\n")) << out;
  EXPECT_FALSE(axsopen || axtopen);
}

TEST_F(AuxiliaryFiles, MissingFilesAreEssential) {
  for (const char* gone : {"qm4471.axs", "qm4471.axt"}) {
    SCOPED_TRACE(gone);
    err.blank_out();
    // Both files are written afresh because the round before removed one. Without this the second
    // round would still lack the .axs file and not test the .axt file alone.
    instance::write_auxiliary_statements("qm4471.axs", err);
    instance::write_auxiliary_table("qm4471.axt", err);
    fs::remove(gone);
    out.clear();
    err.blank_out();
    open_with(false);
    EXPECT_EQ(err.trimmed(), "E-Unable to open an essential file");
    EXPECT_TRUE(printed(std::string("**UNABLE TO OPEN FILE '") + gone + "'.")) << out;
    EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: ZVOAXF)"));
    // One file of the pair exists, so its unit may be open after the failure; each unit is closed
    // only if it is connected.
    for (int32_t u : {axsun, axtun})
      if (unitio::connected(u)) unitio::close(u);
  }
}

TEST_F(AuxiliaryFiles, HeadBlocksOfTheInstance) {
  // Set to true beforehand, so that the false expected below can only come from ZVRAXS.
  cpaprq = true;
  read_head(axs_records());
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << out;
  EXPECT_EQ(JVINC5::NUMIG, catalogue::kNumGroup);
  EXPECT_EQ(JVINC5::NUMST, catalogue::kNumSet);
  EXPECT_EQ(JVINC5::NUMSS, catalogue::kNumSubset);
  EXPECT_EQ(JVINC5::NUMWR, catalogue::kNumWrite);
  EXPECT_EQ(JVINC5::NUMTR, 0);
  EXPECT_EQ(JVCOMP::NUMCP, 0);
  EXPECT_FALSE(cpaprq) << "no complementarities: the complementarity run is off";
  EXPECT_EQ(head.coefficients(), catalogue::kNumCoef);
  EXPECT_EQ(head.variables(), catalogue::kNumVar);
  EXPECT_EQ(head.equations(), catalogue::kNumEq);
  EXPECT_EQ(head.files(), catalogue::kNumFile);
  EXPECT_EQ(head.reads(), catalogue::kNumRead);
  EXPECT_EQ(head.csri_length(), catalogue::csri_length());
  EXPECT_EQ(head.cstn_length(), catalogue::cstn_length());
  EXPECT_EQ(head.vstn_length(), catalogue::vstn_length());
  EXPECT_EQ(head.estn_length(), catalogue::estn_length());
  EXPECT_EQ(head.condensed_variables(), catalogue::condensed_variables());
  EXPECT_EQ(head.kept_variables(), catalogue::kept_variables());
  EXPECT_TRUE(head.has_equations());
  EXPECT_TRUE(head.multi_step());
  EXPECT_EQ(head.STAMP.trimmed(), catalogue::kCreationStamp);
  EXPECT_EQ(head.NUMIG0, catalogue::kNumGroup);
  EXPECT_EQ(head.NUMFL0, catalogue::kNumFile);
  EXPECT_EQ(head.kept_displays, catalogue::kNumDisplay);
  EXPECT_EQ(head.kept_writes, catalogue::kNumWrite);
  EXPECT_EQ(head.kept_do_displays, head.bpnf1(1));
  EXPECT_EQ(head.kept_do_assert, head.bpnf1(16));
  // The file stands after the last BPNF record: nothing is read twice.
  int64_t len = 0;
  // Status 0 means that a record follows. Its length is 4, the size of a bare block name, so the
  // reader has stopped exactly between two blocks.
  EXPECT_EQ(records::next_length(axsun, len), 0);
  EXPECT_EQ(len, 4) << "the header record of the next block";
}

TEST_F(AuxiliaryFiles, ComplementaritiesKeepTheRunFlag) {
  Records v = axs_records();
  // block_at gives the index of the header, so adding 2 reaches the block's second record; its
  // position 15 is the count that ends up in NUMCP.
  set_int(v, block_at(v, "BPNF") + 2, 15, 2);
  cpaprq = true;
  read_head(v);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_EQ(JVCOMP::NUMCP, 2);
  EXPECT_TRUE(cpaprq);
}

TEST_F(AuxiliaryFiles, OtherVersionsAreIncompatible) {
  // 0 marks a file with no version block at all; it gets the same refusal as the numbers 50 and
  // 52.
  for (int32_t version : {0, 50, 52}) {
    SCOPED_TRACE(version);
    Records v = axs_records();
    if (version == 0) {
      const size_t k = block_at(v, "XSVN");
      // Two records go, the header and the single record of the block, so no stray record is left
      // behind.
      v.erase(v.begin() + static_cast<std::ptrdiff_t>(k), v.begin() + static_cast<std::ptrdiff_t>(k) + 2);
    } else {
      set_int(v, block_at(v, "XSVN") + 1, 1, version);
    }
    err.blank_out();
    read_head(v);
    EXPECT_EQ(err.trimmed(), "E-Incompatible Auxiliary files");
    EXPECT_TRUE(shown("\n %% This AXS/JVS file must have been written by an old version of ZEPLA."))
        << out;
    EXPECT_TRUE(shown("\n   It is not compatible with the program you are running."));
    EXPECT_TRUE(shown("\n You need to rerun the current version of ZEPLA first."));
    EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: ZVRAXS)"));
    unitio::close(axsun);
    unitio::close(axtun);
  }
}

TEST_F(AuxiliaryFiles, CutAndDamagedStatementFiles) {
  const Records all = axs_records();
  const size_t bpnf = block_at(all, "BPNF");
  // Cut after the second BPNF record.
  Records cut(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(bpnf) + 3);
  // The end of the range is exclusive: the header and records 1 and 2 stay, and the read of record
  // 3 meets the end of the file.
  read_head(cut);
  EXPECT_EQ(err.trimmed(), "E--END OF FILE DURING READ");
  EXPECT_TRUE(shown("\n  **STOP since end of file reached during\n    a read statement from unit number " +
                      std::to_string(axsun) + "."))
      << out;
  EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: ZVRAXS)"));
  unitio::close(axsun);
  unitio::close(axtun);

  // A record shorter than its values: a read error.
  Records shortrec = all;
  // 20 bytes cannot hold the 15 or more integers of this record, so the read fails inside a record
  // that exists, unlike the cut file above.
  shortrec[bpnf + 2].resize(20);
  err.blank_out();
  read_head(shortrec);
  EXPECT_EQ(err.trimmed(), "E--READ ERROR");
  EXPECT_TRUE(printed("**STOP since error during read from unit number")) << out;
  EXPECT_TRUE(printed("(IOSTAT value is"));
  unitio::close(axsun);
  unitio::close(axtun);

  // A missing block.
  Records nojven = all;
  // Only the header is erased and the block's own records stay. The search by name therefore
  // fails, which is why POSFIL reports first and ZVRAXS after it.
  nojven.erase(nojven.begin() + static_cast<std::ptrdiff_t>(block_at(nojven, "JVEN")));
  err.blank_out();
  read_head(nojven);
  EXPECT_TRUE(isfatal(err));
  EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: POSFIL)")) << out;
  EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: ZVRAXS)"));
  unitio::close(axsun);
  unitio::close(axtun);

  // A negative count.
  Records negative = all;
  // The message has to name this very place, record 2 and position 5, together with the value -3.
  set_int(negative, bpnf + 2, 5, -3);
  err.blank_out();
  read_head(negative);
  EXPECT_EQ(err.trimmed(), "E-Bad count on Auxiliary Statement file");
  EXPECT_TRUE(shown("\n The Auxiliary Statement file is damaged: record BPNF 2,\n  position 5, holds the count -3."))
      << out;
}

// Each count of the head blocks that sizes a shared table, just below 2^30
// (which the range check lets through), disagrees with the Table file's
// array of one entry per item and is refused before anything is sized by
// it; the instance's counts agree.
TEST_F(AuxiliaryFiles, CountsThatSizeTheTablesAgreeWithTheTableFile) {
  const Records all = axs_records();
  read_head(all);
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << out;
  check_head_counts(axtun, head, err);
  // Blank is stricter than not fatal: sound counts must leave no text in err at all.
  EXPECT_TRUE(err.blank()) << err.trimmed() << out;
  unitio::close(axsun);
  unitio::close(axtun);
  struct Case {
    const char* block;
    int record;    // after the header
    int position;  // in the record
    const char* record_name;
    const char* array;
  };
  const Case cases[] = {
      {"BENF", 3, 1, "BENF 3", "IGTP"}, {"BENF", 3, 2, "BENF 3", "CSRI"}, {"BPNF", 2, 4, "BPNF 2", "FLUS"},
      {"BPNF", 2, 5, "BPNF 2", "STNM"}, {"BPNF", 2, 6, "BPNF 2", "SSLS"}, {"BPNF", 2, 8, "BPNF 2", "WRFN"},
      {"BPNF", 2, 14, "BPNF 2", "TRF1"}, {"BPNF", 2, 15, "BPNF 2", "CPCH"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.array);
    Records v = all;
    // One count is changed per round, to 1073741823. It passes the range check of ZVRAXS, as the
    // ASSERT below confirms, so the refusal must come from check_head_counts.
    set_int(v, block_at(v, c.block) + static_cast<size_t>(c.record), c.position, (1 << 30) - 1);
    err.blank_out();
    read_head(v);
    ASSERT_FALSE(isfatal(err)) << err.trimmed() << out;
    check_head_counts(axtun, head, err);
    EXPECT_EQ(err.trimmed(), "E-Bad count on Auxiliary Statement file");
    EXPECT_TRUE(shown(std::string("\n The Auxiliary Statement file is damaged: record ") + c.record_name +
                      ",\n  position " + std::to_string(c.position) + ", holds the count 1073741823,"))
        << out;
    EXPECT_TRUE(printed(std::string("but the array '") + c.array + "' of the Auxiliary Table file holds")) << out;
    unitio::close(axsun);
    unitio::close(axtun);
  }
}

// Runs ZVCAXD on a pair of files and a program whose three creation stamps are set one by one.
class CreationStamps : public AuxiliaryFiles {
protected:
  void check(const std::string& axs, const std::string& axt, const std::string& program) {
    Records v = axs_records();
    // The stamp is in the fifth record after the header, 40 characters from byte 4 on, filled up
    // with blanks: "at 07:04:30 on 31-MAR-2005" has 26 characters and gets 14. A stamp longer than
    // 40 would make the unsigned difference wrap around.
    v[block_at(v, "BPNF") + 5].replace(4, 40, std::string(axs).append(40 - axs.size(), ' '));
    write_records("qm4471.axs", v);
    replace_strings("DTXT", {axt}, 40);
    // Both files must be written before this call, which opens them and leaves the Statement
    // file's stamp in head.
    open_and_allocate();
    out.clear();
    err.blank_out();
    Text<40> got;
    ZVCAXD("zv", head.STAMP, got, axtun, program, err);
    // The Table file's stamp is handed back even when the check ends in an error.
    EXPECT_EQ(got.trimmed(), axt);
  }
};

TEST_F(CreationStamps, OneTranslationPasses) {
  const std::string s = catalogue::kCreationStamp;
  check(s, s, s);
  EXPECT_FALSE(isfatal(err)) << err.trimmed() << out;
}

TEST_F(CreationStamps, FilesFromDifferentTranslationsComeFirst) {
  const std::string s = catalogue::kCreationStamp;
  // All three stamps differ, yet the error is about the pair: the files are compared with each
  // other before the program is compared with them. One second is enough to differ.
  check(s, "at 07:04:31 on 31-MAR-2005", "at 01:00:00 on 01-JAN-2000");
  EXPECT_EQ(err.trimmed(), "E-AX date problem");
  EXPECT_TRUE(shown("\n %% Auxiliary files were created at different times.\n AXS file was created "
                      "at 07:04:30 on 31-MAR-2005 while\n AXT was created at 07:04:31 on 31-MAR-2005."))
      << out;
  EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: ZVCAXD)"));
}

TEST_F(CreationStamps, ProgramFromAnotherTranslation) {
  const std::string s = catalogue::kCreationStamp;
  // The files agree with each other, so the check reaches the program's stamp, here one day
  // earlier.
  check(s, s, "at 07:04:30 on 30-MAR-2005");
  EXPECT_EQ(err.trimmed(), "E-PG date problem");
  EXPECT_TRUE(shown("\n %% Program and Auxiliary files were created at different times.\n Program was "
                      "created at 07:04:30 on 30-MAR-2005 while\n AXS,AXT files were created at "
                      "07:04:30 on 31-MAR-2005."))
      << out;
}

TEST_F(CreationStamps, LibraryGeneration) {
  const std::string s = catalogue::kCreationStamp;
  const struct {
    const char* flag;
    const char* code;
    bool banner;
  } cases[] = {
      {"n", "E-Older generation program with newer libraries", false},
      // Any other letter is a damaged Table file, not a fault of the program.
      {"x", "E-Unexpected CH90CD", false},
      {"Y", "E-Unexpected CH90CD", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flag);
    err.blank_out();
    // Each round starts from a fresh Table file, since the round before changed its '90CD' and
    // 'DTXT' arrays.
    instance::write_auxiliary_table("qm4471.axt", err);
    replace_strings("90CD", {c.flag}, 1);
    // The tables sized in the round before are cleared, because check allocates them again.
    reset_shared_tables();
    reset_simulation_tables();
    // Equal stamps let ZVCAXD get past the date checks, so the letter is the only thing left to
    // refuse. The capital "Y" is refused too: the case of the letter counts.
    check(s, s, s);
    EXPECT_EQ(err.trimmed(), c.code);
    EXPECT_EQ(printed("A fatal error has occurred"), c.banner) << out;
    if (c.code == std::string("E-Unexpected CH90CD")) {
      EXPECT_TRUE(shown(std::string("\n The array '90CD' of the Auxiliary Table file is damaged:\n  it holds '") +
                        c.flag + "', not y or n."))
          << out;
      EXPECT_TRUE(printed("(The damaged file is '")) << out;
    }
    EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: ZVCAXD)"));
    unitio::close(axsun);
    unitio::close(axtun);
  }
}

}  // namespace
}  // namespace qm::modeltest
