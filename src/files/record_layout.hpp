// The record layer: every unformatted sequential file of the program is a
// sequence of records in the marked layout, reached through these routines
// on top of the file layer (files/unit_io.hpp).
//
// The marked layout on disk:
//
//   file    = marker byte 0xFD, then the records back to back
//   record  = leading field (V = L, forward order), the L data bytes,
//             trailing field (V = L + n + 1, n the extra bytes of the
//             leading field, reverse order)
//   field   = the number 4*V + n in n + 1 bytes, least significant first,
//             n = 0, 1, 2, 3 for V below 64, 16384, 4194304, 2^30
//
// The reverse order of the trailing field puts the byte that holds its n
// last, so that a record can be stepped over backwards (backspace).
//
// Positions: position 0 of a record file is the place before the marker and
// counts as the start of the file; a read there checks and steps over the
// marker, a write there writes it.  A new file gets its marker when it is
// created, so an empty record file is the single byte FD.
//
// A write makes the record written the last of the file: whatever followed
// the position of the write is cut off, as on every sequential file.
//
// Every routine returns a status value: 0 success, -1 end of file (only
// where a record would begin), above 0 an error: an errno value of the file
// layer, or one of the values below.  Every length field read from the file
// is checked before it is used: a field that lies gives an error status,
// never a read or a store outside the caller's buffer.
#pragma once

#include <cerrno>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "files/unit_io.hpp"

namespace qm::records {

inline constexpr unsigned char kMarker = 0xFD;
// The largest value a length field holds, and the largest record: the
// trailing field must hold L + 4.
inline constexpr int64_t kMaxFieldValue = (int64_t{1} << 30) - 1;
inline constexpr int64_t kMaxRecord = kMaxFieldValue - 4;

// Status values of the record layer beside those of the file layer.
inline constexpr int32_t kBadFrame = EBADMSG;     // marker or length fields do not agree
inline constexpr int32_t kShortRecord = ENODATA;  // the record holds fewer bytes than asked for
inline constexpr int32_t kTooLong = EMSGSIZE;     // a record longer than kMaxRecord
// (A file that ends inside a record gives unitio::kEndInside, as a short
// read of the file layer does.)
// The statuses above say the file is damaged, not that the file system
// failed: their reports name the damage and give no platform text.
inline bool record_damage(int32_t status) {
  return status == kBadFrame || status == kShortRecord || status == kTooLong;
}

// --- length fields ---------------------------------------------------------
// The number of extra bytes n for the value v (0 to 3), or -1 when v is
// negative or above kMaxFieldValue.
int extra_bytes(int64_t v);
// The n + 1 bytes of the field of v into out, in forward order (reverse
// false) or reverse order (reverse true); the number of bytes, 0 when v
// cannot be stored.
int encode_field(int64_t v, bool reverse, unsigned char out[4]);

// --- record files ----------------------------------------------------------
// A piece of a record: the record's bytes are the pieces one after another.
struct Piece {
  void* p;
  int64_t n;
};
struct CPiece {
  const void* p;
  int64_t n;
};

// Connect `name` to `unit` as a record file.  A created file (create,
// create_excl) receives its marker at once; an existing file is positioned
// at its start.
int32_t open(int32_t unit, const std::string& name, unitio::Access access);
// Disconnect the unit (and delete the file when `remove`).
int32_t close(int32_t unit, bool remove = false);

// Write one record of n bytes, or of the pieces one after another.
int32_t write(int32_t unit, const void* p, int64_t n);
int32_t write(int32_t unit, std::initializer_list<CPiece> pieces);

// Read the next record's first n bytes (the pieces filled in order) and step
// over the rest of it.  A record shorter than asked for is stepped over and
// gives kShortRecord.
int32_t read(int32_t unit, void* p, int64_t n);
int32_t read(int32_t unit, std::initializer_list<Piece> pieces);
// Read the next record's first bytes up to `cap` into p; `len` receives the
// record's whole length (a record longer than cap is no error).
int32_t read_some(int32_t unit, void* p, int64_t cap, int64_t& len);
// Step over the next record.
int32_t skip(int32_t unit);
// The length of the next record without moving (-1 at the end of the file).
int32_t next_length(int32_t unit, int64_t& len);

// Back to the start of the record before the position (nothing at the start
// of the file).
int32_t backspace(int32_t unit);
// To the start of the file.
int32_t rewind(int32_t unit);
// End-of-file record: the file ends at the position.
int32_t endfile(int32_t unit);

}  // namespace qm::records
