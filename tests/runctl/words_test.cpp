// Words and characters: trimmed length, case, scanning, quotes, suffixes,
// control characters, "<key>" replacement and numbers as text.
#include "runctl/words.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core_test_support.hpp"
#include "support/text_lines.hpp"

namespace qm {
namespace {

using coretest::Screen;
using qm::testsupport::squeezed;

// The plain definition the fast trimmed length must agree with.
int32_t reference_len(const std::string& s) {
  // Empty text has length 0, but text of blanks only has length 1, because the loop below stops at
  // k = 1.
  if (s.empty()) return 0;
  int32_t k = static_cast<int32_t>(s.size());
  while (k > 1 && s[static_cast<size_t>(k - 1)] == ' ') --k;
  return k;
}

TEST(Zpsll, Cases) {
  struct Case {
    std::string s;
    int32_t want;
  };
  // The long rows put the last non-blank far from the end or behind a long run of blanks: 999
  // blanks and a "z" give 1000, and 2 + 148 + 1 gives 151.
  const std::vector<Case> cases = {
      {"abc   ", 3},
      {"abcdef", 6},
      {"      ", 1},
      {"a b   ", 3},
      {"", 0},
      {" ", 1},
      {"   x", 4},
      {"xy" + std::string(1022, ' '), 2},
      {std::string(999, ' ') + "z" + std::string(24, ' '), 1000},
      {"a " + std::string(148, ' ') + "b" + std::string(350, ' '), 151},
      {std::string(1024, ' '), 1},
  };
  for (const Case& c : cases) {
    ErrText err;
    int32_t len = -7;
    ZPSLL(c.s, len, err);
    EXPECT_EQ(len, c.want) << "'" << c.s << "'";
    // The form that returns the length must agree with the one that sets an argument.
    EXPECT_EQ(ZPSLL(c.s), c.want);
    EXPECT_TRUE(err.blank());
  }
}

// The block skipping from the end must never step over a non-blank.
TEST(Zpsll, AgreesWithPlainDefinitionOnSparseFields) {
  // The fixed seed gives the same strings in every run, so a failure can be repeated.
  std::mt19937 rng(4471);
  for (int t = 0; t < 2000; ++t) {
    const size_t n = rng() % 700;
    std::string s(n, ' ');
    const int marks = static_cast<int>(rng() % 4);
    // With at most three marks in up to 699 characters, long blank runs are common. The test on n
    // also keeps the remainder from dividing by zero.
    for (int m = 0; m < marks && n > 0; ++m) s[rng() % n] = 'q';
    ASSERT_EQ(ZPSLL(s), reference_len(s)) << "length " << n;
  }
}

TEST(Case, IccheqFoldsOnlyLettersAndNeedsEqualLengths) {
  // The two flags are the answers wanted from ICCHEQ, which compares the full lengths, and from
  // ICCEQ2, which compares the trimmed ones.
  struct Case {
    const char* a;
    const char* b;
    bool icccheq;
    bool icceq2;
  };
  // "abc " against "ABC" is 4 characters against 3, so ICCHEQ says no, while ICCEQ2 trims both to
  // 3 and says yes. "[" and "{" differ by the same bit as a letter and its other case, so folding
  // by that bit alone would wrongly match them.
  const Case cases[] = {
      {"change", "CHANGE  ", false, true},
      {"a1", "A1", true, true},
      {"a[", "A{", false, false},  // [ and { are no case twins
      {"@", "`", false, false},
      {"Mixed", "mIXED", true, true},
      {"abc", "abd", false, false},
      {"abc ", "ABC", false, true},
      {"", "", true, true},
      {"", " ", false, false},  // trimmed lengths 0 and 1
  };
  for (const Case& c : cases) {
    ErrText err;
    // Each flag starts as the opposite of the wanted answer, so a call that sets nothing fails the
    // test.
    bool eq1 = !c.icccheq;
    bool eq2 = !c.icceq2;
    ICCHEQ(c.a, c.b, eq1, err);
    ICCEQ2(c.a, c.b, eq2, err);
    EXPECT_EQ(eq1, c.icccheq) << c.a << " / " << c.b;
    EXPECT_EQ(eq2, c.icceq2) << c.a << " / " << c.b;
    EXPECT_TRUE(err.blank());
  }
}

TEST(Case, ZptrcsTypes) {
  Screen screen;
  struct Case {
    const char* type;
    const char* want;  // nullptr: invalid type
  };
  // The type must be wholly upper or wholly lower case, with trailing blanks allowed, so "Upper"
  // is invalid. The byte E9 is not an ASCII letter and must come through both translations
  // unchanged.
  const Case cases[] = {
      {"UPPER", "AB1-\xE9Z"},  {"upper", "AB1-\xE9Z"}, {"UPPER   ", "AB1-\xE9Z"},
      {"LOWER", "ab1-\xE9z"},  {"lower", "ab1-\xE9z"}, {"Upper", nullptr},
      {"UPP", nullptr},       {" ", nullptr},
  };
  for (const Case& c : cases) {
    Text<6> s("aB1-\xE9z");
    ErrText err;
    ZPTRCS(s, c.type, err);
    if (c.want) {
      EXPECT_EQ(s.str(), c.want) << c.type;
      EXPECT_TRUE(err.blank());
    } else {
      EXPECT_EQ(err.trimmed(), "E - Invalid TYPE of case translation") << c.type;
      // An invalid type must leave the text as it was.
      EXPECT_EQ(s.str(), "aB1-\xE9z");
    }
  }
  // An empty type fails; an empty string returns before the type is looked at.
  Text<3> s("abc");
  ErrText err;
  ZPTRCS(s, "", err);
  EXPECT_EQ(err.trimmed(), "E - Empty TYPE");
  ErrText err2;
  // A field of length 0 has nothing to translate, so even a bogus type gives no error.
  ZPTRCS(Chr(s.data(), 0), "bogus", err2);
  EXPECT_TRUE(err2.blank());
  EXPECT_NE(screen.out.find("(ERROR RETURN FROM ROUTINE: ZPTRCS)"), std::string::npos);
}

TEST(Characters, ClassesAndInitch) {
  ErrText err;
  struct Case {
    const char* ch;
    bool digit;
    bool letter;
  };
  // Only the first character counts, so "9x" is a digit; empty text is neither digit nor letter.
  const Case cases[] = {{"0", true, false}, {"9x", true, false}, {"a", false, true},
                        {"Z", false, true}, {" ", false, false}, {"", false, false},
                        {"\xE9", false, false}, {"_", false, false}};
  for (const Case& c : cases) {
    bool d = !c.digit, l = !c.letter;
    KQISDG(c.ch, d, err);
    KQISLT(c.ch, l, err);
    EXPECT_EQ(d, c.digit) << c.ch;
    EXPECT_EQ(l, c.letter) << c.ch;
  }
  Screen screen;
  Text<5> s;
  INITCH(s, "*", err);
  EXPECT_EQ(s.str(), "*****");
  INITCH(s, "ab", err);
  EXPECT_EQ(err.trimmed(), "E-LEN(CH) not 1");
  // The refused fill leaves the stars of the earlier call in place.
  EXPECT_EQ(s.str(), "*****");
}

TEST(Search, KqfplcFindsLastOverlappingOccurrence) {
  struct Case {
    const char* s;
    const char* text;
    bool found;
    int32_t pos;
  };
  // "aaa" occurs in "aaaa" at 1 and, overlapping it, at 2; a search that skipped a whole match
  // after each hit would miss the second. Empty text is never found, and a miss sets the position
  // to 0.
  const Case cases[] = {{"aaaa", "aaa", true, 2}, {"a.b.sti", ".", true, 4},
                        {"abc", "x", false, 0},   {"ab", "abc", false, 0},
                        {"abc", "", false, 0},    {"xabc", "abc", true, 2}};
  for (const Case& c : cases) {
    ErrText err;
    bool found = !c.found;
    int32_t pos = -1;
    KQFPLC(c.s, c.text, found, pos, err);
    EXPECT_EQ(found, c.found) << c.s << " / " << c.text;
    EXPECT_EQ(pos, c.pos) << c.s << " / " << c.text;
  }
}

// Walks a line with a scanner as callers do and returns the words found.
std::vector<std::string> walk(const std::string& line, bool usedelim, const char* delims,
                              bool quotes, Chr err) {
  std::vector<std::string> words;
  int32_t start = 1;
  // The bound ends the loop should the scanner ever fail to move on.
  for (int guard = 0; guard < 100; ++guard) {
    bool found = false;
    int32_t ws = 0, we = 0;
    KQGNW3(line, start, usedelim, delims, quotes, found, ws, we, err);
    if (!found || isfatal(err)) break;
    // Word start and end count from 1 and are both inclusive, so the length is we - ws + 1.
    words.push_back(line.substr(static_cast<size_t>(ws - 1), static_cast<size_t>(we - ws + 1)));
    // Scanning resumes directly after the word, with no character skipped, so a delimiter touching
    // a word is still returned as a word of its own: "x=(" gives "x", "=" and "(".
    start = we + 1;
  }
  return words;
}

TEST(Scanner, WordsQuotesAndDelimiters) {
  Screen screen;
  struct Case {
    std::string line;
    bool usedelim;
    const char* delims;
    bool quotes;
    std::vector<std::string> want;
  };
  // A quoted word keeps its quotes, and a delimiter inside it does not split it; with quotes off,
  // the same line breaks at the ";". A quote opens a quoted word only at the start of a word, and
  // when it is also listed as a delimiter it is returned as one.
  const std::vector<Case> cases = {
      {R"(  open "my file.har" ;)", true, ";", true, {"open", R"("my file.har")", ";"}},
      {R"(open "a;b" x)", true, ";", true, {"open", R"("a;b")", "x"}},
      {R"(open "a;b" x)", true, ";", false, {"open", R"("a)", ";", R"(b")", "x"}},
      {R"(ab"cd ef)", false, " ", true, {R"(ab"cd)", "ef"}},  // a quote inside a word
      {R"(a"b")", true, "\"", true, {"a", "\"", "b", "\""}},   // delimiters before quotes
      {"x=(1,2);", true, "(),;=", false, {"x", "=", "(", "1", ",", "2", ")", ";"}},
      {"one\ttwo \t three", false, " ", false, {"one", "two", "three"}},
      {"      ", true, ";", true, {}},
      {"", true, ";", true, {}},
      {"last", false, " ", false, {"last"}},
  };
  for (const Case& c : cases) {
    ErrText err;
    EXPECT_EQ(walk(c.line, c.usedelim, c.delims, c.quotes, err), c.want) << c.line;
    EXPECT_TRUE(err.blank()) << c.line;
  }
  EXPECT_TRUE(screen.out.empty());
}

TEST(Scanner, StartBeyondTheLineOrBeforeIt) {
  ErrText err;
  bool found = true;
  int32_t ws = -1, we = -1;
  KQGNW3("ab", 3, false, " ", false, found, ws, we, err);
  EXPECT_FALSE(found);
  // A start before the line is taken as its first column, whereas the start just past its end
  // above simply finds nothing.
  KQGNW3("ab", 0, false, " ", false, found, ws, we, err);
  EXPECT_TRUE(found);
  EXPECT_EQ(ws, 1);
  EXPECT_EQ(we, 2);
}

TEST(Scanner, KqgnwlTreatsTabAsBlank) {
  ErrText err;
  bool found = false;
  int32_t ws = 0, we = 0;
  const std::string line = "\tab\tcd";
  // The tabs stand in columns 1 and 4, so the words are at 2 to 3 and 5 to 6.
  KQGNWL(line, 1, found, ws, we, err);
  EXPECT_TRUE(found);
  EXPECT_EQ(ws, 2);
  EXPECT_EQ(we, 3);
  KQGNWL(line, we + 1, found, ws, we, err);
  EXPECT_TRUE(found);
  EXPECT_EQ(ws, 5);
  EXPECT_EQ(we, 6);
  KQGNWL(line, we + 1, found, ws, we, err);
  EXPECT_FALSE(found);
}

TEST(Scanner, UnmatchedQuoteIsShownAndNotAnError) {
  Screen screen;
  ErrText err;
  bool found = true;
  int32_t ws = 0, we = 0;
  const std::string line = R"(open "abc;)";
  // The scan from column 5 skips the blank and meets the quote in column 6, which has no partner.
  // The caller learns of it only through found being false and the text on the screen, since the
  // error text stays blank.
  KQGNW3(line, 5, true, ";", true, found, ws, we, err);
  EXPECT_FALSE(found);
  EXPECT_TRUE(err.blank());
  const std::vector<std::string> want = {
      "  ",
      R"( open "abc;)",
      "       ?",  // the column after the quote (6), behind the blank of the terminal line
      "  ",
      R"(  %% No matching quote for quote in position 6.)",
  };
  EXPECT_EQ(screen.lines(), want);
}

