// The shared data model: one state object that every subsystem reads and writes.
// Fixed capacities, zero-filled at start; every table count is the index of its
// last used entry (-1 for an empty table) and loops run up to and including it.
// Reals are stored as 32-bit floats; arithmetic on them is done in double.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "data/orbit_model.h"
#include "platform/files.h"

namespace zeq {

class Clock;
class ConsoleWindow;
class Keyboard;
class StagedDirectory;

constexpr int kMaxSatellites = 1000;  // today's amateur feeds hold about 100 sets
constexpr int kMaxModes = 16;
constexpr int kMaxQth = 90;
constexpr int kMaxMinLookAngles = 360;
constexpr int kNameRoom = 40;          // 39 characters and the terminator
constexpr int kLineRoom = 80;          // 79 characters and the terminator
constexpr int kRealTimeTrackSize = 8;  // next AOS h/m/s, next LOS h/m/s, AOS day, LOS day

struct Satellite {
  int16_t AttitudeKnown;      // 1 when the mode file gave a nonzero attitude
  int16_t ModeCount;          // mode rows read from the mode file, 0..16
  int32_t CatalogNumber;      // catalog number (kept whole: numbers pass 32767)
  int16_t ElementSetNumber;   // element set number
  // The epoch and the mean motion are held in double from the moment they are read, so
  // that the writers give back the digits of the file (a float keeps 7 of the 13).
  double EpochYear;           // year of the epoch, with century
  double EpochDay;            // day of year with fraction; after setup only the fraction, days
  float Inclination;          // deg as loaded, rad after setup
  float Raan;                 // right ascension of the node: deg, then rad
  float Eccentricity;         // plain ratio
  float ArgOfPerigee;         // deg, then rad
  float MeanAnomaly;          // deg, then rad
  double MeanMotion;          // rev/day, then rad/day
  float DecayRate;            // rev/day^2, then rad/day^2
  float EpochRev;             // revolution number at epoch (plus revcor.dat), revolutions
  float MeanMotionPerSecond;  // rad/s
  float SemiMajorAxis;        // km
  float SemiMinorAxis;        // km
  float SinInclination;       // -
  float CosInclination;       // -
  float PrecessionConstant;   // rad/day
  float RaanRate;             // rad/day
  float PerigeeRate;          // rad/day
  float DecayFactor;          // 1/day
  float EpochDayNumber;       // day number of the epoch's whole day, days
  double BeaconFrequency;     // Hz (double: 10489.55 MHz is not a float's number of Hz)
  float AttitudeLat;          // rad
  float AttitudeLon;          // rad
  float AttitudeVector[3];    // unit vector in the orbit-plane frame
  float PeriodMinutes;        // minutes
  char Name[kNameRoom];       // NUL-terminated, at most 39 characters
  int16_t EpochDayDecimals;   // decimals of the epoch day as read (verbose file), digits
  int16_t MeanMotionDecimals; // decimals of the mean motion as read (verbose file), digits
  // What the SGP4 model reads and the Keplerian one does not (0 from the keyword format).
  double Bstar;               // drag term, 1/Earth radii
  double MeanMotionDdot;      // second derivative of the mean motion / 6, rev/day^3
};

struct ModeEntry {
  int16_t PhaseStart;  // first phase of the mode, 256ths of an orbit
  int16_t PhaseEnd;    // phase at which the mode ends, 256ths of an orbit
  char ModeName[20];   // at most 3 characters as read
};

struct QthLocation {
  float Latitude;     // deg north as read, rad after observer setup
  float Longitude;    // deg east as read, rad after observer setup
  float Altitude;     // m as read, km after observer setup
  float Up[3];        // unit vector of the local vertical, Earth-fixed
  float East[3];      // unit vector east
  float North[3];     // unit vector north
  float Position[3];  // km, Earth-fixed
  float Velocity[3];  // km/s, due to the Earth's rotation
  char Name[kNameRoom];
};

struct Constants {
  float Pi;                        // rad
  float TwoPi;                     // rad
  float HalfPi;                    // rad
  float DegreesPerRadian;          // deg/rad
  float OneThird;                  // -
  float EarthRadius;               // km, equatorial
  float EarthGM;                   // km^3/s^2
  float J2;                        // -
  float JulianYearDays;            // days
  float TropicalYearDays;          // days
  float SunEpochYear;              // year
  float GhaAriesAtSunEpoch;        // deg, rad after DeriveConstants
  float SunMeanAnomalyAtSunEpoch;  // deg
  float SunMeanAnomalyRate;        // deg/day
  float Obliquity;                 // deg, rad after DeriveConstants
  float EquationOfCentre1;         // rad
  float EquationOfCentre2;         // rad
  float EquationOfCentre3;         // rad
  float AstronomicalUnitKm;        // km
  float MoonTables[12 + 7 + 6 + 8];  // deg, storage order of the Moon series
  float MoonEpochDayNumber;        // days
  // Derived by DeriveConstants.
  float SunMeanMotion;             // rad/day
  float EarthRotationPerDay;       // rad/day
  float EarthRotationPerSecond;    // rad/s
  float CosObliquity;              // -
  float SinObliquity;              // -
  float EarthFlattening;           // -
  float PolarRadius;               // km
  float PolarRadiusSquared;        // km^2
  float EquatorialRadiusSquared;   // km^2
};

struct Settings {
  float FindStep;              // days
  float FindAngleError;        // rad
  float FindStepMinimum;       // days
  int16_t PlotFlag;            // non-zero: plot data files
  int16_t SignedAzimuth;       // non-zero: angles in -180..+180
  int16_t GroundTrace;         // non-zero: plot heights as 0
  float FrequencyPair[2];      // MHz (Mode B, Mode S)
  float BandwidthPair[2];      // noise bandwidths
  float GainPair[2];           // dB
  float NoiseTemperaturePair[2];  // K
  float SignalReductionDb;     // dB
  OrbitModel Model;            // line 12: the orbit model of every command
  bool ModelNamed;             // line 12 named it (the help screen then says which)
};

struct ClockSnapshot {
  int16_t UtcYear, UtcMonth, UtcDay, UtcWeekday, UtcHour, UtcMinute, UtcSecond;
  int16_t LocalYear, LocalMonth, LocalDay, LocalWeekday, LocalHour, LocalMinute, LocalSecond;
};

// Current instant and the scratch calendar/clock fields.
struct TimeState {
  float CurrentDayNumber;    // days, whole
  float CurrentDayFraction;  // days since 0h UTC of CurrentDayNumber; may pass 1
  float CalendarYear, CalendarMonth, CalendarDay;
  float ClockHour, ClockMinute, ClockSecond;
  float PreviousUpdateHour, PreviousUpdateMinute, PreviousUpdateSecond;
  // Results of CalendarFromDayNumber.
  int16_t DateMonthIndex;  // 0 = January
  int16_t DateWeekday;     // 0 = Sunday
  float DateDayOfMonth;
  float DateYear;
};

// Epoch references of the satellite last prepared by PrepareSatelliteEpoch.
struct EpochReferences {
  float GhaAtEpoch;              // rad, reduced to [0, 2 pi)
  float SunMeanRaAtEpoch;        // rad
  float SunMeanAnomalyAtEpoch;   // rad
};

struct SatState {
  float DaysSinceEpoch;        // days
  float MeanAnomalyNow;        // rad
  float OrbitNumber;           // revolutions
  float ArgPerigeeNow;         // rad
  float RaanNow;               // rad
  float SatDistance;           // km
  float PlaneToCelestial[3][3];  // rows X,Y,Z (celestial), columns x,y,z (orbit plane)
  float SatCelestial[3];       // km
  float AttitudeCelestial[3];  // -
  float VelocityCelestial[3];  // km/s
  float GreenwichHourAngle;    // rad, reduced to [0, 2 pi)
  float SatPosition[3];        // km, Earth-fixed
  float SatVelocity[3];        // km/s, Earth-fixed axes
  float SatAttitude[3];        // -, Earth-fixed axes
};

struct LookAngles {
  float RangeUnit[3];     // -, Earth-fixed
  float Range;            // km
  float UpComponent;      // -
  float EastComponent;    // -
  float NorthComponent;   // -
  float Azimuth;          // rad
  float Elevation;        // rad
  float RangeRate;        // km/s, positive while the range grows
  float Squint;           // deg, 0..180
  float MeanAnomaly256;   // 256ths of an orbit
};

struct SunState {
  float SunVector[3];    // unit direction of the Sun, celestial frame
  float SunDistance;     // AU, from the Earth's centre
  float SunAngleSine;    // -
  float Illumination;    // percent
  char EclipseStatus[6]; // "  +  ", "  -  ", " ECL ", " vis "
  float SAZ;             // rad
  float SEL;             // rad
};

struct TimeParts {
  float SplitDays, SplitHours, SplitMinutes, SplitSeconds;
};

// The stepped reports (prediction, eclipse list, mutual visibility): grid counters,
// the block headers and the plot files of the current block.
struct StepReportState {
  int16_t StepCount;            // grid points taken by the running report
  int16_t StepCountAtLastCall;  // StepCount at the previous header call
  float StepMinutes;            // grid step, minutes
  float StartDayNumber;         // day number of the report's first day, days
  bool HeaderPrinted;           // a header has been printed in this run
  int16_t HeaderMonth;          // month index (0 = January) of the last header's date
  int16_t HeaderWeekday;        // weekday (0 = Sunday) of the last header's date
  int16_t PlotFileNumber;       // n of the current azel/sbst/rsst set; -1 before the first
  bool PlotFilesOff;            // a plot file could not be written: the run goes on without them
  FILE* AzelStream;             // azel%d.dat of the current block, or null
  FILE* SbstStream;             // sbst%d.dat of the current block, or null
  FILE* PlotRunStream;          // plotrun.dat of the run (rows of every block), or null
  StagedDirectory* PlotFiles;   // where the run's plot files are written until they take their names, or null
};

// The ground footprint ring of the prediction's sbst files.
constexpr int kMaxFootprint = 45;
struct FootprintTables {
  int16_t NumberofFootprint;       // segments of the ring
  int16_t MaxFootprint;            // capacity of the tables
  float Sin[kMaxFootprint];        // sin of the ring angles, -
  float Cos[kMaxFootprint];        // cos of the ring angles, -
  float Latitude[kMaxFootprint];   // last ring computed, deg
  float Longitude[kMaxFootprint];  // last ring computed, deg
};

// The Sun and the Moon as the Sun/Moon display sees them from the current location.
struct SunPositionState {
  float SunAzimuth;    // deg
  float SunElevation;  // deg
  double SunDistance;  // km, geocentric
};
struct MoonPositionState {
  float MoonAzimuth;    // deg
  float MoonElevation;  // deg
  double MoonDistance;  // km, geocentric
};

enum class ElementFormat : int16_t { TwoLine = 0, Verbose = 1 };

// Every member has an initialiser: a State starts clean however it is declared
// (`State z;` as well as `State{}` or std::make_unique<State>()).
struct State {
  // Platform.
  FILE* ConsoleIn = stdin;
  FILE* ConsoleOut = stdout;
  FILE* ReportStream = stdout;
  FILE* ConsoleErr = stderr;  // where a failure of the console output itself is told
  Clock* SystemClock = nullptr;
  Keyboard* Keys = nullptr;
  ConsoleWindow* Window = nullptr;  // the terminal's window; null: the console is no terminal
  Directories Dirs;
  const char* DataVariable = nullptr;  // value of ZEQ_DATA, null when unset (main reads the environment)

