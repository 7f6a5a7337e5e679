#include "reports/footprint_angles.h"

#include <cstring>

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

// The centres' indices of two t in [0, top / 64] (0 for anything else, a NaN too) and
// the offsets h = t - k / 64 (exact, as in NearestCentre's callers).
inline __m128i Centres(__m128d t, double top, __m128d& h) {
  __m128d scaled = _mm_add_pd(_mm_mul_pd(t, _mm_set1_pd(64.0)), _mm_set1_pd(0.5));
  const __m128d inRange =
      _mm_and_pd(_mm_cmpge_pd(scaled, _mm_setzero_pd()), _mm_cmplt_pd(scaled, _mm_set1_pd(top + 1)));
  scaled = _mm_and_pd(inRange, scaled);
  const __m128i k = _mm_cvttpd_epi32(scaled);
  h = _mm_sub_pd(t, _mm_mul_pd(_mm_cvtepi32_pd(k), _mm_set1_pd(1.0 / 64)));
  return k;
}

// Coefficient j of the rows of two centres, as two lanes.
inline __m128d Coefficient(const double (*rows)[8], int k0, int k1, int j) {
  return _mm_loadh_pd(_mm_load_sd(&rows[k0][j]), &rows[k1][j]);
}

// OneFloat for two lanes: the floats of value - slack into out[0] and out[1], and the
// lanes where value + slack gives the same float and it is not zero (bits 0 and 1).
inline int OneFloats(__m128d value, __m128d slack, float* out) {
  const __m128 low = _mm_cvtpd_ps(_mm_sub_pd(value, slack));
  const __m128 high = _mm_cvtpd_ps(_mm_add_pd(value, slack));
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_castps_si128(low));
  const __m128 one = _mm_and_ps(_mm_cmpeq_ps(low, high), _mm_cmpneq_ps(low, _mm_setzero_ps()));
  return _mm_movemask_ps(one) & 3;
}

}  // namespace

uint64_t CloseRingLatitudes(const float* z, int n, double degrees, float* out) {
  uint64_t unsure = 0;
  int i = 0;
  const __m128d sign = _mm_set1_pd(-0.0), half = _mm_set1_pd(0.5), zero = _mm_setzero_pd();
  // CloseAsin, lane by lane; the square roots first, in a loop of their own, so that
  // the processor overlaps them with each other and the rest.
  alignas(16) double reduced[64];
  for (int j = 0; j + 1 < n; j += 2) {
    const __m128d az = _mm_andnot_pd(sign, LoadTwo(z + j));
    __m128d rest = _mm_mul_pd(_mm_sub_pd(_mm_set1_pd(1.0), az), half);
    rest = _mm_andnot_pd(_mm_cmplt_pd(rest, zero), rest);  // beyond 1: 0; a NaN stays
    _mm_store_pd(reduced + j, Select(_mm_cmpgt_pd(az, half), _mm_sqrt_pd(rest), az));
  }
  for (; i + 1 < n; i += 2) {
    const __m128d zz = LoadTwo(z + i);
    const __m128d folded = _mm_cmpgt_pd(_mm_andnot_pd(sign, zz), half);
    const __m128d t = _mm_load_pd(reduced + i);
    __m128d h;
    const __m128i k = Centres(t, 32, h);
    const int k0 = _mm_cvtsi128_si32(k), k1 = _mm_cvtsi128_si32(_mm_srli_si128(k, 4));
    const __m128d h2 = _mm_mul_pd(h, h), h4 = _mm_mul_pd(h2, h2);
    const auto c = [&](int j) { return Coefficient(kSeries.asin, k0, k1, j); };
    const __m128d p1 = _mm_mul_pd(c(1), h);
    const __m128d p23 = _mm_add_pd(c(2), _mm_mul_pd(c(3), h));
    const __m128d p45 = _mm_add_pd(c(4), _mm_mul_pd(c(5), h));
    const __m128d p67 = _mm_add_pd(c(6), _mm_mul_pd(c(7), h));
    const __m128d series = _mm_add_pd(
        c(0), _mm_add_pd(_mm_add_pd(p1, _mm_mul_pd(h2, p23)), _mm_mul_pd(h4, _mm_add_pd(p45, _mm_mul_pd(h2, p67)))));
    const __m128d unfolded = _mm_sub_pd(_mm_set1_pd(kHalfPi), _mm_add_pd(series, series));
    const __m128d angle = _mm_or_pd(Select(folded, unfolded, series), _mm_and_pd(sign, zz));
    // CloseRingLatitude.
    const __m128d value = _mm_mul_pd(angle, _mm_set1_pd(degrees));
    const __m128d slack = _mm_mul_pd(_mm_set1_pd(kLatitudeSlack), _mm_andnot_pd(sign, value));
    unsure |= static_cast<uint64_t>(OneFloats(value, slack, out + i) ^ 3) << i;
  }
  if (i < n) {
    const RingAngle last = CloseRingLatitude(z[i], degrees);
    out[i] = last.value;
    if (!last.sure) unsure |= uint64_t{1} << i;
  }
  return unsure;
}

