// The fake property page of the page-framework tests: three groups behind switch buttons, the
// first two switchable, with numeric fields, a combo box and the limits display.
#pragma once

#define IDD_FAKE_PAGE 400
// Captions of the switch buttons (English at + 10000).
#define IDS_FAKE_PHOTOCELL 500
#define IDS_FAKE_SHIFT 501
#define IDS_FAKE_LONG_CAPTION 502