TEST(Quotes, Kqomq) {
  Screen screen;
  struct Case {
    std::string in;
    std::string want;
  };
  // Quotes go only when the first character is one and nothing but blanks follows its partner. The
  // field keeps its length, so the text moves left and blanks fill the end. An empty pair, a lone
  // quote and text after the closing quote leave the field unchanged.
  const std::vector<Case> cases = {
      {R"("abc"   )", "abc     "},  {R"("abc")", "abc  "},
      {R"(""   )", R"(""   )"},     {R"("abc"x )", R"("abc"x )"},
      {R"(")", R"(")"},             {R"("ab )", R"("ab )"},
      {R"(x"ab")", R"(x"ab")"},     {R"("a b" )", "a b   "},
  };
  for (const Case& c : cases) {
    std::string s = c.in;
    ErrText err;
    KQOMQ(Chr(s.data(), static_cast<int32_t>(s.size())), err);
    EXPECT_EQ(s, c.want) << c.in;
    EXPECT_TRUE(err.blank());
  }
  // The quotes at positions 1 and 3 match and only blanks follow, the form that is unquoted in the
  // rows above; at this length the call must fail instead.
  std::string big(1025, ' ');
  big[0] = '"';
  big[2] = '"';
  ErrText err;
  KQOMQ(Chr(big.data(), 1025), err);
  EXPECT_EQ(err.trimmed(), "E-NEWSTR not long enough");
  EXPECT_NE(screen.out.find("A fatal error has occurred"), std::string::npos);
}

