// The files a run reads and the refusal of a new file that is one of them.
#include "runctl/input_files.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "runctl/errors.hpp"
#include "runctl/messages.hpp"

namespace qm {
namespace {

// stat follows links, so a link yields the identity of the file it leads to. On false, device and
// inode are left as they were.
bool identify(const std::string& name, uint64_t& device, uint64_t& inode) {
  struct stat st {};
  if (name.empty() || ::stat(name.c_str(), &st) != 0) return false;
  device = static_cast<uint64_t>(st.st_dev);
  inode = static_cast<uint64_t>(st.st_ino);
  return true;
}

// Makes the path absolute without resolving links, and falls back to the name as given when that
// fails.
std::string absolute_path(const std::string& name) {
  std::error_code ec;
  const std::filesystem::path abs = std::filesystem::absolute(name, ec);
  return ec ? name : abs.string();
}

// The entry of v that the existing file name is: the same device and inode,
// and the entry's own path still leading there.
const RUNINP::Input* entry_at(const std::vector<RUNINP::Input>& v, const std::string& name) {
  uint64_t device = 0, inode = 0;
  if (!identify(name, device, inode)) return nullptr;
  for (const RUNINP::Input& in : v) {
    if (in.device != device || in.inode != inode) continue;
    uint64_t d = 0, i = 0;
    // A stale entry does not end the search, as a later one may name the same file by a path that
    // still holds. The pointer returned goes into the table and lasts only until that table is
    // next changed.
    if (identify(in.path, d, i) && d == device && i == inode) return &in;
  }
  return nullptr;
}

// Notes the existing file name in v (nothing when there is none).
void note_entry(std::vector<RUNINP::Input>& v, const std::string& name, const std::string& what,
                const std::string& logical) {
  RUNINP::Input in;
  if (!identify(name, in.device, in.inode)) return;
  in.path = absolute_path(name);
  in.what = what;
  in.logical = logical;
  v.push_back(std::move(in));
}

std::string upper(std::string s) {
  // toupper is undefined for negative values, hence the cast through unsigned char.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

void reset_input_files() {
  RUNINP::inputs.clear();
  RUNINP::kept.clear();
  RUNINP::planned.clear();
}

// ec is set only when no absolute path can be formed; the result is then empty.
std::filesystem::path file_place(const std::string& name, std::error_code& ec) {
  std::filesystem::path whole = std::filesystem::absolute(name, ec);
  if (ec) return {};
  // Follows the last component by hand because weakly_canonical does not follow a link whose
  // target is not there yet. The limit of 40 ends a ring of links.
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code lc;
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(whole, lc)) || lc) break;
    const std::filesystem::path to = std::filesystem::read_symlink(whole, lc);
    if (lc) break;
    // A relative target counts from the link's own folder: /run/a linked to new/b leads to
    // /run/new/b.
    whole = to.is_absolute() ? to : whole.parent_path() / to;
  }
  std::filesystem::path p = std::filesystem::weakly_canonical(whole, ec);
  if (!ec) return p;
  // A failure here is not passed on: the path tidied as text serves instead, and callers read a
  // set ec as having no place at all.
  ec.clear();
  return whole.lexically_normal();
}

void note_planned_output(const std::string& name, const std::string& what, const std::string& later) {
  std::error_code ec;
  const std::filesystem::path p = file_place(name, ec);
  if (ec || name.empty()) return;
  RUNINP::Input out;
  // The place is the key because a file not yet made has no inode to compare.
  out.path = p.string();
  out.what = what;
  out.logical = name;
  out.later = later;
  RUNINP::planned.push_back(std::move(out));
}

void forget_planned_output(const std::string& name) {
  std::error_code ec;
  const std::string p = file_place(name, ec).string();
  if (ec) return;
  auto& v = RUNINP::planned;
  // Removes every entry for this place, whatever spelling it was noted under.
  v.erase(std::remove_if(v.begin(), v.end(), [&](const RUNINP::Input& out) { return out.path == p; }), v.end());
}

const RUNINP::Input* planned_output_at(const std::string& name) {
  // With nothing planned, the walk through the file system is saved.
  if (name.empty() || RUNINP::planned.empty()) return nullptr;
  std::error_code ec;
  const std::string p = file_place(name, ec).string();
  if (ec) return nullptr;
  for (const RUNINP::Input& out : RUNINP::planned)
    if (out.path == p) return &out;
  return nullptr;
}

void note_input_file(const std::string& name, const std::string& what,
                     const std::string& logical) {
  note_entry(RUNINP::inputs, name, what, logical);
}

void forget_data_file(const std::string& logical) {
  const std::string key = upper(logical);
  auto& v = RUNINP::inputs;
  v.erase(std::remove_if(v.begin(), v.end(),
                         [&](const RUNINP::Input& in) {
                           // Entries without a logical name stay even when the key is empty, so
                           // files noted that way cannot be dropped here.
                           return !in.logical.empty() && upper(in.logical) == key;
                         }),
          v.end());
}

const RUNINP::Input* input_file_at(const std::string& name) { return entry_at(RUNINP::inputs, name); }

void note_kept_output(const std::string& name, const std::string& what) {
  // The name goes in as the logical name too, which kept_output_named compares. The file must
  // already exist, or nothing is noted.
  note_entry(RUNINP::kept, name, what, name);
}

const RUNINP::Input* kept_output_at(const std::string& name) { return entry_at(RUNINP::kept, name); }

const RUNINP::Input* kept_output_named(const std::string& name) {
  if (name.empty()) return nullptr;
  const std::string abs = absolute_path(name);
  // Compares names, not inodes, so the entry is still found when another file has taken the name;
  // kept_output_replaced depends on this.
  for (const RUNINP::Input& out : RUNINP::kept)
    if (out.logical == name || out.path == abs) return &out;
  return nullptr;
}

void refuse_input_file(CChr name, const RUNINP::Input& input, Chr err) {
  KQTO2(R"(\n \%\% Will not open \b'%t' as a new file:)", R"(\n  it is %t.)", name, input.what, 0,
        0, err);
}

void refuse_open_file(CChr name, CChr held, const char* role, Chr err) {
  if (role != nullptr) {
    KQTOG("t", 0, R"(\n \%\% Will not open \b'%t' as a new file:)", R"(\n  it is %t)", R"( (open as \b'%t').)", name,
          CChr(role), held, 0, 0, 0.0f, 0.0f, err);
    return;
  }
  KQTO2(R"(\n \%\% Will not open \b'%t' as a new file:)", R"(\n  it is open in this run (as \b'%t').)",
        name, held, 0, 0, err);
}

bool kept_output_replaced(const std::string& name) {
  const RUNINP::Input* out = kept_output_named(name);
  uint64_t device = 0, inode = 0;
  if (out == nullptr || !identify(name, device, inode)) return false;
  // A file rewritten in place keeps its inode and does not count as replaced.
  return device != out->device || inode != out->inode;
}

void refuse_replaced_output(CChr name, const RUNINP::Input& kept, CChr who, Chr err) {
  KQTO2(R"(\n \%\% Will not write to \b'%t': it is no longer)",
        R"(\n  %t (another file has been put under its name since this run made it).)", name, kept.what, 0, 0, err);
  // A fatal error from printing the message keeps its own code, which error_return would
  // overwrite.
  if (isfatal(err)) return;
  error_return("E-Output file replaced", who, err);
}

}  // namespace qm
