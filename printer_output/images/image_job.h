// What the image operations take from the job around them: the settings that steer them, the
// palettes of the page image, the page state they report back and where job-log lines go. The
// rendering plug-in fills it from its job block, the preview of the user-interface plug-in from
// its own settings; nothing in it belongs to one plug-in alone.
#pragma once

#include "platform.h"
#include "printer_output/images/job_log_sink.h"
#include "settings/devmode/xj_devmode.h"

// The settings of the private DEVMODE that the image operations read, and whether the printer
// prints colour (the print state's document features have DOC_FEATURE_COLORPRINT).
struct ImageSettings {
  WORD wDruckmodus = 0;          // 0 standard, 1 graphic, 2 photo
  WORD wGrafikFilter = 0;        // 0 fixed threshold, 1 threshold with contrast, 2 to 6 matrices
  WORD wPhotoFilter = 0;         // error-diffusion kernel of the photo mode
  WORD wEmpfindlichkeit = 0;     // threshold, 0 to 255
  WORD wBrightnessContrast = 0;  // contrast step
  LONG lGammaGesamt = 0;         // brightness offset, -50 to 50
  LONG lGammaKurve = 0;          // brightness curve, -50 to 50
  WORD wFarbband = 0;            // ribbon colour 0 to 6
  DWORD dwRGBColorOwn1 = 0;      // the user's own ribbon colour (wFarbband 6)
  DWORD dwColorTolerance = 0;    // tolerance of the ribbon-colour match
  WORD wFarbsaum = 0;            // colour-fringe correction 0, 1, 2
  WORD wFarbkanal = 0;           // colour-channel correction: 1 and 4 horizontal, 2 and 3 vertical
  WORD wHorizontalCorrGap = 0;   // window of the horizontal correction
  DWORD bKeineFarboptimierung = 0;
  BOOL bColourPrinter = FALSE;
};

// The image settings of a job's private DEVMODE and its document features.
ImageSettings ImageSettingsOf(const XJ_DEVMODE& devmode, DWORD dwDocFeatures);

struct ImageJob {
  ImageSettings settings;
  const RGBQUAD* prgbq = nullptr;  // printer palette, 256 entries
  const RGBQUAD* prgbq250Grey =
      nullptr;                   // colour palette of a colour printer, 256 entries, or null
  DWORD dwFarbpixel = 0;         // out: ribbon-colour pixels the last classification found
  WORD wPageBitCount = 0;        // out: depth of the page image; dithering sets 8
  JobLogSink* pLog = nullptr;    // the job log when it is enabled, else null
  SHORT* pNewZaehler = nullptr;  // the PDEV's count of live objects, or null
};