TEST(Quotes, KqomsfRemovesSuffixInAnyCase) {
  struct Case {
    const char* in;
    const char* suffix;
    const char* want;
  };
  // A name that is nothing but the suffix is kept, since removing it would leave no name.
  // Enclosing quotes go along with the suffix, trailing blanks of the suffix are ignored, and the
  // suffix must stand at the very end, so ".udcx" stays.
  const Case cases[] = {
      {"model.UDC", ".udc", "model"},
      {".udc", ".udc", ".udc"},
      {R"("run 1.udc")", ".udc", "run 1"},
      {"model.udcx", ".udc", "model.udcx"},
      {"x.cvl", ".cvl    ", "x"},
      {"short", ".udc", "short"},
  };
  for (const Case& c : cases) {
    Text<20> name(c.in);
    ErrText err;
    KQOMSF(name, c.suffix, err);
    EXPECT_EQ(name.trimmed(), c.want) << c.in;
    EXPECT_TRUE(err.blank());
  }
}

TEST(ControlCharacters, KqrmccBlanksTabsSilentlyAndReportsOthers) {
  Screen screen;
  const std::string tab = "\t";
  struct Case {
    std::string line;
    std::string want;
    bool found;
    int32_t pos;
  };
  // The position is that of the first control character other than a tab: in the second row the
  // tab in column 2 is not reported, the 01 in column 4 is. That literal is split because "c"
  // would otherwise be read as another hex digit. Bytes above 7F are kept.
  const std::vector<Case> cases = {
      {"a\tb", "a b     ", false, 0},
      {"a\tb\x01" "c\x7f", "a b c   ", true, 4},
      {"\x1b[", " [      ", true, 1},
      {"\xE9\xFF", "\xE9\xFF      ", false, 0},
  };
  for (const Case& c : cases) {
    // The field starts full of "z", so any part that is not padded with blanks shows up.
    Text<8> out("zzzzzzzz");
    ErrText err;
    bool found = !c.found;
    int32_t pos = -1;
    KQRMCC(c.line, tab, " ", out, found, pos, err);
    EXPECT_EQ(out.str(), c.want);
    EXPECT_EQ(found, c.found);
    EXPECT_EQ(pos, c.pos);
    EXPECT_TRUE(err.blank());
  }
  // Three characters cannot go into a field of two, which is an error and not a cut.
  Text<2> small;
  ErrText err;
  bool found = false;
  int32_t pos = 0;
  KQRMCC("abc", tab, " ", small, found, pos, err);
  EXPECT_EQ(err.trimmed(), "E-OUTSTR not long enough");
}

