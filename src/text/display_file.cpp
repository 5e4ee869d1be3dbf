// ZVDSP: the layout of one display in the Display file.
#include "text/display_file.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "runctl/errors.hpp"
#include "runctl/messages.hpp"
#include "runctl/numeric_facts.hpp"
#include "text/index_texts.hpp"
#include "text/layout_templates.hpp"
#include "text/size_texts.hpp"
#include "text/table_series.hpp"

namespace qm {

// Lays out one display of a coefficient or of a part of it: it checks the options, words the title
// and size line, fills the heading templates and hands them with the data to WR7DMT, or writes the
// headings and a note itself when a set is empty. With options.newpage off the display runs on
// from the caller's pageno and lines, so these must be kept from one call to the next; with it on
// they are neither read nor changed. options.decimals is changed in place to lie in 0 ... 10.
void ZVDSP(CChr tag, int32_t unit, const DisplayData& data, const SetLabels& sets,
           int32_t ntext, const CharArray& text, DisplayOptions& options, int32_t& pageno,
           int32_t& lines, Chr err) {
  static constexpr const char* kWho = "ZVDSP";
  if (options.width < 70 || options.width > 200 || options.length < 20) {
    internal_error("E-DSPWID or DSPLPG not as expected", kWho, err);
    return;
  }
  options.decimals = std::clamp(options.decimals, 0, 10);
  const bool runon = !options.newpage;
  const bool ours = eq(tag, "zv");
  // The tag is checked only for a run-on display, the one case where it chooses the wording of the
  // page heading.
  if (runon && !ours && !eq(tag, "qb")) {
    internal_error("E-Unexpected CALLER", kWho, err);
    return;
  }
  if (data.ndim < 0 || data.ndim > 7) {
    internal_error("E-Unexpected NDIM", kWho, err);
    return;
  }
  const int32_t ndim = data.ndim;

  // All of the coefficient, or a part of it; the index texts.
  bool whole = true;
  // One difference in any dimension makes this a part. With no dimensions the loop does not run
  // and whole stays true.
  for (int32_t k = 0; k < ndim; ++k)
    whole = whole && data.T[k] == 1 && data.S[k] == data.csize[k] && data.dset[k] == data.cset[k] &&
            data.dsev[k] == 0;
  const int32_t zeros[7] = {0, 0, 0, 0, 0, 0, 0};
  Text<128> wholetext, parttext;
  int32_t wholelen = 0, partlen = 0;
  if (ndim > 0) {
    KQSESZ(ndim, data.cset, zeros, sets.nsets, *sets.setnames, *sets.kinds, sets.firstelem,
           sets.nnames, *sets.names, wholetext, wholelen, err);
    if (failed(err, kWho)) return;
    if (!whole) {
      KQSESZ(ndim, data.dset, data.dsev, sets.nsets, *sets.setnames, *sets.kinds,
             sets.firstelem, sets.nnames, *sets.names, parttext, partlen, err);
      if (failed(err, kWho)) return;
    }
  }
  Text<100> sizetext;
  int32_t sizelen = 0, count = ndim;
  KQCXSZ(count, data.S, sizetext, sizelen, err);
  if (failed(err, kWho)) return;
  const std::string nm = CChr(data.name).trimmed();
  const std::string wt = wholetext.sub(1, wholelen).str();
  const std::string size = sizetext.sub(1, sizelen).str();
  std::string title, sizeline;
  if (whole) {
    title = "Display of (all of) '" + nm + (ndim > 0 ? wt : std::string()) + "'.";
    sizeline = " This coefficient is of size " + size + ".";
  } else {
    // This title has no full stop because the size line finishes its sentence, so the two must
    // stay next to each other in the templates.
    title = "Display of the " + nm + parttext.sub(1, partlen).str() + " part of";
    sizeline = " '" + nm + wt + "'." + " This part is of size " + size + ".";
  }
  std::vector<std::string> described;
  // Blank lines are dropped, so nd counts only the lines kept; the template sizes below depend on
  // it.
  for (int32_t k = 1; k <= std::min<int64_t>(ntext, text.size()); ++k)
    if (!text(k).blank()) described.push_back(text(k).trimmed());
  const int32_t nd = static_cast<int32_t>(described.size());
  // The width check at the top keeps this between 66 and 196 dashes, which fits the 200 characters
  // of a template line.
  const std::string dashes(static_cast<size_t>(options.width - 4), '-');

  // The heading templates.
  TableHeadings h;
  // A new-page display fills exactly 3 + nd page lines (title, size, descriptions, dashes), so
  // another heading line needs a larger allocation here.
  h.page.allocate(200, {std::max(5, 3 + nd)});
  h.foot.allocate(200, {4});
  h.band.allocate(200, {std::max(8, 6 + nd)});
  int32_t ndisplay = 0;
  if (runon) {
    h.band(++h.nband).assign(std::string(200, '+'));
    h.band(++h.nband).assign(title);
    h.band(++h.nband).assign(sizeline);
    for (const std::string& l : described) h.band(++h.nband).assign(l);
    h.band(++h.nband).assign(" ");
    // The band lines written so far, 4 + nd of them; a new-page display passes 0 to WR7DMT.
    ndisplay = h.nband;
    h.page(++h.npage).assign(ours ? "Page %1 of this Display file" : "Page %1 of this QUIBEL output");
    h.page(++h.npage).assign(dashes);
  } else {
    h.page(++h.npage).assign("Page %1 of " + title);
    h.page(++h.npage).assign(sizeline);
    for (const std::string& l : described) h.page(++h.npage).assign(l);
    h.page(++h.npage).assign(dashes);
    h.foot(++h.nfoot).assign(dashes);
    h.foot(++h.nfoot).assign(h.page(1));
  }

  bool empty = false;
  // All seven sizes are tested, not just the first ndim, so the caller must give unused dimensions
  // a size other than 0.
  for (int32_t k = 0; k < 7; ++k) empty = empty || data.S[k] == 0;
  if (!empty) {
    // The third and fifth entries carry the page number and the line count; for a run-on display
    // they are read back after WR7DMT returns.
    int32_t pagectl[6] = {options.length, options.width, runon ? pageno : 0, runon ? 0 : 3,
                          runon ? lines : 0, 9};
    int32_t layctl[4] = {1, 1, 1, 1};
    int32_t numctl[5] = {9, options.decimals, 1, options.showall ? 0 : 1, 1};
    SeriesData sd;
    sd.dtype = data.dtype;
    sd.rdata = data.rdata;
    sd.idata = data.idata;
    std::copy(data.D, data.D + 7, sd.D);
    std::copy(data.S, data.S + 7, sd.S);
    std::copy(data.T, data.T + 7, sd.T);
    sd.ndim = ndim;
    sd.usework = data.usework;
    sd.rwsize = data.rwsize;
    sd.rwork = data.rwork;
    sd.iwsize = data.iwsize;
    sd.iwork = data.iwork;
    bool pausing = false, firsttable = true;
    Text<1> answer;
    Text<70> message;
    WR7DMT(sd, pagectl, layctl, numctl, h, unit, message, pausing, answer, firsttable, ndisplay,
           true, data.name, data.dset, data.dsev, sets, options.onerow, err);
    if (failed(err, kWho)) return;
    // WR7DMT can also report trouble in message while err passes the test above, so the text is
    // moved to err here.
    if (!message.blank()) {
      err.assign(message);
      PERETM(kWho, err);
      return;
    }
    if (runon) {
      pageno = pagectl[2];
      lines = pagectl[4];
    }
    return;
  }

  // A part with an empty set: the headings and a note.
  int32_t used = runon ? lines : 0;
  int32_t page = runon ? pageno : 1;
  if (!runon) {
    int32_t ff = 12;
    // 12 is the ASCII form feed, which starts the new page; unit 0 gets a blank instead.
    KQBNF1("ff", ff, err);
    if (failed(err, kWho)) return;
    KQTOG("u", unit, "%s", R"(\x)", R"(\x)", unit == 0 ? std::string(" ") : std::string(1, static_cast<char>(ff)),
          " ", " ", 0, 0, 0.0f, 0.0f, err);
    if (failed(err, kWho)) return;
  } else {
    KQTOG("u", unit, R"(\n\n\n )", R"(\x)", R"(\x)", " ", " ", " ", 0, 0, 0.0f, 0.0f, err);
    if (failed(err, kWho)) return;
  }
  CharArray params(200, {1});
  const std::string pg = std::to_string(page);
  params(1).assign(pg);
  const int32_t plen = static_cast<int32_t>(pg.size());
  if (runon) {
    WRPARL(unit, static_cast<int32_t>(h.band.size()), h.band, 1, h.nband, params, 1, &plen,
           options.width, err);
    if (failed(err, kWho)) return;
    used += h.nband + 3;
  } else {
    WRPARL(unit, static_cast<int32_t>(h.page.size()), h.page, 1, h.npage, params, 1, &plen,
           options.width, err);
    if (failed(err, kWho)) return;
    used += h.npage;
  }
  KQTOG("u", unit, R"(\n\n  (There is no data to show since one of the %s.)\n\n)", R"(\x)", R"(\x)",
        "sets is empty", " ", " ", 0, 0, 0.0f, 0.0f, err);
  if (failed(err, kWho)) return;
  used += 5;
  if (!runon) {
    if (unit != 0) {
      // Blank lines push the foot to the end of the page: length 60 without descriptions has used
      // 8, so 49 are written. When no room is left the loop does not run.
      for (int32_t k = 0; k < options.length - used - 3; ++k) {
        KQTOG("u", unit, "%t", R"(\x)", R"(\x)", " ", " ", " ", 0, 0, 0.0f, 0.0f, err);
        if (failed(err, kWho)) return;
      }
    }
    WRPARL(unit, static_cast<int32_t>(h.foot.size()), h.foot, 1, h.nfoot, params, 1, &plen,
           options.width, err);
    if (failed(err, kWho)) return;
  } else {
    // Only the line count goes back; pageno stays as it came, since this branch begins no new
    // page.
    lines = used;
  }
}

}  // namespace qm
