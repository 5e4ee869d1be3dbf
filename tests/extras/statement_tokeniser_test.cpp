// The tokeniser over stored statements: token kinds, texts, lengths and
// start positions, the relations and word operators, the lexical errors
// with their reports, the look-ahead and its save and restore.
#include "extras/statement_tokeniser.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "extras_fixture.hpp"

namespace qm::extrastest {
namespace {

// One token as a test compares it. ZPSNT2 fills fixed buffers that are blank beyond the token, so
// kind and text are copied into strings cut to their length, and start stays a position in the
// whole store.
struct Tok {
  std::string kind;
  std::string text;
  int32_t len;
  int32_t start;
};

class TokeniserTest : public ExtrasTest {
protected:
  // Every token of the statement, up to and including the first "f".
  std::vector<Tok> tokens(const std::string& stmt) {
    store({stmt});
    const StmtContext sc = begin();
    std::vector<Tok> v;
    // The bound ends the loop even if no "f" comes. The longest statement in these tests gives 16
    // tokens before its "f", far below 60.
    for (int k = 0; k < 60; ++k) {
      Text<1> kind;
      Text<80> text;
      int32_t start = -1, len = -1;
      ZPSNT2(kind, start, text, len, sc, err);
      EXPECT_FALSE(isfatal(err)) << err.trimmed();
      v.push_back({kind.str(), text.sub(1, len).str(), len, start});
      // For a token of 80 characters the range asked for is 81 to 80, which has to count as empty.
      EXPECT_EQ(text.sub(len + 1, 80).len_trim(), 0) << "text blank beyond its length";
      if (kind.first() == 'f') break;
    }
    return v;
  }
  // "kind:text" of each token, the final "f" left out.
  std::vector<std::string> brief(const std::string& stmt) {
    std::vector<std::string> out;
    for (const Tok& t : tokens(stmt)) {
      // Length and start are dropped here, so tests that depend on them use tokens() or call
      // ZPSNT2 themselves.
      if (t.kind != "f") out.push_back(t.kind + ":" + t.text);
    }
    return out;
  }
};

TEST_F(TokeniserTest, KindsTextsOfSoundStatements) {
  struct Case {
    const char* stmt;
    std::vector<std::string> want;
  };
  // Neighbouring rows fix where a token ends: "<=" is one LE, but "< =" is LT and then "=". "1e5"
  // is one name, while "1.5e3" splits into the real 1.5 and the name e3. Word operators come out
  // in capitals whatever their case, names keep theirs, and an empty quoted text comes out as one
  // blank.
  const std::vector<Case> cases = {
      {"a<=b", {"n:a", "o:LE", "n:b"}},
      {"a < = b", {"n:a", "o:LT", "o:=", "n:b"}},
      {"x<>y", {"n:x", "o:NE", "n:y"}},
      {"p>=q>r", {"n:p", "o:GE", "n:q", "o:GT", "n:r"}},
      {"a <", {"n:a", "o:LT"}},
      {"12", {"d:12"}},
      {"1.5 1. .5 .", {"r:1.5", "r:1.", "r:.5", "r:."}},
      {"12ab 1e5", {"n:12ab", "n:1e5"}},
      {"1.5e3", {"r:1.5", "n:e3"}},
      {"abc.5", {"n:abc", "r:.5"}},
      {"sum Sum SUM maxs prod mins and Not or If eq ne lt le gt ge",
       {"o:SUM", "o:SUM", "o:SUM", "o:MAXS", "o:PROD", "o:MINS", "o:AND", "o:NOT", "o:OR",
        "o:IF", "o:EQ", "o:NE", "o:LT", "o:LE", "o:GT", "o:GE"}},
      {"SUMS ALL all", {"n:SUMS", "n:ALL", "n:all"}},
      {"$pos $POS", {"$:$POS", "$:$POS"}},
      {"C(c,\"x y\")", {"n:C", "o:(", "n:c", "o:,", "q:x y", "o:)"}},
      {"#Label text# \"\"", {"i:Label text", "q: "}},
      {"a_1@b\tc", {"n:a_1@b", "n:c"}},
      {",()+-*/=[]{}^:&;", {"o:,", "o:(", "o:)", "o:+", "o:-", "o:*", "o:/", "o:=", "o:[",
                            "o:]", "o:{", "o:}", "o:^", "o::", "o:&", "o:;"}},
      {"\"a ! b\"", {"q:a ! b"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(brief(c.stmt), c.want) << c.stmt;
    EXPECT_TRUE(ZPXCOM::PASSOK) << c.stmt;
  }
  EXPECT_TRUE(screen.out.empty()) << screen.out;
}

TEST_F(TokeniserTest, LengthsAndStartPositions) {
  // A second statement so that positions count in the whole store.
  store({"first ;", "xset  #Label text# a<=b \"\" ;"});
  const StmtContext sc = begin(2);
  // "first ;" fills positions 1 to 7, so "xset" stands at 8 to 11. RDCPOS holds the last position
  // read, here 11, and the next token is sought from 12 on.
  ZPXCOM::RDCPOS = 8 + 4 - 1;  // after "xset", as the pass sets it
  std::vector<Tok> v;
  for (;;) {
    Text<1> kind;
    Text<80> text;
    int32_t start = 0, len = 0;
    ZPSNT2(kind, start, text, len, sc, err);
    v.push_back({kind.str(), text.sub(1, len).str(), len, start});
    if (kind.first() == 'f') break;
  }
  ASSERT_EQ(v.size(), 7u);
  EXPECT_EQ(v[0].len, 10);  // Label text
  // A delimited text starts at its opening mark: "#" is at 14, the text itself at 15 to 24, which
  // gives the length of 10.
  EXPECT_EQ(v[0].start, 14);
  EXPECT_EQ(v[1].start, 27);
  EXPECT_EQ(v[2].len, 2);  // LE
  EXPECT_EQ(v[2].start, 28);
  EXPECT_EQ(v[3].start, 30);
  EXPECT_EQ(v[4].len, 1);  // the empty quoted text
  EXPECT_EQ(v[4].start, 32);
  EXPECT_EQ(v[5].text, ";");
  // The end token has no character of its own and reports the last position of the statement, 35,
  // where the ";" stands.
  EXPECT_EQ(v[6].start, KQCM::CMEN(2));
}

TEST_F(TokeniserTest, AfterTheEndEveryCallIsTheEnd) {
  store({"a;"});
  const StmtContext sc = begin();
  std::string seen;
  for (int k = 0; k < 5; ++k) {
    Text<1> kind;
    Text<80> text;
    int32_t start = 0, len = 0;
    ZPSNT2(kind, start, text, len, sc, err);
    seen += kind.str();
    // Calls 0 and 1 give "a" and ";". From call 2 on the length is 1 although the text is blank,
    // so taking text.sub(1, len) still works for the end token.
    if (k >= 2) {
      EXPECT_EQ(len, 1);
      EXPECT_TRUE(text.blank());
    }
  }
  EXPECT_EQ(seen, "nofff");
  // The three calls at the end leave the read position on the ";" at 2.
  EXPECT_EQ(ZPXCOM::RDCPOS, 2);
}

TEST_F(TokeniserTest, LongWordsKeepTheirFirst80Characters) {
  const std::string word(100, 'w');
  // The number has 86 digits. Finding it right after the long word, and ";" right after the
  // number, shows that the characters beyond 80 are read and dropped, not returned as a further
  // token.
  const std::vector<Tok> v = tokens("xx " + word + " 1" + std::string(85, '5') + " ;");
  ASSERT_EQ(v.size(), 5u);
  EXPECT_EQ(v[1].kind, "n");
  EXPECT_EQ(v[1].len, 80);
  EXPECT_EQ(v[1].text, std::string(80, 'w'));
  EXPECT_EQ(v[2].kind, "d");
  EXPECT_EQ(v[2].len, 80);
  EXPECT_EQ(v[3].text, ";");
}

TEST_F(TokeniserTest, QuotedTextOf80IsTakenAndOf81Refused) {
  const std::string t80(80, 'q');
  std::vector<Tok> v = tokens("\"" + t80 + "\" ;");
  // The quotes do not count towards the 80 characters. The three tokens are the text, ";" and "f".
  ASSERT_EQ(v.size(), 3u);
  EXPECT_EQ(v[0].kind, "q");
  EXPECT_EQ(v[0].len, 80);
  EXPECT_TRUE(screen.out.empty());

  v = tokens("ab \"" + t80 + "x\" ;");
  EXPECT_EQ(v[1].kind, "e");
  EXPECT_EQ(v[1].len, 1);
  // Reported on the 80th character of the text: position 4 + 80.
  // (Terminal lines begin with one blank of their own.)
  EXPECT_TRUE(printed("near\n       character number 84.\n  Expected '\"'.\n")) << screen.out;
  EXPECT_FALSE(ZPXCOM::STMTOK);
}

struct ErrorCase {
  const char* stmt;
  std::vector<std::string> message;  // the explanation's lines
  int32_t where;                     // character number reported
  std::string kinds;                 // kinds of the tokens up to "f"
};

TEST_F(TokeniserTest, LexicalErrorsAreReportedAndGiveAnErrorToken) {
  // In "1.2.3" the second point is at 7. Reading goes on behind it, so the 3 is a token of its own
  // and the kinds are n, e, d, o, f. A text left open runs through the ";" at 10, so no "o"
  // follows its "e".
  const std::vector<ErrorCase> cases = {
      {"xw 1.2.3 ;", {" Two decimal points."}, 7, "ned" "of"},
      {"xw $x ;", {" Unexpected word."}, 5, "neof"},
      {"xw $posx ;", {" Unexpected word."}, 8, "neof"},
      {"xw A$B ;", {" Unexpected word."}, 6, "nneof"},
      {"xw a % b ;", {" Unexpected character '%'.", "   [ICHAR value is 37.]"}, 6, "nnenof"},
      // (A byte that is no character alone is shown as "?", its value told.)
      {"xw \xe9 ;", {" Unexpected character '?'.", "   [ICHAR value is 233.]"}, 4, "neof"},
      {"xw ! note ;", {R"( ZEPLA-like comments are not allowed in "extra" statements.)"}, 4,
       "nenof"},
      {"xw \"open ;", {" Expected '\"'."}, 10, "nef"},
      {"xw #open ;", {" Expected '#'."}, 10, "nef"},
  };
  for (const ErrorCase& c : cases) {
    // Without this the search below could find the report of an earlier case.
    screen.out.clear();
    const std::vector<Tok> v = tokens(c.stmt);
    std::string kinds;
    for (const Tok& t : v) kinds += t.kind;
    EXPECT_EQ(kinds, c.kinds) << c.stmt;
    EXPECT_FALSE(ZPXCOM::STMTOK) << c.stmt;
    EXPECT_FALSE(ZPXCOM::PASSOK) << c.stmt;
    // A lexical error is told by the flags and the "e" token; err is kept for faults that end the
    // run of calls.
    EXPECT_TRUE(err.blank()) << c.stmt;
    const std::vector<std::string> lines = screen.lines();
    // The location report, then the explanation.
    // Terminal lines begin with one blank of their own.
    const std::string near = "  %% Semantic error in Command file statement number 1 near";
    auto at = std::find(lines.begin(), lines.end(), near);
    ASSERT_NE(at, lines.end()) << c.stmt << "\n" << screen.out;
    // Guards the indexing below: the "near" line, the character number and the explanation, so 4
    // lines for the "%" case.
    ASSERT_GE(lines.end() - at, static_cast<long>(2 + c.message.size())) << c.stmt;
    EXPECT_EQ(*(at + 1), "       character number " + std::to_string(c.where) + ".") << c.stmt;
    for (size_t k = 0; k < c.message.size(); ++k) EXPECT_EQ(*(at + 2 + k), " " + c.message[k]) << c.stmt;
  }
}

TEST_F(TokeniserTest, ExplanationsGoToTheInfFileToo) {
  tokens("xw a % b ;");
  const std::vector<std::string> inf = inf_lines();
  // Just the explanation is expected here; the location report appears on the screen alone.
  ASSERT_EQ(inf.size(), 2u);
  EXPECT_EQ(inf[0], " Unexpected character '%'.");
  EXPECT_EQ(inf[1], "   [ICHAR value is 37.]");
}

TEST_F(TokeniserTest, SavedPositionIsRestoredOnceOnly) {
  store({"(all, c, COM) x ;"});
  const StmtContext sc = begin();
  Text<1> kind;
  Text<80> text;
  int32_t start = 0, len = 0;
  ZPSSRP();
  ZPSNT2(kind, start, text, len, sc, err);
  ZPSNT2(kind, start, text, len, sc, err);
  EXPECT_EQ(text.trimmed(), "all");
  ZPSRRP(err);
  ASSERT_FALSE(isfatal(err));
  ZPSNT2(kind, start, text, len, sc, err);
  EXPECT_EQ(text.trimmed(), "(");
  EXPECT_EQ(start, 1);

  // The first restore used up the saved position, so a second one without a new ZPSSRP is a fault.
  ZPSRRP(err);
  EXPECT_EQ(err.trimmed(), "E-values not stored");
  EXPECT_TRUE(printed("A fatal error has occurred")) << screen.out;
  EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: ZPSRRP)"));
}

TEST_F(TokeniserTest, QuantifierLookAhead) {
  struct Case {
    const char* stmt;
    int32_t nmchrq;
    bool isq;
    bool bad;
  };
  // The count sets how much of the opening must match: "(c)" passes with 1 but not with 3, and
  // "(all c)" passes with 2 but fails with 3, where a comma is needed. A statement that merely
  // ends early is not bad, whereas a lexical error is.
  const std::vector<Case> cases = {
      {"(all, c, COM) C(c) ;", 3, true, false}, {"(ALL,c,COM) C(c) ;", 3, true, false},
      {"(c) ;", 3, false, false},                {"(c) ;", 1, true, false},
      {"(all c) ;", 3, false, false},            {"(all c) ;", 2, true, false},
      {"C(c) ;", 1, false, false},               {"(%all ;", 3, false, true},
      {"(all", 3, false, false},                 {"(\"all\", c) ;", 3, false, false},
  };
  for (const Case& c : cases) {
    store({c.stmt});
    const StmtContext sc = begin();
    // isq starts as the opposite of the wanted answer, so a call that leaves it unset fails the
    // test.
    bool bad = true, isq = !c.isq;
    // ZPSIQ reads tokens and moves RDCPOS, so the position has to be saved before it and restored
    // after it, also when bad is set.
    ZPSSRP();
    ZPSIQ(c.nmchrq, bad, isq, sc, err);
    ASSERT_FALSE(isfatal(err)) << c.stmt;
    EXPECT_EQ(isq, c.isq) << c.stmt << " " << c.nmchrq;
    EXPECT_EQ(bad, c.bad) << c.stmt << " " << c.nmchrq;
    ZPSRRP(err);
    ASSERT_FALSE(isfatal(err));
    EXPECT_EQ(ZPXCOM::RDCPOS, 0) << "read again from the start";
  }
  store({"(all ;"});
  const StmtContext sc = begin();
  bool bad = false, isq = false;
  // A count of 4 is a fault of the caller and comes back in err, not through bad.
  ZPSIQ(4, bad, isq, sc, err);
  EXPECT_EQ(err.trimmed(), "E-Unexpected value of NMCHRQ");
}

}  // namespace
}  // namespace qm::extrastest
