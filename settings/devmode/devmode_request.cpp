// The universal driver's DevMode requests for the driver's private DEVMODE: its size, its
// defaults, the conversion through the stored settings, and the merge that sets the public paper
// and colour fields by the stored priority rules.
#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "settings/devmode/devmode_variant.h"
#include "settings/library/module_library.h"
#include "settings/library/trace_output.h"
#include "settings/models/doc_features.h"

namespace {

// dmScale is a percentage, so 100 prints unscaled. Every priority that touches the paper sets it.
constexpr SHORT kFullScale = 100;

// Written after every copy into a record, so the result carries this size, signature and version
// whatever the copy brought.
void WriteHeader(XJ_DEVMODE* devmode) {
  devmode->dmOEMExtra.dwSize = kXjDevmodeSize;
  devmode->dmOEMExtra.dwSignature = kXjDevmodeSignature;
  devmode->dmOEMExtra.dwVersion = kXjDevmodeVersion;
}

// The output buffer must hold a whole record: a smaller one gets nothing, the request fails with
// ERROR_INSUFFICIENT_BUFFER and cbBufSize reports the size needed.
bool OutputFits(OEMDMPARAM& param) {
  // For example, a cbBufSize of 1000 becomes 2216 and the caller gets false. Nothing is written to
  // the buffer itself.
  if (param.cbBufSize >= kXjDevmodeSize) return true;
  param.cbBufSize = kXjDevmodeSize;
  SetLastError(ERROR_INSUFFICIENT_BUFFER);
  return false;
}

// Both null and INVALID_HANDLE_VALUE count as empty, so an emptied cache never matches a handle.
bool CacheHolds(const DevmodeCache& cache, HANDLE hPrinter) {
  return cache.handle != nullptr && cache.handle != INVALID_HANDLE_VALUE &&
         cache.handle == hPrinter && cache.validity == kDevmodeCacheValid;
}

// Makes the cache hold the stored record of hPrinter, read only when it holds another; false
// when no stored record can be read. The caller holds the cache's lock.
bool FillCache(const DevmodeRequestVariant& variant, DevmodeCache& cache, HANDLE hPrinter) {
  if (CacheHolds(cache, hPrinter)) {
    DebugPrintW(TEXT("%sConvertOEMDevmode() gespeicherte Einstellungen aus dem Cache \r\n"),
                variant.tracePrefix);
    return true;
  }
  // Validity is cleared first, so a failed read below leaves the cache empty. The record is zeroed
  // and headed so fields the reader leaves alone read as 0.
  cache.validity = 0;
  std::memset(&cache.record, 0, sizeof(cache.record));
  WriteHeader(&cache.record);
  WCHAR printerName[kPrinterNameChars] = {};
  // Only kDevmodeCopied counts as success; every other result leaves the cache empty.
  if (ReadStoredDevmode(*variant.stored, hPrinter, &cache.record, printerName) != kDevmodeCopied)
    return false;
  cache.validity = kDevmodeCacheValid;
  cache.handle = hPrinter;
  return true;
}

// Priority 1: the public paper fields become the stored record's.
void TakeDriversPaper(const XJ_DEVMODE& devmode, DEVMODEW& publicOut) {
  publicOut.dmOrientation = devmode.dmOrientation;
  // The private dmPaperSize is 32 bits wide, and only its low word reaches the public SHORT; for
  // example, 256 stays 256.
  publicOut.dmPaperSize = static_cast<SHORT>(LOWORD(devmode.dmPaperSize));
  publicOut.dmPaperWidth = devmode.dmPaperWidth;
  publicOut.dmPaperLength = devmode.dmPaperLength;
  publicOut.dmFields |= DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_SCALE;
  publicOut.dmScale = kFullScale;
}

// Priority 2: the form that fits the stored size becomes the public paper size.
void TakeStoredSizesForm(const DevmodeRequestVariant& variant, HANDLE hPrinter, XJ_DEVMODE& devmode,
                         DEVMODEW& publicOut) {
  // Writes the fitting form id, or 256, into devmode.dmPaperSize. When it writes nothing (a size
  // of 0 or an unreadable list), the previous id is passed on.
  FindFormOfRecord(variant, hPrinter, &devmode, nullptr);
  const SHORT paperSize = static_cast<SHORT>(LOWORD(devmode.dmPaperSize));
  if (publicOut.dmPaperSize != paperSize) publicOut.dmPaperSize = paperSize;
  publicOut.dmFields |= DM_PAPERSIZE | DM_SCALE;
  publicOut.dmScale = kFullScale;
}

// A form id for public lengths, which may be negative (no form fits those).
SHORT FormIdOfPublicSizes(const DevmodeRequestVariant& variant, HANDLE hPrinter, SHORT length,
                          SHORT width) {
  // A negative length becomes a large WORD (-1 gives 65535), and the WORD answer is narrowed back
  // to SHORT.
  return static_cast<SHORT>(FormIdOfSizes(variant, hPrinter, static_cast<WORD>(length),
                                          static_cast<WORD>(width), nullptr));
}

// Any other priority: the application's paper decides, completed from the form list.
void KeepApplicationsPaper(const DevmodeRequestVariant& variant, HANDLE hPrinter, WORD storedFormId,
                           XJ_DEVMODE& devmode, DEVMODEW& out, const DEVMODEW& in) {
  // Ids above DMPAPER_USER with both sizes known are replaced by DMPAPER_USER or by the form of
  // those sizes. Length and width are then dropped from dmFields, so only the id stands.
  if (out.dmPaperSize > DMPAPER_USER) {
    if (out.dmPaperLength > 0 && out.dmPaperWidth > 0) {
      out.dmPaperSize =
          storedFormId == DMPAPER_USER
              ? DMPAPER_USER
              : FormIdOfPublicSizes(variant, hPrinter, out.dmPaperLength, out.dmPaperWidth);
      out.dmFields = (out.dmFields & ~(DM_PAPERLENGTH | DM_PAPERWIDTH)) | DM_PAPERSIZE;
    }
  } else if (out.dmPaperSize == DMPAPER_USER) {
    // A custom size from the application keeps its orientation and sizes.
    out.dmOrientation = in.dmOrientation;
    out.dmPaperWidth = in.dmPaperWidth;
    out.dmPaperLength = in.dmPaperLength;
    out.dmFields |= DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH;
  } else if (out.dmPaperSize <= 0) {
    // A paper size of 0 or below is only traced; below, only the scale changes.
    DebugPrintW(TEXT("%shrOEMDevMode(OEMDM_MERGE) dmPaperSize %d, nichts geändert \r\n"),
                variant.tracePrefix, out.dmPaperSize);
  } else if ((out.dmPaperLength == in.dmPaperLength && out.dmPaperWidth == in.dmPaperWidth) ||
             out.dmPaperSize != in.dmPaperSize) {
    // Sizes unchanged, or another id than the input's: the id is looked up again only when the
    // stored form is a custom size.
    if (storedFormId == DMPAPER_USER) {
      out.dmPaperSize = FormIdOfPublicSizes(variant, hPrinter, in.dmPaperLength, in.dmPaperWidth);
      out.dmFields |= DM_PAPERSIZE;
    }
  } else {
    // Same id but other sizes, e.g. id 9 with 1000 x 600. Here the id lies between 1 and 255, so a
    // miss (256) also differs and is taken. A 0 answer for a zero size is not taken.
    const SHORT formId = FormIdOfPublicSizes(variant, hPrinter, in.dmPaperLength, in.dmPaperWidth);
    if (formId > 0 && formId != out.dmPaperSize) {
      out.dmPaperSize = formId;
      devmode.dmPaperSize = static_cast<DWORD>(formId);
      out.dmPaperWidth = in.dmPaperWidth;
      out.dmPaperLength = in.dmPaperLength;
      out.dmFields |= DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH;
    }
  }
  out.dmScale = kFullScale;
}

// The public colour from the stored print mode, ribbon and force-colour switch.
void MergeColour(const DEVMODE_FTKN& stored, DEVMODEW& out) {
  // Without the colour feature, the print mode alone decides. With it, a model where neither print
  // mode nor ribbon is chosen gets monochrome. When one is chosen, the application's colour stays
  // unless wForceColor is 1, which makes it colour.
  const bool colourModel = (stored.dwDocFeatures & DOC_FEATURE_COLORPRINT) != 0;
  const bool colourChosen = stored.wDruckmodus != 0 || stored.wFarbband != 0;
  if (!colourModel || !colourChosen)
    out.dmColor = stored.wDruckmodus != 0 ? DMCOLOR_COLOR : DMCOLOR_MONOCHROME;
  if (stored.wForceColor == 1 && colourModel && colourChosen) out.dmColor = DMCOLOR_COLOR;
  if (!colourModel && stored.wDruckmodus == 0) out.dmColor = DMCOLOR_MONOCHROME;
}

HRESULT AnswerDefault(const DevmodeRequestVariant& variant, OEMDMPARAM& param) {
  if (param.pOEMDMOut == nullptr) {
    DebugPrintW(TEXT("%shrOEMDevMode(OEMDM_DEFAULT) pOEMDevOut ERROR.\r\n"), variant.errorPrefix);
    return E_FAIL;
  }
  // A null output fails without a last error. A short buffer fails with ERROR_INSUFFICIENT_BUFFER.
  if (!OutputFits(param)) return E_FAIL;
  auto* devmode = static_cast<XJ_DEVMODE*>(param.pOEMDMOut);
  variant.writeDefaults(param.hPrinter, devmode);
  // The header is written after writeDefaults, so it stands whatever a variant's defaults write.
  WriteHeader(devmode);
  param.cbBufSize = kXjDevmodeSize;
  return S_OK;
}

HRESULT AnswerConvert(const DevmodeRequestVariant& variant, DevmodeCache& cache,
                      OEMDMPARAM& param) {
  // A conversion missing either side succeeds with nothing done.
  if (param.pOEMDMIn == nullptr || param.pOEMDMOut == nullptr) return S_OK;
  if (!OutputFits(param)) return E_FAIL;
  ConvertWithStoredSettings(
      variant, cache, param.hPrinter, static_cast<const XJ_DEVMODE*>(param.pOEMDMIn),
      static_cast<XJ_DEVMODE*>(param.pOEMDMOut), variant.convertWithoutPriority);
  return S_OK;
}

HRESULT AnswerMerge(const DevmodeRequestVariant& variant, DevmodeCache& cache, OEMDMPARAM& param) {
  if (param.pOEMDMIn == nullptr || param.pOEMDMOut == nullptr) {
    DebugPrintW(TEXT("%shrOEMDevMode(OEMDM_MERGE) ERROR.\r\n"), variant.errorPrefix);
    return E_FAIL;
  }
  if (!OutputFits(param)) return E_FAIL;
  auto* devmode = static_cast<XJ_DEVMODE*>(param.pOEMDMOut);
  WCHAR printerName[kPrinterNameChars] = {};
  GetRealPrinterName(param.hPrinter, printerName);
  const DEVMODE_FTKN stored =
      ReadStoredFtkn(*variant.stored, param.hPrinter, printerName[0] != 0 ? printerName : nullptr);
  ConvertWithStoredSettings(variant, cache, param.hPrinter,
                            static_cast<const XJ_DEVMODE*>(param.pOEMDMIn), devmode,
                            variant.convertWithoutPriority || stored.wPrioritaet != 0);
  WriteHeader(devmode);
  // Without a public output only the private record is merged.
  if (param.pPublicDMOut == nullptr) return S_OK;
  DEVMODEW& out = *param.pPublicDMOut;
  switch (stored.wPrioritaet) {
    case 1:
      TakeDriversPaper(*devmode, out);
      break;
    case 2:
      TakeStoredSizesForm(variant, param.hPrinter, *devmode, out);
      break;
    // Priority 4 leaves the public paper and scale as they are. The colour below is still merged.
    case 4:
      break;
    // Covers 0, 3 and any other value. Nothing is changed when there is no public input to compare
    // with.
    default:
      if (param.pPublicDMIn != nullptr) {
        KeepApplicationsPaper(variant, param.hPrinter, stored.wFormSizeID, *devmode, out,
                              *param.pPublicDMIn);
      }
      break;
  }
  MergeColour(stored, out);
  return S_OK;
}

}  // namespace

