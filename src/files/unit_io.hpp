// The file system as the program's units see it: a file connected to a unit
// number, read and written as text lines (formatted), as a stream of bytes
// (unformatted sequential files, framed into records by the record layer),
// or as fixed-length records (direct access).
//
// Every operation returns a status value: 0 success, -1 end of file, above 0
// an error (an errno value).  Nothing here prints; the callers explain.
//
// The unit pool decides which unit numbers exist and who holds them; this
// layer only connects files to numbers.  Units 5 and 6 are the terminal and
// are never connected here.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace qm::unitio {

enum class Form { formatted, unformatted, direct };

enum class Access {
  read,        // existing file, read only
  readwrite,   // existing file, read and write, positioned at the start
  create,      // new or replaced file (truncated), read and write
  create_excl  // new file that must not exist yet (temporary files), read and write
};

// Connect `name` to `unit`.  `recl` is the record length in bytes of a direct
// file (ignored otherwise).  Fails with EBUSY when the unit is connected.
int32_t open(int32_t unit, const std::string& name, Access access, Form form, int32_t recl = 0);
// Disconnect; delete the file too when `remove` is true and the name
// still leads to the file the unit held (not one that replaced it).
int32_t close(int32_t unit, bool remove = false);
// Whether a unit open for writing has lost some of what was written to it:
// a write or a flush of its buffer failed (a full disk, a file size limit),
// or the buffer cannot be written now.  A file closed after that is not
// complete.
bool writes_lost(int32_t unit);
// The status of the first write to the unit that failed (0: none failed,
// or not connected).  A unit takes no write after a failed one: each
// returns that status, so that the file holds what reached it, whole.
int32_t first_write_failure(int32_t unit);
// For a record of the run kept whatever reached it (its log, the report of
// its end, the stored inputs): writes_lost is false for the unit from now.
void keep_what_reached(int32_t unit);

bool connected(int32_t unit);
// The name a unit was opened with ("" when not connected).
std::string name_of(int32_t unit);
// Whether the unit is connected and was opened with that name (compared
// in place: no copy of the name is made, for checks that run at every step).
bool opened_as(int32_t unit, const std::string& name);
// The unit a file of this name is connected to, or -1.
int32_t unit_of(const std::string& name);
// The unit connected to the file that `name` leads to (the same device and
// inode, under any spelling of its path), or -1; a unit other than except.
int32_t unit_holding(const std::string& name, int32_t except = -1);
// Whether the unit is connected for writing.
bool writing(int32_t unit);
Form form_of(int32_t unit);
bool exists(const std::string& name);
// The file that `name` leads to, as its device and inode (0, 0 when there
// is none): a file created by this run and later found under its name
// with another identity was replaced by someone else's.  held_identity
// also keeps the file open for reading for as long as a copy of its result
// lives, so that the system cannot give its inode to a file made after it
// is removed (a replacement would otherwise pass for the same file).
struct FileIdentity {
  uint64_t dev = 0, ino = 0;
  std::shared_ptr<const int> hold;  // the open descriptor, if held
  bool operator==(const FileIdentity& o) const { return dev == o.dev && ino == o.ino; }
};
FileIdentity identity_of(const std::string& name);
// The identity of the file open on the unit (0, 0 when not connected).
FileIdentity identity_of_unit(int32_t unit);
FileIdentity held_identity(const std::string& name);
// Whether the file under name is open to be written by another process (a
// run of this program that holds it: units open to be written are locked).
// Only a file this run has not open can be asked about: the lock is one of
// each open of the file, also within one process.
bool held_by_another(const std::string& name);
// Takes the lock of the file open on unit (to be closed and removed), so
// that no other run holds it while it goes: false when another process
// holds it (a run of this program writing it).  A file this run marks as
// its own needs no lock of its own.
bool lock_for_removal(int32_t unit);
// Whether the file under name is one this run made and still marks as its
// own (it keeps a lock on each file it made, also while the file is
// closed); and whether every file it made is so marked, none given up for
// want of descriptors: only then is a file not made by this run surely
// not the run's own.
bool made_by_this_run(const std::string& name);
bool marks_all_kept();
// Marks the existing file under name as this run's for the rest of the
// run, as a file it made is marked (a kept lock), without connecting it to
// a unit: another run of the program finds it held (held_by_another), this
// run does not, and the mark goes when the run removes the file or makes
// it again.  0 (also when it is marked already), EBUSY when another run of
// the program holds it, or an errno value (no such file, not readable).
int32_t claim_file(const std::string& name);
// Lets go of every mark and every root held, and forgets that any mark was
// given up: they are one run's, and a process that starts another run (the
// tests do) starts them afresh.
void forget_marks();
// Holds, for the rest of the run, the root `root` of a set of files (the
// intermediate versions "root.ud3" ...: a path, its last part the name in
// its folder) against other runs of the program: an advisory lock on the
// folder, one for each name in it, however the path is spelt.  False:
// another run of the program holds it.  Held already by this process, or a
// folder that cannot be locked so (none such, a file system without such
// locks), counts as free: the files' own locks still apply.
bool hold_root(const std::string& root);
// Whether another run of the program holds the root `root` now (as
// hold_root would find it): a name under it ("root.ud3" ...) is that run's,
// also while the file itself is not there (between its steps).  False for
// a root this run holds, and where no such lock can be asked about.
bool root_held_by_another(const std::string& root);
// Gives up a root this run held (one it will not use after all: its trial
// failed and another name is asked for).  Nothing for a root not held.
void let_root_go(const std::string& root);
// A test's stand-in for another process: called with the name just before
// each open that makes a file (create, create_excl), so that a test can put
// a file there in that moment.  Never set by the program; nullptr removes it.
using MakeHook = void (*)(const std::string& name);
void set_make_hook(MakeHook hook);
// The same, called with the name just after an open that makes a new file
// (create_excl) has made it and before the run locks it: the moment in
// which another run could take the new file for an existing one.
void set_made_hook(MakeHook hook);
// The same just before each open of an existing file to be written
// (readwrite): a test's moment to change what the run meets when it comes
// back to a file it made (another file under the name, a disk that is full
// from then on).  Never set by the program; nullptr removes it.
void set_reopen_hook(MakeHook hook);
// Remove a file that is not connected.  0 or an errno value.  Only a
// regular file or a symbolic link is removed: a folder, a device, a pipe or
// a socket under the name stays (EPERM).
int32_t remove_file(const std::string& name);
// Give the file open on unit the name `name` (in the same file system),
// replacing what stands under it, as the unit stays connected: the unit's
// name becomes `name`.  The unit's file must still stand under the name it
// was opened with.  0 or an errno value (EBADF: not connected; ESTALE: its
// name leads elsewhere by now).
int32_t rename_to(int32_t unit, const std::string& name);
// What stands under name when it is a special file ("a device", "a pipe",
// "a socket"; names followed through links) or a descriptor's name
// ("/dev/stdout", "/proc/self/fd/1", a link to one), or nullptr (a regular
// file, a folder, or nothing under the name).
const char* special_file_kind(const std::string& name);
inline constexpr char kPipe[] = "a pipe";  // special_file_kind's word for a pipe

