// TEMPORARY STAND-IN (replace when the creation information of files lands).
#include "files/pending_creation_info.hpp"

#include <cerrno>

#include "files/file_position.hpp"
#include "runctl/errors.hpp"
#include "runctl/messages.hpp"

namespace qm {
namespace {

bool g_fail = false;  // TEMPORARY: the test switch of the stand-in

}  // namespace

// TEMPORARY STAND-IN: no file has creation information yet.
void RCREPW(int32_t unit, CChr kind, bool report, int32_t reportunit, Chr err) {
  KQREW(unit, err);
  if (failed(err, "RCREPW")) return;
  if (g_fail) {
    KQTO(R"(\n **ERROR reading Creation Information from this file.)", err);
    if (failed(err, "RCREPW")) return;
    KQTO1("    (FILE TYPE IS '%t'.)", kind, 0, err);
    if (failed(err, "RCREPW")) return;
    KQTO1(" (IOSTAT value is %i.)", " ", EIO, err);
    if (failed(err, "RCREPW")) return;
    err.assign("E--ERROR READING CREATION INFORMATION");
    PERETM("RCREPW", err);
    return;
  }
  if (!report) return;
  KQTOG("u", reportunit, R"(\n !  (There is no CREATION information on this file.)\n)", R"(\x)",
        R"(\x)", " ", " ", " ", 0, 0, 0.0f, 0.0f, err);
  if (failed(err, "RCREPW")) return;
}

// TEMPORARY: the test switch of the stand-in.
void pending_rcrepw_fail(bool fail) { g_fail = fail; }

}  // namespace qm