TEST(Replacement, KqrepsAllowed) {
  struct Case {
    const char* in;
    const char* want;
  };
  // The key matches in any case and at each place it occurs, but only with both brackets: "<cmf"
  // stays, and "<<cmf>>" loses just the inner pair. Quotes around the whole name are dropped with
  // the replacement.
  const Case cases[] = {
      {"<cmf>.sl4", "sim.sl4"},
      {"a<CMF>b<cmf>", "asimbsim"},
      {R"("<cmf>-x.har")", "sim-x.har"},
      {"a<b>c<cm>", "a<b>c<cm>"},
      {"<cmf", "<cmf"},
      {"<<cmf>>", "<sim>"},
      {"none", "none"},
  };
  for (const Case& c : cases) {
    Text<40> s(c.in);
    ErrText err;
    KQREPS("cmf", true, "sim", s, err);
    EXPECT_EQ(s.trimmed(), c.want) << c.in;
    EXPECT_TRUE(err.blank()) << c.in;
  }
}

TEST(Replacement, KqrepsNotAllowed) {
  Screen screen;
  Text<40> s("<cmf>.sl4");
  ErrText err;
  KQREPS("cmf", false, "sim", s, err);
  EXPECT_EQ(err.trimmed(), "E-<cmf> replacement not allowed here");
  const std::vector<std::string> lines = screen.lines();
  // Stops the test here when lines are missing, as the checks below index up to lines[3].
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0], "  ");
  EXPECT_EQ(lines[1], R"(  %% You are not allowed to use "<cmf>" as a replacement string in your)");
  EXPECT_EQ(lines[2], R"(   Command file since its name does not end with ".cmf")");
  EXPECT_EQ(lines[3], "  ");
  EXPECT_NE(screen.out.find("(ERROR RETURN FROM ROUTINE: KQREPS)"), std::string::npos);

  Text<40> t("a<key>");
  ErrText err2;
  // Any explanation about Command files fits only the key "cmf"; another key gets a plain error,
  // and the text stays as it was.
  KQREPS("key", false, "sim", t, err2);
  EXPECT_EQ(err2.trimmed(), "E-REPOK is false");
  EXPECT_EQ(t.trimmed(), "a<key>");
}

