// The steps every allocator of a shared table follows (the protocol is
// described in model/shared_tables.hpp), as one helper that each allocator
// calls with a description of its group of arrays.
//
//   struct MyGroup {
//     bool all_allocated() const;  // every array of the group is allocated
//     bool any_allocated() const;  // at least one is
//     void release();              // frees every array (each attempted)
//     void set_sizes();            // the module's size variables
//     void allocate();             // every array at the sizes (may throw
//                                  // std::bad_alloc / std::length_error)
//     void initialise();           // the initial values
//   };
//   allocate_group(action, true, "ALLST ", MyGroup{}, err);
//
// The actions handled here are "p" and "d"; an allocator with "?" or "e"
// handles that action itself before handing "p" or "d" on.  The status
// values passed to KQAERR and KQDERR are those below (the platform has no
// text for the first two).
#pragma once

#include <cstdint>
#include <new>
#include <stdexcept>
#include <tuple>

#include "runctl/errors.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"
#include "runctl/io_failures.hpp"

namespace qm::allocation {

inline constexpr int32_t kStillAllocated = 1001;  // "p" on an allocated group
inline constexpr int32_t kNotAllocated = 1002;    // "d" on a group never allocated
inline constexpr int32_t kNoMemory = 12;          // the platform's "cannot allocate memory"

// Whether action is exactly the one letter.
inline bool is_action(CChr action, char letter) {
  return action.len() == 1 && action.at(1) == letter;
}

// Runs take, an allocation that may throw std::bad_alloc or
// std::length_error: false when it threw (the memory is short or the size
// out of range).
template <class F>
bool took(F&& take) {
  try {
    take();
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::length_error&) {
    return false;
  }
  return true;
}

// The protocol: with_action false for an allocator without an action
// argument (the action is then not looked at).  name: the 6-character name
// for the origin lines.
template <class G>
void allocate_group(CChr action, bool with_action, CChr name, G&& g, Chr err) {
  if (with_action) {
    if (is_action(action, 'd')) {
      const bool all = g.all_allocated();
      g.release();
      if (!all) {
        KQDERR(kNotAllocated, err);
        PERETM(name, err);
        return;
      }
    } else if (!is_action(action, 'p')) {
      internal_error("E-Unexpected ACTION", name, err);
      return;
    }
  }
  g.set_sizes();
  if (g.any_allocated()) {
    KQAERR(kStillAllocated, err);
    PERETM(name, err);
    return;
  }
  if (!took([&g] { g.allocate(); })) {
    g.release();
    KQAERR(kNoMemory, err);
    PERETM(name, err);
    return;
  }
  g.initialise();
}

// Helpers for the group descriptions: all / any of a list of arrays
// allocated, release of a list, and a group described by four callables
// (the arrays as a tuple of references, the sizes to set, the allocation
// and the initial values).
template <class... A>
bool all_of(const A&... a) {
  return (a.allocated() && ...);
}
template <class... A>
bool any_of(const A&... a) {
  return (a.allocated() || ...);
}
template <class... A>
void release_all(A&... a) {
  (a.deallocate(), ...);
}

template <class Arrays, class Sizes, class Alloc, class Init>
struct Group {
  Arrays arrays;
  Sizes sizes;
  Alloc alloc;
  Init init;
  bool all_allocated() const {
    return std::apply([](auto&... a) { return all_of(a...); }, arrays());
  }
  bool any_allocated() const {
    return std::apply([](auto&... a) { return any_of(a...); }, arrays());
  }
  void release() const {
    std::apply([](auto&... a) { release_all(a...); }, arrays());
  }
  void set_sizes() const { sizes(); }
  void allocate() const { alloc(); }
  void initialise() const { init(); }
};
template <class A, class S, class L, class I>
Group<A, S, L, I> group(A a, S s, L l, I i) {
  return {a, s, l, i};
}
// A group without initial values.
template <class A, class S, class L>
auto group(A a, S s, L l) {
  return group(a, s, l, [] {});
}

}  // namespace qm::allocation
