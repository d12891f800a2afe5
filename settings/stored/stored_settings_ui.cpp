// The user-interface plug-in's readers of the stored settings.
#include "settings/devmode/devmode_variant.h"
#include "settings/stored/stored_devmode.h"

// Passes kUiStoredSettings as the first argument of the shared reader, and its DWORD result back
// to the caller unchanged.
DWORD ReadDevmodeSettings(HANDLE hPrinter, XJ_DEVMODE* devmode, LPWSTR printerName) {
  return ReadStoredDevmode(kUiStoredSettings, hPrinter, devmode, printerName);
}

// Both barcode records are filled by one ReadStoredBarcodes call, with the caller's pointers
// handed through as given.
DWORD ReadBarcodeSettings(HANDLE hPrinter, LPCWSTR printerName, BARCODES_1D* barcodes1D,
                          BARCODES_2D* barcodes2D) {
  return ReadStoredBarcodes(kUiStoredSettings, hPrinter, printerName, barcodes1D, barcodes2D);
}

// Returns nothing, so the outputs as ReadStoredFtknFields leaves them are all the caller gets.
void ReadDevmodeFtknSettings(HANDLE hPrinter, LPCWSTR printerName, WORD* wPrioritaet,
                             WORD* wDruckmodus, WORD* wFarbband, WORD* wForceColor,
                             DWORD* dwDocFeatures, WORD* wFormSizeID) {
  ReadStoredFtknFields(kUiStoredSettings, hPrinter, printerName, wPrioritaet, wDruckmodus,
                       wFarbband, wForceColor, dwDocFeatures, wFormSizeID);
}