void EmptyDevmodeCache(DevmodeCache& cache) {
  // The record's bytes stay, but the cleared validity and handle make the next FillCache read
  // again.
  const std::lock_guard<std::mutex> lock(cache.lock);
  cache.handle = INVALID_HANDLE_VALUE;
  cache.validity = 0;
}

BOOL ConvertWithStoredSettings(const DevmodeRequestVariant& variant, DevmodeCache& cache,
                               HANDLE hPrinter, const XJ_DEVMODE* input, XJ_DEVMODE* output,
                               bool useStored) {
  if (input == nullptr || output == nullptr) {
    DebugPrintW(TEXT("%sConvertOEMDevmode() invalid parameters.\r\n"), variant.errorPrefix);
    return FALSE;
  }
  // With another signature the output's settings are kept, but the header written below gives it
  // this driver's signature.
  if (input->dmOEMExtra.dwSignature != output->dmOEMExtra.dwSignature) {
    DebugPrintW(TEXT("%sConvertOEMDevmode() Unknown DEVMODE signature, pOEMDMIn ignored.\r\n"),
                variant.errorPrefix);
  } else if (useStored) {
    // For example, an input dwSize of 2000 with an output of 2216 copies 2000 bytes, and the
    // output's remaining bytes stay.
    const DWORD bytes =
        std::min({input->dmOEMExtra.dwSize, output->dmOEMExtra.dwSize, kXjDevmodeSize});
    // Held across the fill and the copy, so another thread cannot empty or refill the cache
    // between them.
    const std::lock_guard<std::mutex> lock(cache.lock);
    // When no stored record can be read, the output keeps its settings.
    if (FillCache(variant, cache, hPrinter)) std::memcpy(output, &cache.record, bytes);
  }
  WriteHeader(output);
  return TRUE;
}