TEST(Replacement, KqrepsRefusesResultsThatDoNotFit) {
  Screen screen;
  // A result of 2195 characters for a field of 1024: the user's name too
  // long, said so (it was an internal error), and the field as it was.
  std::string s(1024, ' ');
  // The keys start at offsets 0 and 1000, so the text in use ends at 1005. Two keys of 5 become
  // two names of 600: 1005 - 10 + 1200 = 2195.
  s.replace(0, 5, "<cmf>");
  s.replace(1000, 5, "<cmf>");
  const std::string before = s;
  const std::string repl(600, 'r');
  ErrText err;
  KQREPS("cmf", true, repl, Chr(s.data(), 1024), err);
  EXPECT_EQ(err.trimmed(), "E-Name too long after replacement");
  // The text sought has no blanks, so the check does not depend on how the message is spaced.
  EXPECT_NE(squeezed(screen.out).find("itwouldhave2195characters,morethanthe1024itmayhave."), std::string::npos)
      << screen.out;
  EXPECT_EQ(screen.out.find("Parameter problem"), std::string::npos) << screen.out;
  EXPECT_EQ(s, before);
  // A result longer than the caller's field is refused, not cut.
  Text<10> name("<cmf>.har");
  // "longname" for "<cmf>" makes 12 characters, two more than this field holds although the
  // original name fits.
  ErrText err2;
  KQREPS("cmf", true, "longname", name, err2);
  EXPECT_EQ(err2.trimmed(), "E-Name too long after replacement");
  EXPECT_EQ(name.trimmed(), "<cmf>.har");
  EXPECT_NE(squeezed(screen.out).find("Thename'<cmf>.har'istoolongonce\"<cmf>\"isreplacedby'longname':"),
            std::string::npos)
      << screen.out;
  // One that fits exactly is made whole.
  Text<12> fits("<cmf>.har");
  ErrText err3;
  KQREPS("cmf", true, "longname", fits, err3);
  EXPECT_TRUE(err3.blank()) << err3.trimmed();
  EXPECT_EQ(fits.trimmed(), "longname.har");
}

