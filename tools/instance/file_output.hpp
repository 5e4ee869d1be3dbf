// What every writer of the instance needs from the file layer: the run
// state of a program without a start-up, new Header Array files and binary
// record files on units of the pool, and their closing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm::instance {

// The run-control state and the unit pool as a program without a start-up
// needs them, with the echoes of opened files and of array writes off.
void output_setup(Chr err);

// A new Header Array file (an existing file of the name is replaced) on a
// unit taken from the pool; unit 0 and the error string set on failure.
void open_new_header_file(const std::string& path, int32_t& unit, Chr err);
// Closes a new Header Array file after the check for duplicate headers and
// gives its unit back.
void close_new_header_file(int32_t& unit, Chr err);

// A new binary sequential file of records in the marked layout.
void open_new_record_file(const std::string& path, int32_t& unit, Chr err);
void close_record_file(int32_t& unit, Chr err);

// Character and integer arrays of the Header Array format from plain
// vectors (the strings blank-padded to slen characters; an integer list as
// a matrix of n rows and 1 column).  Empty lists are written as arrays of
// no strings or no rows.
void put_strings(int32_t unit, CChr header, const std::vector<std::string>& strings, int32_t slen,
                 CChr longname, Chr err);
void put_ints(int32_t unit, CChr header, const std::vector<int32_t>& values, CChr longname, Chr err);
// An integer matrix of nrow rows and ncol columns, column by column.
void put_int_matrix(int32_t unit, CChr header, const std::vector<int32_t>& values, int32_t nrow,
                    int32_t ncol, CChr longname, Chr err);

}  // namespace qm::instance