uint64_t CloseRingLongitudes(const float* y, const float* x, int n, double wrap, double degrees, float* out) {
  uint64_t unsure = 0;
  int i = 0;
  const __m128d sign = _mm_set1_pd(-0.0), zero = _mm_setzero_pd();
  // CloseAtan2, lane by lane; the quotients first, in a loop of their own, so that the
  // processor overlaps the divisions with each other and the rest.
  alignas(16) double quotient[64];
  for (int j = 0; j + 1 < n; j += 2) {
    const __m128d ax = _mm_andnot_pd(sign, LoadTwo(x + j)), ay = _mm_andnot_pd(sign, LoadTwo(y + j));
    const __m128d steep = _mm_cmpgt_pd(ay, ax);
    _mm_store_pd(quotient + j, _mm_div_pd(Select(steep, ax, ay), Select(steep, ay, ax)));
  }
  for (; i + 1 < n; i += 2) {
    const __m128d xx = LoadTwo(x + i), yy = LoadTwo(y + i);
    const __m128d ax = _mm_andnot_pd(sign, xx), ay = _mm_andnot_pd(sign, yy);
    const __m128d steep = _mm_cmpgt_pd(ay, ax);
    const __m128d low = Select(steep, ax, ay), high = Select(steep, ay, ax);
    const __m128d t = _mm_load_pd(quotient + i);
    __m128d h;
    const __m128i k = Centres(t, 64, h);
    const int k0 = _mm_cvtsi128_si32(k), k1 = _mm_cvtsi128_si32(_mm_srli_si128(k, 4));
    const __m128d h2 = _mm_mul_pd(h, h), h4 = _mm_mul_pd(h2, h2);
    const auto c = [&](int j) { return Coefficient(kSeries.atan, k0, k1, j); };
    const __m128d p1 = _mm_mul_pd(c(1), h);
    const __m128d p23 = _mm_add_pd(c(2), _mm_mul_pd(c(3), h));
    const __m128d p45 = _mm_add_pd(c(4), _mm_mul_pd(c(5), h));
    const __m128d r = _mm_add_pd(
        c(0), _mm_add_pd(_mm_add_pd(p1, _mm_mul_pd(h2, p23)), _mm_mul_pd(h4, _mm_add_pd(p45, _mm_mul_pd(h2, c(6))))));
    const __m128d fromX = Select(steep, _mm_sub_pd(_mm_set1_pd(kHalfPi), r), r);
    const __m128d west = _mm_cmplt_pd(xx, zero);
    const __m128d unsigned_ = Select(west, _mm_sub_pd(_mm_set1_pd(kPi), fromX), fromX);
    __m128d a = _mm_or_pd(unsigned_, _mm_and_pd(sign, yy));
    // CloseRingLongitude.
    a = _mm_add_pd(a, _mm_and_pd(_mm_cmplt_pd(a, zero), _mm_set1_pd(wrap)));
    const __m128d value = _mm_mul_pd(a, _mm_set1_pd(degrees));
    const __m128d slack =
        _mm_add_pd(_mm_set1_pd(kLongitudeSlack * std::fabs(degrees) + 1e-13),
                   _mm_mul_pd(_mm_set1_pd(1e-13), _mm_andnot_pd(sign, value)));
    // Zeros, infinities and NaNs are the library's, as in CloseRingLongitude.
    const __m128d ordinary =
        _mm_and_pd(_mm_cmpgt_pd(low, zero), _mm_cmplt_pd(high, _mm_set1_pd(std::numeric_limits<double>::infinity())));
    const int sure = OneFloats(value, slack, out + i) & _mm_movemask_pd(ordinary);
    unsure |= static_cast<uint64_t>(sure ^ 3) << i;
  }
  if (i < n) {
    const RingAngle last = CloseRingLongitude(wrap, y[i], x[i], degrees);
    out[i] = last.value;
    if (!last.sure) unsure |= uint64_t{1} << i;
  }
  return unsure;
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