HRESULT AnswerDevModeRequest(const DevmodeRequestVariant& variant, DevmodeCache& cache,
                             DWORD dwMode, POEMDMPARAM param) {
  // The four modes are consecutive values, so this range test rejects every other mode.
  if (param == nullptr || dwMode < OEMDM_SIZE || dwMode > OEMDM_MERGE) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return E_FAIL;
  }
  HRESULT result = S_OK;
  if (dwMode == OEMDM_SIZE) {
    param->cbBufSize = kXjDevmodeSize;
    if (variant.traceSizeAnswer) {
      DebugPrintW(TEXT("%shrOEMDevMode(OEMDM_SIZE) cbBufSize: %lu \r\n"), variant.tracePrefix,
                  param->cbBufSize);
    }
  } else if (dwMode == OEMDM_DEFAULT) {
    result = AnswerDefault(variant, *param);
  } else if (dwMode == OEMDM_CONVERT) {
    result = AnswerConvert(variant, cache, *param);
  } else {
    result = AnswerMerge(variant, cache, *param);
  }
  // Every accepted mode ends with one trace line giving the mode and the three counters.
  DebugPrintW(
      TEXT("%shrOEMDevMode(%lu) iNewZaehler: %ld, iHAllocZaehler: %ld, iMAllocZaehler: %ld \r\n"),
      variant.tracePrefix, dwMode, iNewZaehler, iHAllocZaehler, iMAllocZaehler);
  return result;
}
