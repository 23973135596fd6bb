// Reader of the solver deck "data.dat": the card blocks CONTROL, TITLE, MATERIAL, LAYER,
// EARTHQUAKE, RESPONSE and the request blocks TIMERESP, AMPRESP, SPECOUT, FOURIE, read by their
// fixed columns into a plain record. The record keeps what the deck says; it does not bring the
// values into the form the editors handle (that is the deck import's business) and copies no
// file. The solver program reads its input with it, and the deck import builds on it.
//
// Columns count characters of the line (converted from code page 932), from 1. A field that the
// line ends inside is shorter; one the line ends before is empty. Integer fields are rounded to
// the nearest whole number, halves to the even one; empty and blank fields read 0.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "case/AnalysisCase.h"

namespace grova {

// Limits of what a deck may hold. A deck can carry one material more than the case record: the
// base material that the writer adds after material NMAT.
inline constexpr int kMaxDeckMaterials = kMaxMaterials + 1;
// The case's time-history files plus the writer's three all-layer requests of the trailer.
inline constexpr int kMaxDeckTimeFiles = kMaxRequestFiles + 3;

struct DeckControl {
  std::int16_t NNUM = 0;
  std::int16_t ITER0 = 20;  // 20 when columns 6-10 are empty or five blanks
  std::int16_t IDMP = 0;
  std::int16_t IMULT = 1;            // 0 reads as 1
  float ACCG = 9.80665f;             // 0 reads as 9.80665
  float ERR0 = 5;                    // 0 reads as 5
  float ALPHA = 0.65f;               // 0 reads as 0.65
  float WATROW = 1;                  // 0 reads as 1
  std::string MXFIL = "result.max";  // always "result.max"; columns 61 on are passed over
};

// One material, numbered by its order in the MATERIAL block (the number on card 1 is passed
// over). Only the values of the type cards that its MTYP has are read; the others stay 0.
struct DeckMaterial {
  int cardLine = 0;  // the 1-based line of card 1
  // Card 1
  std::int16_t MSCT = 0;
  std::int16_t MTYP = 0;
  std::int16_t NTAB = 0;
  float GMAX = 0;
  float VS = 0;
  std::string CNAM;  // columns 41-80 as they stand (not trimmed)
  // Card 2
  float ROW = 0;
  float HDMPF = 0;
  float HMIN = 0;
  float HSCAT = 0;
  float HVOGT = 0;
  float MALPHA = 0;
  float SIGM0 = 0;
  float GMXPWR = 0;
  // Card 3, only when MSCT = 1
  ScatteringPattern MaterialScatter;
  // Type cards
  float DMP = 0;  // type 0, percent
  float GammaRef = 0;
  float HMaxEq = 0;
  float HMinEq = 0;
  float Cohesion = 0;
  float FrictionAngle = 0;
  float TfRO = 0;
  float AlphaRO = 0;
  float BetaRO = 0;
  float Type11Value1 = 0;
  float CoefA = 0;
  float CoefB = 0;
  float ExpAM = 0;
  float ExpAN = 0;
  float PlasticityIndex = 0;
  float K0 = 0;
  float PressureUnit = 0;
  float D50 = 0;
  float HMinEq13 = 0;
  float HMaxEq13 = 0;
  // Table groups of types 10 and 11: NTAB points each; strain as a ratio, damping in percent.
  std::vector<float> StrainTable;
  std::vector<float> GRatioTable;
  std::vector<float> DampingTable;
};

// One layer card's values. A card also stands for the layers above it that have no thickness
// above 0 yet (a deck may list only the last layer of a group of equal layers).
struct DeckLayer {
  int cardLine = 0;  // the 1-based line of the card it was read from
  std::int16_t LayerMaterial = 0;
  float LayerThickness = 0;  // m; the base layer's reads 0
  float LayerG0 = 0;
  float LayerVs = 0;
  float LayerUnitWeight = 0;
  float LayerField5 = 0;
  float LayerDamping = 0;  // percent
  float LayerField7 = 0;   // percent
  float LayerDepth = 0;    // bottom depth, m, the running sum; 0 for the base layer
};

struct DeckEarthquake {
  std::int32_t NACC = 0;
  std::int32_t NT1 = 0;
  float DT = 0;
  float CUTFQ = 0;
  std::int16_t NSKP = 0;
  std::int16_t LIPT = 0;
  std::int16_t LTYP = 0;
  int card2Line = 0;      // the 1-based line of wave card 2
  float EQMAX = 0;        // target peak, m/s2; 0 = none
  float EQMULT = 0;       // gal x EQMULT = m/s2
  std::string EQNUM;      // columns 41-60 trimmed
  std::string LDTTL;      // columns 1-20 right-trimmed ("inp.wav" in a written deck)
  std::string FORMT;      // columns 21-60 trimmed
  bool hasCard4 = false;  // wave card 4, read when IMULT is 2 at that point of the deck
  std::int16_t NSKP2 = 0;
  std::string LDTTL2;
  std::string FORMT2;
};

struct DeckResponse {
  std::int16_t IVELOT = 0;
  std::int16_t ISCAT = 0;
  std::int16_t IANATP = 0;
  std::int16_t ISHCON = 0;
  std::int16_t NBND = 0;
  std::int16_t LSTRS = 0;
  float DMPF = 0;
  float DYNFRQ = 0;
  ScatteringPattern GroundScatter;  // response card 2, only when ISCAT is 1 or 2
};

// One time-history output file. A header with a count below 1 is a file of its own ("all layers
// of kind -count", no entries). A header with a count of 1 or more and no name continues the
// previous file when that file has entries; otherwise it opens a file without a name. A file
// without a name is thus the continuation of the output of the file before it (the trailer's
// "-3" and "-4" after "-1 fort.tmp").
struct DeckTimeFile {
  std::int16_t TimeEntryCount = 0;      // entries, or -k for all layers of kind k
  std::string TimeFileName;             // columns 11-30 right-trimmed of its first header
  std::int16_t headerExtra = 0;         // columns 6-10 of its last header
  int headerLine = 0;                   // the 1-based line of its first header
  std::vector<std::int16_t> TimeLayer;  // TimeEntryCount entries when the count is above 0
  std::vector<std::int16_t> TimeKind;   // as read (a kind 5 stays 5)
};

struct DeckTransferFile {
  std::int16_t TransferCount = 0;
  std::string TransferFileName;
  int headerLine = 0;
  std::vector<std::int16_t> TransferTarget;  // signed layers
  std::vector<std::int16_t> TransferBase;
};

struct DeckSpectrumFile {
  std::int16_t SpectrumCount = 0;
  std::int16_t NDMP = 0;  // the dampings per spectrum of this file's header
  std::string SpectrumFileName;
  int headerLine = 0;
  std::vector<std::int16_t> SpectrumLayer;  // signed layers
  std::vector<std::int16_t> ITYP;
  std::vector<std::vector<float>> SpectrumDamping;  // [spectrum][damping], percent
};

// One Fourier-spectrum file: a FOURIE header is followed by one layer line and one kind line
// that hold all its entries (the writer puts at most ten under a header), and a nameless header
// continues a file as time-history headers do.
struct DeckFourierFile {
  std::int16_t FourierEntryCount = 0;
  std::string FourierFileName;
  std::int16_t headerExtra = 0;
  int headerLine = 0;
  std::vector<std::int16_t> FourierLayer;
  std::vector<std::int16_t> FourierKind;
};

// What a deck holds. Lists are 0-based: material m is materials[m - 1], layer i is layers[i - 1].
struct SolverDeckData {
  bool hasControl = false;
  bool hasTitle = false;
  bool hasMaterials = false;
  bool hasLayers = false;
  bool hasEarthquake = false;
  bool hasResponse = false;

