#include "reports/footprint_angles.h"

#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zeq {

#if defined(__SSE2__)

namespace {

using namespace ring_detail;

// Two floats from `p` as the two lanes of a double vector.
inline __m128d LoadTwo(const float* p) {
  return _mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p))));
}

// `yes` where the mask is set, else `no`.
inline __m128d Select(__m128d mask, __m128d yes, __m128d no) {
  return _mm_or_pd(_mm_and_pd(mask, yes), _mm_andnot_pd(mask, no));
}

// The centres' indices of two t in [0, top / 64] into k[0] and k[1] (top for a NaN,
// which goes on into the angle and makes it unsure), and the offsets h = t - k / 64
// (exact, as in NearestCentre's callers) into h[0] and h[1].
inline void Centres(__m128d t, double top, uint32_t* k, double* h) {
  const __m128d scaled = _mm_add_pd(_mm_mul_pd(t, _mm_set1_pd(64.0)), _mm_set1_pd(0.5));
  const __m128i index = _mm_cvttpd_epi32(_mm_min_pd(scaled, _mm_set1_pd(top + 0.5)));  // the limit for a NaN
  _mm_storel_epi64(reinterpret_cast<__m128i*>(k), index);
  _mm_storeu_pd(h, _mm_sub_pd(t, _mm_mul_pd(_mm_cvtepi32_pd(index), _mm_set1_pd(1.0 / 64))));
}

// Coefficient j of the rows of centres k[0] and k[1], as two lanes.
inline __m128d Coefficient(const double (*rows)[8], const uint32_t* k, int j) {
  return _mm_loadh_pd(_mm_load_sd(&rows[k[0]][j]), &rows[k[1]][j]);
}

// OneFloat for two lanes: the floats of value - slack into out[0] and out[1]; the lanes
// where value + slack gives the same float and it is not zero are set in the result's
// two low lanes.
inline __m128 OneFloats(__m128d value, __m128d slack, float* out) {
  const __m128 low = _mm_cvtpd_ps(_mm_sub_pd(value, slack));
  const __m128 high = _mm_cvtpd_ps(_mm_add_pd(value, slack));
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_castps_si128(low));
  return _mm_and_ps(_mm_cmpeq_ps(low, high), _mm_cmpneq_ps(low, _mm_setzero_ps()));
}

// The first of the pair of points from k on, of n (at least 2): k, but for an odd n the
// last pair is the last two points, one of them worked out twice (to the same result),
// with no odd point left for a loop of its own.
inline int LastPair(int k, int n) { return k + 1 < n ? k : n - 2; }

// Whether the two low lanes of a mask are set.
inline bool BothSet(__m128 mask) { return (_mm_movemask_ps(mask) & 3) == 3; }

// The unsure points of a ring, one by one: for the rare ring that has one, whose
// points the two-lane loops do not tell apart.
template <typename Close>
uint64_t UnsurePoints(int n, float* out, Close close) {
  uint64_t unsure = 0;
  for (int i = 0; i < n; ++i) {
    const RingAngle angle = close(i);
    out[i] = angle.value;
    if (!angle.sure) unsure |= uint64_t{1} << i;
  }
  return unsure;
}

}  // namespace

uint64_t CloseRingLatitudes(const float* z, int n, double degrees, float* out) {
  const auto close = [&](int j) { return CloseRingLatitude(z[j], degrees); };
  if (n < 2) return UnsurePoints(n, out, close);
  const __m128d sign = _mm_set1_pd(-0.0), half = _mm_set1_pd(0.5), zero = _mm_setzero_pd();
  // CloseAsin, lane by lane; the square roots and the centres first, in a loop of their
  // own, so that the processor overlaps them with each other and the rest.
  alignas(16) double offset[64];
  alignas(16) uint32_t centre[64];
  for (int k = 0; k < n; k += 2) {
    const int i = LastPair(k, n);
    const __m128d az = _mm_andnot_pd(sign, LoadTwo(z + i));
    __m128d rest = _mm_mul_pd(_mm_sub_pd(_mm_set1_pd(1.0), az), half);
    rest = _mm_andnot_pd(_mm_cmplt_pd(rest, zero), rest);  // beyond 1: 0; a NaN stays
    Centres(Select(_mm_cmpgt_pd(az, half), _mm_sqrt_pd(rest), az), 32, centre + i, offset + i);
  }
  __m128 sure = _mm_castsi128_ps(_mm_set1_epi32(-1));
  for (int k = 0; k < n; k += 2) {
    const int i = LastPair(k, n);
    const __m128d zz = LoadTwo(z + i);
    const __m128d folded = _mm_cmpgt_pd(_mm_andnot_pd(sign, zz), half);
    const __m128d h = _mm_loadu_pd(offset + i), h2 = _mm_mul_pd(h, h), h4 = _mm_mul_pd(h2, h2);
    const auto c = [&](int j) { return Coefficient(kSeries.asin, centre + i, j); };
    const __m128d p1 = _mm_mul_pd(c(1), h);
    const __m128d p23 = _mm_add_pd(c(2), _mm_mul_pd(c(3), h));
    const __m128d p45 = _mm_add_pd(c(4), _mm_mul_pd(c(5), h));
    const __m128d series = _mm_add_pd(
        c(0), _mm_add_pd(_mm_add_pd(p1, _mm_mul_pd(h2, p23)), _mm_mul_pd(h4, _mm_add_pd(p45, _mm_mul_pd(h2, c(6))))));
    const __m128d unfolded = _mm_sub_pd(_mm_set1_pd(kHalfPi), _mm_add_pd(series, series));
    const __m128d angle = _mm_or_pd(Select(folded, unfolded, series), _mm_and_pd(sign, zz));
    // CloseRingLatitude.
    const __m128d value = _mm_mul_pd(angle, _mm_set1_pd(degrees));
    const __m128d slack = _mm_mul_pd(_mm_set1_pd(kLatitudeSlack), _mm_andnot_pd(sign, value));
    sure = _mm_and_ps(sure, OneFloats(value, slack, out + i));
  }
  return BothSet(sure) ? 0 : UnsurePoints(n, out, close);
}