TEST(Numbers, Kqctip) {
  struct Case {
    std::string text;
    bool ok;
    int32_t value;
  };
  // Only digits with trailing blanks are accepted, so signs, a leading blank and a decimal point
  // are refused. Leading zeros do not count towards the size: twenty digits may still mean 42,
  // while 2147483648 is one more than 32 bits can hold. A refused text leaves the value at -5.
  const std::vector<Case> cases = {
      {"12", true, 12},        {"12   ", true, 12},       {"0007", true, 7},
      {"+12", false, -5},      {"-1", false, -5},         {" 12", false, -5},
      {"   ", false, -5},      {"1.0", false, -5},        {"", false, -5},
      {"2147483647", true, 2147483647},                   {"2147483648", false, -5},
      {std::string(30, '9'), false, -5},                  {"00000000000000000042", true, 42},
  };
  for (const Case& c : cases) {
    ErrText err;
    bool ok = !c.ok;
    int32_t value = -5;
    KQCTIP(c.text, ok, value, err);
    EXPECT_EQ(ok, c.ok) << "'" << c.text << "'";
    EXPECT_EQ(value, c.value) << "'" << c.text << "'";
    EXPECT_TRUE(err.blank()) << "'" << c.text << "'";
  }
}

TEST(Numbers, Kqctmr) {
  struct Case {
    const char* text;
    bool ok;
    int32_t count;
    float value;
    const char* message;
    int32_t pos;
  };
  const char* kInt = "Expecting a (positive) integer.";
  const char* kReal = "Expecting a real number.";
  // A text is "count*value", or a value alone with count 1. A bad count leaves the count at -1; a
  // bad value after a good count leaves the count set, as in "3*x". The position is where the
  // faulty part begins, 4 in "12*1.2.3", but for "3*" it is the star itself.
  const Case cases[] = {
      {"3*1.5", true, 3, 1.5f, "", -1},
      {"2.5", true, 1, 2.5f, "", -1},
      {"-4E2", true, 1, -400.0f, "", -1},
      {"*2", false, -1, -1.0f, kInt, 1},
      {"x*2", false, -1, -1.0f, kInt, 1},
      {"-3*2", false, -1, -1.0f, kInt, 1},
      {"3*x", false, 3, -1.0f, kReal, 3},
      {"12*1.2.3", false, 12, -1.0f, kReal, 4},
      {"3*", false, -1, -1.0f, kReal, 2},
      {"abc", false, 1, -1.0f, kReal, 1},
  };
  for (const Case& c : cases) {
    ErrText err;
    bool ok = !c.ok;
    int32_t count = -1;
    float value = -1.0f;
    Text<40> message;
    int32_t pos = -1;
    KQCTMR(c.text, ok, count, value, message, pos, err);
    EXPECT_EQ(ok, c.ok) << c.text;
    EXPECT_EQ(count, c.count) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
    EXPECT_EQ(message.trimmed(), c.message) << c.text;
    EXPECT_EQ(pos, c.pos) << c.text;
    EXPECT_TRUE(err.blank()) << c.text;
  }
}

TEST(Blanks, KqcpmtWritesOnlyEmptyLines) {
  Screen screen;
  ErrText err;
  KQCPMT(err);
  EXPECT_TRUE(err.blank());
  const std::vector<std::string> lines = screen.lines();
  // Without this check an empty screen would pass, as the loop below would have nothing to test.
  ASSERT_FALSE(lines.empty());
  for (const std::string& l : lines) EXPECT_EQ(l, "  ");
}

}  // namespace
}  // namespace qm
