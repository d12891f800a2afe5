// The printer models of the driver package: for each, its name, its GPD file in data/models/,
// the rule that recognises its model name and the two feature masks of the model. The
// user-interface plug-in, the renderer and the export plug-in all look models up in this one table;
// adding a model adds one row here and its data files.
#pragma once

#include "platform.h"

// How a rule tests a model name; every test is a case-sensitive substring test.
enum class NameTest {
  Contains,        // fragments[0] occurs
  ContainsAny,     // any of the given fragments occurs
  ContainsBoth,    // fragments[0] and fragments[1] occur
  ContainsButNot,  // fragments[0] occurs and fragments[1] does not
};

struct NameRule {
  NameTest test;
  LPCWSTR fragments[4];  // unused places are null
};

// The two models at the end of the catalogue catch names that no printer rule took: the generic
// model, and the test model, whose masks stand as they are (its GPD is not consulted).
enum class ModelKind { Printer, Generic, Test };

struct CatalogueModel {
  LPCWSTR modelName;  // the driver's name and the GPD's "*ModelName:"
  LPCWSTR gpdFile;  // the driver's data file; without ".GPD" the name a printer's "DriverName" gets
  NameRule rule;    // recognises the model name, the driver name and the GPD's name
  DWORD docFeatures;    // dwDocFeatures (settings/models/doc_features.h)
  DWORD deviceOptions;  // dwDeviceOptions (settings/models/feature_masks.h)
  ModelKind kind;
};

// The rules are tried in this order and the first that matches decides, so a fragment stands
// before every shorter fragment it contains (checked at compile time in model_catalogue.cpp).
inline constexpr CatalogueModel kModelCatalogue[] = {
    // Unicode-font generation of the monochrome label printer: image-quality path, ribbon saving.
    {TEXT("XJ T400U"),
     TEXT("XJT400U.GPD"),
     {NameTest::Contains, {TEXT("T400U")}},
     0x2115E,
     0x1040E,
     ModelKind::Printer},
    // Monochrome thermal-transfer label printer with dispenser, cutter and scanner.
    {TEXT("XJ T400"),
     TEXT("XJT400.GPD"),
     {NameTest::Contains, {TEXT("T400")}},
     0x15E,
     0xE,
     ModelKind::Printer},
    // Colour label printer whose jobs can be split between two printers.
    {TEXT("XJ C600D"),
     TEXT("XJC600D.GPD"),
     {NameTest::Contains, {TEXT("C600D")}},
     0x6195E,
     0x10006,
     ModelKind::Printer},
    // Colour label printer.
    {TEXT("XJ C600"),
     TEXT("XJC600.GPD"),
     {NameTest::Contains, {TEXT("C600")}},
     0x2195E,
     0x10006,
     ModelKind::Printer},
    // Printer for continuous material only, without the extended linear symbologies.
    {TEXT("XJ E200"),
     TEXT("XJE200.GPD"),
     {NameTest::Contains, {TEXT("E200")}},
     0x4001,
     0x0,
     ModelKind::Printer},
    // Print module in a left and a right variant, for the print modules of types i and c and
    // Tessivo.
    {TEXT("XJ M600V"),
     TEXT("XJM600V.GPD"),
     {NameTest::Contains, {TEXT("M600V")}},
     0x10026,
     0x104B1,
     ModelKind::Printer},
    // Print module with dispenser, cutter and applicator.
    {TEXT("XJ M600"),
     TEXT("XJM600.GPD"),
     {NameTest::Contains, {TEXT("M600")}},
     0x10026,
     0x10106,
     ModelKind::Printer},
    {TEXT("XJ GENERIC"),
     TEXT("XJGENERIC.GPD"),
     {NameTest::Contains, {TEXT("GENERIC")}},
     0x2195E,
     0x10002,
     ModelKind::Generic},
    {TEXT("XJ TEST"),
     TEXT("XJTEST.GPD"),
     {NameTest::Contains, {TEXT("TEST")}},
     0x100,
     0x0,
     ModelKind::Test},
};

// TRUE when the model name passes the rule's test; FALSE for a null name.
BOOL ModelNameMatches(const NameRule& rule, LPCWSTR modelName);

// The first model of the catalogue whose rule matches the name; null when none does.
const CatalogueModel* FindCatalogueModel(LPCWSTR modelName);
