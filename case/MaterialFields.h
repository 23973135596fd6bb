// The values each material type carries beyond the common cards, described once: the case
// file's writer and reader, the deck's writer and reader, the deck import and the clearing of a
// material all walk these descriptions instead of listing the fields per type.
//
// A type's values form one card of the deck (10-column reals from column 1, or for the elastic
// type one number in the free form) and one line of the case file, in the order given here.
// Types 10 and 11 follow their card with the NTAB points of their table; types 17, 18 and codes
// not described carry no values of their own.
#pragma once

#include <cstdint>
#include <span>

#include "case/AnalysisCase.h"

namespace grova {

struct DeckMaterial;

struct MaterialField {
  const char* name;  // the stored member's name, as the readers' and writers' messages give it
  Numbered<float, kMaxMaterials> MaterialTable::*stored;
  float DeckMaterial::*deck;
  int firstColumn;  // the field's columns on the type card of the deck
  int lastColumn;
  // Written to the deck only while the type's first value is 0 (the hyperbolic model reads its
  // cohesion and friction only when no reference strain is given); the case file keeps it.
  bool deckOnlyWhenFirstIsZero = false;
  // The caption the material editor gives the field, UTF-8; nullptr where the editor's field
  // keeps the caption it was made with.
  const char* caption = nullptr;
};

struct MaterialTypeFields {
  std::int16_t type;
  std::span<const MaterialField> fields;
  bool freeNumberCard = false;  // the deck's card is one number in the free form
  bool pointTable = false;      // the card is followed by the NTAB points of the table
};

// How the deck writes one of the reals of a material's second card.
enum class DeckOptionRule {
  kIfPositive,    // the value when above 0, else blanks
  kIfNonZero,     // the value when not 0, else blanks
  kBlankWhenOne,  // blanks when 1, else the value
  kOnlyWhenOne,   // the value when 1, else blanks
};

// One of the reals of a material's second card (damping, scattering, pressure dependence),
// which every type carries.
struct MaterialOption {
  const char* name;
  Numbered<float, kMaxMaterials> MaterialTable::*stored;
  float DeckMaterial::*deck;
  int firstColumn;
  int lastColumn;
  DeckOptionRule deckRule;
};

// The reals of the second card, in card order.
std::span<const MaterialOption> MaterialOptionFields();

// The description of a type, or nullptr for a type that carries no values of its own.
const MaterialTypeFields* FieldsOfMaterialType(int type);
// Every described type, each once.
std::span<const MaterialTypeFields> MaterialTypeDescriptions();

}  // namespace grova