  Constants C{};
  Settings Set{};
  TimeState Time{};
  ClockSnapshot Snapshot{};

  int16_t SatelliteLast = -1;
  int16_t QthLast = 0;
  int16_t MinLookAngleLast = -1;
  int16_t CurrentSatellite = -1;
  int16_t CurrentQth = 0;
  char ActiveMode[5]{};

  char InputLine[kLineRoom]{};
  char InputLine2[kLineRoom]{};
  char SatelliteNameInput[kNameRoom]{};
  char TextLine[132]{};  // the text returned by ReadTextLine
  ElementFormat Format = ElementFormat::TwoLine;

  EpochReferences Epoch{};
  SatState Sat{};
  LookAngles Look{};
  SunState Sun{};
  TimeParts Split{};

  // Stepped reports and plot files.
  StepReportState Report{};
  std::string ReportName;            // the report file as the user named it ("" for the console)
  double ProgressAfterSeconds = 2;   // s: a longer report shows its progress
  double PlotLockWaitSeconds = 5;    // s: how long a command waits for another run's plot files
  FootprintTables Footprint{};

  // Sun/Moon display and attitude forecast.
  SunPositionState SunPosition{};
  MoonPositionState MoonPosition{};
  float AttitudeAlat = 0;  // rad, attitude latitude shown by the attitude commands
  float AttitudeAlon = 0;  // rad, attitude longitude shown by the attitude commands