uint64_t CloseRingLongitudes(const float* y, const float* x, int n, double wrap, double degrees, float* out) {
  const auto close = [&](int j) { return CloseRingLongitude(wrap, y[j], x[j], degrees); };
  if (n < 2) return UnsurePoints(n, out, close);
  const __m128d sign = _mm_set1_pd(-0.0), zero = _mm_setzero_pd();
  // CloseAtan2, lane by lane; the quotients and the centres first, in a loop of their
  // own, so that the processor overlaps the divisions with each other and the rest.
  alignas(16) double offset[64];
  alignas(16) uint32_t centre[64];
  for (int k = 0; k < n; k += 2) {
    const int i = LastPair(k, n);
    const __m128d ax = _mm_andnot_pd(sign, LoadTwo(x + i)), ay = _mm_andnot_pd(sign, LoadTwo(y + i));
    Centres(_mm_div_pd(_mm_min_pd(ax, ay), _mm_max_pd(ax, ay)), 64, centre + i, offset + i);
  }
  const __m128d slack = _mm_set1_pd(LongitudeSlack(wrap, degrees));
  __m128 sure = _mm_castsi128_ps(_mm_set1_epi32(-1));
  __m128d ordinary = _mm_castsi128_pd(_mm_set1_epi32(-1));
  for (int k = 0; k < n; k += 2) {
    const int i = LastPair(k, n);
    const __m128d xx = LoadTwo(x + i), yy = LoadTwo(y + i);
    const __m128d steep = _mm_cmpgt_pd(_mm_andnot_pd(sign, yy), _mm_andnot_pd(sign, xx));
    const __m128d west = _mm_cmplt_pd(xx, zero);
    const __m128d h = _mm_loadu_pd(offset + i), h2 = _mm_mul_pd(h, h), h4 = _mm_mul_pd(h2, h2);
    const auto c = [&](int j) { return Coefficient(kSeries.atan, centre + i, j); };
    const __m128d p1 = _mm_mul_pd(c(1), h);
    const __m128d p23 = _mm_add_pd(c(2), _mm_mul_pd(c(3), h));
    const __m128d p45 = _mm_add_pd(c(4), _mm_mul_pd(c(5), h));
    const __m128d r = _mm_add_pd(c(0), _mm_add_pd(_mm_add_pd(p1, _mm_mul_pd(h2, p23)), _mm_mul_pd(h4, p45)));
    const __m128d base = Select(steep, _mm_set1_pd(kHalfPi), _mm_and_pd(west, _mm_set1_pd(kPi)));
    const __m128d turned = _mm_add_pd(base, _mm_xor_pd(r, _mm_and_pd(_mm_xor_pd(steep, west), sign)));
    __m128d a = _mm_or_pd(turned, _mm_and_pd(sign, yy));
    // CloseRingLongitude.
    a = _mm_add_pd(a, _mm_and_pd(_mm_cmplt_pd(a, zero), _mm_set1_pd(wrap)));
    sure = _mm_and_ps(sure, OneFloats(_mm_mul_pd(a, _mm_set1_pd(degrees)), slack, out + i));
    ordinary = _mm_and_pd(ordinary, _mm_cmpord_pd(xx, yy));
  }
  return BothSet(sure) && _mm_movemask_pd(ordinary) == 3 ? 0 : UnsurePoints(n, out, close);
}

#else

uint64_t CloseRingLatitudes(const float* z, int n, double degrees, float* out) {
  uint64_t unsure = 0;
  for (int i = 0; i < n; ++i) {
    const RingAngle close = CloseRingLatitude(z[i], degrees);
    out[i] = close.value;
    if (!close.sure) unsure |= uint64_t{1} << i;
  }
  return unsure;
}

uint64_t CloseRingLongitudes(const float* y, const float* x, int n, double wrap, double degrees, float* out) {
  uint64_t unsure = 0;
  for (int i = 0; i < n; ++i) {
    const RingAngle close = CloseRingLongitude(wrap, y[i], x[i], degrees);
    out[i] = close.value;
    if (!close.sure) unsure |= uint64_t{1} << i;
  }
  return unsure;
}

#endif

}  // namespace zeq