  DeckControl control;
  std::string AnalysisTitle;  // the line after TITLE, whole

  std::int16_t NMAT = 0;
  std::int16_t MaterialHeaderExtra = 0;
  std::vector<DeckMaterial> materials;  // NMAT entries

  std::int16_t NLAY = 0;
  std::int16_t WLAY = 0;
  std::vector<DeckLayer> layers;  // NLAY entries

  DeckEarthquake earthquake;
  DeckResponse response;

  std::int16_t TimeHeaderExtra = 0;  // the last TIMERESP header decides
  std::vector<DeckTimeFile> timeFiles;
  std::int16_t TransferHeaderExtra = 0;  // the last AMPRESP header decides
  std::vector<DeckTransferFile> transferFiles;
  std::int16_t NDMP = 0;  // the last SPECOUT header decides
  std::vector<DeckSpectrumFile> spectrumFiles;
  std::int16_t NBAND = 0;  // the last FOURIE header decides
  std::vector<DeckFourierFile> fourierFiles;
};

// Where reading failed: the file, the 1-based line (0 when the file itself failed), what was
// wrong, and the whole Japanese message, which names the file and the line.
struct SolverDeckError {
  std::string path;
  int line = 0;
  std::string problem;
  std::string message;
};

// Where readers of a deck differ.
struct DeckReadRules {
  // A layer card also stands for the layers above it that have no thickness above 0 yet, so a
  // deck may list only the last layer of each group of equal layers (the deck import). Without
  // it (the solver) every layer is read from a card of its own, and a layer without one fails.
  bool layersFillUpwards = true;
  // At most this many materials and time-history files.
  int maxMaterials = kMaxDeckMaterials;
  int maxTimeFiles = kMaxDeckTimeFiles;
};

// Reads deck lines (UTF-8, without line ends) into a fresh record. Blocks may come in any order and
// any number of times: a later block overwrites what it reads, each request header adds to its
// list. Lines that are no keyword ("END" among them) are passed over. Fails when a block ends with
// the file, a field holds asterisks (a value its writer could not fit), an integer is out of range,
// a real is beyond single precision, or a count exceeds the limits above. `path` only names
// the file in messages. On failure `deck` holds what was read up to the failing line.
bool ParseSolverDeck(const std::vector<std::string>& lines,
                     const std::string& path,
                     SolverDeckData& deck,
                     SolverDeckError& error,
                     const DeckReadRules& rules = {});

// Reads the deck file (code page 932, CR LF or LF) into a fresh record.
bool ReadSolverDeckFile(const std::string& path,
                        SolverDeckData& deck,
                        SolverDeckError& error,
                        const DeckReadRules& rules = {});

}  // namespace grova
