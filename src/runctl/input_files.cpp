// The files a run reads and the refusal of a new file that is one of them.
#include "runctl/input_files.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "runctl/messages.hpp"

namespace qm {
namespace {

bool identify(const std::string& name, uint64_t& device, uint64_t& inode) {
  struct stat st {};
  if (name.empty() || ::stat(name.c_str(), &st) != 0) return false;
  device = static_cast<uint64_t>(st.st_dev);
  inode = static_cast<uint64_t>(st.st_ino);
  return true;
}

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

void reset_input_files() { RUNINP::inputs.clear(); }

void note_input_file(const std::string& name, const std::string& what,
                     const std::string& logical) {
  RUNINP::Input in;
  if (!identify(name, in.device, in.inode)) return;
  std::error_code ec;
  const std::filesystem::path abs = std::filesystem::absolute(name, ec);
  in.path = ec ? name : abs.string();
  in.what = what;
  in.logical = logical;
  RUNINP::inputs.push_back(std::move(in));
}

void forget_data_file(const std::string& logical) {
  const std::string key = upper(logical);
  auto& v = RUNINP::inputs;
  v.erase(std::remove_if(v.begin(), v.end(),
                         [&](const RUNINP::Input& in) {
                           return !in.logical.empty() && upper(in.logical) == key;
                         }),
          v.end());
}

const RUNINP::Input* input_file_at(const std::string& name) {
  uint64_t device = 0, inode = 0;
  if (!identify(name, device, inode)) return nullptr;
  for (const RUNINP::Input& in : RUNINP::inputs) {
    if (in.device != device || in.inode != inode) continue;
    uint64_t d = 0, i = 0;
    if (identify(in.path, d, i) && d == device && i == inode) return &in;
  }
  return nullptr;
}

void refuse_input_file(CChr name, const RUNINP::Input& input, Chr err) {
  KQTO2(R"(\n \%\% Will not open \b'%t' as a new file:)", R"(\n  it is %t.)", name, input.what, 0,
        0, err);
}

void refuse_open_file(CChr name, CChr held, Chr err) {
  KQTO2(R"(\n \%\% Will not open \b'%t' as a new file:)", R"(\n  it is open in this run (as \b'%t').)",
        name, held, 0, 0, err);
}

}  // namespace qm