// --- formatted files: one line per record, LF at the end (CR LF read too)
int32_t write_line(int32_t unit, std::string_view line);
// One line without its line end (LF, or CR LF): 0, -1 at the end of the
// file, an errno value, or kLineTooLong.  A line is kept to its first
// kLongestLine characters; the rest of it is read and dropped, except that
// when words stand there before any comment ("!") the line's last kept
// character becomes the first of them, so that a reader that looks for
// words past a position still finds them.  A line that goes on past
// kLongestScan characters is no text line (a device of endless zero bytes):
// kLineTooLong.
int32_t read_line(int32_t unit, std::string& line);
// Whether a line read_line gave on the unit held a carriage return inside
// it, with more of the line after it (the file's lines end with a carriage
// return alone, which is no line end here: the file reads as one line; or a
// stray one).
bool lone_carriage_returns(int32_t unit);
// The same from a stream of the platform's (the terminal's input).
int32_t read_text_line(std::FILE* f, std::string& line);
inline constexpr int32_t kLineTooLong = 10002;
inline constexpr size_t kLongestLine = size_t{1} << 20;
inline constexpr size_t kLongestScan = size_t{1} << 26;

// --- bytes (unformatted sequential files; also the plain copies of files)
int32_t write_bytes(int32_t unit, const void* p, int64_t n);
// The status of a read that meets the end of the file inside the bytes it
// must find (a record cut short): an error (> 0), not the end of the file,
// and no error number of the platform.
inline constexpr int32_t kEndInside = 10001;
// Exactly n bytes: -1 when the file ends before the first byte, kEndInside
// when it ends inside the n bytes, an errno value when the read fails.
int32_t read_bytes(int32_t unit, void* p, int64_t n);
int64_t tell(int32_t unit);
int32_t seek(int32_t unit, int64_t offset);
int64_t size_of(int32_t unit);
// Cut the file at the current position (end-of-file record).
int32_t truncate_here(int32_t unit);

// --- position
int32_t rewind(int32_t unit);
// Formatted files: back to the start of the previous line.  (Unformatted
// files are backspaced by the record layer, which knows the framing.)
int32_t backspace_line(int32_t unit);
int32_t flush(int32_t unit);

// --- direct access: record `rec` (1-based) of `recl` bytes at (rec-1)*recl.
int32_t write_direct(int32_t unit, int32_t rec, const void* p, int64_t n);
int32_t read_direct(int32_t unit, int32_t rec, void* p, int64_t n);
int32_t record_length(int32_t unit);

}  // namespace qm::unitio
