/*
 * Estimates signal-to-noise in dB as transmitter power plus gains, less path loss and receiver
 * noise, from the squint and range held in z.Look. PrintSignalToNoise filters by satellite name,
 * has EstimateSignalToNoise work out both modes, then picks the report columns by active mode.
 * Look angles, squint and mode must therefore be up to date before a row is printed.
 */
#include "reports/signal_to_noise.h"

#include <cmath>

#include "platform/text.h"

namespace zeq {

namespace {

inline float F(double x) { return static_cast<float>(x); }

constexpr double kModeBTransmitterDb = 33.01;
constexpr double kModeSTransmitterDb = 23.01;
constexpr double kModeSAntennaGainDb = 13.9794;
constexpr double kModeSPatternFactor = 120;
constexpr double kPathLossDb = 32.4;          // free space, MHz and km
constexpr double kNoisePerKelvinHzDb = -198.79;
constexpr double kSquintLimitDegrees = 89.99;
constexpr double kPatternFloor = -4.7;       // log10(cos squint) from the limit on

// Free-space loss (dB) at a frequency (MHz) over a distance (km).
double PathLoss(double frequencyMhz, double rangeKm) {
  return 20.0 * std::log10(frequencyMhz) + kPathLossDb + 20.0 * std::log10(rangeKm);
}

// Receiver noise level (dB) with the sky noise of the frequency.
double NoiseLevel(float frequencyMhz, float receiverKelvin, float bandwidth) {
  return 10.0 * std::log10(static_cast<double>(SkyNoiseTemperature(frequencyMhz)) + receiverKelvin) +
         kNoisePerKelvinHzDb + 10.0 * std::log10(static_cast<double>(bandwidth));
}

}  // namespace

float SkyNoiseTemperature(float frequencyMhz) {
  // A power law in frequency: about 50.6 K at 100 MHz, falling by a factor of about 2.9 with each
  // doubling. The frequency must be above 0 for the logarithm.
  return F(std::exp(10.97 - 1.53 * std::log(static_cast<double>(frequencyMhz))));
}

bool HasSignalToNoise(const char* name) {
  return PrefixEqualNoCase(name, "ao-13", 5) || PrefixEqualNoCase(name, "oscar10", 7) ||
         PrefixEqualNoCase(name, "oscar 10", 8) || PrefixEqualNoCase(name, "ao13sm", 6);
}

SignalToNoise EstimateSignalToNoise(const State& z) {
  const Settings& s = z.Set;
  const double reduction = s.SignalReductionDb;
  const double n = PrefixEqualNoCase(z.ActiveMode, "Bo", 2) ? 0.1 : 1.5;
  const double squint = z.Look.Squint;
  // The limit keeps log10 away from a cosine of zero or less at 90 degrees and beyond. At a squint
  // of 60 degrees the pattern is log10(0.5), about -0.30, which costs some 36 dB in Mode S and 4.5
  // dB in Mode B with n = 1.5.
  const double pattern =
      squint < kSquintLimitDegrees ? F(std::log10(std::cos(squint / z.C.DegreesPerRadian))) : kPatternFloor;
  const double range = z.Look.Range;

  SignalToNoise out{0, 0};
  if (PrefixEqualNoCase(z.ActiveMode, "B", 1)) {
    const float loss = F(PathLoss(s.FrequencyPair[0], range));
    const float signal = F(10.0 * std::log(2.0 * n + 1.0) + (kModeBTransmitterDb - reduction) + 10.0 * n * pattern +
                           s.GainPair[0] - loss);
    const float noise = F(NoiseLevel(s.FrequencyPair[0], s.NoiseTemperaturePair[0], s.BandwidthPair[0]));
    out.modeB = F(static_cast<double>(signal) - noise);
  }
  const float loss = F(PathLoss(s.FrequencyPair[1], range));
  const float signal = F((kModeSTransmitterDb - reduction) + kModeSAntennaGainDb + kModeSPatternFactor * pattern +
                         s.GainPair[1] - loss);
  const float noise = F(NoiseLevel(s.FrequencyPair[1], s.NoiseTemperaturePair[1], s.BandwidthPair[1]));
  out.modeS = F(static_cast<double>(signal) - noise);
  return out;
}

void PrintSignalToNoise(State& z, FILE* stream) {
  if (!HasSignalToNoise(z.Current().Name)) return;
  const SignalToNoise sn = EstimateSignalToNoise(z);
  FILE* azel = z.Report.AzelStream;
  if (PrefixEqualNoCase(z.ActiveMode, "B", 1)) std::fprintf(stream, " %8.2f ", static_cast<double>(sn.modeB));
  if (z.Set.PlotFlag != 0 && azel) std::fprintf(azel, "\t%8.2f", static_cast<double>(sn.modeB));
  // The 11 blanks stand in for the Mode B column and its gap, so the Mode S value lines up with
  // that of a "BS." row.
  if (PrefixEqualNoCase(z.ActiveMode, "S..", 3)) std::fprintf(stream, "           %8.2f ", static_cast<double>(sn.modeS));
  if (PrefixEqualNoCase(z.ActiveMode, "BS.", 3)) std::fprintf(stream, " %8.2f ", static_cast<double>(sn.modeS));
  if (z.Set.PlotFlag != 0 && azel) std::fprintf(azel, "\t%8.2f\n", static_cast<double>(sn.modeS));
}

}  // namespace zeq
