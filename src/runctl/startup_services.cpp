// The small routines of the start-up: the release text and the echo of the
// program, the program's path and the current directory, and the change of
// a file name's suffix.
#include <string>

#include "runctl/errors.hpp"
#include "runctl/messages.hpp"
#include "runctl/platform.hpp"
#include "runctl/run_control.hpp"
#include "runctl/startup.hpp"
#include "runctl/words.hpp"

namespace qm {

void RELINF(Chr release, Chr /*err*/) {
  release.assign(kReleaseText);
  KQRCONM::number(14) = kReleaseNumber;
}

void ECHPRV(CChr identification, Chr err) {
  const Text<70> ident(identification);
  Text<70> release;
  RELINF(release, err);
  KQTO1(R"(\n%t)", ident, 0, err);
  if (failed(err, "ECHPRV")) return;
  KQTO1("  This program accesses some of the routines in the %s", "KORVANE software release", 0,
        err);
  if (failed(err, "ECHPRV")) return;
  KQTO1(R"(%t\n)", release, 0, err);
  if (failed(err, "ECHPRV")) return;
  KQTO(" ", err);
  if (failed(err, "ECHPRV")) return;
}

void KQLAPNCD(Chr err) {
  using namespace KQBAS1;
  PROGRAMFULLPATHNAME.blank_out();
  CURRENTDIRECTORY.blank_out();

  PROGRAMFULLPATHNAMEKNOWN = false;
  // A name longer than its field is not known (cut, it would name another
  // file, and the Auxiliary files would be looked for beside it).
  const std::string path = platform::program_path();
  if (static_cast<int32_t>(path.size()) > kNameLen) {
    KQTO1(R"(\n Cannot find full pathname of running EXE: it is longer than %i characters.)", " ", kNameLen, err);
  } else if (path.empty()) {
    KQTO(R"(\n Cannot find full pathname of running EXE.)", err);
  } else {
    PROGRAMFULLPATHNAMEKNOWN = true;
    PROGRAMFULLPATHNAME = path;
    KQTO1(R"(\n Full path name of running EXE is: %s)", path, 0, err);
  }
  if (failed(err, "KQLAPNCD")) return;

  CURRENTDIRECTORYKNOWN = false;
  const std::string dir = platform::current_dir();
  if (static_cast<int32_t>(dir.size()) > kNameLen) {
    KQTO1(R"(\n Cannot find current directory: its name is longer than %i characters.\n)", " ", kNameLen, err);
  } else if (dir.empty()) {
    KQTO(R"(\n Cannot find current directory.\n)", err);
  } else {
    CURRENTDIRECTORYKNOWN = true;
    CURRENTDIRECTORY = dir;
    KQTO1(R"(\n Current directory is: %s\n)", dir, 0, err);
  }
  if (failed(err, "KQLAPNCD")) return;
}

void KQPNCD(Chr err) {
  using namespace KQBAS1;
  PROGRAMFULLPATHNAME.blank_out();
  CURRENTDIRECTORY.blank_out();
  PROGRAMFULLPATHNAMEKNOWN = false;
  CURRENTDIRECTORYKNOWN = false;
  KQLAPNCD(err);
  if (failed(err, "KQPNCD")) return;
}

void KQCFE(CChr name, CChr newsuffix, Chr newname, Chr err) {
  bool found = false;
  int32_t p = 0;
  KQFPLC(name, ".", found, p, err);
  if (failed(err, "KQCFE ")) return;
  // Only a "." in the last component of the path starts a suffix: a dot in
  // a directory name would otherwise give a file of another name in the
  // directory above.
  if (found) {
    for (int32_t i = p + 1; i <= name.len(); ++i) {
      const char c = name.at(i);
      if (c == '/' || c == '\\') {
        found = false;
        break;
      }
    }
  }
  // Without one, the suffix follows the name's last non-blank (after the
  // whole field it gave a name longer than any, and "-cmf run -log %cmf"
  // stopped with an internal error).
  if (!found) p = name.len_trim() + 1;
  const std::string result = name.sub(1, p - 1).str() + newsuffix.str();
  newname.assign(result);
  if (static_cast<int64_t>(p) - 1 + newsuffix.len() > newname.len()) {
    internal_error("E-NEWFN not long enough", "KQCFE ", err);
  }
}

}  // namespace qm
