// The refusal of the Command file as a new file (see the header).
#include "files/command_file_guard.hpp"

#include <filesystem>
#include <string>

#include "files/unit_io.hpp"
#include "runctl/errstr.hpp"
#include "runctl/messages.hpp"
#include "runctl/run_control.hpp"
#include "runctl/startup.hpp"

namespace qm {

bool is_command_file(CChr name) {
  namespace fs = std::filesystem;
  bool cmf = false;
  ErrText own;
  KQCMDF(cmf, own);
  // KQCMDF reports into a local text, so the caller's error text stays untouched when there is no
  // Command file.
  if (!cmf || KQBAS1::CMDFIL.blank() || name.blank()) return false;
  const std::string a = name.trimmed(), b = KQBAS1::CMDFIL.trimmed();
  if (!unitio::exists(a) || !unitio::exists(b)) return false;
  std::error_code ec;
  // The ec overload does not throw; a failed comparison gives false, so the name then counts as
  // not being the Command file.
  return fs::equivalent(fs::path(a), fs::path(b), ec) && !ec;
}

void refuse_command_file(CChr name, Chr err) {
  KQTO1(R"(\n \%\% Will not open \b'%t' as a new file:\n  it is the Command file of this run.)",
        name, 0, err);
}

}  // namespace qm
