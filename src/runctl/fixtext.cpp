/*
 * Implements the non-inline half of the blank-padded field rules: clipped 1-based substrings,
 * whole-field assignment and comparison, all on views that own no storage.
 */
#include "runctl/fixtext.hpp"

namespace qm {

CChr CChr::sub(int32_t i, int32_t j) const {
  i = std::max(i, 1);
  j = std::min(j, n_);
  if (j < i) return CChr(p_, 0);
  return CChr(p_ + (i - 1), j - i + 1);
}

int32_t CChr::len_trim() const {
  int32_t k = n_;
  while (k > 0 && p_[k - 1] == ' ') --k;
  return k;
}

Chr Chr::sub(int32_t i, int32_t j) const {
  i = std::max(i, 1);
  j = std::min(j, n_);
  if (j < i) return Chr(p_, 0);
  return Chr(p_ + (i - 1), j - i + 1);
}

void Chr::assign(CChr src) const {
  if (n_ <= 0) return;
  const int32_t m = std::min(n_, src.len());
  // The copy comes before the padding, and by memmove, because src may overlap this field; padding
  // first could wipe source bytes not yet copied.
  if (m > 0) std::memmove(p_, src.data(), static_cast<size_t>(m));
  if (m < n_) std::memset(p_ + m, ' ', static_cast<size_t>(n_ - m));
}

int compare(CChr a, CChr b) {
  const int32_t n = std::max(a.len(), b.len());
  for (int32_t i = 1; i <= n; ++i) {
    // Bytes compare as unsigned, so codes above 127 sort after ASCII.
    const auto ca = static_cast<unsigned char>(i <= a.len() ? a.at(i) : ' ');
    const auto cb = static_cast<unsigned char>(i <= b.len() ? b.at(i) : ' ');
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return 0;
}

bool eq(CChr a, CChr b) { return compare(a, b) == 0; }

}  // namespace qm