  // Real-time tables: the counters (the tables are below).
  int16_t ActiveLast = -1;
  int32_t RealTimeSearches = 0;  // AOS/LOS searches made by the real-time tables
  int16_t RealTimeRunning = 0;

  // The SGP4 model of the satellite last propagated with it (Sgp4Satellite, -1 for
  // none), and its fault at the last instant (0 for none).
  Sgp4Record Sgp4{};
  int16_t Sgp4Satellite = -1;
  int16_t Sgp4Fault = 0;

  // Test seam: the most time steps one report walks or forecast prints (0: no limit);
  // a report that reaches it ends as if its span had ended. Fuzz targets bound their
  // work with it.
  long ReportStepLimit = 0;

  Satellite SatelliteTable[kMaxSatellites]{};  // up to SatelliteLast
  ModeEntry Modes[kMaxSatellites][kMaxModes]{};
  bool ModeBlockRead[kMaxSatellites]{};  // a mode.dat block named the satellite

  QthLocation Qth[kMaxQth]{};  // Qth[0] is the home station; up to QthLast

  float MinLookAngleAzimuth[kMaxMinLookAngles]{};    // rad, ascending; up to MinLookAngleLast
  float MinLookAngleElevation[kMaxMinLookAngles]{};  // rad

  char LastActiveMode[kMaxSatellites][5]{};  // per satellite: the mode its schedule last gave
  bool Sgp4FaultTold[kMaxSatellites]{};      // per satellite: a propagation fault was told this run

  // Real-time tables.
  int16_t ActiveList[kMaxSatellites]{};  // up to ActiveLast
  int16_t ActiveVisible[kMaxSatellites]{};
  float RealTimeTrack[kMaxSatellites][kRealTimeTrackSize]{};

  QthLocation& HomeQth() { return Qth[0]; }
  Satellite& Current() { return SatelliteTable[CurrentSatellite]; }
};

extern const char* const MonthNames[12];
extern const char* const WeekdayNames[7];

}  // namespace zeq
